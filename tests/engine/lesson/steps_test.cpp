// The drill, practice and evaluation steps of a lesson run, through the real frame and screens
// with stand-in runners: what each outcome logs, what it shows and where the run goes next.

#include "steps_support.h"

#include "engine/common/time_of_day.h"

#include <gmock/gmock.h>

#include <tuple>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace steps_test {
namespace {

// The log keeps a course text under this backslash path, while the missing-text message shows the
// same file as len/lectura4_1.txt, so the tests below compare the two forms separately.
constexpr const char* lesson_4_text = "\\kolvam\\len\\lectura4_1.txt";
constexpr const char* lesson_5_text = "\\kolvam\\len\\lectura5_1.txt";

// ---- Drill sections

TEST(LessonSteps, CompletedSectionsAreLoggedInTurnWithTheirPeriodsTextsAndScores)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    ASSERT_EQ(s.run_action(204), 0);

    EXPECT_THAT(s.calls, ElementsAre("EJ2", "EJ7", "PR1", "RDATA", "EV1", "RDATA"));
    std::vector<LogRecord> const records = s.log();
    // Six calls give four records, because a check is logged as part of the reading it judges and
    // has no record of its own.
    ASSERT_EQ(records.size(), 4u);
    // The run starts at MIN(LAPSO 12, ULT_TIEMPO 9); each section starts where the last ended.
    LogRecord const& drill = records[0];
    EXPECT_EQ(drill.lesson, "Lección 4");
    EXPECT_EQ(drill.section, "EJ2");
    EXPECT_EQ(drill.ppm, 120);
    EXPECT_EQ(drill.score, 80); // (9 - 1) / 10
    EXPECT_EQ(drill.lapso_ini, 9);
    EXPECT_EQ(drill.lapso_fin, 10);
    EXPECT_EQ(drill.text, "");
    EXPECT_EQ(drill.words, 0);
    EXPECT_EQ(vok::TIEMPO(drill.start, drill.end), 300);
    EXPECT_EQ(records[1].section, "EJ7");
    // EJ7 starts at 10, the final period of EJ2, and no longer at the 9 the run began with.
    EXPECT_EQ(records[1].lapso_ini, 10);

    LogRecord const& practice = records[2];
    EXPECT_EQ(practice.section, "PR1");
    EXPECT_EQ(practice.ppm, 200);
    EXPECT_EQ(practice.score, 80);
    EXPECT_EQ(practice.text, lesson_4_text);
    EXPECT_EQ(practice.words, 400);
    EXPECT_EQ(vok::TIEMPO(practice.start, practice.end), 120 + 60); // reading and the check

    LogRecord const& evaluation = records[3];
    EXPECT_EQ(evaluation.section, "EV1");
    EXPECT_EQ(evaluation.lapso_ini, 10);
    EXPECT_EQ(evaluation.lapso_fin, 10);
    EXPECT_EQ(evaluation.text, lesson_4_text);
    EXPECT_EQ(evaluation.words, 300);
    EXPECT_EQ(s.results().size(), 4u);

    // Each check judges the text just read, at the student's width, distractors single-block.
    ASSERT_EQ(s.check_calls.size(), 2u);
    for (const CheckCall& call : s.check_calls) {
        EXPECT_EQ(call.distractor, "\\kolvam\\len\\azar1.tx");
        EXPECT_EQ(call.width, 20);
        EXPECT_FALSE(call.paired);
        // The check gets the reading time alone. Its own 60 seconds appear only in the logged span
        // of 180.
        EXPECT_EQ(call.seconds, 120);
    }
    EXPECT_EQ(s.check_calls[0].secci, "PR1");
    // 400 words in 120 seconds make 200 words a minute, the same figure the practice record holds
    // as its ppm.
    EXPECT_EQ(s.check_calls[0].wpm, 200);
    EXPECT_EQ(s.check_calls[1].secci, "EV1");
    EXPECT_EQ(s.slow_period_boxes(), 0);
    ASSERT_TRUE(s.final_state);
    EXPECT_EQ(s.final_state->W2_ULT_TIY, 10);
    // The buffer holds the lesson name in the OEM character set and may carry trailing blanks, so
    // it is trimmed and compared with a converted literal.
    EXPECT_EQ(std::string(vok::trim_right(s.final_state->W2_ULT_LEY)), oem("Lección 4"));
}

// One abandoned drill: the action that starts the lesson, the drill's code, the drills finished
// before it and the index of the closing message.
struct GivenUp {
    int action;
    const char* code;
    std::vector<std::string> entered_before; // drills completed first in the same pass
    int message;
};

TEST(LessonSteps, ADrillGivenUpWhileItsLessonStillNeedsItEndsTheRunUnlogged)
{
    // The closing message depends on the drill: EJ4 and EJ6 bring 263, EJ5 and EJ8 bring 269. In
    // the last three rows an earlier drill completes first, which shows that its record survives
    // the early end.
    for (const GivenUp& row : {
             GivenUp { 201, "EJ4", {}, 263 },
             GivenUp { 201, "EJ5", { "EJ4" }, 269 },
             GivenUp { 205, "EJ8", { "EJ2" }, 269 },
             GivenUp { 202, "EJ6", { "EJ3" }, 263 },
         }) {
        SCOPED_TRACE(row.code);
        Scenario s;
        ASSERT_TRUE(s.ready);
        // The period 1.4 matches neither 9 nor 10, the two values the buffer may hold at the end,
        // so a period leaking from the abandoned drill would be noticed.
        s.drill_plans[row.code].push_back({ .finished = false, .period = 1.4 });
        ASSERT_EQ(s.run_action(row.action), 0);

        // The abandoned drill is among the calls but not in the log, so the two expected lists
        // differ by exactly this last code.
        std::vector<std::string> expected = row.entered_before;
        expected.push_back(row.code);
        EXPECT_THAT(s.calls, ElementsAreArray(expected));
        EXPECT_THAT(s.logged_sections(), ElementsAreArray(row.entered_before));
        EXPECT_EQ(s.results().size(), row.entered_before.size());
        EXPECT_EQ(s.clear_before_box(row.message), "clear W+/B");
        EXPECT_EQ(s.boxes().size(), 1u);
        // Nothing of the given-up drill reaches the buffer.
        ASSERT_TRUE(s.final_state);
        // With no drill completed the buffer keeps the starting 9. A completed drill leaves its
        // own final period, 10.
        EXPECT_EQ(s.final_state->W2_ULT_TIY, row.entered_before.empty() ? 9 : 10);
    }
}

// In choices each character answers one offered section, plus to enter it and minus to skip it.
// Once the string is used up, further sections are entered.
struct Rule {
    const char* choices;
    bool finished;
    int seconds_logged; // EJ2 seconds of lesson 4 in the log before the run
    std::vector<std::string> calls;
    std::vector<std::string> logged; // in this run
    std::vector<int> messages;
};

TEST(LessonSteps, GivingUpOrSkippingADrillEndsTheRunOnlyWhileItsPartSecondsAreBelow250)
{
    // At 249 seconds giving up EJ2 ends the run with message 263; at 250 the drill is logged and
    // the run goes on to EJ7, where the minus ends it. The two rows that skip twice end alike, so
    // the last row enters EJ7 to show that at 250 a skip really does go on. There the final minus
    // skips PR1, which ends the run because no practice is logged.
    for (const Rule& row : {
             Rule { "+-", false, 249, { "EJ2" }, {}, { 263 } },
             Rule { "+-", false, 250, { "EJ2" }, { "EJ2" }, {} },
             Rule { "--", true, 249, {}, {}, {} },
             Rule { "--", true, 250, {}, {}, {} },
             Rule { "-+-", true, 250, { "EJ7" }, { "EJ7" }, {} },
         }) {
        SCOPED_TRACE(std::string(row.choices) + " " + std::to_string(row.seconds_logged));
        Scenario s;
        ASSERT_TRUE(s.ready);
        // From 10:00:00 to 10:04:10 is 4 * 60 + 10 = 250 seconds, and one second less gives 249,
        // so the rows sit on both sides of the limit.
        s.add_log("Lección 4", "EJ2", 10, "10:00:00", row.seconds_logged == 250 ? "10:04:10" : "10:04:09");
        s.choose(row.choices);
        s.drill_plans["EJ2"].push_back({ .finished = row.finished });
        ASSERT_EQ(s.run_action(204), 0);

        EXPECT_THAT(s.calls, ElementsAreArray(row.calls));
        // The record added beforehand stays first in the log, so this run's records are expected
        // after it.
        std::vector<std::string> logged { "EJ2" };
        logged.insert(logged.end(), row.logged.begin(), row.logged.end());
        EXPECT_THAT(s.logged_sections(), ElementsAreArray(logged));
        std::vector<std::string> messages;
        for (int const index : row.messages)
            messages.push_back(s.text(index));
        EXPECT_THAT(s.boxes(), ElementsAreArray(messages));
    }
}

TEST(LessonSteps, ADrillGivenUpAfterItsPartSecondsAreDoneIsLoggedAtSpeedZero)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    s.add_log("Lección 4", "EJ2", 10, "10:00:00", "10:04:10");
    s.choose("+-");
    // The score still counts for an unfinished drill: (5 - 3) / 8 is 0.25, logged as 25. Only the
    // speed falls to 0.
    s.drill_plans["EJ2"].push_back({ .finished = false, .hits = 5, .misses = 3, .checks = 8 });
    ASSERT_EQ(s.run_action(204), 0);

    ASSERT_EQ(s.log().size(), 2u);
    EXPECT_EQ(s.log()[1].ppm, 0);
    EXPECT_EQ(s.log()[1].score, 25);
    // The results hold this run's record alone, although the log also has the earlier one.
    EXPECT_EQ(s.results().size(), 1u);
}

TEST(LessonSteps, ARefusedDrillRestartsItsPhaseInALessonWithTheMarker)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    // Hits equal to false alarms score 0, which the preset refuses.
    s.drill_plans["EJ2"].push_back({ .hits = 4, .misses = 4 });
    // The first plus enters the refused drill, the second enters it again after the restart, and
    // the minus skips EJ7, which ends the run.
    s.choose("++-");
    ASSERT_EQ(s.run_action(204), 0);

    EXPECT_THAT(s.calls, ElementsAre("EJ2", "EJ2"));
    EXPECT_THAT(s.logged_sections(), ElementsAre("EJ2"));
    EXPECT_EQ(s.results().size(), 1u);
    ASSERT_EQ(s.boxes().size(), 1u);
    // The refusal is a single box that contains both texts, so each is searched for within it.
    EXPECT_TRUE(vok::contains(s.boxes()[0], s.text(400)));
    EXPECT_TRUE(vok::contains(s.boxes()[0], s.text(403)));
}

TEST(LessonSteps, AZeroScoreIsKeptWhenThePresetAllowsIt)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    // With nPar2i false a score of 0 is logged. The other tests leave the setting alone and see
    // such a score refused.
    s.prepare = [](engine::EngineState& state) { state.nPar2i = false; };
    // 2 hits less 5 misses is negative, and the logged score stops at 0.
    s.drill_plans["EJ2"].push_back({ .hits = 2, .misses = 5 });
    s.choose("+-");
    ASSERT_EQ(s.run_action(204), 0);

    EXPECT_THAT(s.calls, ElementsAre("EJ2"));
    ASSERT_EQ(s.log().size(), 1u);
    EXPECT_EQ(s.log()[0].score, 0);
    EXPECT_TRUE(s.shown(404));
}

TEST(LessonSteps, RepeatOnADrillIsLoggedThenRestartsThePhaseInALessonWithTheMarker)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    s.drill_plans["EJ2"].push_back({ .crt = "X" });
    s.choose("++-");
    ASSERT_EQ(s.run_action(204), 0);
    EXPECT_THAT(s.calls, ElementsAre("EJ2", "EJ2"));
    // Both runs are in the log, unlike after a refusal: the repeated drill is stored before the
    // phase starts over.
    EXPECT_THAT(s.logged_sections(), ElementsAre("EJ2", "EJ2"));
}

TEST(LessonSteps, RepeatOnADrillGoesOnToTheNextSectionInALessonWithoutTheMarker)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    // Renaming the lesson takes the marker away. Sections are found by lesson name, so they have
    // to be given under the new name as well.
    s.set_lesson(4, { { "LECCION", "Unidad 4" } });
    s.set_sections({ { "Unidad 4", "EJ2" }, { "Unidad 4", "EJ7" } });
    s.drill_plans["EJ2"].push_back({ .crt = "X" });
    ASSERT_EQ(s.run_action(204), 0);
    // The same answer X that restarts the phase in the previous test has no such effect here: EJ2
    // runs once and EJ7 follows.
    EXPECT_THAT(s.calls, ElementsAre("EJ2", "EJ7"));
    EXPECT_THAT(s.logged_sections(), ElementsAre("EJ2", "EJ7"));
}

// One drill with the final period it ends on, and whether that period is slow enough to bring the
// message.
struct Slow {
    int action;
    const char* choices; // the section under test, after a quick one for "EJ5" and "EJ7"
    const char* code;
    double period;
    bool shown;
};

TEST(LessonSteps, ASlowFinalPeriodGetsTheSlowPeriodMessageAboveTheSectionsThreshold)
{
    // The limit belongs to the section. For EJ2 a period of 1.0 is quiet and 1.1 brings the
    // message, EJ3 is still quiet at 1.1 and gets it at 1.2, and EJ4 is quiet at 1.2. One shared
    // limit could not satisfy all these rows.
    for (const Slow& row : {
             Slow { 204, "+-", "EJ2", 1.1, true },
             Slow { 204, "+-", "EJ2", 1.0, false },
             Slow { 202, "+-", "EJ3", 1.1, false },
             Slow { 202, "+-", "EJ3", 1.2, true },
             Slow { 201, "+-", "EJ4", 1.2, false },
             Slow { 201, "++-", "EJ5", 1.3, true },
             Slow { 204, "++-", "EJ7", 1.1, true },
         }) {
        SCOPED_TRACE(std::string(row.code) + " " + std::to_string(row.period));
        Scenario s;
        ASSERT_TRUE(s.ready);
        s.choose(row.choices);
        s.drill_plans[row.code].push_back({ .period = row.period });
        ASSERT_EQ(s.run_action(row.action), 0);
        EXPECT_EQ(s.slow_period_boxes(), row.shown ? 1 : 0);
    }
}

TEST(LessonSteps, AfterARefusalTheSlowPeriodMessageJudgesThePeriodJustRun)
{
    {
        // An older record with a slow period brings no message for a fast drill ...
        Scenario s;
        ASSERT_TRUE(s.ready);
        // The final period of this record, 15, would be slow for a drill, so a message judged from
        // the last log record would appear here by mistake.
        s.add_log("Lección 2", "EJ3", 15);
        // With no hits and no misses the score is 0, so the drill is refused and leaves no record
        // of its own to judge the period by.
        s.drill_plans["EJ2"].push_back({ .hits = 0, .misses = 0, .period = 1.0 });
        s.choose("+-");
        ASSERT_EQ(s.run_action(204), 0);
        EXPECT_THAT(s.logged_sections(), ElementsAre("EJ3"));
        EXPECT_TRUE(s.shown(403));
        EXPECT_EQ(s.slow_period_boxes(), 0);
    }
    {
        // ... and a slow drill gets it also when there is no older record.
        Scenario s;
        ASSERT_TRUE(s.ready);
        s.drill_plans["EJ2"].push_back({ .hits = 0, .misses = 0, .period = 1.1 });
        s.choose("+-");
        ASSERT_EQ(s.run_action(204), 0);
        EXPECT_THAT(s.logged_sections(), IsEmpty());
        EXPECT_EQ(s.slow_period_boxes(), 1);
    }
}

// ---- Practice sections

TEST(LessonSteps, APracticeNotReadToTheEndEndsTheRunWithoutCheckOrLog)
{
    // The closing message varies by practice: PR1 brings 269, while PR2 and PR3 bring 263.
    for (const auto& [action, lesson, code, message] : {
             std::tuple { 204, "Lección 4", "PR1", 269 },
             std::tuple { 202, "Lección 2", "PR2", 263 },
             std::tuple { 201, "Lección 1", "PR3", 263 },
         }) {
        SCOPED_TRACE(code);
        Scenario s;
        ASSERT_TRUE(s.ready);
        s.set_sections({ { lesson, code } });
        s.practice_plans[code].push_back({ .finished = false });
        ASSERT_EQ(s.run_action(action), 0);
        // An unfinished practice is entered, but RDATA does not follow: there is no complete
        // reading to check.
        EXPECT_THAT(s.calls, ElementsAre(code));
        EXPECT_THAT(s.log(), IsEmpty());
        EXPECT_EQ(s.clear_before_box(message), "clear W+/B");
        EXPECT_EQ(s.boxes().size(), 1u);
    }
}

// A skipped practice with the records already in the log. The field ends tells whether the skip
// closes the run or lets the evaluation follow.
struct PracticeSkip {
    int action;
    const char* lesson;
    const char* code;
    std::vector<std::pair<std::string, std::string>> earlier; // log records (lesson, section)
    bool ends;
};

TEST(LessonSteps, SkippingAPracticeEndsTheRunWhileItsLessonHasNoPracticeLogged)
{
    // Only a practice of the same lesson lets the run pass: PR1 logged for Lección 4 does not help
    // Lección 5, nor does PR2 of Lección 2 help Lección 3.
    for (const PracticeSkip& row : {
             PracticeSkip { 204, "Lección 4", "PR1", {}, true },
             PracticeSkip { 204, "Lección 4", "PR1", { { "Lección 4", "PR1" } }, false },
             PracticeSkip { 205, "Lección 5", "PR1", { { "Lección 4", "PR1" } }, true },
             PracticeSkip { 203, "Lección 3", "PR2", { { "Lección 2", "PR2" } }, true },
             PracticeSkip { 203, "Lección 3", "PR2", { { "Lección 3", "PR2" } }, false },
         }) {
        SCOPED_TRACE(std::string(row.code) + " of " + std::to_string(row.action) + ", " + std::to_string(row.earlier.size()));
        Scenario s;
        ASSERT_TRUE(s.ready);
        // The string_view makes this a comparison of characters; two const char pointers would be
        // compared by address. PR1 is paired with EV1, and PR2 with EV2.
        std::string const evaluation = std::string_view(row.code) == "PR1" ? "EV1" : "EV2";
        s.set_sections({ { row.lesson, row.code }, { row.lesson, evaluation } });
        for (const auto& [lesson, section] : row.earlier)
            s.add_log(lesson, section);
        // The single minus answers the practice. The evaluation, if the run gets that far, finds
        // no choice left and is entered.
        s.choose("-");
        ASSERT_EQ(s.run_action(row.action), 0);
        // Past the skip the evaluation follows: the last record is a practice.
        if (row.ends)
            EXPECT_THAT(s.calls, IsEmpty());
        else
            EXPECT_THAT(s.calls, ElementsAre(evaluation, "RDATA"));
        // When the run passes the skip, the evaluation adds the one new record. The skip itself
        // adds none.
        EXPECT_EQ(s.log().size(), row.earlier.size() + (row.ends ? 0 : 1));
        EXPECT_THAT(s.boxes(), IsEmpty());
    }
}

TEST(LessonSteps, ARefusedPracticeRestartsThePhaseAfterTheSlowPeriodMessageExceptTheCentrePractice)
{
    // A check skipped on its intro screen grades 0; the preset refuses it.
    for (const auto& [action, lesson, code, messages] : {
             // Both practices end on 1.3, yet only PR1 brings the slow-period message: a refused
             // PR3 restarts the phase without reaching it.
             std::tuple { 204, "Lección 4", "PR1", 1 },
             std::tuple { 201, "Lección 1", "PR3", 0 },
         }) {
        SCOPED_TRACE(code);
        Scenario s;
        ASSERT_TRUE(s.ready);
        s.set_sections({ { lesson, code } });
        s.practice_plans[code].push_back({ .period = 1.3 });
        s.check_plans.push_back({ .grade = 0, .crt = "C" });
        // The second pass offers the practice again; skipping it ends the run.
        s.choose("+-");
        ASSERT_EQ(s.run_action(action), 0);
        // The code appears once because the second pass is skipped. With the log still empty, that
        // skip is enough to end the run.
        EXPECT_THAT(s.calls, ElementsAre(code, "RDATA"));
        EXPECT_THAT(s.log(), IsEmpty());
        EXPECT_TRUE(s.shown(403));
        EXPECT_EQ(s.slow_period_boxes(), messages);
        ASSERT_TRUE(s.final_state);
        EXPECT_EQ(s.final_state->W2_ULT_TIY, 9); // reloaded by the restart
    }
}

TEST(LessonSteps, RepeatOnTheCentrePracticeRestartsThePhaseBeforeTheCheck)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    s.set_sections({ { "Lección 1", "PR3" } });
    // Here X is the answer to the practice itself, not to its check, so the first run leaves
    // neither an RDATA call nor a record.
    s.practice_plans["PR3"].push_back({ .period = 1.5, .crt = "X" });
    ASSERT_EQ(s.run_action(201), 0);

    EXPECT_THAT(s.calls, ElementsAre("PR3", "PR3", "RDATA"));
    EXPECT_THAT(s.logged_sections(), ElementsAre("PR3"));
    // The restart came before the slow-period message; the second run (1.0 s) has none.
    EXPECT_EQ(s.slow_period_boxes(), 0);
}

TEST(LessonSteps, RepeatOnTheCheckAfterAPracticeIsLoggedThenRestartsThePhase)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    s.set_sections({ { "Lección 4", "PR1" }, { "Lección 4", "EV1" } });
    // The answer X comes from the check, when the reading is already complete, so the practice is
    // stored before the restart and PR1 is not read twice.
    s.check_plans.push_back({ .crt = "X" });
    // The second pass skips the practice: its record now counts, so the run goes on.
    s.choose("+-+");
    ASSERT_EQ(s.run_action(204), 0);

    EXPECT_THAT(s.calls, ElementsAre("PR1", "RDATA", "EV1", "RDATA"));
    EXPECT_THAT(s.logged_sections(), ElementsAre("PR1", "EV1"));
}

TEST(LessonSteps, AnOwnTextPracticeIsLoggedOnTheChosenTextAndItsRepeatRestartsNothing)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    // The text lies outside the course, so its full path is what the log must hold. The results
    // are only searched for the file name.
    fs::path const chosen = s.folders.machine / "mi texto.txt";
    s.write(chosen, "Un texto elegido para practicar la lectura.\r\n");
    s.chosen_text = chosen.string();
    s.check_plans.push_back({ .crt = "X" });
    // Had X restarted the phase, as it does for a course practice, PR1 and RDATA would appear a
    // second time below.
    ASSERT_EQ(s.run_action(331), 0);

    EXPECT_THAT(s.calls, ElementsAre("PR1", "RDATA"));
    ASSERT_EQ(s.log().size(), 1u);
    EXPECT_EQ(s.log()[0].lesson, "Página libre");
    EXPECT_EQ(s.log()[0].text, chosen.string());
    ASSERT_EQ(s.results().size(), 1u);
    EXPECT_TRUE(vok::contains(s.results()[0], "mi texto.txt"));
}

// A way to take the practice's text away. The function in spoil runs on a scenario that is already
// set up, just before the run.
struct MissingText {
    const char* name;
    std::function<void(Scenario&)> spoil;
};

TEST(LessonSteps, APracticeWithoutItsTextIsNeitherRunNorLoggedAndTheMessageNamesTheFile)
{
    // A file that is absent, one with nothing but blanks and line ends, and a runner that reports
    // the text missing must all end in the same message.
    for (const MissingText& row : {
             MissingText { "missing", [](Scenario& s) { fs::remove(s.install_file(lesson_4_text)); } },
             MissingText { "blank", [](Scenario& s) { s.write(s.install_file(lesson_4_text), "  \r\n\r\n"); } },
             MissingText { "runner's failure", [](Scenario& s) { s.practice_plans["PR1"].push_back({ .text_missing = true }); } },
         }) {
        SCOPED_TRACE(row.name);
        Scenario s;
        ASSERT_TRUE(s.ready);
        // If this text were empty, the box comparison below would still match on the file name
        // alone and prove nothing about the message.
        ASSERT_FALSE(s.text(engine::step_texts::missing_text).empty());
        s.set_sections({ { "Lección 4", "PR1" }, { "Lección 4", "EV1" } });
        // With EJ7 as the last record, going on to EV1 would add message 279. The single box
        // expected below therefore also shows that the run stops at the practice.
        s.add_log("Lección 4", "EJ7");
        row.spoil(s);
        ASSERT_EQ(s.run_action(204), 0);

        EXPECT_THAT(s.logged_sections(), ElementsAre("EJ7"));
        // Only RDATA is counted, because in the third row the PR1 runner is entered before it
        // reports the failure.
        EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "RDATA"), 0);
        EXPECT_THAT(s.boxes(), ElementsAre(s.text(engine::step_texts::missing_text) + "\r\nlen/lectura4_1.txt, " + s.text(770)));
    }
}

// ---- Evaluation sections

TEST(LessonSteps, ACourseEvaluationIsMeasuredTitledCheckedAndLoggedOnItsEvaluationText)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    // The evaluation gets a text other than the lesson's usual one, so using the wrong one at any
    // step shows in the paths, the checked rows, the log or the title.
    s.set_lesson(4, { { "TEXTO_EVAL", lesson_5_text } });
    s.set_sections({ { "Lección 4", "EV1" } });
    // The practice record makes the evaluation available: in this lesson it is refused unless a
    // practice was logged last.
    s.add_log("Lección 4", "PR1");
    ASSERT_EQ(s.run_action(204), 0);

    EXPECT_THAT(s.test_paths, ElementsAre(lesson_5_text));
    EXPECT_THAT(s.checked_rows, ElementsAre(std::string("rows of ") + lesson_5_text));
    ASSERT_EQ(s.log().size(), 2u);
    EXPECT_EQ(s.log()[1].text, lesson_5_text);
    // The text information screen titles the text that is measured.
    EXPECT_TRUE(s.desktop.transcript().contains(oem("La imprenta que cambió el mundo")));
    EXPECT_FALSE(s.desktop.transcript().contains(oem("El pulpo, una mente diferente")));
}

TEST(LessonSteps, AnEvaluationWithoutItsTextIsNeitherRunNorLogged)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    fs::remove(s.install_file(lesson_4_text));
    s.set_sections({ { "Lección 4", "EV1" } });
    // Without this record the order rule would refuse EV1 first, and the missing file would not be
    // what stops it.
    s.add_log("Lección 4", "PR1");
    ASSERT_EQ(s.run_action(204), 0);

    EXPECT_THAT(s.calls, IsEmpty());
    EXPECT_THAT(s.logged_sections(), ElementsAre("PR1"));
    EXPECT_THAT(s.boxes(), ElementsAre(s.text(engine::step_texts::missing_text) + "\r\nlen/lectura4_1.txt, " + s.text(770)));
}

// The section that was logged last, and whether the evaluation is then offered or refused with a
// message.
struct PreCheck {
    int action;
    const char* lesson;
    const char* code;
    const char* last_logged; // "" for an empty log
    bool offered;
};

TEST(LessonSteps, AnEvaluationInALessonWithTheMarkerComesOnlyRightAfterAPractice)
{
    // What counts is the last record and not some earlier one: after PR1 the evaluation is
    // offered, but after EV1, after EJ7 or with an empty log it is refused. EV2 follows the same
    // rule with PR2.
    for (const PreCheck& row : {
             PreCheck { 204, "Lección 4", "EV1", "", false },
             PreCheck { 204, "Lección 4", "EV1", "PR1", true },
             PreCheck { 204, "Lección 4", "EV1", "EV1", false },
             PreCheck { 204, "Lección 4", "EV1", "EJ7", false },
             PreCheck { 202, "Lección 2", "EV2", "EV2", false },
             PreCheck { 202, "Lección 2", "EV2", "PR2", true },
         }) {
        SCOPED_TRACE(std::string(row.code) + " after \"" + row.last_logged + "\"");
        Scenario s;
        ASSERT_TRUE(s.ready);
        s.set_sections({ { row.lesson, row.code } });
        if (*row.last_logged)
            s.add_log(row.lesson, row.last_logged);
        ASSERT_EQ(s.run_action(row.action), 0);
        if (row.offered) {
            EXPECT_THAT(s.calls, ElementsAre(row.code, "RDATA"));
            EXPECT_THAT(s.boxes(), IsEmpty());
        } else {
            EXPECT_THAT(s.calls, IsEmpty());
            // The wording of the refusal depends on the evaluation: message 279 for EV1 and 283
            // for EV2.
            int const refusal = std::string_view(row.code) == "EV1" ? 279 : 283;
            EXPECT_THAT(s.boxes(), ElementsAre(s.text(refusal)));
        }
    }
}

TEST(LessonSteps, RepeatOnTheEvaluationsCheckRestartsTheLessonInALessonWithTheMarker)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    s.set_sections({ { "Lección 4", "PR1" }, { "Lección 4", "EV1" } });
    // The first answer belongs to the practice's check and lets the run continue; the second, H,
    // belongs to the evaluation's check and asks for the repeat.
    s.check_plans = { { .crt = "T" }, { .crt = "H" } };
    // Second pass: the practice is skipped (it is logged now), and the evaluation is refused
    // because the last record is the evaluation itself.
    s.choose("++-");
    ASSERT_EQ(s.run_action(204), 0);

    EXPECT_THAT(s.calls, ElementsAre("PR1", "RDATA", "EV1", "RDATA"));
    EXPECT_THAT(s.logged_sections(), ElementsAre("PR1", "EV1"));
    // The order matters: 282 comes with the repeat, and 279 only in the second pass, when EV1 is
    // reached again.
    EXPECT_THAT(s.boxes(), ElementsAre(s.text(282), s.text(279)));
}

TEST(LessonSteps, AnOwnTextEvaluationEndsAfterItsCheckEvenOnRepeat)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    fs::path const chosen = s.folders.machine / "prueba.txt";
    s.write(chosen, "Un texto elegido para medir la velocidad de lectura.\r\n");
    s.chosen_text = chosen.string();
    // H restarts the lesson after a course evaluation. With a text of the student's own the run
    // ends after one reading, without any box.
    s.check_plans.push_back({ .crt = "H" });
    ASSERT_EQ(s.run_action(332), 0);

    EXPECT_THAT(s.calls, ElementsAre("EV1", "RDATA"));
    EXPECT_THAT(s.test_paths, ElementsAre(chosen.string()));
    ASSERT_EQ(s.log().size(), 1u);
    EXPECT_EQ(s.log()[0].section, "EV1");
    EXPECT_EQ(s.log()[0].text, chosen.string());
    EXPECT_THAT(s.boxes(), IsEmpty());
}

TEST(LessonSteps, ASkippedEvaluationLogsNothingAndEndsTheRun)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    s.set_sections({ { "Lección 4", "EV1" } });
    // The record makes sure EV1 is offered, so the run ends through the skip and not through the
    // order rule, which would show a box.
    s.add_log("Lección 4", "PR1");
    s.choose("-");
    ASSERT_EQ(s.run_action(204), 0);
    EXPECT_THAT(s.calls, IsEmpty());
    EXPECT_EQ(s.log().size(), 1u);
    EXPECT_THAT(s.boxes(), IsEmpty());
}

TEST(LessonSteps, ARefusedEvaluationEndsTheRunAsAStoredOneWould)
{
    Scenario s;
    ASSERT_TRUE(s.ready);
    s.set_sections({ { "Lección 4", "EV1" } });
    s.add_log("Lección 4", "PR1");
    s.check_plans.push_back({ .grade = 0 });
    ASSERT_EQ(s.run_action(204), 0);
    EXPECT_THAT(s.calls, ElementsAre("EV1", "RDATA"));
    // The one record is the practice added above. The refused evaluation reaches neither the log
    // nor the results, and it is not offered again.
    EXPECT_EQ(s.log().size(), 1u);
    EXPECT_TRUE(s.shown(403));
    EXPECT_THAT(s.results(), IsEmpty());
}

}
}
