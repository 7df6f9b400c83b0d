/*
 * Checks how a preset travels between its one-line file, the dialog values in the engine state and
 * the dialog's controls. PLEER reads a file or falls back on factory values, set_fields shows the
 * state's values in the controls, PGRABAR checks the controls and writes the line, and PRESTAURAR
 * brings the factory values back. Saving and restoring act on the preset selected by a state flag
 * such as pUno or pDos. The fixture supplies the controls, files whose writes can be made to fail,
 * and the message boxes shown.
 */
#include "settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using settings_test::SettingsTest;

const char* const para1 = "\\kolvam\\len\\para1.tx";
const char* const para2 = "\\kolvam\\len\\para2.tx";
const char* const para3 = "\\kolvam\\len\\para3.tx";

using Texts = std::vector<std::string>;
using Checks = std::vector<bool>;

TEST_F(SettingsTest, LoadingAPresetFromItsFileOrItsFactoryDefaults)
{
    engine::PresetFields const fields = make_fields();
    struct Case {
        const char* name;
        std::optional<std::string> file;
        bool pLinicio;
        Texts values;
        Checks flags;
        // Whether PLEER itself fills the controls, apart from the state values, which it sets in
        // each case.
        bool fields_set;
        std::size_t boxes;
    };
    // Numbers keep the width of their column in the line, hence the blank before 700 and before
    // 50.
    Texts const factory3 = { "15", "5", "20", "22", "25", " 700", " 50", "20", "1", "Level B" };
    Checks const factory3_flags = { false, true, false, false };
    Texts const untouched(10, "x");
    // A line holds nine values, four flags and the level, where 0 reads as "Level A". The damaged
    // one differs from a good line only in "700 " for " 700": a value on the wrong side of its
    // column is enough. A missing file is normal and brings no message.
    const Case cases[] = {
        { "file", "13,3,22,24,26, 800,100,35,2,0,0,1,1,0", false,
            { "13", "3", "22", "24", "26", " 800", "100", "35", "2", "Level A" },
            { false, false, true, true }, true, 0 },
        // While the dialog is being built the fields do not exist yet: the first load clears the
        // flag and leaves them to the dialog.
        { "file while building", "13,3,22,24,26, 800,100,35,2,0,0,1,1,0", true,
            { "13", "3", "22", "24", "26", " 800", "100", "35", "2", "Level A" },
            { false, false, true, true }, false, 0 },
        { "missing file", std::nullopt, false, factory3, factory3_flags, false, 0 },
        { "damaged file", "15,5,20,22,25,700 , 50,20,1,0,1,0,0,1", false, factory3, factory3_flags, true, 1 },
        { "short file", "15,5,20", false, factory3, factory3_flags, true, 1 },
        { "period 0", "00,5,20,22,25, 700, 50,20,1,0,1,0,0,1", false, factory3, factory3_flags, true, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files.files.erase(para3);
        if (c.file)
            write(para3, *c.file);
        // The marker tells controls that were left alone from controls that were filled again.
        for (vok::ControlId list : fields.lists)
            desktop.set_text(list, "x");
        state.pLinicio = c.pLinicio;
        std::size_t const boxes_before = desktop.boxes().size();

        engine::PLEER(engine, 3, fields);

        EXPECT_EQ((Texts { state.r1, state.r2, state.r3, state.r4, state.r5, state.r6, state.r8, state.r9,
                      state.r10, state.r12 }),
            c.values);
        EXPECT_EQ((Checks { state.r6i, state.r7i, state.r8i, state.r9i }), c.flags);
        EXPECT_EQ(texts(fields), c.fields_set ? c.values : untouched);
        if (c.fields_set) {
            EXPECT_EQ(checks(fields), c.flags);
        }
        // Only the case that loads while building starts with the flag set, and reading its file
        // must clear it.
        EXPECT_FALSE(state.pLinicio && c.file);
        ASSERT_EQ(desktop.boxes().size(), boxes_before + c.boxes);
        if (c.boxes) {
            EXPECT_EQ(desktop.boxes().back(), "Damaged:\r\nlen/para3.tx");
        }
        // Nothing is written by loading.
        EXPECT_EQ(file(para3), c.file);
    }
}

TEST_F(SettingsTest, SavingWritesTheSelectedPresetFromTheFields)
{
    engine::PresetFields const fields = make_fields();
    struct Case {
        const char* name;
        Texts typed;
        Checks flags;
        std::optional<std::string> line;
    };
    // A value shorter than its column gets blanks in front and one with blanks to spare loses
    // them: "8" becomes " 8", "5" becomes "  5" and "3 " becomes "3".
    const Case cases[] = {
        { "list values", { "10", "3", "20", "22", "24", " 500", " 60", "30", "1", "Level B" },
            { true, false, true, false }, "10,3,20,22,24, 500, 60,30,1,1,0,1,0,1" },
        // Typed values are right-aligned to their columns; a level not beginning with text 389 is 0.
        { "typed values", { "8", "3 ", " 20", "22", "9", "700", "5", "0", "1", "Level A" },
            { false, false, false, true }, " 8,3,20,22, 9, 700,  5, 0,1,0,0,0,1,0" },
        { "level text beginning with text 389",
            { "12", "4", "20", "24", "28", "1500", "70", "40", "3", "Level B (easy)  " },
            { true, true, false, false }, "12,4,20,24,28,1500, 70,40,3,1,1,0,0,1" },
    };
    // Selects preset 2, so the other two files must not appear.
    state.pDos = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 10; ++i)
            desktop.set_text(fields.lists[i], c.typed[i]);
        for (int i = 0; i < 4; ++i)
            desktop.set_checked(fields.boxes[i], c.flags[i]);
        EXPECT_EQ(engine::PGRABAR(engine, fields), engine::Saved::written);
        EXPECT_EQ(file(para2), c.line);
        // The state keeps the text as typed, "8" in the second case, while the file has " 8".
        EXPECT_EQ(state.r1, c.typed[0]); // the dialog values come from the fields
    }
    EXPECT_FALSE(file(para1));
    EXPECT_FALSE(file(para3));
    EXPECT_TRUE(desktop.boxes().empty());
}

TEST_F(SettingsTest, ARefusedValueOrAFailedWriteSavesNothingAndSaysSo)
{
    engine::PresetFields const fields = make_fields();
    state.pUno = true;
    std::string const before = "10,3,20,25,30,1000, 60,30,2,1,1,0,1,1";
    write(para1, before);
    struct Case {
        // Position in fields.lists, which follows the order of the line: 0 is the period, 5 the
        // speed limit and 7 the margin.
        int list;
        const char* typed;
        const char* message;
    };
    // An empty margin is refused although 0 is allowed, so an empty field does not count as 0.
    const Case cases[] = {
        { 0, "2", "Refused:\r\nPeriod: \"2\"\r\nFrom 3 to 99." },
        { 0, "1.5", "Refused:\r\nPeriod: \"1.5\"\r\nFrom 3 to 99." },
        { 5, "12000", "Refused:\r\nSpeed limit: \"12000\"\r\nFrom 100 to 9999." },
        { 7, "", "Refused:\r\nMargin: \"\"\r\nFrom 0 to 99." },
    };
    for (const auto& c : cases) {
        // Starting again from the good file leaves one bad field per case. With pLinicio set,
        // PLEER fills only the state, so set_fields has to follow it.
        state.pLinicio = true;
        engine::PLEER(engine, 1, fields);
        engine::set_fields(engine, fields);
        desktop.set_text(fields.lists[c.list], c.typed);
        EXPECT_EQ(engine::PGRABAR(engine, fields), engine::Saved::refused) << c.typed;
        EXPECT_EQ(desktop.boxes().back(), c.message);
        EXPECT_EQ(file(para1), before);
    }

    // The values are good this time, so the result must tell a failed write from a refused value.
    files.failing_writes[para1] = true;
    state.pLinicio = true;
    engine::PLEER(engine, 1, fields);
    engine::set_fields(engine, fields);
    EXPECT_EQ(engine::PGRABAR(engine, fields), engine::Saved::not_written);
    // The file by its place in the install folder, not the path the machine stores it under.
    EXPECT_EQ(desktop.boxes().back(), "Not saved:\r\nlen/para1.tx: write refused");

    // With no preset selected nothing is written, and that is no failure.
    state.pUno = false;
    files.failing_writes.clear();
    files.files.clear();
    EXPECT_EQ(engine::PGRABAR(engine, fields), engine::Saved::none_selected);
    EXPECT_TRUE(files.files.empty());
}

TEST_F(SettingsTest, RestoringPutsTheFactoryDefaultsOfTheSelectedPresetOnlyIntoTheFields)
{
    engine::PresetFields const fields = make_fields();
    write(para2, "15,5,20,22,25, 700, 50,20,1,0,1,0,0,0");
    state.pDos = true;
    state.pLinicio = true;
    engine::PLEER(engine, 2, fields);
    engine::PRESTAURAR(engine, fields);
    // The file said level 0 and period 15; the controls now show the factory's "Level B" and 12,
    // while the file stays as it was until a save.
    EXPECT_EQ(texts(fields), (Texts { "12", "4", "20", "24", "28", "1500", " 70", "40", "3", "Level B" }));
    EXPECT_EQ(checks(fields), (Checks { true, true, false, false }));
    EXPECT_EQ(state.r6, "1500");
    EXPECT_FALSE(state.r9i);
    EXPECT_EQ(file(para2), "15,5,20,22,25, 700, 50,20,1,0,1,0,0,0");

    // With none selected it only shows the values again.
    state.pDos = false;
    // The "12" that comes back is the state's value from the restore above, not one read from the
    // file.
    desktop.set_text(fields.lists[0], "x");
    engine::PRESTAURAR(engine, fields);
    EXPECT_EQ(desktop.text(fields.lists[0]), "12");
}

}
