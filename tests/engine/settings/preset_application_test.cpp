// The preset application at every engine start, through the engine's own start-up.

#include "engine/settings/presets.h"
#include "engine/shell/install_folder.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace shell_test;

// Name and starting width of one lesson record. No preset in these tests gives a width of 11, so a
// record still showing 11 has kept its own.
struct Lesson {
    const char* LECCION;
    double BLOQUE;
};

// Names of every family, and one of none, which keeps its width.
const Lesson lessons[] = {
    { "Lecci\xa2n 1", 11 },
    { "Lesson 1 Col", 11 },
    { "Lecci\xa2n 3", 11 },
    { "Columnas libre", 11 },
    { "Lecci\xa2n 4", 11 },
    { "P\xa0gina", 11 },
    { "Texto propio", 11 },
};

// The three values a preset gives to a lesson record. The comparison is exact, which suits the
// whole numbers used here.
struct Pace {
    double BLOQUE;
    double LAPSO;
    double EXPOSICION;
    friend bool operator==(const Pace&, const Pace&) = default;
};

// Lets gtest print the values when a comparison of paces fails.
std::ostream& operator<<(std::ostream& out, const Pace& pace)
{
    return out << "{" << pace.BLOQUE << ", " << pace.LAPSO << ", " << pace.EXPOSICION << "}";
}

// Runs whole engine starts on an install folder on disk. Each start() makes a new desktop and
// engine, while the folder stays, so a later start in the same test meets the tables and files
// that the earlier one left.
class PresetApplication : public ::testing::Test {
protected:
    PresetApplication()
    {
        settings_test::set_preset_texts(texts);
        // The folder's one lesson is replaced by lessons of every family.
        auto table = install.open("kolvam/len/VOKIONES1.DBF", vok::dbf::OpenMode::Exclusive);
        EXPECT_TRUE(table->zap().is_ok());
        for (const Lesson& lesson : lessons) {
            EXPECT_TRUE(table->append_blank().is_ok());
            table->set_text("LECCION", lesson.LECCION);
            table->set_number("BLOQUE", lesson.BLOQUE);
            // No preset here has 99 or 9, so these two values show whether a record was reached
            // even when its name belongs to no family and its width stays.
            table->set_number("LAPSO", 99);
            table->set_number("EXPOSICION", 9);
        }
        // The tests count on this action reaching the LERAP hook that start() installs, since that
        // is where the state is captured.
        install.set_action("201");
    }

    // One engine start for a student of `EDAD`; `at_dispatch` runs as the action.
    int start(double EDAD, std::function<void(engine::Engine&)> at_dispatch = {})
    {
        // EDAD carries the preset number. Each start adds a student under a new name, ANA1, ANA2
        // and so on, and UltAlumno.tx names that one, so the start uses the EDAD given here.
        install.add_student({ .NOM = "ANA" + std::to_string(++m_students), .EDAD = EDAD });
        install.write("machine/UltAlumno.tx", "ANA" + std::to_string(m_students));
        files = std::make_unique<vok::RealFileSystem>(install.folders);
        desktop = answering_desktop();
        engine = std::make_unique<engine::Engine>(*desktop, *files);
        engine->hooks.PCARGA = engine::PCARGA;
        engine->hooks.LERAP = [this, at_dispatch](engine::Engine& running, int) {
            // Copied before at_dispatch runs, so `seen` holds what the start-up produced and not
            // what the test's own action changes afterwards.
            seen = running.state;
            if (at_dispatch)
                at_dispatch(running);
            return true;
        };
        return engine::run(*engine);
    }

    std::vector<Pace> paces() const
    {
        std::vector<Pace> result;
        // Read back from the table on disk and not from the engine, in the order in which the
        // constructor appended the lessons.
        auto table = install.open("kolvam/len/VOKIONES1.DBF", vok::dbf::OpenMode::Shared);
        for (table->go_top(); !table->at_end(); table->skip())
            result.push_back(
                { table->number("BLOQUE"), table->number("LAPSO"), table->number("EXPOSICION") });
        return result;
    }

    // The seven records a preset should leave, in the order of `lessons`: two of the centre width,
    // two of the column width, two of the page width, and the last with its own 11. The period and
    // exposure go to that last one as well.
    static std::vector<Pace> expected(
        double centre, double column, double page, double LAPSO, double EXPOSICION)
    {
        return { { centre, LAPSO, EXPOSICION }, { centre, LAPSO, EXPOSICION }, { column, LAPSO, EXPOSICION },
            { column, LAPSO, EXPOSICION }, { page, LAPSO, EXPOSICION }, { page, LAPSO, EXPOSICION },
            { 11, LAPSO, EXPOSICION } };
    }

    // An empty optional means that there is no file, which differs from a file with nothing in it.
    std::optional<std::string> level_file() const
    {
        std::ifstream file(install.path("machine/lNivelB.tx"), std::ios::binary);
        if (!file)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // Puts the message texts where the engine loads them from, so that a test can compare whole
    // messages. An index is padded to four digits: 353 becomes "{E 0353 ". Call it before start().
    void use_texts()
    {
        std::string contents;
        for (int index : { 353, 389, 390, 395, 513, 515 })
            contents += "{E " + std::string(index < 1000 ? "0" : "") + std::to_string(index) + " "
                + texts[index] + "\r\n";
        install.write("kolvam/len/traduc1.tx", contents);
    }

    InstallFolder install;
    vok::Translations texts;
    std::unique_ptr<vok::RealFileSystem> files;
    std::unique_ptr<vok::HeadlessDesktop> desktop;
    std::unique_ptr<engine::Engine> engine;
    std::optional<engine::EngineState> seen;

private:
    int m_students { 0 };
};

TEST_F(PresetApplication, EachPresetSetsItsValuesTheLevelFileAndEveryLessonRecord)
{
    struct Case {
        const char* name;
        double EDAD;
        std::optional<std::string> file; // for preset 3
        std::vector<Pace> paces;
        // The periods step down by family: nPar6b is one less than nPar5b and nPar7b two less, so
        // a period of 10 gives 10, 9 and 8. The widths beside them, nPar5a, nPar6a and nPar7a, are
        // those expected in the records.
        std::array<double, 11>
            numbers; // nPar1, nPar3, nPar4, nPar5a, nPar5b, nPar6a, nPar6b, nPar7a, nPar7b, nPar8, nPar9
        // Without a file the fourth flag is true here, while the line that the dialog saves from
        // its factory values has 0 in that place.
        std::array<bool, 4> flags; // nPar1i, nPar2i, nPar3i, nPar4i
        bool level_b;
    };
    // In the last case the line reads as period 13, exposure 2, widths 21, 33 and 45, then nPar1,
    // nPar3, nPar8 and nPar9, four flags and the level, where 0 is level A. nPar4 has no place in
    // the line and is 100 throughout.
    const Case cases[] = {
        { "preset 1", 1, {}, expected(20, 25, 30, 10, 3), { 1000, 60, 100, 20, 10, 25, 9, 30, 8, 30, 2 },
            { true, true, false, true }, true },
        { "preset 2", 2, {}, expected(20, 24, 28, 12, 4), { 1500, 70, 100, 20, 12, 24, 11, 28, 10, 40, 3 },
            { true, true, false, true }, true },
        { "preset 3 without its file", 3, {}, expected(20, 22, 25, 15, 5),
            { 700, 50, 100, 20, 15, 22, 14, 25, 13, 20, 1 }, { false, true, false, true }, true },
        { "preset 0 is preset 2", 0, {}, expected(20, 24, 28, 12, 4),
            { 1500, 70, 100, 20, 12, 24, 11, 28, 10, 40, 3 }, { true, true, false, true }, true },
        { "preset 4 is preset 2", 4, {}, expected(20, 24, 28, 12, 4),
            { 1500, 70, 100, 20, 12, 24, 11, 28, 10, 40, 3 }, { true, true, false, true }, true },
        { "preset 3 from its file, level A", 3, "13,2,21,33,45,2000,100, 5,9,0,0,1,1,0",
            expected(21, 33, 45, 13, 2), { 2000, 100, 100, 21, 13, 33, 12, 45, 11, 5, 9 },
            { false, false, true, true }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // The cases share one folder, so a preset file from an earlier case must not reach this
        // one. Usually there is none, hence the ignored error.
        fs::remove(install.path("kolvam/len/para3.tx"), ignored);
        if (c.file)
            install.write("kolvam/len/para3.tx", *c.file);
        ASSERT_EQ(start(c.EDAD), 0);
        ASSERT_TRUE(seen);
        EXPECT_EQ(paces(), c.paces);
        const engine::EngineState& s = *seen;
        EXPECT_EQ((std::array { s.nPar1, s.nPar3, s.nPar4, s.nPar5a, s.nPar5b, s.nPar6a, s.nPar6b, s.nPar7a,
                      s.nPar7b, s.nPar8, s.nPar9 }),
            c.numbers);
        EXPECT_EQ((std::array { s.nPar1i, s.nPar2i, s.nPar3i, s.nPar4i }), c.flags);
        EXPECT_EQ(s.lNivelB, c.level_b);
        // The flag file mirrors the level; erasing a missing one is no failure.
        EXPECT_EQ(level_file(), c.level_b ? std::optional<std::string>("1") : std::nullopt);
        EXPECT_TRUE(desktop->boxes().empty());
    }
    // The last case left its level A file in place and no level file, so this start has nothing to
    // erase and must still succeed.
    ASSERT_EQ(start(3), 0);
    EXPECT_EQ(level_file(), std::nullopt);
}

TEST_F(PresetApplication, LaterApplicationsInTheRunChangeTheValuesButNoLessonRecord)
{
    double period_after = 0;
    int selected = 0;
    ASSERT_EQ(start(1,
                  [&](engine::Engine& running) {
                      // Applies preset 3 in an engine that started with preset 1. The new period
                      // is noted here because `seen` was copied before this call.
                      engine::PCARGA(running, 3);
                      period_after = running.state.nPar5b;
                      selected = running.tables.selected();
                  }),
        0);
    // The records keep preset 1 of the start.
    EXPECT_EQ(paces(), expected(20, 25, 30, 10, 3));
    EXPECT_EQ(period_after, 15);
    // PCARGA must leave the lessons area selected for the code that runs after it.
    EXPECT_EQ(selected, engine::areas::lessons);
}

TEST_F(PresetApplication, AStartFindingItsPresetAppliedWritesNeitherTheLessonsNorTheLevelFile)
{
    ASSERT_EQ(start(1), 0);
    // Both files dated long ago: a write of either would date it now.
    auto const long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const char* file : { "kolvam/len/VOKIONES1.DBF", "machine/lNivelB.tx" })
        fs::last_write_time(install.path(file), long_ago);
    // The student is a new one but the preset is the same, so the records and the level file
    // already hold the right values.
    ASSERT_EQ(start(1), 0);
    EXPECT_EQ(paces(), expected(20, 25, 30, 10, 3));
    EXPECT_EQ(level_file(), std::optional<std::string>("1"));
    for (const char* file : { "kolvam/len/VOKIONES1.DBF", "machine/lNivelB.tx" })
        EXPECT_EQ(fs::last_write_time(install.path(file)), long_ago) << file;
}

TEST_F(PresetApplication, ADamagedFileGivesTheFactoryPresetAndAMessage)
{
    use_texts();
    // Four kinds of damage: an empty file, a line cut short, a period of 0, and semicolons in
    // place of the commas.
    for (const char* damaged :
        { "", "12,4,20", "00,4,20,24,28,1500, 70,40,3,1,1,0,0,1", "12;4;20;24;28;1500; 70;40;3;1;1;0;0;1" }) {
        install.write("kolvam/len/para2.tx", damaged);
        ASSERT_EQ(start(2), 0);
        EXPECT_EQ(paces(), expected(20, 24, 28, 12, 4)) << damaged;
        ASSERT_EQ(desktop->boxes().size(), 1u) << damaged;
        // By its place, not by the path this machine keeps it under.
        EXPECT_EQ(desktop->boxes()[0], "Damaged:\r\nlen/para2.tx");
        // The page period is two less than the preset's period. A period of 0 taken from the file
        // would make it -2, while the factory period of 12 gives 10.
        EXPECT_GT(seen->nPar7b, 0);
    }
}

TEST_F(PresetApplication, AFailedLevelFileWriteIsReported)
{
    use_texts();
    // A folder where the flag file should be: it can be neither written nor erased.
    fs::create_directories(install.path("machine/lNivelB.tx/inside"));
    ASSERT_EQ(start(2), 0);
    ASSERT_EQ(desktop->boxes().size(), 1u);
    EXPECT_TRUE(vok::begins_with(desktop->boxes()[0], "Level not recorded:\r\n")) << desktop->boxes()[0];
    EXPECT_TRUE(seen->lNivelB);
    // This line ends in level 0, so the start now has to erase the flag file instead of writing
    // it. In both directions the state takes the right level and the engine still ends with 0,
    // though the file cannot follow.
    install.write("kolvam/len/para2.tx", "12,4,20,24,28,1500, 70,40,3,1,1,0,0,0");
    ASSERT_EQ(start(2), 0);
    ASSERT_EQ(desktop->boxes().size(), 1u);
    EXPECT_TRUE(vok::begins_with(desktop->boxes()[0], "Level not recorded:\r\n")) << desktop->boxes()[0];
    EXPECT_FALSE(seen->lNivelB);
}

TEST_F(PresetApplication, NetworkModeGivesTheValuesToThisRunsLessonBufferOnly)
{
    // This file puts the engine in network mode, which the lRed check below confirms.
    install.write("kolvam/red.tx", "0");
    std::vector<Pace> const before = paces();
    std::vector<Pace> buffers;
    ASSERT_EQ(start(1,
                  [&](engine::Engine& running) {
                      vok::dbf::Table* table = running.tables.alias(engine::aliases::lessons);
                      // Going through the records in file order makes the buffers line up with the
                      // rows of expected(). VOKX_AW fills the W1 fields from the current record,
                      // and the preset's values must show there while the table keeps 11, 99 and
                      // 9.
                      for (int record = 1; record <= 7; ++record) {
                          table->go_to(record);
                          engine::VOKX_AW(running);
                          buffers.push_back({ running.state.W1_BLOQUEY, running.state.W1_LAPSOY,
                              running.state.W1_EXPOSIY });
                      }
                  }),
        0);
    EXPECT_TRUE(seen->lRed);
    EXPECT_EQ(paces(), before);
    EXPECT_EQ(buffers, expected(20, 25, 30, 10, 3));
    EXPECT_TRUE(desktop->boxes().empty());
}

}
