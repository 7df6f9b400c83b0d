#include "platform/dbf/locks.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>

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

Status failure(std::string_view doing)
{
    return Status::io_error(std::string(doing) + " failed: " + std::strerror(errno) + ".");
}

}

Status try_lock(int descriptor, LockKind kind, int64_t offset)
{
    auto description = lock_description(kind == LockKind::Write ? F_WRLCK : F_RDLCK, offset);
    if (::fcntl(descriptor, F_OFD_SETLK, &description) == 0)
        return Status::ok();
    if (errno == EAGAIN || errno == EACCES)
        return Status::locked("held by another program.");
    return failure("locking");
}

void unlock(int descriptor, int64_t offset)
{
    auto description = lock_description(F_UNLCK, offset);
    ::fcntl(descriptor, F_OFD_SETLK, &description);
}

HeaderLock::HeaderLock(int descriptor, bool active)
    : m_descriptor(descriptor)
{
    if (!active)
        return;
    auto description = lock_description(F_WRLCK, header_lock_offset);
    while (::fcntl(descriptor, F_OFD_SETLKW, &description) != 0) {
        if (errno == EINTR)
            continue;
        m_status = failure("locking the header");
        return;
    }
    m_held = true;
}

HeaderLock::~HeaderLock()
{
    if (m_held)
        unlock(m_descriptor, header_lock_offset);
}

}
