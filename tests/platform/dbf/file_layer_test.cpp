/*
 * Tests the layer that does the file reads, writes and locks for the tables, and the wrappers that
 * can be stacked on it. A call on a stack enters at the outermost wrapper and is handed inwards
 * until it reaches the file, so a failure made outside stays unseen further in. Every test gets
 * its own ten-byte file from the fixture, which also closes the descriptors.
 */
#include "platform/dbf/locks.h"
#include "platform/dbf/testing/file_layers.h"
#include "support.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vok::dbf {
namespace {

using test_support::TemporaryFolder;

class DbfFileLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder / "PLAIN.dbf";
        testing::write_bytes(path, "0123456789");
    }

    // Opens the file anew each time and does not duplicate a descriptor, so two results can stand
    // for two programs in the lock tests.
    int open_file(int flags)
    {
        int const descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
        descriptors.push_back(descriptor);
        return descriptor;
    }

    // Runs before the members are destroyed, so the descriptors are closed while the folder still
    // exists.
    void TearDown() override
    {
        for (int const descriptor : descriptors)
            ::close(descriptor);
    }

    TemporaryFolder folder { "vok-dbf" };
    std::filesystem::path path;
    std::vector<int> descriptors;
};

TEST_F(DbfFileLayer, OnlyALockHeldByAnotherOpenReadsAsLocked)
{
    FileLayer& layer = FileLayer::real();
    int const first = open_file(O_RDWR);
    int const second = open_file(O_RDWR);
    int const read_only = open_file(O_RDONLY);
    ASSERT_TRUE(layer.lock(first, LockKind::Write, record_lock_offset(1)).is_ok());

    // Ordinary fcntl locks belong to the process and would let this second one through. The
    // expected refusal needs locks that belong to each open of the file.
    Status const held = layer.lock(second, LockKind::Write, record_lock_offset(1));
    EXPECT_TRUE(held.is_locked()) << held.message();

    // A write lock on a descriptor opened for reading is refused by the system, not by
    // another program.
    Status const refused = layer.lock(read_only, LockKind::Write, record_lock_offset(2));
    EXPECT_EQ(refused.code(), Status::Code::IoError) << refused.message();
    EXPECT_NE(refused.detail().find("Bad file descriptor"), std::string::npos) << refused.detail();
    // The waiting call must also come back with the error, since no release by another holder
    // could ever make this lock possible.
    Status const waited = layer.wait_for_lock(read_only, LockKind::Write, header_lock_offset);
    EXPECT_EQ(waited.code(), Status::Code::IoError) << waited.message();

    Status const written = layer.write_at(read_only, 0, "x");
    EXPECT_EQ(written.code(), Status::Code::IoError);
    EXPECT_NE(written.detail().find("Bad file descriptor"), std::string::npos) << written.detail();
}

TEST_F(DbfFileLayer, CountingRecordingAndFailingWrappersSeeEveryCall)
{
    CountingFileLayer counting;
    RecordingFileLayer recording(counting);
    // The third change fails with ENOSPC: "ab" is the first, the truncation the second and "cd"
    // the third. The reads and the stat before them do not count, and the write after the failure
    // goes through.
    FailingFileLayer failing(3, ENOSPC, 1, recording);
    int const descriptor = open_file(O_RDWR);

    std::string bytes;
    ASSERT_TRUE(failing.read_at(descriptor, 2, 3, &bytes).is_ok());
    EXPECT_EQ(bytes, "234");
    // Only two bytes are left from offset 8, and a read that comes up short is an error, not a
    // shorter result.
    EXPECT_TRUE(failing.read_at(descriptor, 8, 5, &bytes).is_corrupt());
    FileInfo info;
    ASSERT_TRUE(failing.stat(descriptor, &info).is_ok());
    EXPECT_EQ(info.size, 10);
    EXPECT_TRUE(info.regular);

    ASSERT_TRUE(failing.write_at(descriptor, 0, "ab").is_ok());
    ASSERT_TRUE(failing.truncate(descriptor, 8).is_ok());
    Status const full = failing.write_at(descriptor, 8, "cd");
    EXPECT_EQ(full.code(), Status::Code::IoError);
    EXPECT_EQ(full.detail(), "the disk is full.");
    ASSERT_TRUE(failing.write_at(descriptor, 8, "ef").is_ok());
    ASSERT_TRUE(failing.lock(descriptor, LockKind::Read, sharing_lock_offset).is_ok());
    failing.unlock(descriptor, sharing_lock_offset);

    FileCalls const calls = counting.calls();
    EXPECT_EQ(calls.reads, 2);
    // Counts the bytes asked for, 3 + 5, although the second read could find just two.
    EXPECT_EQ(calls.bytes_read, 8);
    EXPECT_EQ(calls.stats, 1);
    // The failed write never reached the layers below.
    EXPECT_EQ(calls.writes, 2);
    EXPECT_EQ(calls.truncates, 1);
    EXPECT_EQ(calls.locks, 1);
    EXPECT_EQ(calls.unlocks, 1);
    EXPECT_EQ(testing::read_bytes(path), "ab234567ef");

    // Replaying the changes one by one on a copy of the original gives each state between.
    std::vector<FileChange> const changes = recording.changes_to(path);
    ASSERT_EQ(changes.size(), 3u);
    std::string const states[] = { "0123456789", "ab23456789", "ab234567", "ab234567ef" };
    // Count 0 is included to check that applying no change leaves the original. The copy is reset
    // each round because the changes are replayed from the first one.
    for (size_t count = 0; count <= changes.size(); ++count) {
        auto const copy = folder / "COPY.dbf";
        testing::write_bytes(copy, "0123456789");
        ASSERT_TRUE(apply_changes(changes, count, copy).is_ok());
        EXPECT_EQ(testing::read_bytes(copy), states[count]) << count;
    }
}

TEST_F(DbfFileLayer, AScopedDefaultServesUntilItEnds)
{
    EXPECT_EQ(&FileLayer::standard(), &FileLayer::real());
    {
        CountingFileLayer counting;
        // The object needs a name, since an unnamed one would end with this statement. Declared
        // after the counting layer, it is destroyed first, so the default does not outlive the
        // layer it points to.
        ScopedDefaultFileLayer const installed(counting);
        EXPECT_EQ(&FileLayer::standard(), &counting);
    }
    EXPECT_EQ(&FileLayer::standard(), &FileLayer::real());
}

}
}
