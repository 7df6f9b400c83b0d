/*
 * Carries out a table's file calls on the operating system and turns their failures into Status
 * values. The real layer holds no state, and its reads and writes name their offset, so they do
 * not depend on a shared file position. Interrupted reads, writes, truncations and lock waits are
 * repeated. A process-wide pointer selects the default layer: standard() returns the installed one
 * or, when there is none, the real one.
 */
#include "platform/dbf/file_layer.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vok::dbf {

namespace {

// Describes a lock on a single byte, counted from the start of the file. The byte need not exist:
// the system also allows locks beyond the end.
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
        // The buffer takes its full size before reading, so after a failure it does not tell how
        // much was read.
        bytes->resize(static_cast<size_t>(size));
        int64_t done = 0;
        while (done < size) {
            ssize_t const count = ::pread(descriptor, bytes->data() + done, static_cast<size_t>(size - done), offset + done);
            // An interrupted call has transferred nothing, so the same range is asked for again.
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return read_failure(errno);
            // Zero bytes means the end of the file. Reading 50 bytes at offset 100 of a 120-byte
            // file gets 20, then 0, and reports byte 120.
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
            // The system may take fewer bytes than offered; the loop then goes on from the first
            // byte not yet written. Empty input makes no call and is ok.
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
        // Lets a caller tell an ordinary file from a pipe or a device, whose size means nothing
        // here.
        info->regular = S_ISREG(status.st_mode);
        return Status::ok();
    }

    Status lock(int descriptor, LockKind kind, int64_t offset) override
    {
        auto description = lock_description(kind == LockKind::Write ? F_WRLCK : F_RDLCK, offset);
        // The lock belongs to this open of the file, not to the process: two opens in one program
        // exclude each other, while asking again through the same open changes the lock it already
        // has.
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
        // Waits without a time limit. A signal ends the call early with EINTR, and the wait then
        // starts again.
        while (::fcntl(descriptor, F_OFD_SETLKW, &description) != 0) {
            if (errno != EINTR)
                return lock_failure(errno);
        }
        return Status::ok();
    }

    void unlock(int descriptor, int64_t offset) override
    {
        // Releasing a byte that is not locked is no error for the system. The result is dropped,
        // as the method has no way to report it.
        auto description = lock_description(F_UNLCK, offset);
        ::fcntl(descriptor, F_OFD_SETLK, &description);
    }
};

// Null stands for the real layer.
std::atomic<FileLayer*> installed_default { nullptr };

}

Status read_failure(int error_number)
{
    return Status::io_error(std::string("reading failed: ") + std::strerror(error_number) + ".").with_error_number(error_number);
}

Status write_failure(int error_number)
{
    // A full disk gets wording of its own; the error number is kept in either case, for callers
    // that choose a message by it.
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
    // Loaded once into a local, so the test and the use see the same pointer even if another
    // thread changes it in between.
    FileLayer* const installed = installed_default.load();
    return installed ? *installed : real();
}

// Installs the layer and remembers the one before it in a single step. Scopes can nest, but must
// end in reverse order, or an outer one would be replaced by a layer already left. The layer is
// not owned.
ScopedDefaultFileLayer::ScopedDefaultFileLayer(FileLayer& layer)
    : m_previous(installed_default.exchange(&layer))
{
}

ScopedDefaultFileLayer::~ScopedDefaultFileLayer()
{
    installed_default.store(m_previous);
}

}
