/*
 * Checks the advice a student reads after a drill, a test or the initial evaluation. The fixtures
 * put thresholds into engine.state, choose a language and compare what MENSAJ or CORE returns with
 * a string built from the numbered texts, so one table of cases can run in both languages. MENSAJ
 * raises lRepite when a result is too low, and CORE reads that flag together with the current
 * section row, the lesson of the run and the counters in EJ. The flag outlives a call, so each
 * case sets it before calling.
 */
#include "engine/progress/feedback.h"

#include "support.h"

#include <vector>

namespace engine {
namespace {

using testing::oem;

// The bands behave as if the speed were rounded to whole words first: 250.4 stays in level 1 with
// 250, while 250.6 falls in level 2 with 251. Each later edge, 350, 450, 550 and 650, is the last
// speed of its own band.
TEST(ReadingLevel, SixBands)
{
    struct Case {
        double wpm;
        int level;
    } const cases[] = {
        { 0, 1 }, { 250, 1 }, { 250.4, 1 }, { 250.6, 2 }, { 251, 2 }, { 350, 2 }, { 351, 3 }, { 450, 3 },
        { 451, 4 }, { 550, 4 }, { 551, 5 }, { 650, 5 }, { 651, 6 }, { 5000, 6 },
    };
    for (Case const& c : cases)
        EXPECT_EQ(reading_level(c.wpm), c.level) << c.wpm;
}

// The name alone picks the period: lesson 1 and the centre text use nPar5b, lessons 2 and 3 and
// the column text nPar6b, lessons 4 and 5 and the page text nPar7b. The three values differ so
// that a mixed-up family shows. A name of no family gives 0, not a default pace.
TEST(FamilyPeriod, LessonNames)
{
    EngineState state;
    state.nPar5b = 12;
    state.nPar6b = 11;
    state.nPar7b = 10;
    struct Case {
        std::string_view name;
        double period;
    } const cases[] = {
        { "Lesson 1", 12 }, { "Centre own", 12 }, { "Lesson 2", 11 }, { "Lesson 3", 11 }, { "Column own", 11 },
        { "Lesson 4", 10 }, { "Lesson 5", 10 }, { "Page own", 10 }, { "Initial test", 0 },
    };
    for (Case const& c : cases)
        EXPECT_EQ(family_period(state, c.name), c.period) << c.name;
}

class Mensaj : public testing::ProgressTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so nothing it writes can replace the limits set below.
        ProgressTest::SetUp();
        EngineState& state = engine.state;
        // The lowest passing percentage, for hits as well as for comprehension: 60 passes and 59.6
        // does not.
        state.nPar3 = 60;
        // The preset period for Lesson 4. A student's own period in W2_ULT_TIY is too slow only
        // when it is larger, so 8 against 8 is on target.
        state.nPar7b = 8;
        // The gain, in percent, that counts as progress. From an evaluation of 200 words per
        // minute the mark is 200 x 1.30 = 260.
        state.nPar8 = 30;
        state.W2_ULT_TIY = 8;
    }

    // Builds one sentence from three texts with two figures between them. Callers that need only
    // one figure pass an empty second figure and 0 as the third text.
    std::string figures(int first, std::string_view a, int second, std::string_view b, int third) const
    {
        return text(first) + std::string(a) + text(second) + std::string(b) + text(third);
    }
    // Joins the parts with one space, whatever blanks the stored texts carry at their ends, since
    // each part is trimmed first. The first part gets no space before it because the joined string
    // is still empty then.
    std::string sentences(std::vector<std::string> parts) const
    {
        std::string joined;
        for (std::string const& part : parts)
            joined += (joined.empty() ? "" : " ") + std::string(vok::trim(part));
        return joined;
    }
};

TEST_F(Mensaj, DrillSentencesInBothLanguages)
{
    open_tables();
    // The sentences are written out in full here, not fetched by number, so a wrong text number
    // cannot agree with itself. 250.4 is printed as 250; 85 passes the minimum of 60 and the
    // period equals the preset, so praise is the only advice.
    EXPECT_EQ(MENSAJ(engine, "EJ2", oem("Lección 4"), 250.4, 85, true),
        oem("Tu velocidad ha sido de 250 palabras por minuto, con un 85% de aciertos. ¡Muy bien! Mantén este ritmo."));
    use_language(2);
    EXPECT_EQ(MENSAJ(engine, "EJ2", "Lesson 4", 250.4, 85, true),
        "Your speed was 250 words per minute, with 85% of hits. Well done: keep up this pace.");
    EXPECT_FALSE(engine.state.lRepite);
}

// Two independent rules, hits first and pace second. With 10% of hits and a period of 12 against 8
// both fail, giving 414 and then 416; 417 appears only when neither fails. Only the hits rule asks
// for a repeat: a slow pace with 90% leaves lRepite false.
TEST_F(Mensaj, DrillRules)
{
    struct Case {
        std::string_view what;
        double rate;
        double period;
        std::vector<int> advice; // 414 stands for 414 + minimum + 415
        bool repeat;
    } const cases[] = {
        { "on target", 60, 8, { 417 }, false },
        { "few hits", 59.6, 8, { 414 }, true },
        { "hits below zero", -20, 8, { 414 }, true },
        { "slower than the preset", 90, 9, { 416 }, false },
        { "both", 10, 12, { 414, 416 }, true },
    };
    open_tables();
    for (int const language : { 1, 2 }) {
        use_language(language);
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(language));
            // A repeat raised by the case before would otherwise still stand here and spoil the
            // rows that expect false.
            engine.state.lRepite = false;
            engine.state.W2_ULT_TIY = c.period;
            // The figure is printed without decimals while the rule uses the exact rate. The 59.6
            // row therefore reads 60% and is still below the minimum of 60.
            std::string const rate = std::string(vok::trim(vok::STR(c.rate, 5)));
            std::vector<std::string> expected { figures(410, "300", 411, rate, 412) };
            for (int const advice : c.advice)
                expected.push_back(advice == 414 ? figures(414, "60", 415, "", 0) : text(advice));
            EXPECT_EQ(MENSAJ(engine, "EJ7", "Lesson 4", 300, c.rate, true), sentences(expected));
            EXPECT_EQ(engine.state.lRepite, c.repeat);
        }
    }
    // Never cleared.
    engine.state.lRepite = true;
    // A rate of 90 gives no reason to repeat, yet the flag raised just above has to survive the
    // call.
    MENSAJ(engine, "EJ7", "Lesson 4", 300, 90, true);
    EXPECT_TRUE(engine.state.lRepite);
}

// Speed and grade are judged apart, the grade first. 260 only reaches the mark and earns no
// progress text, 261 passes it; a grade of 40 adds 418 and the repeat, with or without progress.
// 422 is used only when neither of the others applies. The 400 of the practice record and the 50
// of ANABEL would move the mark if either were taken for ANA's evaluation.
TEST_F(Mensaj, ComprehensionRules)
{
    // The last evaluation is the student's last test record: 200 wpm, so 260 is the mark.
    add_log({
        { .student = "ANA", .lesson = text(184), .section = "EV0", .wpm = 100 },
        { .student = "ANA", .lesson = oem("Lección 4"), .section = "EV1", .wpm = 200 },
        { .student = "ANA", .lesson = oem("Lección 4"), .section = "PR1", .wpm = 400 },
        { .student = "ANABEL", .lesson = oem("Lección 4"), .section = "EV1", .wpm = 50 },
    });
    struct Case {
        std::string_view what;
        double wpm;
        double grade;
        std::vector<int> advice;
        bool repeat;
    } const cases[] = {
        { "plain", 260, 80, { 422 }, false },
        { "progress", 261, 80, { 420 }, false },
        { "low grade", 200, 40, { 418 }, true },
        { "low grade and progress", 300, 40, { 418, 420 }, true },
    };
    open_tables();
    // Puts the log on its second record; the check after the loops expects it there once all the
    // calls have searched the log.
    log().go_top();
    log().skip();
    for (int const language : { 1, 2 }) {
        use_language(language);
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(language));
            engine.state.lRepite = false;
            std::string const wpm = std::string(vok::trim(vok::STR(c.wpm, 5)));
            std::string const grade = std::string(vok::trim(vok::STR(c.grade, 5)));
            std::vector<std::string> expected { figures(410, wpm, 411, grade, 413) };
            for (int const advice : c.advice) {
                if (advice == 418)
                    expected.push_back(figures(418, "60", 419, "", 0));
                else if (advice == 420)
                    expected.push_back(figures(420, "200", 421, "", 0));
                else
                    expected.push_back(text(advice));
            }
            EXPECT_EQ(MENSAJ(engine, "EV1", "Lesson 4", c.wpm, c.grade, true), sentences(expected));
            EXPECT_EQ(engine.state.lRepite, c.repeat);
        }
    }
    // The log keeps its place.
    EXPECT_EQ(log().record_number(), 2);
}

// With no evaluation in the log there is nothing to compare with, so even 900 words per minute
// earns no progress sentence. The grade of 75 passes the minimum, which leaves the plain advice.
TEST_F(Mensaj, ComprehensionWithoutEvaluationMakesNoComparison)
{
    open_tables();
    use_language(2);
    EXPECT_EQ(MENSAJ(engine, "PR1", "Lesson 4", 900, 75, true),
        "Your speed was 900 words per minute, with 75% comprehension. Keep practising to read faster while keeping your comprehension.");
}

// 380 lies in the band from 351 to 450, hence level 3, and 700 is above 650, hence level 6. The
// grade then chooses the closing text: 70 gives 426 and 50 gives 427.
TEST_F(Mensaj, InitialEvaluationRestsOnSpeedAndGrade)
{
    open_tables();
    EXPECT_EQ(MENSAJ(engine, "EVI", text(212), 380, 70, true),
        oem("Tu velocidad inicial es de 380 palabras por minuto: nivel de lectura 3 de 6. ")
            + text(426));
    use_language(2);
    EXPECT_EQ(MENSAJ(engine, "EVI", text(212), 700, 50, true),
        "Your starting speed is 700 words per minute: reading level 6 of 6. " + text(427));
    // A low grade advises no repetition here.
    EXPECT_FALSE(engine.state.lRepite);
}

class Core : public testing::ProgressTest { };

// The counter has to equal nPar9 for the section to be done: with 2 asked for, 1 and 3 both lead
// to a repeat. A drill to repeat gets note 337, a test note 338. CORE lowers lRepite once it has
// handled a course lesson, even on a row without a slot; in any other lesson the flag stays up and
// the general note 325 is returned.
TEST_F(Core, ProgressNoteByCounterInBothLanguages)
{
    add_sections({
        { oem("Lección 4"), "EJ2" },
        { oem("Lección 4"), "EV1" },
        { oem("Lección 2"), "EV2" },
        { oem("Eval. inicial"), "EVI" },
    });
    struct Case {
        std::string_view what;
        bool repeat;
        bool course_lesson;
        int row;
        int counter;
        int note;
        bool repeat_after;
    };
    std::vector<Case> const cases = {
        { "no repetition advised", false, true, 1, 2, 325, false },
        { "not a course lesson", true, false, 1, 2, 325, true },
        { "done", true, true, 1, 2, 336, false },
        { "to repeat", true, true, 1, 1, 337, false },
        { "past the count", true, true, 1, 3, 337, false },
        { "test done", true, true, 2, 2, 336, false },
        { "test to repeat", true, true, 2, 0, 338, false },
        { "column test to repeat", true, true, 3, 0, 338, false },
        { "a row without a slot", true, true, 4, 2, 325, false },
    };
    open_tables();
    engine.state.nPar9 = 2;
    for (int const language : { 1, 2 }) {
        use_language(language);
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(language));
            engine.tables.area(areas::sections)->go_to(c.row);
            // All counters go back to zero, so only the one set below can decide the case.
            engine.state.EJ = {};
            int const lesson = c.row == 3 ? 2 : 4;
            // Row 1 is a drill in slot 1, rows 2 and 3 are tests in slot 4. Row 4, the initial
            // evaluation, has no slot of its own: its counter of 2 goes to lesson 4's test and
            // must not turn the note into 336.
            int const slot = c.row == 1 ? 1 : 4;
            engine.state.EJ[lesson][slot] = c.counter;
            engine.state.lRepite = c.repeat;
            // The run's lesson in the language of the texts: its name holds the marker or not.
            engine.state.W1_LECCIOY = vok::pad_right(c.course_lesson ? text(187) : text(161), 15);

            EXPECT_EQ(CORE(engine), "\r\n\r\n" + text(c.note));
            EXPECT_EQ(engine.state.lRepite, c.repeat_after);
        }
    }
}

}
}
