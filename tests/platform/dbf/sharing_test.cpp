/*
 * Checks what separate openers of one DBF file may do to each other: open modes, record locks,
 * appends made at once and re-reading of changed data. SetUp writes a table with ANA and BETO, and
 * closes it again so that each test starts with no lock held. Other openers are mostly child
 * processes made with spawn, and the parent and child take turns through Signal pipes, since a
 * sleep would make the outcome depend on timing. A child reports through its exit code, which
 * child_succeeded collects. The later tests use two opens in one process, or a counting file layer
 * that shows how much a scan reads.
 */
#include "platform/dbf/testing/file_layers.h"
#include "support.h"

#include <gtest/gtest.h>
#include <set>

namespace vok::dbf {
namespace {

using testing::child_succeeded;
using testing::Signal;
using testing::spawn;
using test_support::TemporaryFolder;

// Every test starts from the two records ANA and BETO. The two signals are members so that they
// exist before any fork, and parent and child therefore share the same pipes.
class DbfSharing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        path = folder / "BITACORA.dbf";
        ASSERT_TRUE(create_table(path, testing::sample_schema()).is_ok());
        // This exclusive open ends with SetUp, otherwise it would refuse the opens made by the
        // tests.
        std::unique_ptr<Table> table;
        ASSERT_TRUE(Table::open(path, OpenMode::Exclusive, &table).is_ok());
        for (std::string_view name : { "ANA", "BETO" }) {
            ASSERT_TRUE(table->append_blank().is_ok());
            ASSERT_TRUE(table->set_text("NOM", name).is_ok());
        }
    }

    Status open(OpenMode mode, std::unique_ptr<Table>* table) const { return Table::open(path, mode, table); }

    // A child that opens the table, says so, and holds it until told to let go.
    pid_t holder(OpenMode mode, const std::function<bool(Table&)>& while_open = {})
    {
        // The child works on its own copy of the fixture after the fork, so capturing this is
        // sound there. Only the file, its locks and the pipes are common to both processes.
        return spawn([this, mode, while_open] {
            std::unique_ptr<Table> table;
            if (!open(mode, &table).is_ok())
                return false;
            if (while_open && !while_open(*table))
                return false;
            // Raised only after the open and the optional step have succeeded, so a parent that
            // gets past ready.wait() knows the lock is already held.
            ready.raise();
            // The table is a local of this body, so it stays open while the wait blocks and closes
            // when the body returns.
            return release.wait();
        });
    }

    TemporaryFolder folder { "vok-dbf" };
    std::filesystem::path path;
    Signal ready;
    Signal release;
};

TEST_F(DbfSharing, ExclusiveAndSharedOpensBetweenProcesses)
{
    struct Case {
        OpenMode held;
        OpenMode wanted;
        bool granted;
    } const cases[] = {
        { OpenMode::Exclusive, OpenMode::Shared, false },
        { OpenMode::Exclusive, OpenMode::Exclusive, false },
        { OpenMode::Shared, OpenMode::Exclusive, false },
        { OpenMode::Shared, OpenMode::Shared, true },
    };
    // Each round ends with both sides closed and the child reaped, so no lock from one pair of
    // modes can colour the next.
    for (auto const& item : cases) {
        pid_t const child = holder(item.held);
        ASSERT_TRUE(ready.wait());
        std::unique_ptr<Table> table;
        TableSet tables;
        Status const status = tables.use(1, path, "bitacora", item.wanted);
        EXPECT_EQ(status.is_ok(), item.granted) << status.message();
        // The flag of the set must agree with the status: failed after a refusal, clear after a
        // granted open.
        EXPECT_EQ(tables.failed(), !item.granted);
        if (!item.granted) {
            // A refusal has to be told apart from other errors, and its message has to name the
            // file.
            EXPECT_TRUE(status.is_in_use());
            EXPECT_NE(status.message().find("BITACORA.dbf"), std::string::npos);
        }
        // Closed before the child is released, so that nothing of this round is left open when the
        // next holder starts.
        tables.close_all();
        release.raise();
        EXPECT_TRUE(child_succeeded(child));
    }
    // Once the holder has ended, the table can be had exclusively.
    std::unique_ptr<Table> table;
    EXPECT_TRUE(open(OpenMode::Exclusive, &table).is_ok());
}

TEST_F(DbfSharing, ARecordLockIsRefusedWhileAnotherProcessHoldsIt)
{
    // The holder locks record 2 before it raises ready, so the attempt below cannot come too
    // early.
    pid_t const child = holder(OpenMode::Shared, [](Table& table) {
        table.go_to(2);
        return table.lock_record().is_ok() && table.holds_lock(2);
    });
    ASSERT_TRUE(ready.wait());

    std::unique_ptr<Table> table;
    ASSERT_TRUE(open(OpenMode::Shared, &table).is_ok());
    table->go_to(2);
    Status const refused = table->lock_record();
    EXPECT_TRUE(refused.is_locked());
    EXPECT_NE(refused.message().find("BITACORA.dbf"), std::string::npos);
    EXPECT_FALSE(table->holds_lock(2));
    // Locks are per record: record 1 is free although another process holds record 2.
    EXPECT_TRUE(table->lock_record(1).is_ok());

    // The holder's lock goes with its process.
    release.raise();
    // Waiting for the exit comes first, because the lock is sure to be gone only once the process
    // has ended.
    ASSERT_TRUE(child_succeeded(child));
    EXPECT_TRUE(table->lock_record(2).is_ok());

    // While this process holds record 2, another cannot have it until it is unlocked.
    Signal unlocked;
    Signal tried;
    // The child makes no gtest checks of its own, as their failures would stay in its copy of the
    // test state. It combines its findings into the returned value instead.
    pid_t const second = spawn([&] {
        std::unique_ptr<Table> other;
        if (!open(OpenMode::Shared, &other).is_ok())
            return false;
        // Kept until the end, so the child succeeds only if the first try was refused and the
        // second one granted.
        bool const refused_first = other->lock_record(2).is_locked();
        tried.raise();
        if (!unlocked.wait())
            return false;
        return refused_first && other->lock_record(2).is_ok();
    });
    ASSERT_TRUE(tried.wait());
    // The order matters: tried has shown that the refusal happened while the lock was held, and
    // unlocked is raised only after the lock is gone.
    table->unlock_all();
    EXPECT_FALSE(table->holds_lock(2));
    unlocked.raise();
    EXPECT_TRUE(child_succeeded(second));
}

TEST_F(DbfSharing, RecordNumbersBelowOneAreNotLockable)
{
    // Such a number must not reach the sharing or header lock and undo the shared open.
    std::unique_ptr<Table> table;
    ASSERT_TRUE(open(OpenMode::Shared, &table).is_ok());
    for (int64_t const number : { 0, -1, -15, -16 }) {
        Status const status = table->lock_record(number);
        EXPECT_FALSE(status.is_ok()) << number;
        EXPECT_NE(status.message().find("BITACORA.dbf"), std::string::npos) << number;
        EXPECT_FALSE(table->holds_lock(number)) << number;
    }
    // Unlocking after the refused numbers is part of the check, since it too must leave the lock
    // of the shared open alone.
    table->unlock_all();
    std::unique_ptr<Table> exclusive;
    // Still refused, which shows that the first table kept its shared hold through all of the
    // above.
    EXPECT_TRUE(open(OpenMode::Exclusive, &exclusive).is_in_use());
}

TEST_F(DbfSharing, ASharedTableSeesWhatOtherProcessesWrote)
{
    std::unique_ptr<Table> table;
    ASSERT_TRUE(open(OpenMode::Shared, &table).is_ok());
    // The table reads ANA before the writer starts, so the later check fails if that first reading
    // were served again.
    table->go_top();
    EXPECT_EQ(table->text("NOM").substr(0, 3), "ANA");

    pid_t const writer = spawn([this] {
        std::unique_ptr<Table> other;
        if (!open(OpenMode::Shared, &other).is_ok())
            return false;
        other->go_top();
        if (!other->lock_record().is_ok() || !other->set_text("NOM", "ANABEL").is_ok())
            return false;
        other->unlock_all();
        return other->append_blank().is_ok() && other->set_text("NOM", "CARLA").is_ok();
    });
    // The writer has ended before the table is read again, so the result does not depend on
    // timing.
    ASSERT_TRUE(child_succeeded(writer));

    // The next scan reads what the writer changed and appended.
    table->go_top();
    EXPECT_EQ(table->text("NOM").substr(0, 6), "ANABEL");
    // Two records from SetUp and the one appended, although this table was opened when there were
    // two.
    EXPECT_EQ(table->record_count(), 3);
    table->skip(2);
    EXPECT_EQ(table->text("NOM").substr(0, 5), "CARLA");
}

TEST_F(DbfSharing, ProcessesAppendingAtOnceLoseAndDamageNothing)
{
    // The numbers must fit the fields. EDAD holds one digit, so writers 0 to 7 fit; ULT_TIEMPO is
    // five wide with one decimal, so the highest index, 149, is stored as "149.0" and fills it.
    constexpr int writers = 8;
    constexpr int appends = 150;
    std::vector<pid_t> children;
    Signal start;
    for (int writer = 0; writer < writers; ++writer) {
        children.push_back(spawn([&, writer] {
            std::unique_ptr<Table> table;
            // Each child opens first and then waits, so that the appends begin together and really
            // compete.
            if (!open(OpenMode::Shared, &table).is_ok() || !start.wait())
                return false;
            for (int index = 0; index < appends; ++index) {
                if (!table->append_blank().is_ok())
                    return false;
                // The name repeats what the two number fields hold, for example P3-17 with EDAD 3
                // and ULT_TIEMPO 17. A record mixed from two writers would contradict itself.
                std::string const name = "P" + std::to_string(writer) + "-" + std::to_string(index);
                if (!table->set_text("NOM", name).is_ok() || !table->set_number("EDAD", writer).is_ok()
                    || !table->set_number("ULT_TIEMPO", index).is_ok() || !table->set_logical("ACTIVO", true).is_ok())
                    return false;
                if (table->text("NOM").substr(0, name.size()) != name)
                    return false;
            }
            return true;
        }));
    }
    // One byte for each child, because every wait takes a single byte out of the pipe.
    for (int writer = 0; writer < writers; ++writer)
        start.raise();
    for (pid_t const child : children)
        EXPECT_TRUE(child_succeeded(child));

    std::unique_ptr<Table> table;
    ASSERT_TRUE(open(OpenMode::Exclusive, &table).is_ok());
    // 2 + 8 * 150 = 1202 records; a lost append would make it fewer.
    ASSERT_EQ(table->record_count(), 2 + writers * appends);
    std::set<std::string> seen;
    // Starts at record 3, past the two records from SetUp that do not follow the naming.
    for (table->go_to(3); !table->at_end(); table->skip()) {
        std::string const name(trim_right(table->text("NOM")));
        int const writer = static_cast<int>(table->number("EDAD"));
        int const index = static_cast<int>(table->number("ULT_TIEMPO"));
        EXPECT_EQ(name, "P" + std::to_string(writer) + "-" + std::to_string(index));
        EXPECT_TRUE(table->logical("ACTIVO"));
        EXPECT_FALSE(table->is_deleted());
        seen.insert(name);
    }
    // A set drops duplicates, so 1200 distinct names mean that no append was overwritten by a copy
    // of another.
    EXPECT_EQ(seen.size(), static_cast<size_t>(writers * appends));
    std::string const bytes = testing::read_bytes(path);
    // 193 bytes of header, 1202 records of 36 bytes and one end mark make 43466. Any stray byte
    // between or after the records would show here.
    EXPECT_EQ(bytes.size(), 193 + (2 + writers * appends) * 36 + 1u);
    EXPECT_EQ(bytes.back(), '\x1A');
}

// Two opens of one file in one process are two programs as far as the locks go.
TEST_F(DbfSharing, AScanSeesWhatAnotherOpenAppendedBeforeItAndALockReadsItsRecordAgain)
{
    std::unique_ptr<Table> reader;
    std::unique_ptr<Table> writer;
    ASSERT_TRUE(open(OpenMode::Shared, &reader).is_ok());
    ASSERT_TRUE(open(OpenMode::Shared, &writer).is_ok());
    // Walks the whole table from the top each time it is called, so every call is a new scan.
    auto const names = [&reader] {
        std::vector<std::string> seen;
        for (reader->go_top(); !reader->at_end(); reader->skip())
            seen.emplace_back(trim_right(reader->text_view("NOM")));
        return seen;
    };
    EXPECT_EQ(names(), (std::vector<std::string> { "ANA", "BETO" }));

    // Appended in the middle of a scan: the next scan has it.
    reader->go_top();
    ASSERT_TRUE(writer->append([](Table& record) { return record.set_text("NOM", "CARLA"); }).is_ok());
    // Only finishes the scan that was under way. Whether that scan meets CARLA is left open; the
    // next one must.
    for (; !reader->at_end(); reader->skip()) { }
    EXPECT_EQ(names(), (std::vector<std::string> { "ANA", "BETO", "CARLA" }));

    // Changed under its lock by the other open: this one reads it again once it holds the lock.
    reader->go_to(2);
    EXPECT_EQ(trim_right(reader->text("NOM")), "BETO");
    writer->go_to(2);
    ASSERT_TRUE(writer->lock_record().is_ok());
    ASSERT_TRUE(writer->update([](Table& record) { return record.set_text("NOM", "BETINA"); }).is_ok());
    writer->unlock_all();
    // The reader has not moved from record 2, so the new text can only come from the reading done
    // on taking the lock.
    ASSERT_TRUE(reader->lock_record().is_ok());
    EXPECT_EQ(trim_right(reader->text("NOM")), "BETINA");
    // Its own writes it reads back at once.
    ASSERT_TRUE(reader->set_text("NOM", "BETA").is_ok());
    EXPECT_EQ(trim_right(reader->text("NOM")), "BETA");
    reader->unlock_all();
    // Moves off the record and back, to show that the value also holds when the record is reached
    // anew.
    reader->skip(-1);
    reader->skip();
    EXPECT_EQ(trim_right(reader->text("NOM")), "BETA");
    // The count is read again under the record lock too.
    ASSERT_TRUE(writer->append_blank().is_ok());
    // Locks record 1 rather than the last one: the lock alone must bring the count to 4, and
    // go_bottom then lands on the blank record just added.
    ASSERT_TRUE(reader->lock_record(1).is_ok());
    reader->go_bottom();
    EXPECT_EQ(reader->record_number(), 4);
}

TEST_F(DbfSharing, AScanOfASharedTableReadsTheFileInLargeBlocks)
{
    constexpr int64_t records = 10'000;
    {
        std::unique_ptr<Table> table;
        ASSERT_TRUE(open(OpenMode::Exclusive, &table).is_ok());
        // Counting starts at 3 because SetUp has made records 1 and 2, so record n is named Pn.
        for (int64_t index = 3; index <= records; ++index)
            ASSERT_TRUE(table->append([index](Table& record) { return record.set_text("NOM", "P" + std::to_string(index)); }).is_ok());
    }
    // Rounded up: 10000 records of 36 bytes are 360000 bytes, which is 6 blocks of 65536.
    int64_t const blocks = (records * 36 + 65535) / 65536;

    CountingFileLayer counting;
    std::unique_ptr<Table> table;
    ASSERT_TRUE(Table::open(path, OpenMode::Shared, &table, counting).is_ok());
    auto const numbered = [](const Table& record) { return record.text_view("NOM").starts_with("P"); };
    // Each scan returns a number that is known beforehand, so a scan that reads little because it
    // skips records fails as well.
    struct Scan {
        std::string_view name;
        std::function<int64_t(Table&)> run;
        int64_t seen;
    } const scans[] = {
        { "forward",
            [&](Table& scanned) {
                int64_t seen = 0;
                for (scanned.go_top(); !scanned.at_end(); scanned.skip())
                    seen += numbered(scanned);
                return seen;
            },
            records - 2 },
        { "backward",
            [&](Table& scanned) {
                int64_t seen = 0;
                // at_beginning turns true only when a move back finds no earlier record, so record
                // 1 is still visited before the loop ends.
                for (scanned.go_bottom(); !scanned.at_beginning(); scanned.skip(-1))
                    seen += numbered(scanned);
                return seen;
            },
            records - 2 },
        { "filtered",
            [&](Table& scanned) {
                // Numbers ending in 7 are 7, 17 and so on to 9997, which is 1000 of them. The
                // filter is cleared afterwards so that the next scan sees every record.
                scanned.set_filter([](const Table& record) { return trim_right(record.text_view("NOM")).ends_with("7"); });
                int64_t seen = 0;
                for (scanned.go_top(); !scanned.at_end(); scanned.skip())
                    ++seen;
                scanned.clear_filter();
                return seen;
            },
            records / 10 },
        { "locate",
            [](Table& scanned) {
                // The space after the number belongs to the padding of the field and makes the
                // match exact.
                scanned.locate([](const Table& record) { return record.text_view("NOM").starts_with("P10000 "); });
                return scanned.record_number();
            },
            records },
    };
    for (auto const& scan : scans) {
        SCOPED_TRACE(scan.name);
        // Reset for each scan, so the limits below hold for one scan and not for their sum.
        counting.reset();
        EXPECT_EQ(scan.run(*table), scan.seen);
        // The count at the start, then one read per block, whatever the number of records.
        FileCalls const calls = counting.calls();
        // With 6 blocks at most 9 reads are allowed, where a read per record would need 10000.
        EXPECT_LE(calls.reads, blocks + 3) << calls.reads;
        EXPECT_LE(calls.stats, 2) << calls.stats;
        EXPECT_EQ(calls.writes, 0);
    }
    // A jump reads the record it lands on, not a block.
    counting.reset();
    for (int64_t number = 1; number <= records; number += 100) {
        table->go_to(number);
        EXPECT_FALSE(table->text_view("NOM").empty());
    }
    // 100 jumps at 40 bytes each allow 4000 bytes in all, so a single block read would already
    // break the limit.
    EXPECT_LE(counting.calls().bytes_read, records / 100 * (36 + 4));
}

}
}
