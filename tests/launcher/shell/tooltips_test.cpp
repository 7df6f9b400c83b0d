// Tips over the launcher's controls: the poller reads the last event every 0.1 s of virtual
// time and shows the tooltip table's hint next to the pointer.

#include "launcher_fixture.h"

#include "engine/common/schemas.h"
#include "launcher/shell/tooltips.h"
#include "platform/base/codepage.h"

#include <cstdio>

namespace {

using namespace launcher_test;
using State = launcher::LauncherState;
using vok::Action;
using vok::Point;
using vok::Rect;

// One tip as the transcript shows it.
struct Tip {
    std::int64_t shown { 0 };
    Rect rect {};
    std::optional<std::string> text {}; // drawn text; none when nothing was drawn
    std::optional<std::int64_t> hidden {};
};

std::vector<Tip> tips_in(const vok::Transcript& transcript)
{
    std::vector<Tip> tips;
    std::map<int, std::size_t> by_id;
    for (const vok::TranscriptEntry& entry : transcript.entries()) {
        int id = 0;
        Rect rect;
        char what[16] = {};
        char kind[16] = {};
        if (std::sscanf(entry.text.c_str(), "%15s #%d %15s", what, &id, kind) == 3 && std::string_view(kind) == "tip") {
            std::string const verb = what;
            if (verb == "create") {
                by_id[id] = tips.size();
                tips.push_back({ entry.time });
            }
            if (!by_id.contains(id))
                continue;
            Tip& tip = tips[by_id[id]];
            if (verb == "rect"
                && std::sscanf(entry.text.c_str(), "rect #%d tip %d,%d %dx%d", &id, &rect.x, &rect.y, &rect.width, &rect.height) == 5)
                tip.rect = rect;
            if (verb == "hide")
                tip.hidden = entry.time;
            continue;
        }
        if (std::sscanf(entry.text.c_str(), "text #%d 4,4 ", &id) == 1 && by_id.contains(id)) {
            auto const open = entry.text.find('"');
            tips[by_id[id]].text = entry.text.substr(open + 1, entry.text.size() - open - 2);
        }
    }
    return tips;
}

// The index of the first (or last) transcript entry beginning with `prefix` and holding `part`;
// the number of entries when there is none.
std::size_t find_entry(const vok::Transcript& transcript, std::string_view prefix, std::string_view part, bool last)
{
    auto const& entries = transcript.entries();
    std::size_t found = entries.size();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].text.starts_with(prefix) && entries[index].text.find(part) != std::string::npos) {
            found = index;
            if (!last)
                break;
        }
    }
    return found;
}
std::size_t first_entry(const vok::Transcript& transcript, std::string_view prefix, std::string_view part = {})
{
    return find_entry(transcript, prefix, part, false);
}
std::size_t last_entry(const vok::Transcript& transcript, std::string_view prefix, std::string_view part = {})
{
    return find_entry(transcript, prefix, part, true);
}

class Tooltips : public ::testing::Test {
protected:
    Tooltips() { folder.add_current_student(); }

    launcher::Hooks hooks()
    {
        launcher::Hooks hooks;
        hooks.start_tooltips = launcher::start_tooltips;
        return hooks;
    }

    // The mouse onto a control of the launcher at a point once it is shown; notes when.
    vok::Step move(const LauncherRun& run, vok::ControlId State::*control, Point point, std::int64_t* at = nullptr)
    {
        return [&run, control, point, at](const vok::ScreenView& view) -> std::optional<Action> {
            vok::ControlId const id = run.state().*control;
            if (id == vok::no_control || !view.controls.is_shown(id))
                return {};
            if (at)
                *at = view.time;
            return Action::motion(id, point);
        };
    }

    vok::Step at(std::int64_t* time)
    {
        return [time](const vok::ScreenView& view) -> std::optional<Action> {
            *time = view.time;
            return Action::nothing();
        };
    }

    struct Record {
        const char* lang;
        const char* help;
        const char* hint;
    };
    // A tooltip table of these records in a folder of its own beside the install folder.
    fs::path other_table(std::initializer_list<Record> records)
    {
        fs::path const other = folder.folders.install.parent_path() / "other";
        fs::create_directories(other);
        EXPECT_TRUE(vok::dbf::create_table(other / "ayuda.DBF", vok::schemas::ayuda()).is_ok());
        std::unique_ptr<vok::dbf::Table> table;
        EXPECT_TRUE(vok::dbf::Table::open(other / "ayuda.DBF", vok::dbf::OpenMode::Exclusive, &table).is_ok());
        for (const Record& record : records) {
            if (!table)
                break;
            EXPECT_TRUE(table->append_blank().is_ok());
            table->set_text("LANG_ID", record.lang);
            table->set_text("HELP_ID", record.help);
            table->set_text("HINT", record.hint);
        }
        return other;
    }

    // The width of a tip over a text, with the headless font's 6 pixels a character.
    static int tip_width(std::string_view text) { return static_cast<int>(text.size()) * 6 + 8; }

    Folder folder;
    FakeEngine engine { folder };
};

// The window stands at (2, 62) on the 640 x 480 desktop, its drawing area at (0, 0) in it, and
// the students button at (7, 344) on that.
constexpr Point students_button { 2 + 7, 62 + 344 };

TEST_F(Tooltips, RestingShowsTheHintAfterASecondBesideThePointerAndLeavingHidesIt)
{
    LauncherRun run(folder, std::ref(engine), hooks());
    std::int64_t rested = 0;
    std::int64_t moved_within = 0;
    std::int64_t left = 0;
    vok::ScriptOperator script;
    script.then(move(run, &State::oXbp41, { 10, 12 }, &rested))
        .then(vok::steps::pass_seconds(1.5))
        .then(move(run, &State::oXbp41, { 20, 14 }, &moved_within))
        .then(vok::steps::pass_seconds(0.5))
        .then(move(run, &State::drawingArea, { 300, 200 }, &left))
        .then(vok::steps::pass_seconds(1.5));
    EXPECT_EQ(run.run(std::move(script)), 0);
    ASSERT_TRUE(run.launcher.tooltips);
    EXPECT_EQ(run.launcher.tooltips->install_folder(), "\\kolvam\\");

    std::vector<Tip> const tips = tips_in(run.desktop.transcript());
    ASSERT_EQ(tips.size(), 2u) << run.desktop.transcript().utf8_text();
    std::string const hint = " Registrar o elegir alumno ";
    // At the first pass after a second of rest; moving within the button neither moves nor
    // hides it; the bare ground, a control of another parent, hides it at the next pass.
    EXPECT_GT(tips[0].shown - rested, 100);
    EXPECT_LE(tips[0].shown - rested, 120);
    EXPECT_EQ(tips[0].text, hint);
    EXPECT_EQ(tips[0].rect, (Rect { students_button.x + 10 + 6, students_button.y + 12 - 30, tip_width(hint), 17 }));
    // Its text stands in the middle of the box: 2 pixels below it, 2 above its 13.
    EXPECT_TRUE(run.desktop.transcript().contains(" 4,2 \"" + hint + "\"")) << run.desktop.transcript().utf8_text();
    ASSERT_TRUE(tips[0].hidden);
    EXPECT_GT(*tips[0].hidden, left);
    EXPECT_LE(*tips[0].hidden - left, 10);
    EXPECT_LT(tips[0].shown, moved_within);

    // The ground carries no help-id label.
    EXPECT_GT(tips[1].shown - left, 100);
    EXPECT_LE(tips[1].shown - left, 120);
    EXPECT_EQ(tips[1].text, "Pantalla Principal");
    EXPECT_EQ(tips[1].rect, (Rect { 2 + 300 + 6, 62 + 200 - 30, tip_width("Pantalla Principal"), 17 }));
}

// The menu bar stands along the window's top, so its tip comes beside the pointer there.
TEST_F(Tooltips, TheMenuBarsTipStandsBesideThePointer)
{
    LauncherRun run(folder, std::ref(engine), hooks());
    vok::ScriptOperator script;
    script.then(move(run, &State::oMenubar1, { 20, 12 })).then(vok::steps::pass_seconds(1.5));
    EXPECT_EQ(run.run(std::move(script)), 0);
    std::vector<Tip> const tips = tips_in(run.desktop.transcript());
    ASSERT_EQ(tips.size(), 1u) << run.desktop.transcript().utf8_text();
    // The window's 417 pixels, the bar's 24 at their top.
    EXPECT_EQ(tips[0].rect.x, 2 + 20 + 6);
    EXPECT_EQ(tips[0].rect.y, 62 + 417 - 24 + 12 - 30);
}

TEST_F(Tooltips, ANeighbourTipsAtOnceAndAClickKeepsTheTipAwayFromItsButton)
{
    LauncherRun run(folder, std::ref(engine), hooks());
    std::int64_t to_neighbour = 0;
    std::int64_t clicked = 0;
    std::int64_t back = 0;
    vok::ScriptOperator script;
    script.then(move(run, &State::oXbp41, { 10, 12 }))
        .then(vok::steps::pass_seconds(1.5))
        .then(move(run, &State::oXbp50, { 10, 12 }, &to_neighbour))
        .then(vok::steps::pass_seconds(0.5))
        .then(at(&clicked))
        .then(click(run, &State::oXbp50))
        // Events between two passes are not seen: the click must stay the last event a while.
        .then(vok::steps::pass_seconds(0.2))
        // Still over the clicked button, and moving: it stays without a tip.
        .then(move(run, &State::oXbp50, { 12, 12 }))
        .then(vok::steps::pass_seconds(2))
        // Its neighbour, long after the last tip ended, waits the full second again.
        .then(move(run, &State::oXbp41, { 10, 12 }, &back))
        .then(vok::steps::pass_seconds(1.5));
    EXPECT_EQ(run.run(std::move(script)), 0);
    EXPECT_EQ(engine.codes, (std::vector<std::string> { "401" }));

    std::vector<Tip> const tips = tips_in(run.desktop.transcript());
    ASSERT_EQ(tips.size(), 3u) << run.desktop.transcript().utf8_text();
    EXPECT_EQ(tips[1].text, " Ver mis resultados ");
    EXPECT_GT(tips[1].shown, to_neighbour);
    EXPECT_LE(tips[1].shown - to_neighbour, 10);
    ASSERT_TRUE(tips[0].hidden);
    EXPECT_EQ(*tips[0].hidden, tips[1].shown);
    ASSERT_TRUE(tips[1].hidden);
    EXPECT_GE(*tips[1].hidden, clicked);
    EXPECT_LE(*tips[1].hidden - clicked, 10);
    EXPECT_EQ(tips[2].text, " Registrar o elegir alumno ");
    EXPECT_GT(tips[2].shown - back, 100);
    EXPECT_LE(tips[2].shown - back, 120);
}

TEST_F(Tooltips, TheOverrideFileChoosesTheTableWhoseKeysMatchWhole)
{
    // A key of fewer digits is no match; the first of two records with the key is used.
    fs::path const other = other_table({ { "0001", "06", "a shorter key" }, { "0001", "0005", "   Otra tabla   " },
        { "0001", "0005", "the second record" } });
    // Blanks and a line end around it, and no closing separator.
    folder.write(folder.folders.install / "CurDir1.tx", "  " + other.string() + " \r\n");

    LauncherRun run(folder, std::ref(engine), hooks());
    vok::ScriptOperator script;
    // On to lesson 1's button, whose key has no record: its tip comes at once, showing nothing.
    script.then(move(run, &State::oXbp41, { 10, 12 }))
        .then(vok::steps::pass_seconds(1.5))
        .then([&run](const vok::ScreenView&) { return std::optional<Action>(Action::motion(run.state().oXbp4x[1], { 5, 5 })); })
        .then(vok::steps::pass_seconds(0.5));
    EXPECT_EQ(run.run(std::move(script)), 0);
    ASSERT_TRUE(run.launcher.tooltips);
    EXPECT_EQ(run.launcher.tooltips->install_folder(), other.string() + "\\");

    std::vector<Tip> const tips = tips_in(run.desktop.transcript());
    ASSERT_EQ(tips.size(), 2u) << run.desktop.transcript().utf8_text();
    EXPECT_EQ(tips[0].text, " Otra tabla ");
    EXPECT_EQ(tips[1].rect.width, 0);
    EXPECT_EQ(tips[1].rect.height, 0);
    EXPECT_EQ(tips[1].text, std::nullopt);
}

// One record a language: the chosen one's, else the first language's; the bare ground's tip
// is in the chosen language too.
TEST_F(Tooltips, TipsAreInTheChosenLanguageOrTheFirst)
{
    fs::path const other = other_table({ { "0001", "0005", "Alumnos" }, { "0001", "0014", "Resultados" }, { "0002", "0014", "Results" } });
    folder.write(folder.folders.install / "CurDir1.tx", other.string());

    struct Case {
        const char* language;
        const char* students;
        const char* results;
        const char* ground;
    };
    for (const Case& c : { Case { "1", " Alumnos ", " Resultados ", "Pantalla Principal" },
             Case { "2", " Alumnos ", " Results ", "Main screen" } }) {
        SCOPED_TRACE(c.language);
        folder.write_machine("lengua.tx", c.language);
        LauncherRun run(folder, std::ref(engine), hooks());
        vok::ScriptOperator script;
        script.then(move(run, &State::oXbp41, { 10, 12 }))
            .then(vok::steps::pass_seconds(1.5))
            .then(move(run, &State::oXbp50, { 10, 12 }))
            .then(vok::steps::pass_seconds(0.5))
            .then(move(run, &State::drawingArea, { 300, 200 }))
            .then(vok::steps::pass_seconds(1.5));
        EXPECT_EQ(run.run(std::move(script)), 0);
        std::vector<Tip> const tips = tips_in(run.desktop.transcript());
        ASSERT_EQ(tips.size(), 3u) << run.desktop.transcript().utf8_text();
        EXPECT_EQ(tips[0].text, c.students);
        EXPECT_EQ(tips[1].text, c.results);
        EXPECT_EQ(tips[2].text, c.ground);
    }
}

// The shipped table names every button as the menus name what it does, in each language.
TEST_F(Tooltips, TheShippedTipsNameWhatTheMenusName)
{
    for (int language : { 1, 2 }) {
        folder.write_machine("lengua.tx", std::to_string(language));
        LauncherRun run(folder, std::ref(engine), hooks());
        std::map<std::string, std::string> shown;
        vok::ScriptOperator script;
        script.then([&](const vok::ScreenView&) -> std::optional<Action> {
            const vok::Translations& aTa = run.state().aTa;
            struct Button {
                vok::ControlId id;
                int menu_text;
            };
            std::vector<Button> const buttons { { run.state().oXbp41, 40 }, { run.state().oXbp4x[1], 42 },
                { run.state().oXbp4x[5], 46 }, { run.state().oXbp50, 52 }, { run.state().oXbp51, 54 }, { run.state().oXbp52, 56 } };
            for (const Button& button : buttons)
                shown[aTa[button.menu_text]] = run.launcher.tooltips->tip_text(button.id);
            return Action::nothing();
        });
        EXPECT_EQ(run.run(std::move(script)), 0);
        ASSERT_EQ(shown.size(), 6u);
        for (const auto& [menu, tip] : shown)
            EXPECT_EQ(tip, " " + menu + " ") << language;
    }
}

// A click, a pop-up menu or an engine run takes the tip away at once, and it comes back only
// after the pointer moves and rests again.
TEST_F(Tooltips, AClickPopUpOrEngineRunTakesTheTipAwayUntilThePointerRestsAgain)
{
    LauncherRun run(folder, std::ref(engine), hooks());
    std::int64_t pressed = 0;
    std::int64_t moved = 0;
    vok::ScriptOperator script;
    // The centre practice button opens its pop-up menu, which is abandoned; the pointer stays.
    script.then(move(run, &State::oXbp47, { 10, 12 }))
        .then(vok::steps::pass_seconds(1.5))
        .then(at(&pressed))
        .then(click(run, &State::oXbp47))
        .then(popup_item(0))
        .then(vok::steps::pass_seconds(3))
        .then(move(run, &State::drawingArea, { 300, 200 }, &moved))
        .then(vok::steps::pass_seconds(1.5))
        // From the students button's tip on to lesson 1's, which comes at once; its click runs
        // the engine.
        .then(move(run, &State::oXbp41, { 10, 12 }))
        .then(vok::steps::pass_seconds(1.5))
        .then([&run](const vok::ScreenView&) { return std::optional(Action::motion(run.state().oXbp4x[1], { 5, 5 })); })
        .then(vok::steps::pass_seconds(0.3))
        .then(click_lesson(run, 1))
        .then(vok::steps::pass_seconds(3));
    EXPECT_EQ(run.run(std::move(script)), 0);
    EXPECT_EQ(engine.codes, (std::vector<std::string> { "201" }));

    const vok::Transcript& transcript = run.desktop.transcript();
    std::vector<Tip> const tips = tips_in(transcript);
    ASSERT_EQ(tips.size(), 4u) << transcript.utf8_text();
    // Gone the moment the button was pressed, before its menu opened; none while the pointer
    // stayed where it was.
    ASSERT_TRUE(tips[0].hidden);
    EXPECT_EQ(*tips[0].hidden, pressed);
    EXPECT_LT(first_entry(transcript, "hide #", " tip"), first_entry(transcript, "popup #"));
    EXPECT_EQ(tips[1].text, "Pantalla Principal");
    EXPECT_GT(tips[1].shown - moved, 100);
    EXPECT_LE(tips[1].shown - moved, 120);
    // Lesson 1's tip goes before the engine starts, and the engine's end brings none back.
    EXPECT_EQ(tips[3].text, " " + run.state().aTa[42] + " ");
    ASSERT_TRUE(tips[3].hidden);
    std::size_t const started = first_entry(transcript, "start ");
    ASSERT_LT(started, transcript.entries().size());
    EXPECT_EQ(*tips[3].hidden, transcript.entries()[started].time);
    EXPECT_LT(last_entry(transcript, "hide #", " tip"), started);
}

TEST_F(Tooltips, ATableThatCannotBeOpenedEndsTheLauncher)
{
    {
        auto const held = folder.hold("ayuda.DBF", vok::dbf::OpenMode::Exclusive);
        LauncherRun run(folder, std::ref(engine), hooks());
        EXPECT_EQ(run.run({}), 1);
        EXPECT_EQ(run.desktop.boxes(), (std::vector<std::string> { "** PROBLEMAS CON EL ARCHIVO DE AYUDA. REPORTAR AL SUPERVISOR. **" }));
        EXPECT_EQ(run.state().oXbp40, vok::no_control) << "the toolbar comes after the tooltips";
    }
    struct Case {
        const char* override_file;
        const char* names;
    };
    fs::remove(folder.folders.install / "ayuda.DBF");
    for (const Case& c : { Case { nullptr, "ayuda.DBF" }, Case { "/no/such/folder", "/no/such/folder/ayuda.DBF" } }) {
        if (c.override_file)
            folder.write(folder.folders.install / "CurDir1.tx", c.override_file);
        LauncherRun run(folder, std::ref(engine), hooks());
        EXPECT_EQ(run.run({}), 1);
        ASSERT_EQ(run.desktop.boxes().size(), 1u);
        std::string const& box = run.desktop.boxes()[0];
        EXPECT_TRUE(box.starts_with(vok::utf8_to_oem("La tabla de ayudas emergentes no se puede abrir"))) << box;
        EXPECT_NE(box.find(c.names), std::string::npos) << box;
    }
}

// The poller alone on a window with the students button, without the rest of the launcher.
struct OneButton {
    explicit OneButton(const Folder& folder)
        : files(folder.folders)
        , launcher(desktop, files)
    {
        vok::ControlId const window = desktop.create_window(vok::ControlKind::Window, vok::desktop_control, { 0, 0, 300, 200 });
        button = desktop.create(vok::ControlKind::FaceButton, window, { 10, 10, 42, 42 }, { .face = 121, .help_id = 5 });
        launcher::start_tooltips(launcher);
    }

    vok::Step motion(vok::Point point) const
    {
        return [id = button, point](const vok::ScreenView&) { return std::optional<Action>(Action::motion(id, point)); };
    }
    void wait_until(std::int64_t time)
    {
        while (desktop.virtual_clock().now() < time)
            desktop.wait(10);
    }
    // Waits until the operator's next motion has been read; its time.
    std::int64_t next_motion()
    {
        while (desktop.wait().code != vok::events::motion)
            ;
        return desktop.virtual_clock().now();
    }

    vok::HeadlessDesktop desktop;
    vok::RealFileSystem files;
    launcher::Launcher launcher;
    vok::ControlId button { vok::no_control };
};

// A box opened while the pointer rests on a tipped control (nothing the user did since) takes
// the tip away, and the pointer's old rest brings no new one: only a new rest does.
TEST_F(Tooltips, AfterABoxOnlyANewRestBringsATip)
{
    OneButton run(folder);
    vok::ScriptOperator script;
    script.then(run.motion({ 3, 3 })).then(vok::steps::answer_box()).then(vok::steps::pass_seconds(3)).then(run.motion({ 4, 3 }));
    run.desktop.set_operator(std::move(script));
    run.wait_until(150);
    ASSERT_NE(run.launcher.tooltips->tip(), vok::no_control) << run.desktop.transcript().utf8_text();
    run.desktop.message_box("x");
    EXPECT_EQ(run.launcher.tooltips->tip(), vok::no_control);
    run.wait_until(450);
    EXPECT_EQ(tips_in(run.desktop.transcript()).size(), 1u) << run.desktop.transcript().utf8_text();
    // The operator's next motion: a new rest, and its tip a second later.
    std::int64_t const moved = run.next_motion();
    run.wait_until(moved + 150);
    std::vector<Tip> const tips = tips_in(run.desktop.transcript());
    ASSERT_EQ(tips.size(), 2u) << run.desktop.transcript().utf8_text();
    EXPECT_GT(tips[1].shown - moved, 100);
}

// The poller reads controls by handle: one destroyed while the mouse rests on it gets no tip.
TEST_F(Tooltips, AControlDestroyedUnderTheMouseGetsNoTip)
{
    OneButton run(folder);
    vok::ScriptOperator script;
    script.then(run.motion({ 3, 3 }));
    run.desktop.set_operator(std::move(script));
    run.next_motion();
    run.desktop.wait(50);
    run.desktop.destroy(run.button);
    run.wait_until(300);
    EXPECT_TRUE(tips_in(run.desktop.transcript()).empty()) << run.desktop.transcript().utf8_text();
    EXPECT_EQ(run.launcher.tooltips->tip(), vok::no_control);
}

}
