// The centring calculation, closing owned windows and the three-line text panel.

#include "launcher_fixture.h"

#include "launcher/shell/window_utilities.h"

namespace {

using namespace launcher_test;

// Half of the space left over is the position, and a negative half is cut toward zero: for width
// 105 in 100, (100 - 105) / 2 is -2.5 and gives -2, where rounding down would give -3. Likewise
// 101 in 100 gives 0, not -1. Something larger than its reference thus starts at a negative
// position.
TEST(WindowUtilities, CentringTruncatesTowardZero)
{
    struct Case {
        vok::Size size;
        vok::Size reference;
        vok::Point position;
    } const cases[] {
        { { 100, 50 }, { 640, 480 }, { 270, 215 } },
        { { 101, 51 }, { 100, 50 }, { 0, 0 } },
        { { 105, 60 }, { 100, 50 }, { -2, -5 } },
        { { 0, 0 }, { 7, 9 }, { 3, 4 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher::CENTERPOS(c.size, c.reference), c.position) << c.size.width << "x" << c.size.height;
}

// The two texts are joined with one blank after their trailing blanks are cut, then words fill a
// line while it is still short. With two 40-letter words the first leaves room, so the second is
// added whole and the line ends at 81 characters. A word is not split to keep within the limit.
TEST(WindowUtilities, ThreeLinesTakeWordsUntilFiftyFiveCharacters)
{
    std::string const word40(40, 'a');
    std::string const word60(60, 'b');
    struct Case {
        std::string second;
        std::string third;
        std::array<std::string, 3> lines;
    } const cases[] {
        { "Buenos   ", "días  ", { "Buenos días", "", "" } },
        { "", "", { "", "", "" } },
        // A word longer than a line stands alone on it.
        { word60, "", { word60, "", "" } },
        // A line passes 55 characters by its last word; what is left after line 3 is lost.
        { word40 + " " + word40, word40 + " x " + word40 + " cut", { word40 + " " + word40, word40 + " x " + word40, "cut" } },
        { "uno dos", word60 + " " + word60 + " " + word60, { "uno dos " + word60, word60, word60 } },
        { std::string(10, 'c') + " " + word60, word60 + " " + word60 + " lost", { std::string(10, 'c') + " " + word60, word60, word60 } },
        // Inner runs of blanks stay.
        { "a  b", "c", { "a  b c", "", "" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher::three_lines(c.second, c.third), c.lines) << c.second << "|" << c.third;
}

class WindowUtilitiesOnTheDesktop : public ::testing::Test {
protected:
    // The ids are stored in the launcher's own state, because the functions under test look up the
    // main window and the drawing area there.
    WindowUtilitiesOnTheDesktop()
    {
        state.oWin = desktop.create_window(vok::ControlKind::Window, vok::desktop_control, { 2, 62, 638, 417 });
        desktop.set_app_window(state.oWin);
        state.drawingArea = desktop.create(vok::ControlKind::DrawingArea, state.oWin, { 0, 0, 638, 393 });
    }

    vok::HeadlessDesktop desktop;
    vok::MemoryFileSystem files;
    // Members are built in the order they are declared: the launcher takes the desktop and the
    // files, and the reference below binds to the launcher's state, so this order has to stay.
    launcher::Launcher launcher { desktop, files };
    launcher::LauncherState& state { launcher.state };
};

TEST_F(WindowUtilitiesOnTheDesktop, ClosingAnOwnedWindowGivesTheFocusToItsOwner)
{
    // The chain is main window, dialog, inner dialog, button. The focus starts at its deepest
    // point, so closing from the inside out shows it moving up one owner at a time.
    vok::ControlId const dialog = desktop.create_window(vok::ControlKind::Dialog, state.oWin, { 10, 10, 200, 100 });
    vok::ControlId const inner = desktop.create_window(vok::ControlKind::Dialog, dialog, { 20, 20, 100, 50 });
    vok::ControlId const button = desktop.create(vok::ControlKind::TextButton, inner, { 5, 5, 40, 20 });
    desktop.set_focus(button);
    launcher::CREATEOWNEDWINDOW(launcher, dialog);
    EXPECT_TRUE(desktop.exists(dialog));

    launcher::CLOSEOWNEDWINDOW(launcher, inner);
    EXPECT_FALSE(desktop.exists(inner));
    EXPECT_FALSE(desktop.exists(button));
    EXPECT_EQ(desktop.focused(), dialog);
    launcher::CLOSEOWNEDWINDOW(launcher, dialog);
    EXPECT_FALSE(desktop.exists(dialog));
    EXPECT_TRUE(desktop.window_has_focus());
    std::string const transcript = desktop.transcript().text();
    // The dialog must be hidden before it is destroyed. Were the hide entry missing, find would
    // give npos, the largest value, and the comparison would fail.
    EXPECT_LT(transcript.find("hide #" + std::to_string(dialog)), transcript.find("destroy #" + std::to_string(dialog)));
}

TEST_F(WindowUtilitiesOnTheDesktop, ThePanelShowsTheSecondAndThirdTextsInItsBox)
{
    // Joined, the second and third texts are 32 characters long, so they fit on the first line and
    // the other two labels stay empty. The first line is the label with the largest y, 61; the
    // next ones follow at 42 and 23.
    launcher::DESP_LET4(launcher, "ignored", "Lee cada día", "un poco más rápido.");
    struct Place {
        vok::ControlId id;
        vok::ControlKind kind;
        vok::Rect rect;
        int options;
        std::string caption;
    } const places[] {
        { state.oXbp24, vok::ControlKind::SunkenBox, { 130, 20, 397, 60 }, 0, "" },
        { state.oXbp25, vok::ControlKind::Label, { 133, 61, 390, 16 }, vok::options::centre_lines, "Lee cada día un poco más rápido." },
        { state.oXbp26, vok::ControlKind::Label, { 133, 42, 390, 16 }, vok::options::centre_lines, "" },
        { state.oXbp27, vok::ControlKind::Label, { 133, 23, 390, 16 }, vok::options::unsettled, "" },
    };
    for (const Place& place : places) {
        const vok::ControlState* control = desktop.controls().find(place.id);
        // An assertion that ends the test, since the pointer is dereferenced right below.
        ASSERT_TRUE(control);
        EXPECT_EQ(control->kind, place.kind);
        EXPECT_EQ(control->parent, state.drawingArea);
        EXPECT_EQ(control->rect, place.rect);
        EXPECT_EQ(control->options, place.options);
        EXPECT_EQ(control->caption, place.caption);
        EXPECT_EQ(launcher::hint_key_of(launcher, place.id), "00010000");
    }
    EXPECT_EQ(desktop.controls().find(state.oXbp25)->font, "10.Arial");

    // A second panel takes the first one's place.
    vok::ControlId const first_box = state.oXbp24;
    launcher::DESP_LET4(launcher, "", "Otra", "vez");
    EXPECT_FALSE(desktop.exists(first_box));
    // The box and its three labels are all direct children of the drawing area, so destroying the
    // box alone would leave the old labels behind and the count would be 7.
    EXPECT_EQ(desktop.controls().children(state.drawingArea).size(), 4u);
    EXPECT_EQ(desktop.caption(state.oXbp25), "Otra vez");
}

}
