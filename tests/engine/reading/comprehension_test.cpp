#include "check_fixture.h"

#include "platform/base/program_exit.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

using check_test::CheckTest;
using check_test::numbered_lines;
using check_test::oem;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::SizeIs;

namespace {

// Text rows of these lines, one a row, without blank rows between them.
std::string rows_of(int count, std::string_view word = "alfa")
{
    std::string rows;
    for (int n = 1; n <= count; ++n)
        rows += vok::pad_right(std::string(word) + " " + std::to_string(n) + " linea", 100) + "\r\n";
    return rows;
}

// ---- The rules on their own

struct FormCase {
    double seconds;
    const char* shown;
};

class Form : public ::testing::TestWithParam<FormCase> { };

TEST_P(Form, ShowsMinutesAndSeconds) { EXPECT_EQ(engine::FORMA(GetParam().seconds), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(Seconds, Form,
    ::testing::Values(FormCase { 0, "  0:00" }, FormCase { 59, "  0:59" }, FormCase { 60, "  1:00" },
        FormCase { 75, "  1:15" }, FormCase { 600, " 10:00" }, FormCase { 3599, " 59:59" }, FormCase { -1, "- 0:01" },
        FormCase { -75, "- 1:15" }));

TEST(Rows, OnlyRowsWithTextCount)
{
    std::string const rows = vok::pad_right("abc", 100) + "\r\n" + std::string(100, ' ') + "\r\n"
        + std::string(100, ' ') + "\r\n" + vok::pad_right("def", 100) + "\r\n";
    EXPECT_EQ(engine::CUENTABLOQUES(rows), 2);
    EXPECT_EQ(engine::CUENTABLOQUES(""), 0);
}

struct CountCase {
    int candidates;
    int rows;
    int questions;
};

class Questions : public ::testing::TestWithParam<CountCase> { };

// One question for every five text rows begun, as far as there are full sets of candidates.
TEST_P(Questions, AreCounted)
{
    EXPECT_EQ(engine::question_count(GetParam().candidates, GetParam().rows), GetParam().questions);
}

INSTANTIATE_TEST_SUITE_P(Cases, Questions,
    ::testing::Values(CountCase { 100, 23, 5 }, CountCase { 100, 25, 5 }, CountCase { 100, 26, 6 },
        CountCase { 12, 60, 2 }, CountCase { 23, 100, 4 }, CountCase { 7, 7, 1 }, CountCase { 5, 5, 1 },
        CountCase { 3, 40, 1 }, CountCase { 0, 40, 0 }, CountCase { 40, 0, 0 }));

struct AllowanceCase {
    double seconds;
    int rows;
    int questions;
    int allowed;
};

class Allowance : public ::testing::TestWithParam<AllowanceCase> { };

TEST_P(Allowance, IsTenRowsOfReadingAQuestion)
{
    const AllowanceCase& c = GetParam();
    EXPECT_EQ(engine::time_allowed(c.seconds, c.rows, c.questions), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(Cases, Allowance,
    ::testing::Values(AllowanceCase { 90, 45, 9, 180 }, AllowanceCase { 100, 30, 4, 133 }, AllowanceCase { 0, 30, 4, 0 },
        AllowanceCase { 1, 59, 6, 1 }, AllowanceCase { 30, 0, 3, 0 }));

TEST(CandidateLines, AShortTextGivesAllItsLinesOrderedByTheKeyColumn)
{
    std::string const text = oem(numbered_lines("beta", 20));
    for (long long const seconds : { 0LL, 17LL, 54321LL }) {
        int const key = engine::key_column(seconds);
        std::vector<std::string> const lines = engine::candidate_lines(text, 20, seconds, key);
        ASSERT_THAT(lines, SizeIs(20));
        EXPECT_THAT(lines, Each(SizeIs(102)));
        for (int n = 1; n <= 20; ++n)
            EXPECT_EQ(std::count(lines.begin(), lines.end(), vok::pad_right("beta " + std::to_string(n) + " linea", 102)), 1);
        EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(), [key](const std::string& left, const std::string& right) {
            return static_cast<unsigned char>(left[key - 1]) > static_cast<unsigned char>(right[key - 1]);
        })) << "seconds " << seconds;
    }
}

TEST(CandidateLines, ALongTextGivesAHundredLinesFromTheDrawnOne)
{
    // 150 lines with a blank line after each but the last: 299 lines as stored.
    std::string const text = oem(numbered_lines("beta", 150));
    auto numbers = [](const std::vector<std::string>& lines) {
        std::vector<int> result;
        for (const std::string& line : lines)
            result.push_back(std::stoi(line.substr(5)));
        std::sort(result.begin(), result.end());
        return result;
    };
    // Line 1 first: lines 1 to 100 hold beta 1 to 50.
    std::vector<int> const from_start = numbers(engine::candidate_lines(text, 20, 299 * 7, 6));
    ASSERT_THAT(from_start, SizeIs(50));
    EXPECT_EQ(from_start.front(), 1);
    EXPECT_EQ(from_start.back(), 50);
    // Drawn too near the end: the last 100 lines.
    std::vector<int> const near_end = numbers(engine::candidate_lines(text, 20, 290, 6));
    ASSERT_THAT(near_end, SizeIs(50));
    EXPECT_EQ(near_end.front(), 101);
    EXPECT_EQ(near_end.back(), 150);
}

TEST(CandidateLines, NothingToDrawGivesNone)
{
    EXPECT_THAT(engine::candidate_lines("", 20, 100, 6), SizeIs(0));
    EXPECT_THAT(engine::candidate_lines(std::string(300, ' '), 20, 100, 6), SizeIs(0));
    EXPECT_THAT(engine::candidate_lines("\r\n\r\n\r\n", 20, 100, 6), SizeIs(0));
    EXPECT_THAT(engine::candidate_lines("beta uno", 0, 100, 6), SizeIs(0));
}

// ---- The check on the screen

TEST_F(CheckTest, AStudentWhoKnowsEveryLineGetsTheFullGrade)
{
    double const grade = check();
    EXPECT_EQ(grade, 100);
    EXPECT_EQ(answered(), 6);
    EXPECT_EQ(engine.state.nBuenas, 6);
    EXPECT_EQ(engine.state.nMalas, 0);
    EXPECT_EQ(engine.state.CRT, "T");
    EXPECT_TRUE(box_shown(204));
    EXPECT_FALSE(box_shown(211));
    const auto& texts = engine.state.aTa;
    EXPECT_TRUE(desktop.transcript().contains("\"" + texts[209] + " 100%\""));
    EXPECT_TRUE(desktop.transcript().contains("\"" + texts[210] + " 250" + texts[207] + "\""));
    // The candidates table: every set asked, and the one loaded by the last answer, holds
    // exactly one line of the text read; the rest hold none.
    std::vector<std::string> const lines = candidate_table();
    ASSERT_GE(lines.size(), 30u);
    for (std::size_t set = 0; set * 5 + 5 <= lines.size(); ++set) {
        auto const first = lines.begin() + static_cast<long>(set * 5);
        long const real = std::count_if(first, first + 5, [this](const std::string& line) { return in_text(line); });
        EXPECT_EQ(real, set <= 6 ? 1 : 0) << "set " << set;
    }
    // The work area of the candidates stays selected.
    EXPECT_EQ(engine.tables.selected(), engine::areas::candidates);
}

// The five lines of a question are fitted as one group, so none is drawn smaller than the
// others; after the last answer the end message stands over the question just answered, with
// no fresh set of lines behind it.
TEST_F(CheckTest, TheAnswerLinesShareOneLookAndNoSetFollowsTheLast)
{
    auto lines_shown = [](const vok::ScreenView& view) {
        std::vector<const vok::ControlState*> lines;
        for (const vok::ControlState* control : view.controls.controls())
            if (control->kind == vok::ControlKind::TextButton && view.controls.is_shown(control->id))
                lines.push_back(control);
        return lines;
    };
    std::vector<std::string> asked;
    std::vector<std::string> behind_end;
    std::set<int> groups;
    desktop.set_operator([&](const vok::ScreenView& view) {
        std::vector<std::string> captions;
        for (const vok::ControlState* line : lines_shown(view)) {
            captions.push_back(line->caption);
            groups.insert(line->fit_group);
        }
        if (view.message_box && vok::contains(*view.message_box, engine.state.aTa[204]))
            behind_end = captions;
        else if (!view.message_box && captions.size() == 5)
            asked = captions;
        return student(view);
    });
    // 23 candidates: the fifth set would be short of two lines.
    write_distractor(numbered_lines("beta", 23));
    check();
    ASSERT_TRUE(box_shown(204));
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(behind_end, asked);
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_NE(*groups.begin(), 0);
}

// The captions and figures of the question panel stand side by side: none covers another,
// which would cut its text off.
TEST_F(CheckTest, NoLabelOfTheQuestionPanelCoversAnother)
{
    auto inside = [](const vok::Rect& inner, const vok::Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width
            && inner.y + inner.height <= outer.y + outer.height;
    };
    std::vector<vok::Rect> labels;
    plan.right = [this, &labels, &inside](int question) {
        if (question != 1)
            return true;
        const vok::ControlModel& model = desktop.controls();
        std::optional<vok::Rect> panel;
        for (const vok::ControlState* control : model.controls()) {
            if (control->kind == vok::ControlKind::RaisedBox && control->rect.width == 480 && control->rect.height == 360)
                panel = control->rect;
        }
        EXPECT_TRUE(panel.has_value());
        for (const vok::ControlState* control : model.controls()) {
            if (panel && control->kind == vok::ControlKind::Label && model.is_shown(control->id) && inside(control->rect, *panel))
                labels.push_back(control->rect);
        }
        return true;
    };
    check();
    ASSERT_GE(labels.size(), 7u); // the title and three captions with their figures
    auto overlap = [](const vok::Rect& a, const vok::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(overlap(labels[i], labels[j])) << "labels at " << labels[i].x << "," << labels[i].y << " and "
                                                        << labels[j].x << "," << labels[j].y;
}

TEST_F(CheckTest, AStudentWhoPicksOnlyStrangeLinesGetsNothing)
{
    plan.right = [](int) { return false; };
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(engine.state.nMalas, 6);
    EXPECT_TRUE(desktop.transcript().contains("\"" + engine.state.aTa[209] + "   0%\""));
}

TEST_F(CheckTest, TwoOfThreeShowTheRoundedGradeAndTheEffectiveSpeed)
{
    engine.state.TodoEsp = rows_of(15);
    plan.right = [](int question) { return question != 2; };
    double const grade = check(" ", 250);
    EXPECT_DOUBLE_EQ(grade, 200.0 / 3);
    const auto& texts = engine.state.aTa;
    for (const std::string& shown : { std::string("  33/100"), std::string("  67/100"), std::string(vok::trim_right(texts[205])) + " 67",
             texts[208] + " 250" + texts[207], texts[209] + "  67%", texts[210] + " 167" + texts[207] })
        EXPECT_TRUE(desktop.transcript().contains(shown)) << shown;
    EXPECT_TRUE(desktop.transcript().contains("\"   2" + texts[200] + "\""));
}

TEST_F(CheckTest, TheTimeOutEndsTheQuestionsAtOnce)
{
    // 30 text rows and 29 blank ones, read in 10 seconds: 6 questions, 10 seconds allowed.
    read(numbered_lines("alfa", 30), 10);
    plan.answers = 1;
    plan.enter = true;
    double const grade = check();
    EXPECT_EQ(engine.state.nDuraTot, 0);
    EXPECT_DOUBLE_EQ(grade, 100.0 / 6);
    EXPECT_EQ(engine.state.nBuenas + engine.state.nMalas, 1);
    EXPECT_EQ(engine.state.CRT, "F");
    EXPECT_TRUE(box_shown(211));
    EXPECT_FALSE(box_shown(204));
    std::int64_t const start = time_of("timer");
    ASSERT_GE(start, 0);
    EXPECT_EQ(time_of("box \"" + engine.state.aTa[211]) - start, 1000);
    EXPECT_TRUE(desktop.transcript().contains("\"  0:10\""));
    EXPECT_TRUE(desktop.transcript().contains("\"  0:00\""));
}

TEST_F(CheckTest, SkippingTheIntroLeavesTheCandidatesAlone)
{
    std::filesystem::path const temp = folders.machine / "TEMP.DBF";
    ASSERT_TRUE(vok::dbf::create_table(temp, vok::schemas::TEMP()).is_ok());
    append(temp, [](vok::dbf::Table& table) { table.set_text("LINEA", "from an earlier check"); });
    plan.take_check = false;
    engine.state.nBuenas = 4;
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(engine.state.ZXC, "N");
    EXPECT_THAT(candidate_table(), ElementsAre("from an earlier check"));
    EXPECT_EQ(engine.state.nBuenas, 4);
    EXPECT_FALSE(desktop.transcript().contains("face 111"));
    // The student box and the block-width line stay for the caller.
    EXPECT_THAT(left_up, SizeIs(5));
    EXPECT_TRUE(std::all_of(left_up.begin(), left_up.end(), [this](vok::ControlId id) { return desktop.exists(id); }));
}

TEST_F(CheckTest, SkippingTheQuestionsShowsNoResult)
{
    engine.state.CRT = "C";
    plan.start = false;
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(engine.state.CRT, "C");
    EXPECT_FALSE(desktop.transcript().contains("face 194"));
    EXPECT_FALSE(box_shown(204));
    EXPECT_THAT(candidate_table(), Not(SizeIs(0)));
}

struct RepeatCase {
    const char* section;
    const char* crt;
    int repeat_face;
};

class Repeat : public CheckTest, public ::testing::WithParamInterface<RepeatCase> { };

// Repeat asks for the lesson again after a test, for the phase after a practice; the initial
// evaluation offers none.
TEST_P(Repeat, LeavesItsRequest)
{
    plan.repeat = true;
    check(GetParam().section);
    EXPECT_EQ(engine.state.CRT, GetParam().crt);
    EXPECT_TRUE(desktop.transcript().contains("face " + std::to_string(GetParam().repeat_face)));
}

INSTANTIATE_TEST_SUITE_P(Sections, Repeat,
    ::testing::Values(RepeatCase { " ", "X", 107 }, RepeatCase { "PR1", "X", 107 }, RepeatCase { "EV1", "H", 107 },
        RepeatCase { "EV2", "H", 107 }, RepeatCase { "EVI", "T", 157 }));

TEST_F(CheckTest, TwentyThreeCandidatesAskFourQuestions)
{
    write_distractor(numbered_lines("beta", 23));
    EXPECT_EQ(check(), 100);
    EXPECT_EQ(answered(), 4);
    EXPECT_EQ(engine.state.nFaltan, 0);
}

// A missing distractor text, and a candidates table another program holds: a message, the
// grade 0, no questions.
TEST_F(CheckTest, ACheckThatCannotTakePlaceGivesNothing)
{
    std::filesystem::remove(folders.install / "len" / "azar1.tx");
    EXPECT_EQ(check(), 0);
    ASSERT_TRUE(box_shown(engine::comprehension_texts::no_distractor));
    EXPECT_TRUE(vok::contains(desktop.boxes().back(), "azar1.tx"));

    std::filesystem::path const temp = folders.machine / "TEMP.DBF";
    ASSERT_TRUE(vok::dbf::create_table(temp, vok::schemas::TEMP()).is_ok());
    std::unique_ptr<vok::dbf::Table> held;
    ASSERT_TRUE(vok::dbf::Table::open(temp, vok::dbf::OpenMode::Exclusive, &held).is_ok());
    write_distractor(numbered_lines("beta", 60));
    EXPECT_EQ(check(), 0);
    EXPECT_TRUE(box_shown(engine::comprehension_texts::no_candidates));
    EXPECT_FALSE(desktop.transcript().contains("face 111"));
}

TEST_F(CheckTest, ATextWithoutLinesEndsTheProgram)
{
    engine.state.TodoEsp = std::string(100, ' ') + "\r\n";
    EXPECT_THROW(check(), vok::ProgramExit);
    EXPECT_TRUE(box_shown(196));
}

// The clock places the real line anywhere in its set; these starts give every slot.
class FewCandidates : public CheckTest, public ::testing::WithParamInterface<int> {
protected:
    FewCandidates()
        : CheckTest(GetParam())
    {
    }
};

// Three candidate lines make one question, and it holds the line of the text.
TEST_P(FewCandidates, StillAskAboutTheText)
{
    write_distractor(numbered_lines("beta", 3));
    EXPECT_EQ(check(), 100);
    EXPECT_EQ(answered(), 1);
    EXPECT_THAT(candidate_table(), SizeIs(3));
}

// Rows 5 to 10 only: when the first line is found by the search, no row is left for the
// second question, and the one question asked is all the grade is taken over.
TEST_P(FewCandidates, TheQuestionsAskedAreTheDivisorWhenTheTextRunsOut)
{
    engine.state.TodoEsp = std::string(4 * 102, ' ') + rows_of(6);
    for (std::size_t at = 100; at < 4 * 102; at += 102)
        engine.state.TodoEsp.replace(at, 2, "\r\n");
    EXPECT_EQ(check(), 100);
}

INSTANTIATE_TEST_SUITE_P(Starts, FewCandidates, ::testing::Values(0, 1, 2, 3, 4, 10, 20, 30, 40));

}
