// Appends and updates reach the file whole or not at all, whatever write fails or is the last
// before a crash, and leave nothing past the counted records that another reader would list.

#include "platform/dbf/locks.h"
#include "support.h"
#include "support/write_points.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace vok::dbf {
namespace {

using test_support::TemporaryFolder;

// Starts each test with ANA and BETO, written through append with a fill. The tests then open the
// same file through layers that record, count or fail its calls, and compare the bytes left on
// disk.
class DbfWholeRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        path = folder / "ALUMNOS.dbf";
        ASSERT_TRUE(create_table(path, testing::sample_schema()).is_ok());
        std::unique_ptr<Table> table;
        ASSERT_TRUE(Table::open(path, OpenMode::Exclusive, &table).is_ok());
        for (std::string_view name : { "ANA", "BETO" })
            ASSERT_TRUE(table->append(fill_with(name)).is_ok());
    }

    static Table::Fill fill_with(std::string_view name)
    {
        // The name is copied into the function, so the fill does not depend on the text the caller
        // passed in.
        return [name = std::string(name)](Table& record) {
            // All five setters run before the loop looks at any of them; the first failure is then
            // returned, and that makes the append or update give up.
            for (Status const& status : { record.set_text("NOM", name), record.set_number("EDAD", 7),
                     record.set_number("ULT_TIEMPO", 12.5), record.set_date("FEC_INICIO", Date { 5, 3, 2024 }),
                     record.set_logical("ACTIVO", true) }) {
                if (!status.is_ok())
                    return status;
            }
            return Status::ok();
        };
    }

    std::unique_ptr<Table> open(OpenMode mode, FileLayer& layer = FileLayer::real())
    {
        std::unique_ptr<Table> table;
        Status const status = Table::open(path, mode, &table, layer);
        EXPECT_TRUE(status.is_ok()) << status.message();
        return table;
    }

    // 32 bytes and 32 for each of the five fields, plus the closing byte: 193.
    static constexpr int64_t header_length = 32 * 6 + 1;
    static constexpr int64_t record_length = 36;

    TemporaryFolder folder { "vok-dbf" };
    std::filesystem::path path;
};

TEST_F(DbfWholeRecords, ACrashAfterAnyWriteOfAnAppendLeavesWholeCountedRecords)
{
    // What an earlier append may have left past the count: nothing, part of a record, or a
    // whole record that was never counted.
    struct Case {
        std::string_view name;
        // Takes the place of the end mark, directly after the two counted records. The leading
        // space in the samples is the deletion flag of a record that is not deleted.
        std::string past_the_count;
    } const cases[] = {
        { "clean", "\x1A" },
        { "part of a record", " CARL" },
        { "an uncounted record", " CARLA" + std::string(record_length - 6, ' ') + "\x1A" },
    };
    std::string const clean = testing::read_bytes(path);
    for (auto const& item : cases) {
        for (OpenMode const mode : { OpenMode::Shared, OpenMode::Exclusive }) {
            SCOPED_TRACE(std::string(item.name) + (mode == OpenMode::Shared ? ", shared" : ", exclusive"));
            // Drops the end mark, the last byte of the clean file, before the leftover is put on.
            std::string const before = clean.substr(0, clean.size() - 1) + item.past_the_count;
            testing::write_bytes(path, before);
            RecordingFileLayer recording;
            {
                // Closed at the end of this block, so the bytes read below are those left after
                // the table has finished with the file.
                auto table = open(mode, recording);
                ASSERT_TRUE(table->append(fill_with("DORA")).is_ok());
                EXPECT_EQ(table->text("NOM"), testing::pad("DORA", 20));
            }
            std::string const after = testing::read_bytes(path);
            // 193 + 3 * 36 + 1 = 302 whatever was left before, so the new record takes the place
            // of the leftover and does not follow it.
            EXPECT_EQ(after.size(), static_cast<size_t>(header_length + 3 * record_length + 1));
            test_support::check_every_write_point(folder.path(), before, after, recording.changes_to(path));
        }
    }
}

TEST_F(DbfWholeRecords, AFailedAppendLeavesTheFileAsItWas)
{
    struct Case {
        std::string_view name;
        // An append writes the record first and the count second, so 1 fails before the file has
        // grown and 2 fails when the record is already there.
        int64_t failing_write;
        int error_number;
        std::string_view detail;
    } const cases[] = {
        { "file-size limit on the record", 1, EFBIG, "File too large" },
        { "full disk on the record", 1, ENOSPC, "the disk is full." },
        { "read-only file system", 1, EROFS, "Read-only file system" },
        { "descriptor opened for reading", 1, EBADF, "Bad file descriptor" },
        { "full disk on the count", 2, ENOSPC, "the disk is full." },
        { "input/output error on the count", 2, EIO, "Input/output error" },
    };
    std::string const before = testing::read_bytes(path);
    for (auto const& item : cases) {
        for (OpenMode const mode : { OpenMode::Shared, OpenMode::Exclusive }) {
            SCOPED_TRACE(std::string(item.name) + (mode == OpenMode::Shared ? ", shared" : ", exclusive"));
            // The last argument limits the failure to one write, so the append can still undo what
            // it did. The test after this one leaves it out, and then the undoing fails too.
            FailingFileLayer failing(item.failing_write, item.error_number, 1);
            {
                auto table = open(mode, failing);
                Status const status = table->append(fill_with("DORA"));
                EXPECT_EQ(status.code(), Status::Code::IoError) << status.message();
                EXPECT_NE(status.detail().find(item.detail), std::string::npos) << status.detail();
                EXPECT_NE(status.message().find("ALUMNOS.dbf"), std::string::npos) << status.message();
                // The open table must agree with the file: the count is back at 2 and the last
                // record is still BETO.
                EXPECT_EQ(table->record_count(), 2);
                table->go_bottom();
                EXPECT_EQ(table->text("NOM"), testing::pad("BETO", 20));
            }
            // Compared byte for byte, so the end mark that the new record had overwritten must be
            // back as well.
            EXPECT_EQ(testing::read_bytes(path), before);
        }
    }
}

TEST_F(DbfWholeRecords, BytesAFailedAppendCouldNotTakeBackAreCutOffByTheNextOne)
{
    std::string const before = testing::read_bytes(path);
    // The count and everything after it fail: the record stays, uncounted.
    FailingFileLayer failing(2, EIO);
    {
        auto table = open(OpenMode::Shared, failing);
        EXPECT_FALSE(table->append(fill_with("DORA")).is_ok());
    }
    std::string const left = testing::read_bytes(path);
    // The record and its end mark were written from the old end mark on, so the file has grown by
    // exactly one record, from 266 to 302 bytes.
    ASSERT_EQ(left.size(), before.size() + record_length);
    // The first 8 bytes of a DBF header include the record count, which must not have changed.
    EXPECT_EQ(left.substr(0, 8), before.substr(0, 8));
    {
        auto table = open(OpenMode::Shared);
        // The count in the header decides and not the length of the file, so the leftover record
        // stays unseen.
        EXPECT_EQ(table->record_count(), 2);
    }
    // An outside reader has to list the same two records. The check is left out where the tool is
    // not installed.
    if (test_support::tool_exists("dbfdump")) {
        EXPECT_EQ(test_support::dbfdump(path).size(), 2u);
    }

    {
        auto table = open(OpenMode::Shared);
        ASSERT_TRUE(table->append(fill_with("EVA")).is_ok());
    }
    std::string const repaired = testing::read_bytes(path);
    // Still three records long: EVA has replaced the uncounted DORA.
    ASSERT_EQ(repaired.size(), static_cast<size_t>(header_length + 3 * record_length + 1));
    EXPECT_EQ(repaired.back(), '\x1A');
    // The two records that were there before must come through the repair unchanged.
    EXPECT_EQ(repaired.substr(static_cast<size_t>(header_length), 2 * record_length),
        before.substr(static_cast<size_t>(header_length), 2 * record_length));
    auto table = open(OpenMode::Exclusive);
    table->go_bottom();
    EXPECT_EQ(table->record_number(), 3);
    EXPECT_EQ(table->text("NOM"), testing::pad("EVA", 20));
}

TEST_F(DbfWholeRecords, ACrashRightAfterTheCutLeavesTheCountedRecordsAndTheEndMark)
{
    std::string const clean = testing::read_bytes(path);
    std::string const counted = clean.substr(0, clean.size() - 1);
    struct Case {
        std::string_view name;
        std::string past_the_count;
    } const cases[] = {
        { "part of a record", " CARL" },
        { "an uncounted record", " CARLA" + std::string(record_length - 6, ' ') + "\x1A" },
        { "bytes after the end mark", "\x1A\x1A\x1A" },
    };
    for (auto const& item : cases) {
        SCOPED_TRACE(item.name);
        std::string const before = counted + item.past_the_count;
        testing::write_bytes(path, before);
        RecordingFileLayer recording;
        ASSERT_TRUE(open(OpenMode::Shared, recording)->append(fill_with("DORA")).is_ok());
        std::vector<FileChange> const changes = recording.changes_to(path);
        // The first truncation among the recorded changes is the cut that removes the leftover.
        auto const cut = std::find_if(changes.begin(), changes.end(),
            [](const FileChange& change) { return change.kind == FileChange::Kind::Truncate; });
        // Without a cut there would be no position to replay up to, so the test stops here.
        ASSERT_NE(cut, changes.end());

        auto const crashed = folder / "CRASHED.dbf";
        testing::write_bytes(crashed, before);
        // Replays the changes on a copy up to and including the cut: if it is the second change,
        // at index 1, two are applied. The result is the file as a crash at that moment would
        // leave it.
        ASSERT_TRUE(apply_changes(changes, static_cast<size_t>(cut - changes.begin()) + 1, crashed).is_ok());
        // Equal to the clean file, end mark included, so the mark has to be in place by the time
        // the cut is done and not be added later.
        EXPECT_EQ(testing::read_bytes(crashed), clean);
        std::unique_ptr<Table> table;
        ASSERT_TRUE(Table::open(crashed, OpenMode::Exclusive, &table).is_ok());
        EXPECT_EQ(table->record_count(), 2);
        table->go_bottom();
        EXPECT_EQ(table->text("NOM"), testing::pad("BETO", 20));
        if (test_support::tool_exists("dbfdump")) {
            EXPECT_EQ(test_support::dbfdump(crashed).size(), 2u);
        }
    }
}

TEST_F(DbfWholeRecords, AFillThatFailsWritesNothing)
{
    CountingFileLayer counting;
    auto table = open(OpenMode::Shared, counting);
    table->go_to(1);
    // Leaves out the reads and writes of opening and moving, so that only the two failing calls
    // are counted.
    counting.reset();
    Status const appended = table->append([](Table& record) {
        EXPECT_TRUE(record.set_text("NOM", "ZOE").is_ok());
        // Inside the fill the record already shows the new value, although nothing has reached the
        // file.
        EXPECT_EQ(record.text("NOM"), testing::pad("ZOE", 20));
        // The unknown field makes the fill fail after a good setter, so a partly filled record is
        // what must not be written.
        return record.set_text("NO_SUCH", "x");
    });
    EXPECT_FALSE(appended.is_ok());
    Status const updated = table->update([](Table& record) {
        EXPECT_TRUE(record.set_text("NOM", "ZOE").is_ok());
        // 31 February is refused, and returning that status gives up the whole update along with
        // the name set before.
        return record.set_date("FEC_INICIO", Date { 31, 2, 2024 });
    });
    EXPECT_FALSE(updated.is_ok());
    EXPECT_EQ(counting.calls().writes, 0);
    EXPECT_EQ(counting.calls().truncates, 0);
    // Where it stood, as it was.
    EXPECT_EQ(table->record_number(), 1);
    EXPECT_EQ(table->text("NOM"), testing::pad("ANA", 20));
    EXPECT_EQ(table->record_count(), 2);
}

TEST_F(DbfWholeRecords, AnUpdateWritesWhatChangedInOneWrite)
{
    CountingFileLayer counting;
    auto table = open(OpenMode::Shared, counting);
    table->go_to(2);
    ASSERT_TRUE(table->lock_record().is_ok());
    // Reset after the lock is taken, so the count covers the update alone.
    counting.reset();
    ASSERT_TRUE(table
                    ->update([](Table& record) {
                        EXPECT_TRUE(record.set_number("EDAD", 3).is_ok());
                        // Too wide: stored as asterisks, as the field can hold it.
                        EXPECT_FALSE(record.set_number("ULT_TIEMPO", 123456).is_ok());
                        return record.set_logical("ACTIVO", false);
                    })
                    .is_ok());
    // Three fields were changed, yet they reach the file in a single write, so a crash cannot fall
    // between them.
    EXPECT_EQ(counting.calls().writes, 1);
    table->unlock_all();
    // The exclusive open below would be refused while this shared one lasts.
    table.reset();

    auto reader = open(OpenMode::Exclusive);
    reader->go_to(2);
    EXPECT_EQ(reader->text("NOM"), testing::pad("BETO", 20));
    EXPECT_EQ(reader->number("EDAD"), 3);
    // One asterisk for each of the five positions of the field.
    EXPECT_EQ(reader->raw("ULT_TIEMPO"), "*****");
    // The name and the date were not touched by the fill and must still be those from SetUp.
    EXPECT_EQ(reader->date("FEC_INICIO"), (Date { 5, 3, 2024 }));
    EXPECT_FALSE(reader->logical("ACTIVO"));
    // Nothing changed: nothing written.
    counting.reset();
    EXPECT_TRUE(reader->update([](Table&) { return Status::ok(); }).is_ok());
    EXPECT_EQ(counting.calls().writes, 0);
}

// Fails every lock with a reason of the system's own.
class RefusingLocks : public ForwardingFileLayer {
public:
    Status lock(int descriptor, LockKind kind, int64_t offset) override
    {
        // The sharing lock goes through, or the table could not be opened at all. Every other lock
        // is refused.
        if (offset == sharing_lock_offset)
            return ForwardingFileLayer::lock(descriptor, kind, offset);
        return Status::io_error(std::string("locking failed: ") + std::strerror(ENOLCK) + ".");
    }
    Status wait_for_lock(int, LockKind, int64_t) override
    {
        // The waiting form fails at once in the same way, so a caller that waits for a lock gets
        // the error and does not hang.
        return Status::io_error(std::string("locking failed: ") + std::strerror(ENOLCK) + ".");
    }
};

TEST_F(DbfWholeRecords, ALockThatFailsForAnotherReasonIsNotReportedAsHeld)
{
    RefusingLocks refusing;
    auto table = open(OpenMode::Shared, refusing);
    // Both calls need a lock beyond the sharing one. The failure must come back as an input/output
    // error with the system's reason, since reporting the record as locked would blame another
    // user.
    for (Status const& status : { table->lock_record(1), table->append(fill_with("DORA")) }) {
        EXPECT_EQ(status.code(), Status::Code::IoError) << status.message();
        EXPECT_NE(status.detail().find(std::strerror(ENOLCK)), std::string::npos) << status.detail();
    }
    // Neither failure may leave a trace: no lock noted as held and no record counted.
    EXPECT_FALSE(table->holds_lock(1));
    EXPECT_EQ(table->record_count(), 2);
}

}
}
