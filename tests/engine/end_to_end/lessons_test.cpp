// Lessons 1 to 5 and the lessons on a chosen text, run whole through the dispatcher with every
// section runner, the comprehension check and the preset applied at start-up, at level B and
// at level A.

#include "course_fixture.h"

#include "support/file_bytes.h"
#include "support/saved_texts.h"

#include <gmock/gmock.h>

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace course_test {
namespace {

    struct LessonCase {
        int action;
        std::vector<std::string> sections; // the sections the lesson logs, in order
        std::string phrase_drill; // its phrase drill
    };

    const std::vector<LessonCase> lessons {
        { 201, { "EJ4", "EJ5", "PR3" }, "EJ5" },
        { 202, { "EJ3", "EJ6", "PR2", "EV2" }, "EJ6" },
        { 203, { "EJ3", "EJ6", "PR2", "EV2" }, "EJ6" },
        { 204, { "EJ2", "EJ7", "PR1", "EV1" }, "EJ7" },
        { 205, { "EJ2", "EJ8", "PR1", "EV1" }, "EJ8" },
    };

    std::string lesson_name(int action)
    {
        return "Lección " + std::to_string(action - 200);
    }

    TEST_F(CourseRun, AtLevelBEveryLessonRunsItsDrillsAndPracticeAndNoTest)
    {
        for (const LessonCase& lesson : lessons) {
            SCOPED_TRACE(lesson.action);
            SetUp();
            ASSERT_EQ(run(lesson.action), 0);
            std::vector<std::string> expected = lesson.sections;
            if (expected.back().rfind("EV", 0) == 0)
                expected.pop_back();
            std::vector<LogRecord> const log = log_records();
            EXPECT_THAT(logged_sections(), ElementsAreArray(expected));
            for (const LogRecord& record : log) {
                EXPECT_EQ(record.lesson, lesson_name(lesson.action));
                EXPECT_GT(record.PPM, 0) << record.section;
                EXPECT_GT(record.PUNTAJE, 0) << record.section;
            }
            // The practice: its text, its words and the grade of the check.
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.back().PUNTAJE, 100);
            EXPECT_GT(log.back().PALABRAS, 0);
            EXPECT_NE(log.back().TEXTO, "");
            // Nothing a section put up is left on the next one: each section intro has as many
            // controls as the first (the check's own intro comes last, over the student box).
            ASSERT_GE(student->intro_controls.size(), 3u);
            std::vector<std::size_t> const sections(
                student->intro_controls.begin(), student->intro_controls.begin() + 3);
            EXPECT_THAT(sections, Each(sections.front()));
            TearDown();
        }
    }

    TEST_F(CourseRun, AtLevelATheLessonsWithATestReachIt)
    {
        for (const LessonCase& lesson : lessons) {
            SCOPED_TRACE(lesson.action);
            SetUp();
            level_a();
            // Done before: the phrase drill, which the student passes over.
            add_log(lesson_name(lesson.action), lesson.phrase_drill);
            choices = "+-";
            ASSERT_EQ(run(lesson.action, false), 0);
            std::vector<std::string> expected { lesson.phrase_drill };
            for (const std::string& section : lesson.sections)
                if (section != lesson.phrase_drill)
                    expected.push_back(section);
            std::vector<LogRecord> const log = log_records();
            ASSERT_THAT(logged_sections(), ElementsAreArray(expected));
            if (lesson.sections.back().rfind("EV", 0) != 0) {
                TearDown();
                continue;
            }
            // The test: the text read and its words, the grade of its check, and the period the
            // practice before it ended with.
            const LogRecord& test = log.back();
            const LogRecord& practice = log[log.size() - 2];
            EXPECT_GT(test.PPM, 0);
            EXPECT_EQ(test.PUNTAJE, 100);
            EXPECT_EQ(test.TEXTO, practice.TEXTO);
            EXPECT_EQ(test.PALABRAS, practice.PALABRAS);
            EXPECT_EQ(test.LAPSO_INI, practice.LAPSO_FIN);
            EXPECT_EQ(test.LAPSO_FIN, practice.LAPSO_FIN);
            TearDown();
        }
    }

    TEST_F(CourseRun, RepeatRestartsThePhaseAfterADrillAndTheLessonAfterATest)
    {
        level_a();
        add_log("Lección 4", "EJ7");
        // Repeat on the first drill's results: phase 1 again.
        choices = "++-";
        repeat_on = { 1 };
        ASSERT_EQ(run(204, false), 0);
        EXPECT_THAT(logged_sections(), ElementsAre("EJ7", "EJ2", "EJ2", "PR1", "EV1"));
        EXPECT_FALSE(box_shown(282));
        TearDown();

        SetUp();
        level_a();
        add_log("Lección 4", "EJ7");
        // Repeat on the result of the test's check (the eleventh result panel: the drill's, eight
        // practice pages and the practice's check before it): the lesson again, from phase 1,
        // whose drills the student now passes over.
        choices = "+-++++--";
        repeat_on = { 11 };
        ASSERT_EQ(run(204, false), 0);
        EXPECT_THAT(logged_sections(), ElementsAre("EJ7", "EJ2", "PR1", "EV1", "PR1", "EV1"));
        EXPECT_TRUE(box_shown(282));
    }

    TEST_F(CourseRun, LessonsOnAChosenTextLogItAndLevelBRefusesTheirTests)
    {
        struct Case {
            int action;
            bool level_b;
            std::vector<std::string> sections;
        };
        const Case cases[] = {
            { 311, true, { "PR3" } },
            { 321, true, { "PR2" } },
            { 331, true, { "PR1" } },
            { 322, true, {} },
            { 332, true, {} },
            { 322, false, { "EV2" } },
            { 332, false, { "EV1" } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.action);
            SetUp();
            if (!c.level_b)
                level_a();
            chosen_file = (folders.install / "len" / "lectura4_1.txt").string();
            ASSERT_EQ(run(c.action, c.level_b), 0);
            EXPECT_EQ(box_shown(392), c.sections.empty());
            EXPECT_THAT(logged_sections(), ElementsAreArray(c.sections));
            for (const LogRecord& record : log_records()) {
                EXPECT_EQ(record.TEXTO, chosen_file);
                EXPECT_EQ(record.PUNTAJE, 100);
            }
            TearDown();
        }
    }

    // A text the student saved, in each encoding an editor may use: the same pages, the same
    // check lines, the same words and grade.
    TEST_F(CourseRun, AChosenTextReadsTheSameInEveryEncodingItIsSaved)
    {
        std::string const ansi = test_support::file_bytes(folders.install / "len" / "lectura4_1.txt");
        std::string const text = vok::ansi_to_utf8(ansi);
        std::vector<std::vector<std::string>> first_screens;
        std::vector<LogRecord> first_log;
        for (const test_support::SavedText& saved : test_support::saved_texts(text)) {
            SCOPED_TRACE(saved.encoding);
            SetUp();
            fs::path const own = folders.machine.parent_path() / "textos" / "pulpo.txt";
            fs::create_directories(own.parent_path());
            test_support::put_file_bytes(own, saved.bytes);
            chosen_file = own.string();
            // Every screen that shows the text: the console's rows and the captions shown.
            std::vector<std::vector<std::string>> screens;
            observer = [&](const vok::ScreenView& view) {
                if (!view.shows("pulpo"))
                    return;
                std::vector<std::string> screen;
                for (int row = 0; row < view.console.rows(); ++row)
                    screen.push_back(view.console.row_text(row));
                for (const vok::ControlState* control : view.controls.controls())
                    if (view.controls.is_shown(control->id))
                        screen.push_back(control->caption);
                if (screens.empty() || screens.back() != screen)
                    screens.push_back(std::move(screen));
            };
            ASSERT_EQ(run(331), 0);
            std::vector<LogRecord> const log = log_records();
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].PUNTAJE, 100);
            ASSERT_FALSE(screens.empty());
            if (first_screens.empty()) {
                // é and ñ as the course's code page has them, on a page.
                bool const accents = std::any_of(screens.begin(), screens.end(), [](const std::vector<std::string>& screen) {
                    return std::any_of(screen.begin(), screen.end(), [](const std::string& row) {
                        return vok::contains(row, "tuvi\x82ramos") && vok::contains(row, "dise\xA4" "ar");
                    });
                });
                EXPECT_TRUE(accents);
                first_screens = screens;
                first_log = log;
            } else {
                EXPECT_EQ(screens, first_screens);
                EXPECT_EQ(log[0].PALABRAS, first_log[0].PALABRAS);
                EXPECT_EQ(log[0].PPM, first_log[0].PPM);
            }
            observer = nullptr;
            TearDown();
        }
    }

}
}
