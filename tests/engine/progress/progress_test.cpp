/*
 * Checks how a student's progress is rebuilt from the shared study log. CHECA_ESTADO publishes run
 * counts in EJ and seconds in EJ_SEGS, both indexed by lesson and slot, and the student's last
 * section and lesson in ULT_EJ and ULT_LEC. It keeps what it has counted in log_count: a later
 * call goes on from there when the student is the same and the log has only grown, and otherwise
 * counts from the first record. Clearing log_count forces a full count, which the tests use as the
 * yardstick for a resumed one.
 */
#include "engine/progress/progress.h"

#include "support.h"

#include "platform/dbf/testing/file_layers.h"
#include "support/file_bytes.h"

#include <tuple>

namespace engine {
namespace {

using testing::LogRecord;
using testing::oem;

// The smallest digit from 1 to 5 wins, not the first one: "L5 then 2" is lesson 2. Digits outside
// that range are passed over, so 9 and 0 together give 0, the same answer as a name without
// digits.
TEST(LessonOf, SmallestDigitOneToFive)
{
    struct Case {
        std::string_view name;
        int lesson;
    } const cases[] = {
        { "Lesson 4", 4 },
        { "L5 then 2", 2 },
        { "Lesson 9 and 0", 0 },
        { "Centre own", 0 },
        { "", 0 },
    };
    for (Case const& c : cases)
        EXPECT_EQ(lesson_of(c.name), c.lesson) << c.name;
}

// The slot depends on the lesson as well as the code: EJ8 is slot 2 in lesson 5 but nothing in
// lesson 4, and EV1 is a test in lessons 4 and 5 only. 0 means no slot, which is also the answer
// for a lesson outside 1 to 5. The match runs one way: "EV1x" is accepted for EV1, while the
// shorter "EV" is not.
TEST(PartSlot, SectionCodesByLesson)
{
    struct Case {
        int lesson;
        std::string_view code;
        int slot;
    } const cases[] = {
        { 1, "EJ4", 1 }, { 1, "EJ5", 2 }, { 1, "PR3", 3 }, { 1, "EV1", 0 }, { 1, "EJ2", 0 },
        { 2, "EJ3", 1 }, { 2, "EJ6", 2 }, { 2, "PR2", 3 }, { 2, "EV2", 4 },
        { 3, "EJ3", 1 }, { 3, "EJ6", 2 }, { 3, "PR2", 3 }, { 3, "EV2", 4 }, { 3, "EV1", 0 },
        { 4, "EJ2", 1 }, { 4, "EJ7", 2 }, { 4, "PR1", 3 }, { 4, "EV1", 4 }, { 4, "EJ8", 0 },
        { 5, "EJ2", 1 }, { 5, "EJ8", 2 }, { 5, "PR1", 3 }, { 5, "EV1", 4 },
        // The record's code only has to begin with the slot's code.
        { 5, "EV1x", 4 }, { 5, "EV", 0 }, { 5, "", 0 },
        { 0, "EJ2", 0 }, { 6, "EJ2", 0 },
    };
    for (Case const& c : cases)
        EXPECT_EQ(part_slot(c.lesson, c.code), c.slot) << c.lesson << " " << c.code;
}

class ChecaEstado : public testing::ProgressTest { };

// One record or more for each slot a lesson has, plus records that must leave the counters alone.
// Records written without times last 300 seconds, as the totals for lessons 2 and 5 show.
TEST_F(ChecaEstado, CountsEveryLessonAndSlotOfTheStudentOnly)
{
    std::string const l1 = oem("Lección 1"), l2 = oem("Lección 2"), l3 = oem("Lección 3"), l4 = oem("Lección 4"), l5 = oem("Lección 5");
    add_log({
        { "ANA", l1, "EJ4", "10:00:00", "10:05:00" },
        { "ANA", l1, "EJ5", "10:05:00", "10:06:40" },
        { "ANA", l1, "EJ5", "11:00:00", "11:00:10" },
        { "ANA", l1, "PR3", "11:00:00", "11:01:00" },
        { "ANA", l2, "EJ3" }, { "ANA", l2, "EJ6" }, { "ANA", l2, "PR2" }, { "ANA", l2, "EV2" },
        // Across midnight: 120 seconds.
        { "ANA", l3, "EJ3", "23:59:00", "00:01:00" },
        { "ANA", l3, "EJ6" }, { "ANA", l3, "PR2" }, { "ANA", l3, "EV2" },
        { "ANA", l4, "EJ2" }, { "ANA", l4, "EJ7" }, { "ANA", l4, "PR1" }, { "ANA", l4, "EV1" },
        { "ANA", l5, "EJ2" }, { "ANA", l5, "EJ8" }, { "ANA", l5, "PR1" }, { "ANA", l5, "EV1" },
        // Counted nowhere: the initial evaluation, even in a lesson with a digit; a code with
        // no slot in its lesson; a lesson name without a digit.
        { "ANA", l2, "EV0" },
        { "ANA", l1, "EV1" },
        { "ANA", oem("Centro libre"), "PR3" },
        // A longer name that begins with the current one belongs to another student.
        { "ANABEL", l1, "EJ4" },
        { "ANABEL", l2, "EJ3" },
    });
    open_tables();
    // A value no record holds, so the check further down proves that the rebuild wrote the field.
    engine.state.ULT_EJ = "XX";

    EXPECT_TRUE(CHECA_ESTADO(engine));

    EngineState const& state = engine.state;
    // Indexed as EJ[lesson][slot]. Lesson 0 and slot 0 stand for "none" and stay at zero. Lesson 1
    // has no test, so its slot 4 is zero too.
    std::array<std::array<int, 5>, 6> const counters { {
        { 0, 0, 0, 0, 0 },
        { 0, 1, 2, 1, 0 },
        { 0, 1, 1, 1, 1 },
        { 0, 1, 1, 1, 1 },
        { 0, 1, 1, 1, 1 },
        { 0, 1, 1, 1, 1 },
    } };
    EXPECT_EQ(state.EJ, counters);
    EXPECT_EQ(state.EJ_SEGS[1][1], 300);
    // Two runs of the same section are added up: 10:05:00 to 10:06:40 is 100 seconds and 11:00:00
    // to 11:00:10 is 10, together 110.
    EXPECT_EQ(state.EJ_SEGS[1][2], 110);
    EXPECT_EQ(state.EJ_SEGS[1][3], 60);
    EXPECT_EQ(state.EJ_SEGS[3][1], 120);
    EXPECT_EQ(state.EJ_SEGS[2][1], 300);
    EXPECT_EQ(state.EJ_SEGS[5][4], 300);
    // The EV1 record in lesson 1 has no slot, so its seconds must not turn up under the test slot
    // either.
    EXPECT_EQ(state.EJ_SEGS[1][4], 0);
    // The student's last record, not ANABEL's.
    EXPECT_EQ(vok::trim_right(state.ULT_EJ), "PR3");
    EXPECT_EQ(vok::trim_right(state.ULT_LEC), oem("Centro libre"));
    EXPECT_EQ(engine.tables.selected(), areas::log);
    EXPECT_TRUE(log().at_end());
}

// The only record is ANABEL's, so for ANA the log holds nothing. Counters, seconds and last
// section from before must all be wiped, not left standing, and the log becomes the selected area
// even though the students' table was selected before the call.
TEST_F(ChecaEstado, EmptyLogResetsTheLastRebuild)
{
    add_log({ { "ANABEL", oem("Lección 2"), "EJ3" } });
    open_tables();
    engine.state.EJ[2][1] = 7;
    engine.state.EJ_SEGS[2][1] = 700;
    engine.state.ULT_EJ = "EJ3";
    engine.tables.select(areas::students);

    EXPECT_TRUE(CHECA_ESTADO(engine));

    EXPECT_EQ(engine.state.EJ[2][1], 0);
    EXPECT_EQ(engine.state.EJ_SEGS[2][1], 0);
    EXPECT_EQ(vok::trim(engine.state.ULT_EJ), "");
    EXPECT_EQ(vok::trim(engine.state.ULT_LEC), "");
    EXPECT_EQ(engine.tables.selected(), areas::log);
}

// Three records arrive through a second open of the log, two for ANA and one for ANABEL. ANA's
// second rebuild has to find the new ones and keep the first: EJ4 still counts 1 with its 300
// seconds, EJ5 adds 60 seconds and PR2 becomes the last section.
TEST_F(ChecaEstado, ALaterRebuildAddsWhatAnyoneAppendedSinceAndCountsAnewForAnotherStudent)
{
    std::string const l1 = oem("Lección 1"), l2 = oem("Lección 2");
    add_log({ { "ANA", l1, "EJ4", "10:00:00", "10:05:00" }, { "ANABEL", l2, "EJ3" } });
    open_tables(true);
    ASSERT_TRUE(CHECA_ESTADO(engine));
    EXPECT_EQ(engine.state.EJ[1][1], 1);

    // Another machine's engine: its own open of the shared log, as a second process has.
    {
        std::unique_ptr<vok::dbf::Table> other;
        ASSERT_TRUE(vok::dbf::Table::open(path_of("BITACORA"), vok::dbf::OpenMode::Shared, &other).is_ok());
        for (auto const& [name, lesson, section] : { std::tuple { "ANA", l1, "EJ5" }, { "ANABEL", l2, "EJ6" }, { "ANA", l2, "PR2" } }) {
            ASSERT_TRUE(other->append_blank().is_ok());
            ASSERT_TRUE(other->set_text("ALUMNO", name).is_ok());
            ASSERT_TRUE(other->set_text("LECCION", lesson).is_ok());
            ASSERT_TRUE(other->set_text("PARTE", section).is_ok());
            ASSERT_TRUE(other->set_text("HORA_INI", "11:00:00").is_ok());
            ASSERT_TRUE(other->set_text("HORA_FIN", "11:01:00").is_ok());
        }
    }
    // What the first rebuild published does not show through.
    engine.state.EJ[1][1] = 9;
    ASSERT_TRUE(CHECA_ESTADO(engine));
    EngineState const& state = engine.state;
    EXPECT_EQ(state.EJ[1][1], 1);
    EXPECT_EQ(state.EJ[1][2], 1);
    EXPECT_EQ(state.EJ[2][3], 1);
    EXPECT_EQ(state.EJ[2][1], 0);
    EXPECT_EQ(state.EJ_SEGS[1][1], 300);
    EXPECT_EQ(state.EJ_SEGS[1][2], 60);
    EXPECT_EQ(vok::trim_right(state.ULT_EJ), "PR2");
    EXPECT_EQ(vok::trim_right(state.ULT_LEC), l2);
    EXPECT_TRUE(log().at_end());

    // Another student: counted from the first record.
    engine.state.UltAlumno = "ANABEL";
    ASSERT_TRUE(CHECA_ESTADO(engine));
    EXPECT_EQ(state.EJ[1][1], 0);
    EXPECT_EQ(state.EJ[2][1], 1);
    EXPECT_EQ(state.EJ[2][2], 1);
    EXPECT_EQ(vok::trim_right(state.ULT_EJ), "EJ6");

    // Going back to ANA gives the same figures as before the switch; nothing is added twice.
    engine.state.UltAlumno = "ANA";
    ASSERT_TRUE(CHECA_ESTADO(engine));
    EXPECT_EQ(state.EJ[1][1], 1);
    EXPECT_EQ(state.EJ[1][2], 1);
    EXPECT_EQ(state.EJ[2][3], 1);
}

// Three records were counted and one is left, so there is no point in the log to resume from. The
// old count of 2 for EJ4 must vanish, not stay with the new PR3 beside it.
TEST_F(ChecaEstado, ALogShorterThanWhatWasCountedIsCountedAnew)
{
    std::string const l1 = oem("Lección 1");
    add_log({ { "ANA", l1, "EJ4" }, { "ANA", l1, "EJ4" }, { "ANA", l1, "EJ5" } });
    open_tables();
    ASSERT_TRUE(CHECA_ESTADO(engine));
    EXPECT_EQ(engine.state.EJ[1][1], 2);

    // The log emptied and one record written again: fewer records than the count looked at.
    ASSERT_TRUE(log().zap().is_ok());
    ASSERT_TRUE(log().append_blank().is_ok());
    ASSERT_TRUE(log().set_text("ALUMNO", "ANA").is_ok());
    ASSERT_TRUE(log().set_text("LECCION", l1).is_ok());
    ASSERT_TRUE(log().set_text("PARTE", "PR3").is_ok());
    ASSERT_TRUE(CHECA_ESTADO(engine));
    EXPECT_EQ(engine.state.EJ[1][1], 0);
    EXPECT_EQ(engine.state.EJ[1][2], 0);
    EXPECT_EQ(engine.state.EJ[1][3], 1);
    EXPECT_EQ(vok::trim_right(engine.state.ULT_EJ), "PR3");
}

// A supervisor's hand on the log between two rebuilds, the log at least as long again as what
// the first one counted: the second gives what a fresh count of the log gives.
TEST_F(ChecaEstado, ALogChangedUnderARebuildIsCountedAnewAndOneThatOnlyGrewIsResumed)
{
    std::string const l1 = oem("Lección 1"), l2 = oem("Lección 2");
    std::vector<LogRecord> const before {
        { "ANA", l1, "EJ4" }, { "BETO", l2, "EJ3" }, { "ANA", l1, "EJ4" }, { "ANA", l1, "EJ5", "11:00:00", "11:02:00" },
    };
    struct Case {
        const char* name;
        std::vector<LogRecord> after;
        // The deleted record is the EJ5 one, so EJ11 stays 2 whether it is counted or not. That
        // row rests on the comparison with a fresh count at the end of the loop.
        int64_t deleted; // a record marked deleted in place, 0 for none
        int EJ11;
    } const cases[] = {
        { "ANA's records packed away, others appended since", { before[1], { "BETO", l2, "EJ6" }, { "ANA", l2, "PR2" }, { "BETO", l2, "EJ6" } }, 0, 0 },
        { "an older copy put back, then appended to", { before[0], before[1], { "BETO", l2, "EJ6" }, { "BETO", l2, "EJ6" }, { "ANA", l1, "PR3" } }, 0, 1 },
        { "the last counted record deleted", before, 4, 2 },
        { "only appended to", { before[0], before[1], before[2], before[3], { "ANA", l1, "PR3" } }, 0, 2 },
    };
    open_tables(true);
    // An ASSERT that fails in here leaves only the lambda; the test itself goes on to the next
    // statement.
    auto rewrite_log = [&](const std::vector<LogRecord>& records, int64_t deleted) {
        // Written in place, as a pack does, under the engine's open table.
        std::filesystem::path const fresh = folder.path() / "PACKED.DBF";
        ASSERT_TRUE(vok::dbf::create_table(fresh, vok::schemas::BITACORA()).is_ok());
        add_log(records, fresh);
        if (deleted != 0) {
            std::unique_ptr<vok::dbf::Table> table;
            ASSERT_TRUE(vok::dbf::Table::open(fresh, vok::dbf::OpenMode::Exclusive, &table).is_ok());
            table->go_to(deleted);
            ASSERT_TRUE(table->set_deleted(true).is_ok());
        }
        // Copies the new bytes over the log while the engine keeps its table open, so the next
        // rebuild has to learn of the change from the file itself.
        test_support::put_file_bytes(path_of("BITACORA"), test_support::file_bytes(fresh));
    };
    // Everything a rebuild publishes, taken as copies, so a later rebuild cannot change a result
    // already held.
    auto progress = [this] {
        EngineState const& state = engine.state;
        return std::tuple { state.EJ, state.EJ_SEGS, std::string(vok::trim_right(state.ULT_EJ)), std::string(vok::trim_right(state.ULT_LEC)) };
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        rewrite_log(before, 0);
        // Each case starts with a full count of the old log, not with what the case before left in
        // log_count.
        engine.state.log_count = {};
        ASSERT_TRUE(CHECA_ESTADO(engine));
        ASSERT_EQ(engine.state.EJ[1][1], 2);

        rewrite_log(c.after, c.deleted);
        ASSERT_TRUE(CHECA_ESTADO(engine));
        auto const resumed = progress();
        EXPECT_EQ(engine.state.EJ[1][1], c.EJ11);
        // The same log counted from the start. A resumed count is right only if it matches this
        // one in every counter, total and last value.
        engine.state.log_count = {};
        ASSERT_TRUE(CHECA_ESTADO(engine));
        EXPECT_EQ(resumed, progress());
    }
}

// Every tenth of 2000 records is ANA's, which makes 200. Her last record is not the last of the
// log, as nine of ANABEL's follow it.
TEST_F(ChecaEstado, ARebuildWithNothingAppendedReadsOnlyTheLastCountedRecordAgain)
{
    std::string const l1 = oem("Lección 1");
    {
        std::unique_ptr<vok::dbf::Table> table;
        ASSERT_TRUE(vok::dbf::Table::open(path_of("BITACORA"), vok::dbf::OpenMode::Exclusive, &table).is_ok());
        for (int record = 0; record < 2000; ++record) {
            ASSERT_TRUE(table->append([&](vok::dbf::Table& row) {
                row.set_text("ALUMNO", record % 10 == 0 ? "ANA" : "ANABEL");
                row.set_text("LECCION", l1);
                return row.set_text("PARTE", "EJ4");
            }).is_ok());
        }
    }
    vok::dbf::CountingFileLayer counting;
    // Installed before the tables are opened, so that the engine's own reads of the log go through
    // the counter.
    vok::dbf::ScopedDefaultFileLayer const installed(counting);
    open_tables(true);
    ASSERT_TRUE(CHECA_ESTADO(engine));
    EXPECT_EQ(engine.state.EJ[1][1], 200);

    // The pass start's rebuild: the count, and the last record counted to see it is still there.
    counting.reset();
    ASSERT_TRUE(CHECA_ESTADO(engine));
    EXPECT_EQ(engine.state.EJ[1][1], 200);
    // Starts at 1 for the deletion mark that stands before the fields of each DBF record. The 4
    // added in the limit below is the size of the record count in the file header.
    int64_t record_length = 1;
    for (vok::dbf::Field const& field : log().fields())
        record_length += field.width;
    EXPECT_LE(counting.calls().reads, 2);
    EXPECT_LE(counting.calls().bytes_read, 4 + record_length);
}

}
}
