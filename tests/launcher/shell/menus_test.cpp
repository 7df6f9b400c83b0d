// The menu bar and the practice pop-up menus: what each item sends to the engine and what is
// refreshed after it, with a fake engine.

#include "launcher_fixture.h"

namespace {

using namespace launcher_test;
using State = launcher::LauncherState;

const vok::ControlState* menu_of(const LauncherRun& run, vok::ControlId id) { return run.control(id); }

// The bar's menus in bar order.
std::vector<vok::ControlId> bar_menus(const LauncherRun& run)
{
    // The position in this list is what the tests use to name a menu, counted from 0.
    return run.desktop.controls().children(run.state().oMenubar1);
}

vok::ControlId submenu(const LauncherRun& run, int item)
{
    // The practice menu is third in the bar, hence index 2, and each of its items carries a
    // sub-menu. `item` counts from 1, so the bar must be complete before this is called.
    return menu_of(run, bar_menus(run)[2])->menu_items[static_cast<std::size_t>(item - 1)].submenu;
}

// Runs the launcher for a current student and chooses items from the bar, the practice sub-menus
// and the toolbar's pop-ups. The fake engine records which code each choice put in the request
// file, and the noting hooks show how much was refreshed afterwards. Cases within a test share the
// folder but use a new engine and a new launcher, so every list of codes or notes belongs to one
// choice.
class Menus : public ::testing::Test {
protected:
    Menus() { folder.add_current_student(); }

    Folder folder;
    FakeEngine engine { folder };
    std::vector<std::string> calls;
};

TEST_F(Menus, BarHoldsSixMenusCaptionedFromTheTranslations)
{
    // Without hooks nothing closes or ticks a lesson, which is why every item is expected enabled
    // and unchecked below.
    LauncherRun run(folder, std::ref(engine));
    run.run({});
    const vok::Translations& aTa = run.state().aTa;
    // The practice texts are compared without their trailing blanks, as the menu items show them.
    auto const trimmed = [](const std::string& text) { return std::string(vok::trim_right(text)); };
    struct Expected {
        int title;
        std::vector<std::string> items;
    };
    // Each title is followed by the translations of its items. The first menu's second item is out
    // of sequence, at 379.
    const Expected expected[] = {
        { 39, { aTa[40], aTa[379] } },
        { 41, { aTa[42], aTa[43], aTa[44], aTa[45], aTa[46] } },
        { 47, { aTa[48], aTa[49], aTa[50] } },
        { 51, { aTa[52] } },
        { 53, { aTa[54] } },
        { 55, { aTa[56] } },
    };
    std::vector<vok::ControlId> const menus = bar_menus(run);
    ASSERT_EQ(menus.size(), 6u);
    EXPECT_EQ(menus[1], run.state().oMenu2);
    for (std::size_t m = 0; m < menus.size(); ++m) {
        const vok::ControlState* menu = menu_of(run, menus[m]);
        EXPECT_EQ(menu->caption, aTa[expected[m].title]);
        EXPECT_EQ(launcher::hint_key_of(run.launcher, menus[m]), "00010000");
        ASSERT_EQ(menu->menu_items.size(), expected[m].items.size());
        for (std::size_t i = 0; i < menu->menu_items.size(); ++i) {
            EXPECT_EQ(menu->menu_items[i].text, expected[m].items[i]);
            EXPECT_TRUE(menu->menu_items[i].enabled);
            EXPECT_FALSE(menu->menu_items[i].checked);
        }
    }
    // The practice sub-menus offer the lessons on a text of the user's choice.
    const State& state = run.state();
    // Only entries from 2 upwards are offered: one for the first sub-menu, two for each of the
    // others.
    std::vector<std::vector<std::string>> const practice {
        { trimmed(state.Centr[2]) },
        { trimmed(state.Colum[2]), trimmed(state.Colum[3]) },
        { trimmed(state.Pagin[2]), trimmed(state.Pagin[3]) },
    };
    for (int sub = 1; sub <= 3; ++sub) {
        const vok::ControlState* menu = menu_of(run, submenu(run, sub));
        EXPECT_EQ(launcher::hint_key_of(run.launcher, menu->id), "00010000");
        std::vector<std::string> items;
        for (const auto& item : menu->menu_items)
            items.push_back(item.text);
        EXPECT_EQ(items, practice[static_cast<std::size_t>(sub - 1)]);
    }
    // The other expectations are taken from the launcher's own state, so they would also hold if
    // the texts were empty; this one is pinned to a literal.
    EXPECT_EQ(practice[1][1], "Eval. Col libre");
}

TEST_F(Menus, EachItemSendsItsMenusBasePlusItsNumberThenRefreshesEverything)
{
    struct Case {
        int menu; // 1-based in bar order; 31 to 33 the practice sub-menus
        int item;
        const char* code;
    };
    // The code is the menu's base plus the item number: item 5 of menu 2 is 200 + 5, and item 2 of
    // the second practice sub-menu is 320 + 2.
    const Case cases[] = {
        { 1, 1, "101" }, { 1, 2, "102" }, { 2, 1, "201" }, { 2, 5, "205" }, { 31, 1, "311" }, { 32, 1, "321" },
        { 32, 2, "322" }, { 33, 1, "331" }, { 33, 2, "332" }, { 4, 1, "401" }, { 6, 1, "601" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        FakeEngine fake(folder);
        std::vector<std::string> noted;
        LauncherRun run(folder, std::ref(fake), noting_hooks(&noted));
        auto const menu = [c](const LauncherRun& r) -> vok::ControlId {
            // Until the bar and the toolbar button exist this gives no_control, and menu_item()
            // then takes no action. It keeps the list of bar menus from being indexed before the
            // menus are there.
            if (r.state().oMenubar1 == vok::no_control || r.state().oXbp41 == vok::no_control)
                return vok::no_control;
            // 32 becomes practice sub-menu 2, while 4 becomes index 3 of the bar.
            return c.menu > 30 ? submenu(r, c.menu - 30) : bar_menus(r)[static_cast<std::size_t>(c.menu - 1)];
        };
        vok::ScriptOperator script;
        script.then(menu_item(run, menu, c.item));
        EXPECT_EQ(run.run(std::move(script)), 0);
        EXPECT_EQ(fake.codes, std::vector<std::string> { c.code });
        EXPECT_EQ(folder.request(), std::string("KOLVA") + c.code + "\r\n");
        // Three notes from start-up and three from the run: a choice from the bar repeats the full
        // refresh.
        EXPECT_EQ(noted.size(), 6u);
    }
}

TEST_F(Menus, QuitItemEndsTheLauncherWithoutARun)
{
    LauncherRun run(folder, std::ref(engine), noting_hooks(&calls));
    vok::ScriptOperator script;
    // Index 4 is the fifth menu of the bar. The click scripted after it would send "101" if the
    // launcher were still running.
    script.then(menu_item(run, [](const LauncherRun& r) { return r.state().oXbp41 ? bar_menus(r)[4] : vok::no_control; }, 1));
    script.then(click(run, &State::oXbp41));
    EXPECT_EQ(run.run(std::move(script)), 0);
    EXPECT_TRUE(engine.codes.empty());
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Menus, LessonItemsFollowTheAvailabilitySlot)
{
    launcher::Hooks hooks;
    // Availability as a stand-in sets it: lesson 1 done and open, the others closed.
    hooks.CONFITEC = [](launcher::Launcher& launcher) {
        // The desktop counts items from 1, whereas menu_items is a vector counted from 0, so
        // lesson 3 is read back as menu_items[2].
        launcher.desktop.set_item_checked(launcher.state.oMenu2, 1, true);
        for (int lesson = 2; lesson <= 5; ++lesson)
            launcher.desktop.set_item_enabled(launcher.state.oMenu2, lesson, false);
    };
    LauncherRun run(folder, std::ref(engine), hooks);
    auto const lessons = [](const LauncherRun& r) { return r.state().oXbp41 ? r.state().oMenu2 : vok::no_control; };
    vok::ScriptOperator script;
    // The closed lesson is tried first: had it been accepted, "203" would stand before "201" in
    // the codes. Lesson 1 can be chosen again although it is ticked.
    script.then(menu_item(run, lessons, 3)).then(menu_item(run, lessons, 1));
    run.run(std::move(script));
    // A closed lesson's item cannot be chosen.
    EXPECT_EQ(engine.codes, std::vector<std::string> { "201" });
    const vok::ControlState* menu = run.control(run.state().oMenu2);
    EXPECT_TRUE(menu->menu_items[0].checked);
    EXPECT_FALSE(menu->menu_items[2].enabled);
}

TEST_F(Menus, PopUpItemsSendTheirCodeAndRefreshOnlyTheAdvice)
{
    struct Case {
        vok::ControlId State::*button;
        int item;
        const char* code;
    };
    // These are the codes the practice sub-menus of the bar send for the same lessons.
    const Case cases[] = {
        { &State::oXbp47, 1, "311" }, { &State::oXbp48, 1, "321" }, { &State::oXbp48, 2, "322" },
        { &State::oXbp49, 1, "331" }, { &State::oXbp49, 2, "332" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        FakeEngine fake(folder);
        std::vector<std::string> noted;
        LauncherRun run(folder, std::ref(fake), noting_hooks(&noted));
        vok::ScriptOperator script;
        script.then(click(run, c.button)).then(popup_item(c.item));
        EXPECT_EQ(run.run(std::move(script)), 0);
        EXPECT_EQ(fake.codes, std::vector<std::string> { c.code });
        // The first three notes are start-up's. The run adds QUE_HACER alone, unlike the same
        // choice made from the bar, which adds all three.
        EXPECT_EQ(noted, (std::vector<std::string> { "CHECA_ESTADO", "CONFITEC", "QUE_HACER", "QUE_HACER" }));
        // The pop-up belongs to its button and opened at its lower-left corner.
        EXPECT_NE(run.desktop.transcript().text().find("popup #"), std::string::npos);
    }
}

TEST_F(Menus, MissingPracticeRecordsGiveEmptyEntriesThatCannotBeChosen)
{
    {
        // The table is held exclusively, so the block ends before the launcher starts and lets go
        // of it.
        auto lessons = folder.hold("len/VOKIONES1.DBF", vok::dbf::OpenMode::Exclusive);
        ASSERT_TRUE(lessons);
        // These two records supply the page entries; under another CURSO the launcher does not
        // find them.
        for (int record : { 12, 13 }) {
            lessons->go_to(record);
            lessons->set_text("CURSO", "Otro curso");
        }
    }
    LauncherRun run(folder, std::ref(engine));
    vok::ScriptOperator script;
    // Choosing the empty entry has no effect and leaves the pop-up open, so the script needs a
    // second step to abandon it.
    script.then(click(run, &State::oXbp49)).then(popup_item(1)).then(popup_item(0));
    run.run(std::move(script));
    EXPECT_TRUE(engine.codes.empty());
    const vok::ControlState* page = run.control(submenu(run, 3));
    // The entries keep their places even when empty, so the sub-menu still has two.
    ASSERT_EQ(page->menu_items.size(), 2u);
    for (const auto& item : page->menu_items) {
        EXPECT_EQ(item.text, "");
        EXPECT_FALSE(item.enabled);
    }
}

}
