// A page practice inside a real lesson run: the dispatcher, the frame and the section steps,
// with stand-ins for the drills, the test and the comprehension check.

#include "engine/lesson/steps_support.h"

#include "engine/common/preset_line.h"
#include "engine/lesson/lesson.h"
#include "engine/settings/presets.h"
#include "engine/text/rows.h"
#include "practice_fixture.h"

#include <gmock/gmock.h>

namespace practice_test {
namespace {

TEST(PracticeInALesson, IsCheckedAndLoggedWithWhatItMeasured)
{
    steps_test::Scenario s;
    ASSERT_TRUE(s.ready);
    steps_test::Scenario::write(s.folders.install / "len" / "corto.txt", numbered_words(48));
    s.set_lesson(4, { { "TEXTO", "\\kolvam\\len\\corto.txt" } });

    engine::SectionRunners runners = s.stand_in_runners();
    runners.PRACTICA = engine::section_runners().PRACTICA;
    std::string choices;
    vok::Operator const intro = test_support::intro_operator(choices);
    vok::ScriptOperator summaries = read_to_the_end();
    s.desktop.set_operator([&](const vok::ScreenView& view) {
        vok::Action const action = intro(view);
        return action.kind == vok::Action::Kind::Nothing ? summaries(view) : action;
    });
    steps_test::Scenario::write(s.folders.install / "CTL" / "SECUEN.CIA", "KOLVA204000");
    // The student's preset (2) at level A, so the lesson reaches its test.
    std::string level_a { vok::preset::factory_line(2) };
    level_a[vok::preset::level_column - 1] = '0';
    steps_test::Scenario::write(s.folders.install / "len" / "para2.tx", level_a);
    engine::Hooks hooks;
    hooks.CHECA_ESTADO = engine::CHECA_ESTADO;
    hooks.PCARGA = engine::PCARGA;
    double measured = -1;
    hooks.LERAP = [&](engine::Engine& engine, int record) {
        auto const practice = runners.PRACTICA;
        engine::SectionRunners joined = runners;
        joined.PRACTICA = [&, practice](engine::LessonRun& run) {
            std::optional<double> const wpm = practice(run);
            measured = wpm.value_or(-2);
            return wpm;
        };
        return engine::LERAP(engine, record, engine::section_steps(), joined);
    };
    ASSERT_EQ(engine::run(s.desktop, s.folders, hooks), 0);

    EXPECT_THAT(s.calls, ::testing::ElementsAre("EJ2", "EJ7", "RDATA", "EV1", "RDATA"));
    std::vector<steps_test::LogRecord> const records = s.log();
    ASSERT_EQ(records.size(), 4u);
    const steps_test::LogRecord& practice = records[2];
    EXPECT_EQ(practice.section, "PR1");
    EXPECT_GT(measured, 0);
    EXPECT_EQ(practice.ppm, measured);
    EXPECT_EQ(practice.text, "\\kolvam\\len\\corto.txt");
    EXPECT_EQ(practice.words, 48);
    EXPECT_EQ(practice.score, 80);
    // The check had the seconds read and single-block rows of the text.
    ASSERT_EQ(s.check_calls.size(), 2u);
    EXPECT_EQ(s.check_calls[0].wpm, measured);
    EXPECT_GT(s.check_calls[0].seconds, 0);
    EXPECT_EQ(engine::row_count(s.checked_rows[0]), 12);
    EXPECT_EQ(vok::trim(engine::text_row(s.checked_rows[0], 1)), line_of(0));
    // The period the practice ended with, in the students table.
    std::unique_ptr<vok::dbf::Table> students = s.open(s.folders.install / "ALUMNOS.DBF");
    ASSERT_TRUE(students);
    EXPECT_EQ(students->number("ULT_TIEMPO"), practice.lapso_fin);
}

}
}
