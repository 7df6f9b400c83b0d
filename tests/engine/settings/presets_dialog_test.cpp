/*
 * Drives the preset dialog engine::PPARA from opening to leaving with a scripted operator that
 * clicks, types and looks at the controls at each wait. Opening shows the values of the given
 * preset; leaving checks the fields, saves the selected preset to its file and applies it to the
 * nPar values. The tests compare the returned preset number, the files, the state and the message
 * boxes. The last test opens the dialog at three desktop sizes and measures its layout.
 */
#include "engine/settings/presets_dialog.h"

#include "settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using settings_test::SettingsTest;
using vok::Action;
using vok::ScreenView;
using vok::Step;
namespace steps = vok::steps;

const char* const para1 = "\\kolvam\\len\\para1.tx";
const char* const para2 = "\\kolvam\\len\\para2.tx";
const char* const para3 = "\\kolvam\\len\\para3.tx";

// The dialog's drop-down lists in creation order: the level list, then r1, r6, r2, r3, r8, ...
std::vector<const vok::ControlState*> lists(const ScreenView& view)
{
    std::vector<const vok::ControlState*> result;
    for (const vok::ControlState* state : view.controls.controls())
        if (state->kind == vok::ControlKind::EditList)
            result.push_back(state);
    return result;
}

// The period list (r1): the first whose entries begin with "10", "10", "11".
const vok::ControlState* period_list(const ScreenView& view)
{
    for (const vok::ControlState* list : lists(view))
        if (list->items.size() == 7 && list->items[2] == "11")
            return list;
    return nullptr;
}

// Puts the focus on the period list so that the key presses that follow go to it. While the list
// is not there the step gives no action.
Step focus_period()
{
    return [](const ScreenView& view) -> std::optional<Action> {
        const vok::ControlState* list = period_list(view);
        if (!list)
            return {};
        Action action;
        action.kind = Action::Kind::Focus;
        action.target = list->id;
        return action;
    };
}

// Clicks a button by its picture, since it is not looked up by a caption. Of language 1's faces,
// 10 leaves the dialog and 16 restores the factory values.
Step click_face(int face)
{
    return steps::click_face(vok::language_face(1, face));
}
Step leave()
{
    return click_face(10);
}

// Gives the dialog known texts and runs it with a script. The captions set here are what the steps
// search for, so a change to one must be made in the tests as well.
class PresetsDialog : public SettingsTest {
protected:
    PresetsDialog()
    {
        // Numbered texts make each caption distinct, such as "text 365" for a check box. The named
        // ones below replace some of them and so must come after the loop.
        for (int index = 348; index <= 375; ++index)
            state.aTa.set(index, "text " + std::to_string(index));
        state.aTa.set(348, "Young (1)");
        state.aTa.set(349, "Adults (2)");
        state.aTa.set(350, "Children (3)");
        state.aTa.set(354, "Period help");
        state.aTa.set(366, "Limit box help");
        settings_test::set_preset_texts(state.aTa);
    }

    // Runs the dialog with the steps; every box is answered. The view at each wait goes to `seen`.
    double run(double preset, vok::ScriptOperator script)
    {
        // Message boxes are answered by this standing rule, so the scripts need no step for them.
        // The tests look at desktop.boxes() afterwards.
        script.whenever([](const ScreenView& view) -> std::optional<Action> {
            if (view.message_box)
                return Action::answer();
            return {};
        });
        // The operator given to the desktop and the done() check after the run must use the same
        // script, hence the shared pointer.
        auto shared = std::make_shared<vok::ScriptOperator>(std::move(script));
        desktop.set_operator([this, shared](const ScreenView& view) {
            // Taken before the script sees the view, so a step finds in fields_seen the values of
            // its own view. A message box leaves the last values in place.
            if (!view.message_box)
                fields_seen = field_texts(view);
            return (*shared)(view);
        });
        double const result = engine::PPARA(engine, preset);
        // A step that never ran would take its checks with it unnoticed.
        EXPECT_TRUE(shared->done());
        return result;
    }

    // The ten fields in the order of the preset line (r1 ... r10, then r12).
    static std::vector<std::string> field_texts(const ScreenView& view)
    {
        // With other than ten lists the positions below would not hold, so the result is empty.
        auto const all = lists(view);
        if (all.size() != 10)
            return {};
        // Creation order: r12, r1, r6, r2, r3, r8, r4, r9, r5, r10.
        constexpr int order[] = { 1, 3, 4, 6, 8, 2, 5, 7, 9, 0 };
        // The first entry of `order` is 1 because r1 was created second. The level list r12 was
        // created first, at 0, but stands last in the line.
        std::vector<std::string> texts;
        for (int at : order)
            texts.push_back(all[at]->text);
        return texts;
    }

    std::vector<std::string> fields_seen;
};

TEST_F(PresetsDialog, OpensOnTheGivenPresetAndLeavingSavesAndAppliesIt)
{
    vok::ScriptOperator script;
    script.then([this](const ScreenView& view) -> std::optional<Action> {
        // The third radio is selected and preset 3's factory values are shown.
        const vok::ControlState* third = view.controls.visible_with_caption("Children (3)");
        EXPECT_TRUE(third && third->checked);
        EXPECT_EQ(fields_seen,
            (std::vector<std::string> { "15", "5", "20", "22", "25", " 700", " 50", "20", "1", "Level B" }));
        return Action::nothing();
    });
    script.then(leave());
    // Taken before the dialog opens; the same count afterwards shows that it removed its controls.
    std::size_t const controls_before = desktop.controls().controls().size();
    EXPECT_EQ(run(3, std::move(script)), 3);
    // Nothing was edited and there was no file, yet leaving writes the line of the selected
    // preset.
    EXPECT_EQ(file(para3), "15,5,20,22,25, 700, 50,20,1,0,1,0,0,1");
    EXPECT_EQ(state.nPar1, 700);
    EXPECT_EQ(state.nPar5b, 15);
    EXPECT_TRUE(state.lNivelB);
    EXPECT_EQ(desktop.controls().controls().size(), controls_before);
}

TEST_F(PresetsDialog, OnlyThePresetSelectedWhenLeavingIsSaved)
{
    vok::ScriptOperator script;
    script.then(steps::click_caption("Young (1)")).then(steps::choose("13"));
    script.then([this](const ScreenView& view) -> std::optional<Action> {
        EXPECT_EQ(fields_seen.at(0), "13");
        EXPECT_TRUE(view.shows("Period help"));
        return Action::nothing();
    });
    // Switching to preset 2 drops the 13 chosen for preset 1, so no para1.tx appears and the
    // period applied is 12.
    script.then(steps::click_caption("Adults (2)")).then(leave());
    EXPECT_EQ(run(1, std::move(script)), 2);
    EXPECT_FALSE(file(para1));
    EXPECT_EQ(file(para2), "12,4,20,24,28,1500, 70,40,3,1,1,0,0,1");
    EXPECT_EQ(state.nPar5b, 12);
}

TEST_F(PresetsDialog, EnterAndCloseKeepTheValueTyped)
{
    write(para1, "10,3,20,25,30,1000, 60,30,2,1,1,0,1,1");
    vok::ScriptOperator script;
    // One backspace for each digit of the 10 that the file gives.
    script.then(focus_period())
        .then(steps::press(vok::key::backspace))
        .then(steps::press(vok::key::backspace));
    // Neither Enter nor the close request ends the dialog: the next steps still run in it and find
    // 14 in both the field and the state.
    script.then(steps::type("14")).then(steps::press(vok::key::enter)).then(steps::close());
    script.then([this](const ScreenView&) -> std::optional<Action> {
        EXPECT_EQ(fields_seen.at(0), "14");
        EXPECT_EQ(state.r1, "14");
        return Action::nothing();
    });
    // A box ticked takes its flag at once and shows its help.
    script.then(steps::click_caption("text 365"))
        .then([this](const ScreenView& view) -> std::optional<Action> {
            // The file has this flag at 1, so the click turns it off. In the saved line the tenth
            // entry goes from 1 to 0, and nPar1i follows when the preset is applied.
            EXPECT_FALSE(state.r6i);
            EXPECT_TRUE(view.shows("Limit box help"));
            return Action::nothing();
        });
    script.then(leave());
    EXPECT_EQ(run(1, std::move(script)), 1);
    EXPECT_EQ(file(para1), "14,3,20,25,30,1000, 60,30,2,0,1,0,1,1");
    EXPECT_EQ(state.nPar5b, 14);
    EXPECT_FALSE(state.nPar1i);
}

TEST_F(PresetsDialog, RestoreShowsTheFactoryDefaultsAndWritesNothingUntilLeaving)
{
    std::string const edited = "13,3,22,24,26, 800,100,35,2,0,0,1,1,0";
    write(para3, edited);
    vok::ScriptOperator script;
    script.then([this, edited](const ScreenView&) -> std::optional<Action> {
        EXPECT_EQ(fields_seen.at(0), "13");
        EXPECT_EQ(fields_seen.at(9), "Level A");
        return Action::nothing();
    });
    // Restoring replaces the values, the four flags and the level in the controls, while the file
    // still has the edited line. Only leaving writes the factory line over it.
    script.then(click_face(16)).then([this, edited](const ScreenView& view) -> std::optional<Action> {
        EXPECT_EQ(fields_seen,
            (std::vector<std::string> { "15", "5", "20", "22", "25", " 700", " 50", "20", "1", "Level B" }));
        std::vector<bool> boxes;
        for (const vok::ControlState* control : view.controls.controls())
            if (control->kind == vok::ControlKind::CheckBox)
                boxes.push_back(control->checked);
        EXPECT_EQ(boxes, (std::vector<bool> { false, true, false, false }));
        EXPECT_EQ(file(para3), edited);
        return Action::nothing();
    });
    script.then(leave());
    EXPECT_EQ(run(3, std::move(script)), 3);
    EXPECT_EQ(file(para3), "15,5,20,22,25, 700, 50,20,1,0,1,0,0,1");
}

TEST_F(PresetsDialog, ARefusedValueKeepsTheDialogOpenUntilItIsCorrected)
{
    vok::ScriptOperator script;
    script.then(focus_period())
        .then(steps::press(vok::key::backspace))
        .then(steps::press(vok::key::backspace));
    // A period of 0 lies below the lowest allowed, 3, so this first attempt to leave brings up the
    // refusal and the dialog goes on. The second, after 11 is chosen, ends it.
    script.then(steps::type("0")).then(leave());
    script.then(steps::choose("11")).then(leave());
    EXPECT_EQ(run(2, std::move(script)), 2);
    ASSERT_EQ(desktop.boxes().size(), 1u);
    EXPECT_EQ(desktop.boxes()[0], "Refused:\r\nPeriod: \"0\"\r\nFrom 3 to 99.");
    EXPECT_EQ(file(para2), "11,4,20,24,28,1500, 70,40,3,1,1,0,0,1");
}

// An install folder the user may not change does not trap the user in the dialog.
TEST_F(PresetsDialog, AFileThatCannotBeWrittenIsReportedAndTheDialogLeft)
{
    files.failing_writes[para1] = true;
    vok::ScriptOperator script;
    script.then(steps::choose("13")).then(leave());
    // A failed write still ends the dialog with the selected preset as its result. The 13 chosen
    // is lost, as the period check below shows.
    EXPECT_EQ(run(1, std::move(script)), 1);
    ASSERT_EQ(desktop.boxes().size(), 1u);
    EXPECT_TRUE(vok::begins_with(desktop.boxes()[0], "Not saved:\r\n")) << desktop.boxes()[0];
    EXPECT_FALSE(file(para1));
    EXPECT_EQ(state.nPar5b, 10); // the preset as its file (here its factory line) has it
}

TEST_F(PresetsDialog, WithoutAPresetNothingIsSavedAndTheResultIs2)
{
    vok::ScriptOperator script;
    script.then([](const ScreenView& view) -> std::optional<Action> {
        for (const vok::ControlState* control : view.controls.controls())
            if (control->kind == vok::ControlKind::Radio) {
                EXPECT_FALSE(control->checked) << control->caption;
            }
        return Action::nothing();
    });
    script.then(leave());
    // Given 0, the dialog opens with no radio selected. Leaving then has no preset to save and
    // returns 2, the preset that the engine start also uses for a student with 0.
    EXPECT_EQ(run(0, std::move(script)), 2);
    EXPECT_TRUE(files.files.empty());
}

// Every control of the dialog lies inside the engine window at each screen class.
TEST(PresetsDialogLayout, EveryControlInsideTheWindow)
{
    // Each size gets a desktop, file system and engine of its own, so nothing carries over from
    // one layout to the next.
    for (vok::Size const size : { vok::Size { 640, 480 }, vok::Size { 800, 600 }, vok::Size { 1024, 768 } }) {
        vok::HeadlessOptions options;
        options.desktop = size;
        vok::HeadlessDesktop desktop(options);
        vok::MemoryFileSystem files;
        engine::Engine engine(desktop, files);
        settings_test::set_preset_texts(engine.state.aTa);
        // The dialog is measured for the screen class in TAMAN, so it is set from this desktop
        // before the window opens.
        engine.state.TAMAN = desktop.screen_class();
        desktop.open_console_window("vok");
        int checked = 0;
        desktop.set_operator([&](const ScreenView& view) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
            checked += settings_test::expect_inside_window(desktop, view);
            // The exit button may not be there yet at a wait, and then the operator does nothing.
            // The controls are measured before the click that ends the dialog.
            const vok::ControlState* exit = view.controls.visible_with_face(vok::language_face(1, 10));
            return exit ? Action::click(exit->id) : Action::nothing();
        });
        EXPECT_EQ(engine::PPARA(engine, 2), 2);
        // Guards against a pass in which hardly a control was measured.
        EXPECT_GT(checked, 30);
    }
}

}
