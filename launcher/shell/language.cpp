/*
 * Lets the user pick Spanish or English in a small set of controls with its own event loop, and
 * keeps the choice as one digit in lengua.tx. LENGUA reads the file to mark a radio button, then
 * waits. Picking a radio button writes the digit and posts an Enter, which ends the loop. The
 * handlers and LENGUA share one Chooser, whose two flags decide the language returned.
 */
#include "launcher/shell/shell.h"

#include "engine/common/dialog_exit.h"
#include "platform/base/text.h"

namespace launcher {

using vok::ControlId;
using vok::ControlKind;
using vok::ControlProps;

namespace {

// The chooser's own variables, made anew at every call.
struct Chooser {
    Launcher& launcher;
    // At most one of pUno (Spanish) and pDos (English) is true; both are false when the file names
    // neither language and nothing has been picked.
    bool pUno { false };
    bool pDos { false };
    bool lSalir { false };
    vok::Status written {};
};

void write_choice(Chooser& chooser, std::string_view digit)
{
    Launcher& launcher = chooser.launcher;
    // A failed write is not reported here: the status goes back to LENGUA's caller in
    // LanguageChoice.
    chooser.written = launcher.files.write_file(launcher.state.cDirAct + "lengua.tx", digit);
}

// The language radio handler: the choice is written at once and ends the chooser.
void PCAMBIASELE(Chooser& chooser, std::string_view caption)
{
    if (vok::contains(caption, "Castellano")) {
        chooser.pUno = true;
        chooser.pDos = false;
        write_choice(chooser, "1");
    } else if (vok::contains(caption, "English")) {
        chooser.pUno = false;
        chooser.pDos = true;
        write_choice(chooser, "2");
    }
    // The handler runs inside dispatch and cannot leave the loop itself, so it posts the key that
    // the loop takes as its end.
    chooser.launcher.desktop.post_key(vok::key::enter);
}

// Enter on the Ok button ends the chooser with the language selected.
void TECLADON(Chooser& chooser, int code)
{
    if (code == vok::key::enter)
        chooser.launcher.desktop.post_key(vok::key::enter);
}

ControlId create(Launcher& launcher, ControlKind kind, vok::Rect rect, ControlProps props)
{
    props.clip_siblings = true;
    return launcher.desktop.create(kind, vok::no_control, rect, props);
}

}

LanguageChoice LENGUA(Launcher& launcher)
{
    vok::Desktop& desktop = launcher.desktop;
    // The handlers below hold references to this local, so their controls must be destroyed before
    // LENGUA returns.
    Chooser chooser { launcher };
    std::string contents;
    // A missing file counts as Spanish.
    if (!launcher.files.read_file(launcher.state.cDirAct + "lengua.tx", &contents).is_ok())
        contents = "1";
    // Only the start of the file counts, so a 1 followed by a line end is still Spanish. Any other
    // start than 1 or 2 leaves both radio buttons unmarked.
    chooser.pUno = vok::begins_with(contents, "1");
    chooser.pDos = !chooser.pUno && vok::begins_with(contents, "2");

    ControlId const logo = create(launcher, ControlKind::Picture, { 51, 159, 526, 150 }, { .face = 2000 });
    ControlId const panel
        = create(launcher, ControlKind::RaisedBox, { 266, 41, 108, 100 }, { .background = vok::palette::pale_grey });
    // Heights count from the bottom: Spanish at 109 stands above English at 85, and Ok at 51 is
    // below both.
    ControlId const spanish = create(launcher, ControlKind::Radio, { 282, 109, 80, 20 },
        { .caption = "Castellano",
            .background = vok::palette::pale_grey,
            .group_start = true,
            .checked = chooser.pUno });
    ControlId const english = create(launcher, ControlKind::Radio, { 282, 85, 80, 20 },
        { .caption = "English", .background = vok::palette::pale_grey, .checked = chooser.pDos });
    ControlId const ok
        = create(launcher, ControlKind::TextButton, { 282, 51, 80, 20 }, { .caption = "Ok", .pre_select = true });
    for (ControlId radio : { spanish, english })
        desktop.on_select(radio, [&chooser](std::string_view caption) { PCAMBIASELE(chooser, caption); });
    desktop.on_activate(ok, [&chooser] { vok::PSALIR(chooser.lSalir); });
    desktop.on_key(ok, [&chooser](int code) { TECLADON(chooser, code); });

    {
        // Keys posted here are read here: none is left for the main window's loops.
        vok::Desktop::Loop const loop(desktop);
        chooser.lSalir = false;
        for (;;) {
            vok::Event const event = desktop.wait();
            desktop.dispatch(event);
            // Tested after dispatch, so the handlers of the ending event have already run. A close
            // request cancels nothing: the flags stand as they are.
            if (event.code == vok::events::close || event.code == vok::key::enter || chooser.lSalir)
                break;
        }
    }
    for (ControlId control : { panel, spanish, english, ok, logo })
        desktop.destroy(control);

    LanguageChoice choice;
    choice.written = chooser.written;
    // The flags may come from the file or from a click. With a 2 in the file and only Ok pressed,
    // the result is 2, nothing is written and the status keeps its initial value.
    if (chooser.pUno || chooser.pDos) {
        choice.language = chooser.pUno ? 1 : 2;
        return choice;
    }
    // A file that names no language, left without a choice: Spanish, for the engine too.
    write_choice(chooser, "1");
    choice.language = 1;
    choice.written = chooser.written;
    return choice;
}

}
