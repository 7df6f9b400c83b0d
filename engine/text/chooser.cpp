/*
 * Lets the student pick a practice text and hands back a path, not the text itself. ELIGE_TEXTO
 * runs a small event loop over three buttons, then either saves the clipboard to a file or takes a
 * file from the open dialog after a trial read. The pick stays in chosen_file, where
 * read_reading_text looks to decide how to decode; it is emptied before each question, so an
 * earlier pick has no effect on the next text. Writing the reflowed copy is a separate job, and
 * the hooks give the dispatcher access to both.
 */
#include "engine/text/chooser.h"

#include "engine/shell/engine_state.h"
#include "engine/text/advice.h"
#include "engine/shell/shell.h"
#include "engine/text/rows.h"
#include "platform/base/codepage.h"
#include "platform/base/lines.h"
#include "platform/base/text.h"

#include <optional>

namespace engine {

namespace {

// Translation texts of the chooser.
namespace texts {
constexpr int question = 450;
constexpr int clipboard = 451;
constexpr int file = 452;
constexpr int cancel = 453;
constexpr int clipboard_empty = 454;
constexpr int file_unusable = 455;
constexpr int not_saved = 456;
}

// None means that no button has been used yet and keeps the loop in ask running, so ask does not
// return it.
enum class Choice { None, Clipboard, File, Cancel };

// Line ends as every file we write has them.
bool is_blank_text(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

Choice ask(Engine& engine)
{
    vok::Desktop& desktop = engine.desktop;
    const vok::Translations& aTa = engine.state.aTa;
    int const q = engine.state.Q;
    int const qq = engine.state.QQ;
    Choice choice = Choice::None;

    desktop.clear();
    std::vector<vok::ControlId> controls;
    controls.push_back(desktop.create(vok::ControlKind::Label, vok::no_control, { q + 66, qq + 250, 500, 40 },
        { .caption = aTa[texts::question], .font = "10.Arial", .background = vok::palette::label_default,
            .options = vok::options::centre_both }));
    auto button = [&](int text, int y, Choice meaning) {
        vok::ControlId const id = desktop.create(vok::ControlKind::TextButton, vok::no_control,
            { q + 206, qq + y, 220, 26 }, { .caption = aTa[text], .tab_stop = true });
        // The handler refers to the local `choice`, which works because the controls are destroyed
        // before ask returns.
        desktop.on_activate(id, [&desktop, &choice, meaning] {
            choice = meaning;
            desktop.post_key(vok::key::enter);
        });
        controls.push_back(id);
        return id;
    };
    vok::ControlId const first = button(texts::clipboard, 200, Choice::Clipboard);
    button(texts::file, 165, Choice::File);
    button(texts::cancel, 130, Choice::Cancel);
    desktop.set_focus(first);

    {
        vok::Desktop::Loop loop(desktop);
        while (choice == Choice::None) {
            vok::Event const event = desktop.wait();
            // Esc and closing the window both count as Cancel, but the event is still dispatched
            // below.
            if (event.code == vok::key::escape || event.code == vok::events::close)
                choice = Choice::Cancel;
            desktop.dispatch(event);
        }
    }
    for (vok::ControlId id : controls)
        desktop.destroy(id);
    return choice;
}

std::string from_clipboard(Engine& engine)
{
    vok::Desktop& desktop = engine.desktop;
    const vok::Translations& aTa = engine.state.aTa;
    std::optional<std::string> const text = desktop.clipboard_text();
    if (!text || is_blank_text(*text)) {
        desktop.message_box(aTa[texts::clipboard_empty]);
        return {};
    }
    std::string const path = engine.state.cDirAct + "practica.txt";
    // The text is handled as OEM here and stored as ANSI. chosen_file stays empty on this path, so
    // read_reading_text later converts the file back from ANSI.
    vok::Status const status = engine.files.write_file(path, vok::oem_to_ansi(vok::with_crlf(*text)));
    if (!status.is_ok()) {
        desktop.message_box(file_problem(engine, texts::not_saved, path, status));
        return {};
    }
    return path;
}

std::string from_file(Engine& engine)
{
    vok::Desktop& desktop = engine.desktop;
    std::optional<std::string> const path = desktop.open_file_dialog("*.txt");
    if (!path || vok::trim(*path).empty())
        return {};
    // Saved by the student's own editor, so in whatever code page that one writes.
    engine.state.chosen_file = *path;
    std::string contents;
    // chosen_file has to be set before this read, because read_reading_text compares the path with
    // it to choose the decoding. The read is a trial: the contents are dropped and only the path
    // goes back.
    vok::Status const status = read_reading_text(engine, *path, &contents);
    if (!status.is_ok() || is_blank_text(contents)) {
        // A rejected file must not stay marked as the student's pick, or a later read of that path
        // would still be decoded as one.
        engine.state.chosen_file.clear();
        desktop.message_box(file_problem(engine, texts::file_unusable, *path, status));
        return {};
    }
    return *path;
}

}

std::string ELIGE_TEXTO(Engine& engine)
{
    engine.state.chosen_file.clear();
    switch (ask(engine)) {
    case Choice::Clipboard:
        return from_clipboard(engine);
    case Choice::File:
        return from_file(engine);
    case Choice::None:
    case Choice::Cancel:
        break;
    }
    return {};
}

void write_reflowed_copy(Engine& engine)
{
    EngineState& state = engine.state;
    std::string const source = state.cDirAct1 + "len\\evapro" + std::to_string(state.nLenguaAct) + ".tx";
    // No rows come back for an unreadable file, a text without words or a width below 1. The
    // earlier copy, if there is one, is then left untouched and nothing is reported.
    std::string const rows = RDATAESP(engine, "", source, state.W2_ULT_BLY, false, false);
    if (rows.empty())
        return;
    std::string const target = state.cDirAct + "texpae.tx";
    vok::Status const status = engine.files.write_file(target, vok::oem_to_ansi(rows));
    if (!status.is_ok())
        engine.desktop.message_box(file_problem(engine, file_texts::not_written, target, status));
}

void install_text_hooks(Hooks& hooks)
{
    hooks.choose_practice_text = [](Engine& engine) { return ELIGE_TEXTO(engine); };
    hooks.write_reflowed_copy = [](Engine& engine) { write_reflowed_copy(engine); };
}

}
