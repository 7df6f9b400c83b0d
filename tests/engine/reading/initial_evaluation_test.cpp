// A new student's initial evaluation from action 101, with a stand-in for the registration
// screen: the student record is the test's, with no evaluation yet.

#include "check_fixture.h"
#include "engine/lesson/steps_support.h"
#include "engine/reading/initial_evaluation.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Each test builds its own fixture, asserts `ready`, changes the plan, the flag or the files, and
// only then calls `run()`. The results are read afterwards from the boxes, the log, the students
// table and the current-student file.
class InitialEvaluation : public steps_test::Scenario {
public:
    InitialEvaluation()
    {
        std::unique_ptr<vok::dbf::Table> students = open(folders.install / "ALUMNOS.DBF");
        students->go_top();
        // Zero stands for "not evaluated yet"; later checks read a stored 0 as proof that nothing
        // was written.
        students->set_number("EV_INICIAL", 0);
        students.reset();
        // The student knows the lines of the evaluation text as the check shows them.
        std::ifstream file(folders.install / "1" / "EINICIAL.TXT", std::ios::binary);
        std::string const text { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
        // Converted and laid out at width 35 to match what the check displays; with another width
        // or code page the student would not recognise the lines.
        checked_text = engine::lay_out_text(vok::ansi_to_oem(text), 35, false);
        // The lambda keeps `this`, so the fixture must stay where it was built while the desktop
        // can call it.
        desktop.set_operator([this](const vok::ScreenView& view) { return student(view); });
    }

    // Action 101: the registration leaves ANA current; the evaluation runs as the dispatcher
    // calls it, on the preset the test gives.
    int run()
    {
        write(folders.install / "CTL" / "SECUEN.CIA", "KOLVA101000");
        engine::Hooks hooks;
        hooks.CHECA_ESTADO = engine::CHECA_ESTADO;
        hooks.ALTA_ALUX = [](engine::Engine&) { return true; };
        hooks.PCARGA = [this](engine::Engine& engine, double) {
            // 500 is the speed ceiling and `nPar1i` decides whether exceeding it refuses or only
            // warns. 22 and 11 are distinct so that the test can find them again in ULT_BLOQUE and
            // ULT_TIEMPO.
            engine.state.nPar1 = 500;
            engine.state.nPar1i = refuse_fast;
            engine.state.nPar5a = 22;
            engine.state.nPar5b = 11;
        };
        // `result` stays empty if the dispatcher never gets here, so comparing it with false also
        // proves that the evaluation ran.
        hooks.EV_INICIAL = [this](engine::Engine& engine) {
            result = engine::EV_INICIAL(engine);
            final_state = engine.state;
        };
        return engine::run(desktop, folders, hooks);
    }

    // Returns the raw bytes, padding and leading "@" included; a file that cannot be opened gives
    // an empty string.
    std::string current_student_file() const
    {
        std::ifstream file(folders.machine / "UltAlumno.tx", std::ios::binary);
        return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    }

    struct Stored {
        double evaluation;
        vok::Date date;
        double width;
        double period;
    };
    // Opens the table afresh and reads its first record, so call it after `run()` and once any
    // lock the test holds is released.
    Stored stored() const
    {
        std::unique_ptr<vok::dbf::Table> students = open(folders.install / "ALUMNOS.DBF");
        students->go_top();
        return { students->number("EV_INICIAL"), students->date("FEC_INICIO"), students->number("ULT_BLOQUE"),
            students->number("ULT_TIEMPO") };
    }

    bool refuse_fast { true };
    std::optional<bool> result;
    check_test::Plan plan;
    check_test::Student student { plan, checked_text };
    std::string checked_text;
};

TEST(InitialEvaluationRun, AnAcceptedEvaluationIsLoggedAndStored)
{
    InitialEvaluation evaluation;
    ASSERT_TRUE(evaluation.ready);
    evaluation.plan.page_seconds = 60;
    EXPECT_EQ(evaluation.run(), 0);
    ASSERT_EQ(evaluation.result, true);
    std::vector<steps_test::LogRecord> const log = evaluation.log();
    ASSERT_EQ(log.size(), 1u);
    const steps_test::LogRecord& record = log[0];
    EXPECT_EQ(record.section, "EV0");
    EXPECT_EQ(record.lesson, vok::oem_to_utf8(vok::trim(evaluation.text(184))));
    int const pages = evaluation.student.pages();
    // With a single page, the total below could not show that seconds are summed over pages: three
    // pages must give 180.
    ASSERT_GT(pages, 1);
    EXPECT_GT(record.ppm, 0);
    EXPECT_LT(record.ppm, 500);
    EXPECT_EQ(record.lapso_ini, 0);
    EXPECT_EQ(record.text, "\\kolvam\\1\\EINICIAL.TXT");
    EXPECT_EQ(record.score, 100);
    EXPECT_EQ(evaluation.final_state->TOT_SEG, pages * 60);
    // The course of the record.
    std::unique_ptr<vok::dbf::Table> table = evaluation.open(evaluation.folders.install / "BITACORA.DBF");
    table->go_top();
    EXPECT_EQ(vok::trim_right(table->text("CURSO")), vok::trim_right(evaluation.text(332)));

    InitialEvaluation::Stored const stored = evaluation.stored();
    EXPECT_EQ(stored.evaluation, record.ppm);
    EXPECT_EQ(stored.date, (vok::Date { 5, 3, 2024 }));
    EXPECT_EQ(stored.width, 22);
    EXPECT_EQ(stored.period, 11);
    EXPECT_EQ(evaluation.current_student_file(), "ANA");
}

// Declining also returns true, so the result alone does not tell it from an accepted evaluation;
// the empty log, the "@" mark and the stored 0 do.
TEST(InitialEvaluationRun, DecliningAsksTheLauncherToEnd)
{
    InitialEvaluation evaluation;
    ASSERT_TRUE(evaluation.ready);
    evaluation.plan.decline = true;
    evaluation.run();
    EXPECT_EQ(evaluation.result, true);
    EXPECT_THAT(evaluation.log(), IsEmpty());
    EXPECT_EQ(evaluation.current_student_file(), "@" + vok::pad_right("ANA", vok::schemas::name_width));
    EXPECT_EQ(evaluation.stored().evaluation, 0);
}

// Read far too fast: refused with the reject flag, kept with a warning without it.
TEST(InitialEvaluationRun, TheSpeedCeilingRefusesOrWarns)
{
    for (bool const refuse : { true, false }) {
        SCOPED_TRACE(refuse ? "refused" : "kept");
        InitialEvaluation evaluation;
        ASSERT_TRUE(evaluation.ready);
        evaluation.refuse_fast = refuse;
        // Thirty times faster than the accepted reading: a text read at 100 words a minute with 60
        // seconds a page comes to about 3000 here, well over 500.
        evaluation.plan.page_seconds = 2;
        evaluation.run();
        std::string const too_fast(vok::trim_right(evaluation.text(148)));
        EXPECT_TRUE(std::any_of(evaluation.boxes().begin(), evaluation.boxes().end(),
            [&too_fast](const std::string& box) { return vok::contains(box, too_fast); }));
        EXPECT_EQ(evaluation.shown(149), refuse);
        EXPECT_EQ(evaluation.shown(150), !refuse);
        EXPECT_EQ(evaluation.result, !refuse);
        EXPECT_EQ(evaluation.log().size(), refuse ? 0u : 1u);
        // Refused, the field keeps its 0; kept, it holds the measured speed, not one cut down to
        // the ceiling.
        EXPECT_EQ(evaluation.stored().evaluation > 500, !refuse);
        EXPECT_EQ(evaluation.current_student_file().starts_with("@"), refuse);
    }
}

TEST(InitialEvaluationRun, AMissingTextIsFoundBeforeTheTest)
{
    InitialEvaluation evaluation;
    ASSERT_TRUE(evaluation.ready);
    // Removed only now, because the constructor has to read this file first.
    std::filesystem::remove(evaluation.folders.install / "1" / "EINICIAL.TXT");
    evaluation.run();
    EXPECT_EQ(evaluation.result, false);
    EXPECT_TRUE(evaluation.shown(engine::evaluation_texts::missing_text));
    EXPECT_TRUE(vok::contains(evaluation.boxes().front(), "EINICIAL.TXT"));
    EXPECT_EQ(evaluation.student.pages(), 0);
    EXPECT_THAT(evaluation.log(), IsEmpty());
    // Four characters cover the mark and the name, leaving the padding out of the comparison.
    EXPECT_EQ(evaluation.current_student_file().substr(0, 4), "@ANA");
}

// In network mode another computer holds the student's record: the result is logged, but the
// record cannot be stored, so the next start asks again.
TEST(InitialEvaluationRun, ARecordThatCannotBeStoredIsNoSuccess)
{
    InitialEvaluation evaluation;
    ASSERT_TRUE(evaluation.ready);
    evaluation.write(evaluation.folders.install / "red.tx", "0");
    evaluation.plan.page_seconds = 60;
    std::unique_ptr<vok::dbf::Table> held;
    // Shared mode lets the engine open the same table, so that only the record lock stands in its
    // way.
    ASSERT_TRUE(vok::dbf::Table::open(evaluation.folders.install / "ALUMNOS.DBF", vok::dbf::OpenMode::Shared, &held).is_ok());
    ASSERT_TRUE(held->lock_record(1).is_ok());
    evaluation.run();
    EXPECT_EQ(evaluation.result, false);
    EXPECT_TRUE(evaluation.shown(395));
    EXPECT_EQ(evaluation.log().size(), 1u);
    // The lock has to last through `run()` and end before `stored()` opens the table.
    held.reset();
    EXPECT_EQ(evaluation.stored().evaluation, 0);
    EXPECT_EQ(evaluation.current_student_file().substr(0, 4), "@ANA");
}

// A missing section counts as success: true without any box, and no "@" before the name.
TEST(InitialEvaluationRun, ASectionsTableWithoutItDoesNothing)
{
    InitialEvaluation evaluation;
    ASSERT_TRUE(evaluation.ready);
    evaluation.set_sections({ { "Lección 4", "PR1" } });
    evaluation.run();
    EXPECT_EQ(evaluation.result, true);
    EXPECT_THAT(evaluation.boxes(), IsEmpty());
    EXPECT_EQ(evaluation.current_student_file(), "ANA");
}

}
