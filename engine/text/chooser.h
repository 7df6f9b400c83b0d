#pragma once

// The practice text of the actions 311, 321, 322, 331 and 332, and the own evaluation text of
// action 402.

#include <string>

namespace engine {

struct Engine;
struct Hooks;

// ELIGE_TEXTO(): asks on the engine window for the text in the clipboard, a file, or nothing.
// A file comes from the open dialog on "*.txt"; the clipboard text is saved, converted to
// ANSI, as "practica.txt" in the per-machine folder. A chosen file is also kept in
// `chosen_file`, so that it is read as its bytes say. Returns the chosen path; empty for a
// cancel, an empty clipboard or an empty or unreadable file (each told in a message box).
std::string ELIGE_TEXTO(Engine&);

// Action 402: the own evaluation text "len\evapro<n>.tx" reflowed (single-block rows at the
// student's block width) and written, in ANSI, to "texpae.tx" in the per-machine folder.
void write_reflowed_copy(Engine&);

// Fills the dispatcher's slots of this module.
void install_text_hooks(Hooks&);

}
