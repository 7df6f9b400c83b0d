// The comprehension check in a lesson run from its action code, after a stand-in practice
// that leaves the section result a paced practice leaves.

#include "check_fixture.h"
#include "engine/lesson/steps_support.h"

#include <gmock/gmock.h>

#include <cmath>

using ::testing::ElementsAre;

namespace {

class CheckInLesson : public steps_test::Scenario {
public:
    CheckInLesson()
    {
        set_sections({ { "Lección 4", "PR1" } });
        adjust_runners = [this](engine::SectionRunners& runners) {
            runners.PRACTICA = [this](engine::LessonRun& run) { return practice_read(run); };
            runners.RDATA = engine::section_runners().RDATA;
        };
        desktop.set_operator([this](const vok::ScreenView& view) { return student(view); });
    }

    // The lesson's text read through at 200 words a minute in 150 seconds, laid out for the
    // check as every practice leaves it.
    std::optional<double> practice_read(engine::LessonRun& run)
    {
        engine::EngineState& state = run.state;
        calls.push_back("PR1");
        std::string const path(vok::trim(state.W1_TEXTOY));
        state.TodoEsp = engine::RDATAESP(run.engine, run.secci, path, state.W2_ULT_BLY, false, false);
        state.TOT_SEG = 150;
        pass(150);
        state.FIN_OK = true;
        state.UltTextoSel = path;
        state.UltPalabraSel = engine::CUENTA_PAL(state.TodoEsp);
        state.CRT = "C";
        rows_read = state.TodoEsp;
        // Repeat on the result screen of the first `repeats` checks.
        plan.repeat = static_cast<int>(calls.size()) <= repeats;
        return 200;
    }

    std::string rows_read;
    int repeats { 0 };
    check_test::Plan plan;
    check_test::Student student { plan, rows_read };
};

TEST(CheckInLessonRun, ThePracticeSectionIsLoggedWithTheGrade)
{
    CheckInLesson lesson;
    ASSERT_TRUE(lesson.ready);
    lesson.plan.right = [](int question) { return question % 2 == 1; };
    lesson.run_action(204);

    EXPECT_THAT(lesson.calls, ElementsAre("PR1"));
    std::vector<steps_test::LogRecord> const log = lesson.log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].section, "PR1");
    EXPECT_EQ(log[0].ppm, 200);
    int const questions = lesson.student.answered();
    ASSERT_GT(questions, 1);
    EXPECT_NEAR(log[0].score, std::round(100.0 * ((questions + 1) / 2) / questions * 100) / 100, 0.005);
    // The check's student box went with the section.
    ASSERT_TRUE(lesson.final_state);
    EXPECT_FALSE(lesson.desktop.controls().visible_with_caption(lesson.text(193) + "  20" + lesson.text(194)));
}

TEST(CheckInLessonRun, RepeatAfterAPracticeRunsThePhaseAgain)
{
    CheckInLesson lesson;
    ASSERT_TRUE(lesson.ready);
    lesson.repeats = 1;
    lesson.run_action(204);
    EXPECT_THAT(lesson.calls, ElementsAre("PR1", "PR1"));
    EXPECT_THAT(lesson.logged_sections(), ElementsAre("PR1", "PR1"));
}

}

namespace {

// At level A (the preset's level-B flag off, as the preset application sets it) lesson 4
// goes on from its practice to its test, and logs both with their checks' grades.
TEST(CheckInLessonRun, AtLevelAALessonReachesItsTest)
{
    CheckInLesson lesson;
    ASSERT_TRUE(lesson.ready);
    lesson.level_b = false;
    lesson.set_sections({ { "Lección 4", "PR1" }, { "Lección 4", "EV1" } });
    lesson.adjust_runners = [&lesson](engine::SectionRunners& runners) {
        engine::SectionRunners const real = engine::section_runners();
        runners.PRACTICA = [&lesson](engine::LessonRun& run) { return lesson.practice_read(run); };
        runners.EVALUACION = real.EVALUACION;
        runners.RDATA = real.RDATA;
    };
    lesson.plan.page_seconds = 40;
    lesson.run_action(204);

    std::vector<steps_test::LogRecord> const log = lesson.log();
    ASSERT_THAT(lesson.logged_sections(), ElementsAre("PR1", "EV1"));
    const steps_test::LogRecord& test = log[1];
    int const pages = lesson.student.pages();
    ASSERT_GT(pages, 1);
    EXPECT_EQ(test.ppm, std::floor(test.words * 60 / (pages * 40.0)));
    EXPECT_EQ(test.score, 100);
    EXPECT_EQ(test.text, "\\kolvam\\len\\lectura4_1.txt");
    EXPECT_EQ(lesson.final_state->TOT_SEG, pages * 40);
}

}
