#include "platform/dbf/file_layer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vok::dbf {

namespace {

struct flock lock_description(short type, int64_t offset)
{
    struct flock description {};
    description.l_type = type;
    description.l_whence = SEEK_SET;
    description.l_start = static_cast<off_t>(offset);
    description.l_len = 1;
    // Open-file-description locks require a zero pid.
    description.l_pid = 0;
    return description;
}

Status lock_failure(int error_number)
{
    return Status::io_error(std::string("locking failed: ") + std::strerror(error_number) + ".").with_error_number(error_number);
}

class RealFileLayer final : public FileLayer {
public:
    Status read_at(int descriptor, int64_t offset, int64_t size, std::string* bytes) override
    {
        bytes->resize(static_cast<size_t>(size));
        int64_t done = 0;
        while (done < size) {
            ssize_t const count = ::pread(descriptor, bytes->data() + done, static_cast<size_t>(size - done), offset + done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return read_failure(errno);
            if (count == 0)
                return Status::corrupt("the file ends early, at byte " + std::to_string(offset + done) + ".")
                    .with_finding(Status::Finding::Damaged);
            done += count;
        }
        return Status::ok();
    }

    Status write_at(int descriptor, int64_t offset, std::string_view bytes) override
    {
        int64_t done = 0;
        auto const size = static_cast<int64_t>(bytes.size());
        while (done < size) {
            ssize_t const count = ::pwrite(descriptor, bytes.data() + done, static_cast<size_t>(size - done), offset + done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return write_failure(errno);
            done += count;
        }
        return Status::ok();
    }

    Status truncate(int descriptor, int64_t size) override
    {
        while (::ftruncate(descriptor, static_cast<off_t>(size)) != 0) {
            if (errno != EINTR)
                return write_failure(errno);
        }
        return Status::ok();
    }

    Status stat(int descriptor, FileInfo* info) override
    {
        struct stat status { };
        if (::fstat(descriptor, &status) != 0)
            return read_failure(errno);
        info->size = status.st_size;
        info->regular = S_ISREG(status.st_mode);
        return Status::ok();
    }

    Status lock(int descriptor, LockKind kind, int64_t offset) override
    {
        auto description = lock_description(kind == LockKind::Write ? F_WRLCK : F_RDLCK, offset);
        if (::fcntl(descriptor, F_OFD_SETLK, &description) == 0)
            return Status::ok();
        // Only these mean that another open holds the byte; EBADF (a read-only descriptor asked
        // for a write lock), ENOLCK or EIO are failures of their own.
        if (errno == EAGAIN || errno == EACCES)
            return Status::locked("held by another program.").with_finding(Status::Finding::HeldByOther);
        return lock_failure(errno);
    }

    Status wait_for_lock(int descriptor, LockKind kind, int64_t offset) override
    {
        auto description = lock_description(kind == LockKind::Write ? F_WRLCK : F_RDLCK, offset);
        while (::fcntl(descriptor, F_OFD_SETLKW, &description) != 0) {
            if (errno != EINTR)
                return lock_failure(errno);
        }
        return Status::ok();
    }

    void unlock(int descriptor, int64_t offset) override
    {
        auto description = lock_description(F_UNLCK, offset);
        ::fcntl(descriptor, F_OFD_SETLK, &description);
    }
};

std::atomic<FileLayer*> installed_default { nullptr };

}

Status read_failure(int error_number)
{
    return Status::io_error(std::string("reading failed: ") + std::strerror(error_number) + ".").with_error_number(error_number);
}

Status write_failure(int error_number)
{
    if (error_number == ENOSPC)
        return Status::io_error("the disk is full.").with_error_number(error_number);
    return Status::io_error(std::string("writing failed: ") + std::strerror(error_number) + ".").with_error_number(error_number);
}

FileLayer& FileLayer::real()
{
    static RealFileLayer layer;
    return layer;
}

FileLayer& FileLayer::standard()
{
    FileLayer* const installed = installed_default.load();
    return installed ? *installed : real();
}

ScopedDefaultFileLayer::ScopedDefaultFileLayer(FileLayer& layer)
    : m_previous(installed_default.exchange(&layer))
{
}

ScopedDefaultFileLayer::~ScopedDefaultFileLayer()
{
    installed_default.store(m_previous);
}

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
    wait();
    ForwardingFileLayer::unlock(descriptor, offset);
}

// ---- Recording

void RecordingFileLayer::note(int descriptor, FileChange change)
{
    std::error_code error;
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
    if (status.is_ok())
        note(descriptor, { {}, FileChange::Kind::Write, offset, std::string(bytes) });
    return status;
}

Status RecordingFileLayer::truncate(int descriptor, int64_t size)
{
    Status status = ForwardingFileLayer::truncate(descriptor, size);
    if (status.is_ok())
        note(descriptor, { {}, FileChange::Kind::Truncate, size, {} });
    return status;
}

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
    int64_t const number = ++m_seen;
    return number >= m_first_failing && number - m_first_failing < m_failing;
}

Status FailingFileLayer::write_at(int descriptor, int64_t offset, std::string_view bytes)
{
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

}
