/*
 * Wraps a file layer in others that pass calls on to it and add one behaviour each: counting,
 * delaying, recording or failing on purpose. The forwarding base hands each call to the inner
 * layer unchanged; a derived layer overrides the calls it concerns and ends in the base's version
 * unless it refuses the call. Recorded changes can be replayed on another file up to a chosen
 * point, which shows the state a program stopped there would have left.
 */
#include "platform/dbf/testing/file_layers.h"

#include <cerrno>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace vok::dbf {

// ---- Forwarding

Status ForwardingFileLayer::read_at(int descriptor, int64_t offset, int64_t size, std::string* bytes)
{
    return m_inner.read_at(descriptor, offset, size, bytes);
}

Status ForwardingFileLayer::write_at(int descriptor, int64_t offset, std::string_view bytes)
{
    return m_inner.write_at(descriptor, offset, bytes);
}

Status ForwardingFileLayer::truncate(int descriptor, int64_t size) { return m_inner.truncate(descriptor, size); }

Status ForwardingFileLayer::stat(int descriptor, FileInfo* info) { return m_inner.stat(descriptor, info); }

Status ForwardingFileLayer::lock(int descriptor, LockKind kind, int64_t offset)
{
    return m_inner.lock(descriptor, kind, offset);
}

Status ForwardingFileLayer::wait_for_lock(int descriptor, LockKind kind, int64_t offset)
{
    return m_inner.wait_for_lock(descriptor, kind, offset);
}

void ForwardingFileLayer::unlock(int descriptor, int64_t offset) { m_inner.unlock(descriptor, offset); }

// ---- Counting

FileCalls CountingFileLayer::calls() const
{
    // The values are matched to the members of FileCalls by position, so the order here must
    // follow the order of its declaration. Each counter is loaded by itself; calls running
    // meanwhile may show in one and not yet in another.
    return { m_reads.load(), m_bytes_read.load(), m_writes.load(), m_truncates.load(), m_stats.load(), m_locks.load(),
        m_unlocks.load() };
}

void CountingFileLayer::reset()
{
    for (auto* counter : { &m_reads, &m_bytes_read, &m_writes, &m_truncates, &m_stats, &m_locks, &m_unlocks })
        counter->store(0);
}

Status CountingFileLayer::read_at(int descriptor, int64_t offset, int64_t size, std::string* bytes)
{
    ++m_reads;
    // Counts the bytes asked for, before the read is made: a request for 65536 bytes adds 65536
    // even when the file ends sooner or the read fails.
    m_bytes_read += size;
    return ForwardingFileLayer::read_at(descriptor, offset, size, bytes);
}

Status CountingFileLayer::write_at(int descriptor, int64_t offset, std::string_view bytes)
{
    ++m_writes;
    return ForwardingFileLayer::write_at(descriptor, offset, bytes);
}

Status CountingFileLayer::truncate(int descriptor, int64_t size)
{
    ++m_truncates;
    return ForwardingFileLayer::truncate(descriptor, size);
}

Status CountingFileLayer::stat(int descriptor, FileInfo* info)
{
    ++m_stats;
    return ForwardingFileLayer::stat(descriptor, info);
}

Status CountingFileLayer::lock(int descriptor, LockKind kind, int64_t offset)
{
    ++m_locks;
    return ForwardingFileLayer::lock(descriptor, kind, offset);
}

Status CountingFileLayer::wait_for_lock(int descriptor, LockKind kind, int64_t offset)
{
    // Waiting and non-waiting requests share one counter, and a refused request counts like a
    // granted one.
    ++m_locks;
    return ForwardingFileLayer::wait_for_lock(descriptor, kind, offset);
}

void CountingFileLayer::unlock(int descriptor, int64_t offset)
{
    ++m_unlocks;
    ForwardingFileLayer::unlock(descriptor, offset);
}

// ---- Delaying

void DelayingFileLayer::wait() const { std::this_thread::sleep_for(m_delay); }

Status DelayingFileLayer::read_at(int descriptor, int64_t offset, int64_t size, std::string* bytes)
{
    wait();
    return ForwardingFileLayer::read_at(descriptor, offset, size, bytes);
}

Status DelayingFileLayer::stat(int descriptor, FileInfo* info)
{
    wait();
    return ForwardingFileLayer::stat(descriptor, info);
}

Status DelayingFileLayer::lock(int descriptor, LockKind kind, int64_t offset)
{
    wait();
    return ForwardingFileLayer::lock(descriptor, kind, offset);
}

Status DelayingFileLayer::wait_for_lock(int descriptor, LockKind kind, int64_t offset)
{
    wait();
    return ForwardingFileLayer::wait_for_lock(descriptor, kind, offset);
}

void DelayingFileLayer::unlock(int descriptor, int64_t offset)
{
    // The pause comes before the release, so the lock stays held for the delay and other opens are
    // kept out that much longer.
    wait();
    ForwardingFileLayer::unlock(descriptor, offset);
}

// ---- Recording

void RecordingFileLayer::note(int descriptor, FileChange change)
{
    std::error_code error;
    // A write carries only a descriptor, so the file's path is taken from the link the kernel
    // keeps for it. The error code keeps a failed look-up from throwing; the change is then
    // recorded with an empty path.
    change.file = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error);
    std::lock_guard const guard(m_mutex);
    m_changes.push_back(std::move(change));
}

std::vector<FileChange> RecordingFileLayer::changes() const
{
    std::lock_guard const guard(m_mutex);
    return m_changes;
}

std::vector<FileChange> RecordingFileLayer::changes_to(const std::filesystem::path& file) const
{
    std::error_code error;
    // The kernel's link holds an absolute path with symbolic links resolved, so the caller's path
    // is brought to the same form before the two are compared.
    auto const wanted = std::filesystem::weakly_canonical(file, error);
    std::vector<FileChange> found;
    for (FileChange const& change : changes()) {
        if (change.file == wanted)
            found.push_back(change);
    }
    return found;
}

Status RecordingFileLayer::write_at(int descriptor, int64_t offset, std::string_view bytes)
{
    Status status = ForwardingFileLayer::write_at(descriptor, offset, bytes);
    // Only changes that succeeded are recorded, since a replay must repeat what reached the file.
    // The bytes are copied because the view belongs to the caller and may not outlive the call.
    if (status.is_ok())
        note(descriptor, { {}, FileChange::Kind::Write, offset, std::string(bytes) });
    return status;
}

Status RecordingFileLayer::truncate(int descriptor, int64_t size)
{
    Status status = ForwardingFileLayer::truncate(descriptor, size);
    // A truncation keeps its new size in the offset member, where apply_changes() reads it.
    if (status.is_ok())
        note(descriptor, { {}, FileChange::Kind::Truncate, size, {} });
    return status;
}

// Repeats the first `count` changes on `target`, which must already exist because the open does
// not create it. With five changes and a count of 2, changes 0 and 1 are applied; a count above
// five applies all five. The paths in the changes are ignored, so a list covering several files
// has to be narrowed with changes_to() first. The first failure ends the replay and is returned.
Status apply_changes(const std::vector<FileChange>& changes, size_t count, const std::filesystem::path& target)
{
    int const descriptor = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return write_failure(errno);
    Status status;
    for (size_t index = 0; index < count && index < changes.size() && status.is_ok(); ++index) {
        FileChange const& change = changes[index];
        status = change.kind == FileChange::Kind::Write ? FileLayer::real().write_at(descriptor, change.offset, change.bytes)
                                                        : FileLayer::real().truncate(descriptor, change.offset);
    }
    ::close(descriptor);
    return status;
}

// ---- Failing

bool FailingFileLayer::fails_next()
{
    // Calls are numbered from 1, writes and truncations together. With m_first_failing 3 and
    // m_failing 2, calls 3 and 4 fail and call 5 goes through again. Comparing the difference
    // rather than a sum keeps a very large m_failing from overflowing.
    int64_t const number = ++m_seen;
    return number >= m_first_failing && number - m_first_failing < m_failing;
}

Status FailingFileLayer::write_at(int descriptor, int64_t offset, std::string_view bytes)
{
    // A failing call never reaches the inner layer, so the file keeps its contents as they were.
    if (fails_next())
        return write_failure(m_error_number);
    return ForwardingFileLayer::write_at(descriptor, offset, bytes);
}

Status FailingFileLayer::truncate(int descriptor, int64_t size)
{
    if (fails_next())
        return write_failure(m_error_number);
    return ForwardingFileLayer::truncate(descriptor, size);
}

// ---- Refusing locks

Status RefusingLocksFileLayer::lock(int descriptor, LockKind kind, int64_t offset)
{
    // EBADF is what fcntl gives for a write lock on a descriptor opened only for reading. Read
    // locks still go through.
    if (kind == LockKind::Write)
        return Status::io_error("locking failed: Bad file descriptor.").with_error_number(EBADF);
    return ForwardingFileLayer::lock(descriptor, kind, offset);
}

}
