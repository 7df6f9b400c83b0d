/*
 * Replaces the action code in the launch request file and leaves the new file locked for the
 * caller. write_request locks the file under its name, reads it, builds the new contents in a
 * temporary file beside it, locks that and renames it into place. The lock on the new file lives
 * on in the RequestLock and in a process that inherits its descriptor. release_request_lock is the
 * other end: it finds that descriptor through the environment and lifts the lock.
 */
#include "engine/common/request_file.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {

namespace fs = std::filesystem;

namespace {

// The whole file, locked through one open of it: other opens conflict, this one's copies do not.
bool set_whole_file_lock(int descriptor, short type)
{
    struct flock description {};
    description.l_type = type;
    description.l_whence = SEEK_SET;
    description.l_start = 0;
    // Length 0 reaches to the end of the file however far it grows. The call does not wait: a
    // conflict gives false with errno set, which write_request tells apart from a real failure.
    description.l_len = 0;
    description.l_pid = 0;
    return ::fcntl(descriptor, F_OFD_SETLK, &description) == 0;
}

// Compares device and inode, since after a rename the path can name another file than the open
// descriptor. False as well when either cannot be examined.
bool same_file(int descriptor, const fs::path& file)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::stat(file.c_str(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

std::string error_text(int error) { return std::strerror(error); }

// Closes its descriptor when it goes out of scope unless release() has handed it on; -1 stands for
// none. A copy would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1)
        : m_descriptor(descriptor)
    {
    }
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_descriptor; }
    int release() { return std::exchange(m_descriptor, -1); }
    void reset(int descriptor)
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = descriptor;
    }

private:
    int m_descriptor;
};

Status system_failure(int error) { return Status::io_error(error_text(error)).with_error_number(error); }

// Reads by explicit offset, leaving the descriptor's own position alone. The limit is tested after
// each append: exactly 1048576 bytes pass, one more is refused.
Status read_all(int descriptor, std::string* contents)
{
    contents->clear();
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        ssize_t const count = ::pread(descriptor, buffer, sizeof buffer, offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return system_failure(errno);
        if (count == 0)
            return Status::ok();
        contents->append(buffer, static_cast<std::size_t>(count));
        offset += count;
        if (contents->size() > 1024 * 1024)
            return Status::invalid("larger than a launch request file can be").with_finding(Status::Finding::TooLarge);
    }
}

Status write_all(int descriptor, std::string_view contents)
{
    std::size_t written = 0;
    while (written < contents.size()) {
        ssize_t const count = ::write(descriptor, contents.data() + written, contents.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return system_failure(errno);
        written += static_cast<std::size_t>(count);
    }
    // EINVAL means that the file does not support syncing, so it does not count as a failed write.
    if (::fsync(descriptor) != 0 && errno != EINVAL)
        return system_failure(errno);
    return Status::ok();
}

}

std::string with_action_code(std::string_view contents, std::string_view code)
{
    std::string result(contents.substr(0, 5));
    // Contents "AB" with code "123" give "AB   123"; "12345678X" gives "12345123X".
    result.resize(5, ' ');
    result += code;
    if (contents.size() > 8)
        result += contents.substr(8);
    return result;
}

// Closing drops the lock once no other copy of the descriptor is open, so an engine that inherited
// one keeps the file locked. A second call does nothing.
void RequestLock::release()
{
    if (m_descriptor < 0)
        return;
    ::close(m_descriptor);
    m_descriptor = -1;
}

Status write_request(const fs::path& file, std::string_view code, Clock& clock, int patience, RequestLock* lock)
{
    auto failure = [&file](const Status& cause) {
        return Status::io_error("Cannot write " + file.string() + ": " + cause.message(), cause.message())
            .with_error_number(cause.error_number())
            .with_finding(cause.finding());
    };
    // An earlier lock still held here would conflict with the open below, even within one process.
    lock->release();

    // The file as it stands, locked: another launcher's lock means its engine has not read its
    // code yet. A file renamed over meanwhile is opened again.
    Descriptor current;
    std::int64_t const give_up = clock.monotonic() + patience;
    for (;;) {
        current.reset(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
        if (current.get() < 0)
            return failure(system_failure(errno));
        if (set_whole_file_lock(current.get(), F_WRLCK)) {
            if (same_file(current.get(), file))
                break;
            continue;
        }
        if (errno != EAGAIN && errno != EACCES)
            return failure(system_failure(errno));
        // Looked at after a failed attempt, so a patience of 0 still gives one try.
        if (clock.monotonic() >= give_up)
            return Status::locked(file.string() + " is held by another launcher whose engine has not started yet.")
                .with_finding(Status::Finding::HeldByOther);
        clock.pause(10);
    }

    std::string contents;
    if (Status const read = read_all(current.get(), &contents); !read.is_ok())
        return Status::io_error("Cannot read " + file.string() + ": " + read.message(), read.message())
            .with_error_number(read.error_number())
            .with_finding(read.finding());
    std::string const updated = with_action_code(contents, code);

    // Written beside it and renamed over it, so no reader ever sees half a file. The new file
    // is locked before it takes the name, and its descriptor is left to be inherited.
    std::random_device random;
    fs::path temporary;
    Descriptor written;
    for (int attempt = 0; attempt < 8 && written.get() < 0; ++attempt) {
        temporary = file.parent_path()
            / ("." + file.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        written.reset(::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666));
        if (written.get() < 0 && errno != EEXIST)
            break;
    }
    if (written.get() < 0)
        return failure(system_failure(errno));
    // Without this the rename would replace the file's permissions with those the umask left on
    // the new one.
    struct stat mode {};
    if (::fstat(current.get(), &mode) == 0)
        ::fchmod(written.get(), mode.st_mode & 07777);
    Status status = write_all(written.get(), updated);
    if (status.is_ok() && !set_whole_file_lock(written.get(), F_WRLCK))
        status = system_failure(errno);
    if (status.is_ok() && ::rename(temporary.c_str(), file.c_str()) != 0)
        status = system_failure(errno);
    if (!status.is_ok()) {
        ::unlink(temporary.c_str());
        return failure(status);
    }
    // Keeps the new lock alive past this function; the lock on the replaced file ends as its
    // descriptor closes.
    lock->m_descriptor = written.release();
    return Status::ok();
}

void release_request_lock(const fs::path& file)
{
    const char* value = std::getenv(request_lock_variable);
    if (!value || !*value)
        return;
    int descriptor = -1;
    std::string_view const text(value);
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), descriptor);
    // The whole value has to be a non-negative number: "7" is taken, "7x" and "-1" are not.
    if (error != std::errc {} || end != text.data() + text.size() || descriptor < 0)
        return;
    // Only a descriptor of the request file itself: the variable may have come from elsewhere.
    if (!same_file(descriptor, file))
        return;
    // Unlocked explicitly, because closing this copy alone would leave the lock in place while the
    // launcher has its own copy open.
    set_whole_file_lock(descriptor, F_UNLCK);
    ::close(descriptor);
}

}
