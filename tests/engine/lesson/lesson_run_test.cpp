// The lesson run's frame: phases, course rule, level-B stop, restarts, the evaluation
// pre-check and what each leaves in the log, on the shipped data set with stand-in steps.

#include "lesson_support.h"

#include "engine/common/file_messages.h"

#include <gmock/gmock.h>

namespace {

using lesson_test::LessonRunTest;
using lesson_test::Visit;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Strings = std::vector<std::string>;

TEST_F(LessonRunTest, EachCourseLessonRunsItsSectionsPhaseByPhase)
{
    struct Case {
        int action;
        Strings sections;
    };
    const Case cases[] = {
        { 201, { "EJ4", "EJ5", "PR3" } }, // ends after "PR3": no phase 4
        { 202, { "EJ3", "EJ6", "PR2", "EV2" } },
        { 203, { "EJ3", "EJ6", "PR2", "EV2" } },
        { 204, { "EJ2", "EJ7", "PR1", "EV1" } },
        { 205, { "EJ2", "EJ8", "PR1", "EV1" } },
    };
    for (const Case& lesson : cases) {
        SCOPED_TRACE(lesson.action);
        TearDown();
        SetUp();
        EXPECT_EQ(run_action(lesson.action), 0);
        Strings entered;
        std::vector<int> phases;
        for (const auto& entry : seen) {
            entered.push_back(entry.visit.substr(0, 3));
            phases.push_back(entry.nNini);
            EXPECT_EQ(entry.visit.back(), '+');
        }
        EXPECT_THAT(entered, ElementsAreArray(lesson.sections));
        EXPECT_THAT(logged_sections(), ElementsAreArray(lesson.sections));
        for (std::size_t index = 0; index < phases.size(); ++index)
            EXPECT_EQ(phases[index], engine::section_of(lesson.sections[index])->phase);
        std::string const name = "Lecci\xc3\xb3n " + std::to_string(lesson.action - 200);
        for (const auto& record : log_records())
            EXPECT_EQ(record.lesson, name);
        EXPECT_THAT(boxes_in_run, IsEmpty());
    }
}

TEST_F(LessonRunTest, LevelBEndsBeforeTheEvaluationPhase)
{
    level_b = true;
    EXPECT_EQ(run_action(204), 0);
    EXPECT_THAT(visits(), ElementsAre("EJ2+", "EJ7+", "PR1+"));
    EXPECT_THAT(logged_sections(), ElementsAre("EJ2", "EJ7", "PR1"));
    EXPECT_THAT(boxes_in_run, IsEmpty());
}

TEST_F(LessonRunTest, OwnTextEvaluationAtLevelBShowsNothing)
{
    level_b = true;
    EXPECT_EQ(run_action(402), 0);
    EXPECT_THAT(visits(), IsEmpty());
    EXPECT_THAT(log_records(), IsEmpty());
    EXPECT_FALSE(desktop().transcript().contains(texts[195])) << desktop().transcript().text();
}

TEST_F(LessonRunTest, OwnTextEvaluationRunsWithoutPreCheckOrIntroWait)
{
    // Record 13 "Eval. Pag libre" of the page course: its only section is "EV1". The empty
    // log would refuse it in a lesson with the lesson marker; this one has none.
    EXPECT_EQ(run_action(402), 0);
    EXPECT_THAT(visits(), ElementsAre("EV1+"));
    ASSERT_EQ(log_records().size(), 1u);
    EXPECT_EQ(log_records()[0].lesson, "Eval. P\xc3\xa1g libre");
    EXPECT_THAT(boxes_in_run, IsEmpty());
}

TEST_F(LessonRunTest, LessonOfAnotherCourseRunsOnlyItsFirstSection)
{
    set_lesson(4, { { "CURSO", "Curso de p\xc3\xa1gina" } });
    EXPECT_EQ(run_action(204), 0);
    EXPECT_THAT(visits(), ElementsAre("EJ2+"));
    EXPECT_THAT(logged_sections(), ElementsAre("EJ2"));

    // Skipped, it ends the run just the same.
    TearDown();
    SetUp();
    set_lesson(4, { { "CURSO", "Curso de p\xc3\xa1gina" } });
    choose("-");
    EXPECT_EQ(run_action(204), 0);
    EXPECT_THAT(visits(), ElementsAre("EJ2-"));
    EXPECT_THAT(log_records(), IsEmpty());
}

TEST_F(LessonRunTest, PhaseRestartRunsThePhaseAgainFromItsFirstSection)
{
    struct Case {
        std::string section;
        Strings visits;
        std::vector<int> phases;
    };
    const Case cases[] = {
        { "EJ2", { "EJ2+", "EJ2+", "EJ7+", "PR1+", "EV1+" }, { 1, 1, 2, 3, 4 } },
        { "EJ7", { "EJ2+", "EJ7+", "EJ7+", "PR1+", "EV1+" }, { 1, 2, 2, 3, 4 } },
        { "PR1", { "EJ2+", "EJ7+", "PR1+", "PR1+", "EV1+" }, { 1, 2, 3, 3, 4 } },
    };
    for (const Case& restart : cases) {
        SCOPED_TRACE(restart.section);
        TearDown();
        SetUp();
        plan[restart.section] = { Visit { .crt = "X" } };
        EXPECT_EQ(run_action(204), 0);
        EXPECT_THAT(visits(), ElementsAreArray(restart.visits));
        std::vector<int> phases;
        for (const auto& entry : seen)
            phases.push_back(entry.nNini);
        EXPECT_THAT(phases, ElementsAreArray(restart.phases));
        // The restarted section was logged both times.
        Strings logged;
        for (const auto& visit : restart.visits)
            logged.push_back(visit.substr(0, 3));
        EXPECT_THAT(logged_sections(), ElementsAreArray(logged));
    }
}

TEST_F(LessonRunTest, RestartsNeedTheLessonMarker)
{
    // "Unidad 4" does not hold the lesson marker: "X" and "H" restart nothing, and no
    // evaluation pre-check applies.
    set_lesson(4, { { "LECCION", "Unidad 4" } });
    set_sections({ { "Unidad 4", "EJ2" }, { "Unidad 4", "EJ7" }, { "Unidad 4", "PR1" }, { "Unidad 4", "EV1" } });
    plan["EJ7"] = { Visit { .crt = "X" } };
    plan["EV1"] = { Visit { .crt = "H" } };
    EXPECT_EQ(run_action(204), 0);
    EXPECT_THAT(visits(), ElementsAre("EJ2+", "EJ7+", "PR1+", "EV1+"));
    EXPECT_THAT(logged_sections(), ElementsAre("EJ2", "EJ7", "PR1", "EV1"));
    EXPECT_THAT(boxes_in_run, IsEmpty());
}

TEST_F(LessonRunTest, RepeatAfterAnEvaluationRestartsTheLesson)
{
    plan["EV1"] = { Visit { .crt = "H" } };
    // "H" after a drill asks for nothing.
    plan["EJ2"] = { Visit { .crt = "H" } };
    EXPECT_EQ(run_action(204), 0);
    EXPECT_THAT(visits(), ElementsAre("EJ2+", "EJ7+", "PR1+", "EV1+", "EJ2+", "EJ7+", "PR1+", "EV1+"));
    EXPECT_THAT(logged_sections(), ElementsAre("EJ2", "EJ7", "PR1", "EV1", "EJ2", "EJ7", "PR1", "EV1"));
    EXPECT_THAT(boxes_in_run, ElementsAre(texts[engine::lesson_texts::lesson_restart]));
    // The new pass starts at phase 1 with the progress rebuilt from the log.
    EXPECT_EQ(seen[4].nNini, 1);
    EXPECT_EQ(seen[4].ULT_EJ, "EV1");
    // The check of a practice gets the practice's code, in the restarted pass too, so its
    // Repeat restarts the phase.
    Strings secci;
    for (const auto& entry : seen)
        secci.push_back(entry.secci);
    EXPECT_THAT(secci, ElementsAre("EJ2", "EJ7", "PR1", "EV1", "EJ2", "EJ7", "PR1", "EV1"));
}

TEST_F(LessonRunTest, StepsEndOrRestartTheRunThemselves)
{
    // A step that ends the run (an unfinished drill, a skip rule): nothing more is offered.
    plan["EJ7"] = { Visit { .log = false, .outcome = engine::StepOutcome::end_run } };
    EXPECT_EQ(run_action(204), 0);
    EXPECT_THAT(visits(), ElementsAre("EJ2+", "EJ7+"));
    EXPECT_THAT(logged_sections(), ElementsAre("EJ2"));

    // "PR3" restarting inside its step (before its check and log): the phase begins again.
    TearDown();
    SetUp();
    plan["PR3"] = { Visit { .log = false, .outcome = engine::StepOutcome::restart } };
    EXPECT_EQ(run_action(201), 0);
    EXPECT_THAT(visits(), ElementsAre("EJ4+", "EJ5+", "PR3+", "PR3+"));
    EXPECT_THAT(logged_sections(), ElementsAre("EJ4", "EJ5", "PR3"));
}

TEST_F(LessonRunTest, EvaluationPreCheck)
{
    struct Case {
        const char* name;
        int action;
        std::string choices;  // intro answers, in order
        Strings earlier_log;  // the student's log before the run
        Strings visits;
        int refusal;          // message shown, 0 none
    };
    const Case cases[] = {
        { "practice skipped after two drills", 204, "++-", {}, { "EJ2+", "EJ7+", "PR1-" }, 279 },
        { "everything skipped, empty log", 204, "---", {}, { "EJ2-", "EJ7-", "PR1-" }, 279 },
        { "everything skipped, last record a practice", 204, "---", { "PR1" }, { "EJ2-", "EJ7-", "PR1-", "EV1+" }, 0 },
        { "everything skipped, last record the evaluation", 204, "---", { "PR1", "EV1" }, { "EJ2-", "EJ7-", "PR1-" }, 279 },
        { "everything skipped, last record the initial evaluation", 204, "---", { "EV0" }, { "EJ2-", "EJ7-", "PR1-" }, 279 },
        { "column evaluation after its own code", 202, "---", { "EV2" }, { "EJ3-", "EJ6-", "PR2-" }, 283 },
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(check.name);
        TearDown();
        SetUp();
        for (const std::string& section : check.earlier_log)
            add_log("Lecci\xc3\xb3n " + std::to_string(check.action - 200), section);
        choose(check.choices);
        EXPECT_EQ(run_action(check.action), 0);
        EXPECT_THAT(visits(), ElementsAreArray(check.visits));
        if (check.refusal)
            EXPECT_THAT(boxes_in_run, ElementsAre(texts[check.refusal]));
        else
            EXPECT_THAT(boxes_in_run, IsEmpty());
        // Only what the entered sections logged is added.
        Strings logged = check.earlier_log;
        for (const std::string& visit : check.visits)
            if (visit.back() == '+')
                logged.push_back(visit.substr(0, 3));
        EXPECT_THAT(logged_sections(), ElementsAreArray(logged));
    }
}

TEST_F(LessonRunTest, SectionsTheLessonLacksArePassedOverWithoutAScreen)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> rows;
        bool level_b;
        Strings visits;
    };
    std::string const lesson = "Lecci\xc3\xb3n 4";
    const Case cases[] = {
        { "drill, phrases and centre practice", { { lesson, "EJ4" }, { lesson, "EJ5" }, { lesson, "PR3" }, { lesson, "EV1" } }, false,
            { "EJ4+", "EJ5+", "PR3+" } },
        { "the same at level B", { { lesson, "EJ4" }, { lesson, "EJ5" }, { lesson, "PR3" } }, true, { "EJ4+", "EJ5+", "PR3+" } },
        { "column evaluation only", { { lesson, "EJ3" }, { lesson, "EJ6" }, { lesson, "PR2" }, { lesson, "EV2" } }, false,
            { "EJ3+", "EJ6+", "PR2+", "EV2+" } },
        { "both evaluations: the first only", { { lesson, "EV2" }, { lesson, "PR1" }, { lesson, "EV1" } }, false, { "PR1+", "EV1+" } },
        { "a row twice: offered once", { { lesson, "EJ2" }, { lesson, "EJ2" }, { lesson, "PR1" } }, false, { "EJ2+", "PR1+" } },
        { "other lessons' rows", { { "Lecci\xc3\xb3n 5", "EJ8" }, { lesson, "PR1" } }, false, { "PR1+" } },
        { "no row at all", {}, false, {} },
    };
    for (const Case& lesson_rows : cases) {
        SCOPED_TRACE(lesson_rows.name);
        TearDown();
        SetUp();
        set_sections(lesson_rows.rows);
        level_b = lesson_rows.level_b;
        EXPECT_EQ(run_action(204), 0);
        EXPECT_THAT(visits(), ElementsAreArray(lesson_rows.visits));
        EXPECT_THAT(boxes_in_run, IsEmpty());
    }
}

TEST_F(LessonRunTest, SectionWithoutItsRunnerIsPassedOver)
{
    runners.EJERCI7 = {};
    runners.RDATA = {}; // no practice or test runs without the comprehension check
    EXPECT_EQ(run_action(204), 0);
    EXPECT_THAT(visits(), ElementsAre("EJ2+"));
    EXPECT_THAT(logged_sections(), ElementsAre("EJ2"));
}

TEST_F(LessonRunTest, RecordBeyondTheLessonsTableShowsNothing)
{
    record_override = 99;
    EXPECT_EQ(run_action(201), 0);
    EXPECT_THAT(visits(), IsEmpty());
    EXPECT_THAT(boxes_in_run, IsEmpty());
}

TEST_F(LessonRunTest, SetUpTakesTheBuffersAsTheyStandAtTheCall)
{
    // Start-up loaded lesson record 1 (LAPSO 12) and the student (ULT_TIEMPO 9, ULT_BLOQUE 12).
    {
        auto students = open(folders.install / "ALUMNOS.DBF");
        students->go_top();
        ASSERT_TRUE(students->set_number("ULT_BLOQUE", 12).is_ok());
    }
    EXPECT_EQ(run_action(202), 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_DOUBLE_EQ(seen[0].TIEMPO, 0.9);
    EXPECT_DOUBLE_EQ(seen[0].CARACTERES, 17);
    EXPECT_EQ(seen[0].DEFI_ROWS, 27);
}

TEST_F(LessonRunTest, NothingAccumulatesOverALongRun)
{
    // Two phase restarts and a lesson restart: every pass lays a bar, every section a status
    // line and a student box; each replaces the last, and the run takes its own down.
    plan["EJ7"] = { Visit { .crt = "X" }, Visit { .crt = "X" } };
    plan["EV1"] = { Visit { .crt = "H" } };
    EXPECT_EQ(run_action(204), 0);
    ASSERT_EQ(seen.size(), 10u);
    for (const auto& entry : seen)
        EXPECT_EQ(entry.controls, controls_before + 6) << entry.visit; // bar, status line 2, student box 3
    EXPECT_EQ(controls_after, controls_before);
}

}

namespace {

TEST_F(LessonRunTest, IntroScreensShowTheShippedDescriptions)
{
    std::string const drill = lesson_test::oem("EJERCICIO DE CAMPO VISUAL EN LA P\xc3\x81GINA");
    std::string const test = lesson_test::oem("EVALUACI\xc3\x93N EN LA P\xc3\x81GINA");
    EXPECT_EQ(run_action(204), 0);
    EXPECT_TRUE(desktop().transcript().contains(drill)) << desktop().transcript().text();
    EXPECT_TRUE(desktop().transcript().contains(test));

    // Without the description file every description is empty and the run goes on.
    TearDown();
    SetUp();
    std::filesystem::remove(folders.install / "len" / "memo1.tx");
    EXPECT_EQ(run_action(204), 0);
    EXPECT_THAT(visits(), ElementsAre("EJ2+", "EJ7+", "PR1+", "EV1+"));
    EXPECT_FALSE(desktop().transcript().contains(drill));
    EXPECT_THAT(boxes_in_run, IsEmpty());

    // A folder in its place: said once in the chosen language, naming the file, then the
    // system's reason; the run goes on with empty descriptions.
    TearDown();
    SetUp();
    std::filesystem::remove(folders.install / "len" / "memo1.tx");
    std::filesystem::create_directory(folders.install / "len" / "memo1.tx");
    EXPECT_EQ(run_action(204), 0);
    EXPECT_THAT(visits(), ElementsAre("EJ2+", "EJ7+", "PR1+", "EV1+"));
    ASSERT_EQ(boxes_in_run.size(), 1u);
    EXPECT_EQ(boxes_in_run[0], texts[engine::file_texts::unreadable] + "\r\nlen/memo1.tx, " + texts[vok::file_messages::texts::in_install_folder] + ": " + texts[vok::file_messages::texts::is_folder]);
}

}

namespace {

TEST_F(LessonRunTest, ScreenClassSetsOffsetsRowsAndBar)
{
    struct Case {
        vok::Size desktop;
        int Q;
        int DEFI_ROWS;
        vok::Rect bar;
    };
    const Case cases[] = {
        { { 640, 480 }, 0, 27, { 1, 1, 632, 78 } },
        { { 800, 600 }, 80, 29, { 1, 1, 790, 78 } },
        { { 1024, 768 }, 192, 38, { 1, 3, 1020, 78 } },
    };
    for (const Case& screen : cases) {
        SCOPED_TRACE(screen.desktop.width);
        TearDown();
        SetUp();
        use_desktop(screen.desktop);
        EXPECT_EQ(run_action(201), 0);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].Q, screen.Q);
        EXPECT_EQ(seen[0].DEFI_ROWS, screen.DEFI_ROWS);
        EXPECT_EQ(seen[0].bar, screen.bar);
    }
}

TEST_F(LessonRunTest, EngineJoinsTheLessonRunToItsActions)
{
    // The engine's own hooks: real steps and runners. Skipping "EJ2" of lesson 4 with no
    // drill time logged ends the run by the drill's skip rule, with nothing logged.
    choose("-");
    write(folders.install / "CTL" / "SECUEN.CIA", "KOLVA204000");
    EXPECT_EQ(engine::run(desktop(), folders), 0);
    EXPECT_TRUE(desktop().transcript().contains(lesson_test::oem("EJERCICIO DE CAMPO VISUAL EN LA P\xc3\x81GINA")));
    EXPECT_FALSE(desktop().transcript().contains(lesson_test::oem("EJERCICIO DE FRASES EN LA P\xc3\x81GINA")));
    EXPECT_THAT(log_records(), IsEmpty());
}

}
