// The centre-flash drill of lesson 1 with simulated students on the virtual clock: what each
// leaves as the section result and in the student record, and where its blocks stand.

#include "span_fixture.h"

#include "engine/drills/centre_flash.h"
#include "engine/text/callbacks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <set>

namespace engine::testing {
namespace {

using vok::ScriptOperator;
namespace steps = vok::steps;

constexpr char paragraph[] = "\r\n\r\n";

// Lesson 1 on its EJ4 row; the centre family's preset is 10 characters at 1.0 s, the lesson's
// exposure 0.4 s; the student's stored pace is 1.0 s at 20 characters (240 wpm).
class CentreFlashTest : public SpanDrillTest {
protected:
    void SetUp() override
    {
        SpanDrillTest::SetUp();
        EngineState& state = engine.state;
        state.W1_LECCIOY = "Leccion 1      ";
        state.nPar5a = 10;
        state.nPar5b = 10;
        vok::dbf::Table& sections = *engine.tables.area(areas::sections);
        ASSERT_TRUE(sections.set_text("LECCION", "Leccion 1").is_ok());
        ASSERT_TRUE(sections.set_text("SECCION", "EJ4").is_ok());
    }

    // A fresh student record and engine run: the stored pace, its buffer, no width change yet.
    void reset_student(double period = 10, double width = 20)
    {
        ASSERT_TRUE(students().set_number("ULT_TIEMPO", period).is_ok());
        ASSERT_TRUE(students().set_number("ULT_BLOQUE", width).is_ok());
        engine.state.W2_ULT_TIY = 8;
        engine.state.W2_ULT_BLY = 30;
        engine.state.lSw1 = false;
        desktop.set_operator({});
    }

    // The last status line of the call: its hits and errors.
    std::pair<int, int> last_status() const
    {
        std::vector<std::string> const captions = status_captions(desktop.transcript());
        if (captions.empty())
            return { -1, -1 };
        std::string const& last = captions.back();
        auto const hits = last.find(marker(292)) + marker(292).size();
        auto const errors = last.find(marker(293)) + marker(293).size();
        return { std::stoi(last.substr(hits, 4)), std::stoi(last.substr(errors)) };
    }

    // One run of a minute (the spinner is offered), finished, and the results closed.
    ScriptOperator one_minute_run()
    {
        engine.state.EJ[1][1] = 1;
        ScriptOperator script;
        script.then(spin_to(1));
        script.then(click(faces::start)).then(steps::wait_for_face(faces::finish)).then(click(faces::finish));
        script.then(click(faces::go_on));
        return script;
    }

    // The bar the drill lays on its way out is the last control made, and still there.
    bool left_a_bottom_bar() const
    {
        std::vector<const vok::ControlState*> const controls = desktop.controls().controls();
        const vok::ControlState* last = controls.back();
        return last->kind == vok::ControlKind::RaisedBox && last->rect == vok::Rect { 1, 1, 632, 78 }
            && desktop.controls().is_shown(last->id);
    }
};

// Clicks the console now and then, either side, at random.
vok::Step random_clicks(unsigned seed)
{
    auto random = std::make_shared<std::mt19937>(seed);
    return [random](const vok::ScreenView& view) -> std::optional<vok::Action> {
        if (!view.timed)
            return {};
        int const roll = std::uniform_int_distribution<int>(0, 99)(*random);
        if (roll >= 2)
            return {};
        return vok::Action::click_console({ 300, 300 }, roll == 1);
    };
}

TEST_F(CentreFlashTest, SimulatedStudentsLeaveTheirSectionResultAndRecord)
{
    struct Case {
        std::string name;
        bool level_b;
        std::function<std::optional<vok::Step>()> student;
        std::optional<std::string> evaluation;
        std::optional<PaceUpdate> pace;
    } const cases[] {
        { "perfect", false, [] { return answer_each_digit_in_its_blank(false); }, marker(296) + paragraph + marker(313),
            PaceUpdate::Stored },
        // Scores nothing: the best width period has no omissions to beat, yet no pace is proved.
        { "never answers", false, [] { return std::nullopt; }, marker(297), PaceUpdate::Unchanged },
        { "clicks at random", false, [] { return random_clicks(7); }, std::nullopt, std::nullopt },
        { "level B, Enter on every digit", true, [] { return answer_each_digit_in_its_blank(true); }, marker(296),
            PaceUpdate::Stored },
    };
    for (const Case& c : cases) {
        reset_student();
        EngineState& state = engine.state;
        state.lNivelB = c.level_b;
        CentreFlashDrill drill;
        ScriptOperator script = full_run();
        if (std::optional<vok::Step> student = c.student())
            script.whenever(*student);
        std::size_t const entries_before = desktop.transcript().entries().size();
        std::int64_t const begun = desktop.virtual_clock().now();
        double const wpm = run_span(drill, std::move(script));

        // The fixed first run of 5 minutes, finished: three words a block over its seconds.
        EXPECT_TRUE(state.FIN_OK) << c.name;
        EXPECT_EQ(state.CRT, "T") << c.name;
        EXPECT_EQ(state.UltTextoSel, " ") << c.name;
        EXPECT_EQ(state.UltPalabraSel, 0) << c.name;
        std::vector<ConsoleWrite> const blocks = blocks_of(console_writes(desktop.transcript(), begun));
        // The call's seconds are whole seconds of the time of day: 300 or 301.
        double const words = static_cast<double>(blocks.size()) * 3;
        EXPECT_TRUE(wpm == vok::INT(words * 60 / 300) || wpm == vok::INT(words * 60 / 301)) << c.name << ": " << wpm;
        // Widths 6 to 24: nine changes, of which the 2nd, 4th, 6th and 8th sped up.
        EXPECT_EQ(blocks.back().text.size(), 25u) << c.name;
        EXPECT_DOUBLE_EQ(state.TIEMPO, 0.6) << c.name;
        EXPECT_TRUE(state.lSw1) << c.name;
        EXPECT_GT(state.nCheca, 30) << c.name;

        auto const [hits, errors] = last_status();
        EXPECT_EQ(hits, state.nAciertos) << c.name;
        if (!c.level_b) {
            EXPECT_EQ(errors, state.nDesaciertos) << c.name;
        }
        if (c.name == "never answers") {
            EXPECT_EQ(state.nAciertos + state.nDesaciertos, 0);
            EXPECT_EQ(score(), 0);
        } else if (c.evaluation) {
            EXPECT_EQ(state.nAciertos, state.nCheca) << c.name;
            EXPECT_EQ(state.nDesaciertos, 0) << c.name;
            EXPECT_EQ(errors, 0) << c.name;
            EXPECT_EQ(score(), 100) << c.name;
        } else {
            EXPECT_GT(state.nAciertos, 0);
            EXPECT_GT(state.nDesaciertos, 0);
            EXPECT_LT(state.nAciertos, state.nCheca);
        }
        if (c.evaluation) {
            EXPECT_EQ(drill.cMensaF(), *c.evaluation) << c.name;
        }
        if (c.pace) {
            EXPECT_EQ(drill.pace_update(), *c.pace) << c.name;
        }

        // The record, and its buffer, hold the best width period's bounded pace or are untouched.
        if (drill.pace_update() == PaceUpdate::Stored) {
            double const width = std::max(10.0, drill.run_state().nMejCar);
            double const period = std::min(10.0, static_cast<double>(tenths(drill.run_state().nMejFre)));
            EXPECT_EQ(students().number("ULT_BLOQUE"), width) << c.name;
            EXPECT_EQ(students().number("ULT_TIEMPO"), period) << c.name;
            EXPECT_EQ(state.W2_ULT_BLY, width) << c.name;
            EXPECT_EQ(state.W2_ULT_TIY, period) << c.name;
        } else {
            EXPECT_EQ(students().number("ULT_BLOQUE"), 20) << c.name;
            EXPECT_EQ(students().number("ULT_TIEMPO"), 10) << c.name;
            EXPECT_EQ(state.W2_ULT_TIY, 8) << c.name;
        }
        if (c.pace == PaceUpdate::Stored) {
            // Every width period ended without omissions, so the last one judged is the best:
            // the change at 270 s, at 0.6 s, recorded with the 24 it brought (not its own 22).
            EXPECT_EQ(students().number("ULT_BLOQUE"), 24) << c.name;
            EXPECT_EQ(students().number("ULT_TIEMPO"), 6) << c.name;
        }

        // The results screen's text, then the status line hidden and a fresh bottom bar.
        std::optional<std::string> text;
        for (std::size_t index = entries_before; index < desktop.transcript().entries().size(); ++index) {
            const std::string& entry = desktop.transcript().entries()[index].text;
            if (entry.rfind("caption ", 0) == 0 && entry.find("\"" + marker(316)) != std::string::npos)
                text = entry;
        }
        ASSERT_TRUE(text) << c.name;
        EXPECT_NE(text->find(marker(316) + paragraph + drill.cMensaF() + paragraph), std::string::npos) << c.name;
        // No feedback message after the below-60 % verdict: a blank stands in its place.
        bool const blank_feedback = text->find(drill.cMensaF() + paragraph + " " + paragraph) != std::string::npos;
        EXPECT_EQ(blank_feedback, vok::begins_with(drill.cMensaF(), marker(297))) << c.name;
        EXPECT_FALSE(desktop.view().shows(marker(291))) << c.name;
        EXPECT_TRUE(left_a_bottom_bar()) << c.name;
    }
}

TEST_F(CentreFlashTest, TheBestPaceIsRaisedOnlyByACompletedCallThatBeatsIt)
{
    // Stopped at 100 s, then Finish: the call's 100 seconds are short of its 5 minutes.
    ScriptOperator stopped;
    stopped.then(click(faces::start)).then(after_seconds(100)).then(click(faces::stop));
    stopped.then(steps::wait_for_face(faces::finish)).then(click(faces::finish));
    struct Case {
        std::string name;
        ScriptOperator script;
        double stored_period, stored_width; // 0.3 s at 40 is 1600 wpm
        bool completed;
        PaceUpdate pace;
    } const cases[] {
        { "completed and beaten", full_run(), 10, 20, true, PaceUpdate::Stored },
        { "completed, not beaten", full_run(), 3, 40, true, PaceUpdate::Unchanged },
        { "not completed", stopped, 10, 20, false, PaceUpdate::Unchanged },
    };
    for (const Case& c : cases) {
        reset_student(c.stored_period, c.stored_width);
        CentreFlashDrill drill;
        ScriptOperator script = c.script;
        script.whenever(answer_each_digit_in_its_blank(false));
        double const wpm = run_span(drill, std::move(script));
        EXPECT_EQ(engine.state.FIN_OK, c.completed) << c.name;
        EXPECT_EQ(wpm > 100, c.completed) << c.name;
        EXPECT_EQ(drill.pace_update(), c.pace) << c.name;
        bool const stored = c.pace == PaceUpdate::Stored;
        EXPECT_EQ(students().number("ULT_BLOQUE"), stored ? 24 : c.stored_width) << c.name;
        EXPECT_EQ(students().number("ULT_TIEMPO"), stored ? 6 : c.stored_period) << c.name;
        EXPECT_EQ(engine.state.W2_ULT_BLY, stored ? 24 : 30) << c.name;
        EXPECT_EQ(score(), 100) << c.name;
        EXPECT_TRUE(left_a_bottom_bar()) << c.name;
    }
}

TEST_F(CentreFlashTest, ALockedStudentRecordIsToldOnceAndSkipsTheResults)
{
    std::unique_ptr<vok::dbf::Table> other;
    ASSERT_NO_FATAL_FAILURE(lock_student_elsewhere(&other));
    CentreFlashDrill drill;
    ScriptOperator script = one_run();
    script.whenever(answer_every_digit(false));
    double const wpm = run_span(drill, std::move(script));
    EXPECT_EQ(drill.pace_update(), PaceUpdate::Busy);
    EXPECT_EQ(desktop.boxes(), std::vector<std::string> { marker(395) });
    EXPECT_FALSE(results_text().has_value());
    EXPECT_TRUE(engine.state.FIN_OK);
    EXPECT_GT(wpm, 100);
    EXPECT_EQ(other->number("ULT_TIEMPO"), 10);
    EXPECT_EQ(other->number("ULT_BLOQUE"), 20);
    EXPECT_EQ(engine.state.W2_ULT_TIY, 8);
    EXPECT_EQ(engine.tables.selected(), areas::sections);
    EXPECT_TRUE(left_a_bottom_bar());
}

// A click on a run-panel button runs that button and answers nothing.
TEST_F(CentreFlashTest, ClicksOnButtonsAreNoAnswers)
{
    CentreFlashDrill drill;
    ScriptOperator script = one_minute_run();
    struct Memory {
        BlockWatcher watcher;
        bool faster_due { false };
        int clicks { 0 };
    };
    auto memory = std::make_shared<Memory>();
    // A right click on Stop at every digit, and a left click on Faster in the block after it
    // (a speed change drops the answers of its own block).
    script.whenever([memory](const vok::ScreenView& view) -> std::optional<vok::Action> {
        if (!memory->watcher.update(view))
            return {};
        bool const digit = memory->watcher.digit().has_value();
        if (!digit && !memory->faster_due)
            return {};
        memory->faster_due = digit;
        const vok::ControlState* button = view.controls.visible_with_face(digit ? faces::stop : faces::faster);
        if (!button)
            return {};
        ++memory->clicks;
        return digit ? vok::Action::right_click(button->id) : vok::Action::click(button->id);
    });
    run_span(drill, std::move(script));
    EXPECT_GT(memory->clicks, 10);
    EXPECT_EQ(engine.state.nAciertos, 0);
    EXPECT_EQ(engine.state.nDesaciertos, 0);
    EXPECT_EQ(last_status(), std::make_pair(0, 0));
    // Faster ran down to the exposure plus 0.1 s; Stop's right clicks did not stop the run.
    EXPECT_DOUBLE_EQ(engine.state.TIEMPO, 0.5);
    EXPECT_TRUE(engine.state.FIN_OK);
}

// The gap to the next target is the digit of "3985457966" at the place the clock's hundredths
// digit picks, read when the call begins and when each target block ends (just before the next
// block is written). The fixture starts at 10:00:00.00, so the hundredths digit of the time of
// day is that of the virtual time.
TEST_F(CentreFlashTest, TheClocksHundredthsSpaceTheTargets)
{
    CentreFlashDrill drill;
    ScriptOperator script = one_minute_run();
    std::int64_t const begun = desktop.virtual_clock().now();
    run_span(drill, std::move(script));

    std::vector<ConsoleWrite> const blocks = blocks_of(console_writes(desktop.transcript(), begun));
    std::vector<int> targets; // block numbers, from 1
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        std::array<std::optional<int>, 3> const digits = block_digits(blocks[index].text);
        if (digits[0] || digits[1] || digits[2])
            targets.push_back(static_cast<int>(index) + 1);
    }
    auto const gap = [](std::int64_t time) { return std::string_view("3985457966")[static_cast<std::size_t>(time % 10)] - '0'; };
    ASSERT_GT(targets.size(), 5u);
    EXPECT_EQ(targets.front(), gap(begun));
    for (std::size_t index = 0; index + 1 < targets.size(); ++index) {
        const ConsoleWrite& after_target = blocks[static_cast<std::size_t>(targets[index])];
        EXPECT_EQ(targets[index + 1] - targets[index], gap(after_target.time)) << "after block " << targets[index];
    }
    EXPECT_THAT(std::vector<int>(targets.begin(), targets.begin() + 6), ::testing::ElementsAre(3, 10, 13, 20, 23, 30));
}

// Esc is no Stop in this drill: the run goes on to its length, and the call is finished.
TEST_F(CentreFlashTest, EscNeverEndsARun)
{
    engine.state.EJ[1][1] = 1;
    CentreFlashDrill drill;
    ScriptOperator script;
    script.then(spin_to(1)).then(click(faces::start)).then(wait(5)).then(steps::press(vok::key::escape));
    script.then(wait(0.5)).then(steps::press(vok::key::escape));
    script.then(steps::wait_for_face(faces::finish)).then(click(faces::finish)).then(click(faces::go_on));
    std::int64_t const begun = desktop.virtual_clock().now();
    double const wpm = run_span(drill, std::move(script));
    std::vector<ConsoleWrite> const blocks = blocks_of(console_writes(desktop.transcript(), begun));
    ASSERT_FALSE(blocks.empty());
    EXPECT_GT(blocks.back().time - blocks.front().time, 5900); // blocks to the end of the minute
    EXPECT_TRUE(engine.state.FIN_OK);
    EXPECT_GT(wpm, 0);
}

// Without exposure at the shortest period a block comes every 0.06 s: a 9-minute run shows
// every width from 6 to 42, each centred, on rows 15 and 16 in turn.
TEST_F(CentreFlashTest, BlocksStandCentredOnTwoRowsAtEveryWidth)
{
    EngineState& state = engine.state;
    state.W1_EXPOSIY = 0;
    state.nPar5b = 1;
    state.EJ[1][1] = 1;
    struct Case {
        int screen_class;
        int minutes;
        int middle;  // the console column every block's centre stands on
        int columns; // of the console
    } const cases[] { { 1, 9, 39, 79 }, { 2, 1, 37, 72 }, { 3, 1, 37, 73 } };
    for (const Case& c : cases) {
        state.TAMAN = c.screen_class;
        state.QQ = c.screen_class == 1 ? 0 : c.screen_class == 2 ? 83 : 167;
        state.Q = c.screen_class == 1 ? 0 : c.screen_class == 2 ? 80 : 192;
        desktop.set_operator({});
        std::string const name = "class " + std::to_string(c.screen_class);
        CentreFlashDrill drill;
        ScriptOperator script;
        script.then(spin_to(c.minutes));
        script.then(click(faces::start)).then(steps::wait_for_face(faces::finish)).then(click(faces::finish));
        script.then(click(faces::go_on));
        std::int64_t const begun = desktop.virtual_clock().now();
        run_span(drill, std::move(script));

        std::vector<ConsoleWrite> const writes = console_writes(desktop.transcript(), begun);
        std::vector<ConsoleWrite> const blocks = blocks_of(writes);
        ASSERT_FALSE(blocks.empty()) << name;
        std::int64_t const start = blocks.front().time;
        std::set<std::size_t> lengths;
        int wrong = 0;
        std::optional<std::size_t> first_wrong;
        std::size_t block_index = 0;
        for (std::size_t index = 0; index < writes.size(); ++index) {
            const ConsoleWrite& block = writes[index];
            if (block.erase())
                continue;
            // 6 wide before 30 s and 2 more every 30 s after; erased at once by as many blanks.
            std::int64_t const t = block.time - start;
            std::size_t const length = 7 + 2 * static_cast<std::size_t>(t / 3000);
            int const width = static_cast<int>(length) - 1;
            bool right = block.text.size() == length && block.row == 15 + static_cast<int>(block_index % 2)
                && block.column == ((c.screen_class == 1 ? 79 : 74) - width) / 2
                && block.column + width / 2 == c.middle && block.column + static_cast<int>(length) <= c.columns;
            right = right && index + 1 < writes.size() && writes[index + 1].erase()
                && writes[index + 1].row == block.row && writes[index + 1].column == block.column
                && writes[index + 1].text.size() == length;
            if (!right) {
                ++wrong;
                first_wrong = first_wrong.value_or(block_index);
            }
            lengths.insert(block.text.size());
            ++block_index;
        }
        EXPECT_EQ(wrong, 0) << name << ": the first is block " << first_wrong.value_or(0);
        // A block begins exactly at the run's end, 6 + 4 x minutes wide.
        EXPECT_EQ(lengths.size(), static_cast<std::size_t>(2 * c.minutes + 1)) << name;
        EXPECT_EQ(*lengths.rbegin(), static_cast<std::size_t>(7 + 4 * c.minutes)) << name;
    }
}

}
}
