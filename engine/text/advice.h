#pragma once

// The advice button, the advice panels and the three-line message box of the lesson screens.

#include "engine/common/translations.h"
#include "platform/base/status.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {

struct Engine;

using AdviceLines = std::array<std::string, 3>;

// The text (trailing blanks removed) cut at blanks into three lines: a line starts as
// `opening` and takes the next word and one blank while it is shorter than `limit` (so its
// last word may pass the limit); each line is trimmed; words beyond the third line are
// dropped and missing lines are empty.
AdviceLines cut_lines(std::string_view text, int limit, std::string_view opening = "");

// The advice lines: limit 65.
AdviceLines advice_lines(std::string_view text);

// DESP_AYUD(text): puts up the advice button `oXbp71` (face 13 at (Q + 9, 6), 212 x 36),
// whose activation opens the advice panel with the text's three lines; `xayuda` true.
// Neither waits nor moves the focus.
void DESP_AYUD(Engine&, std::string_view text);

// VENTANA(line 1, line 2, line 3): takes the advice button down and puts up the advice
// panel: sunken box `oXbp75` at (Q + 5, 5), 405 x 40, label `oXbp76` at (Q + 6, 6), 396 x 36
// with the lines joined by CR LF; `comesug` true.
void VENTANA(Engine&, std::string_view line1, std::string_view line2, std::string_view line3);

// DESP_AYUD1(text): the advice panel at once (box font "10.Arial"); `ComeSug1` true. The
// caller takes it down with remove_advice_panel1.
void DESP_AYUD1(Engine&, std::string_view text);
void remove_advice_panel1(Engine&);

// DESP_AYUD2(text): the modal advice panel with a greyed Finish picture and a Continue
// button (activation TERMINA, keys TECLADO1); reads events until an Esc, then takes its
// controls down. `ComeSug2` true meanwhile.
void DESP_AYUD2(Engine&, std::string_view text);

// The message lines of DESP_MENS: the texts, trailing blanks removed, joined with one blank,
// cut into three lines that start as one blank, limit 50; the lines that hold words, joined
// by CR LF.
std::string message_text(std::string_view t1, std::string_view t2, std::string_view t3, std::string_view t4,
    std::string_view t5);
// DESP_MENS(t1, ..., t5): that text in one message box.
void DESP_MENS(Engine&, std::string_view t1, std::string_view t2 = "", std::string_view t3 = "",
    std::string_view t4 = "", std::string_view t5 = "");

}
