#pragma once

// Open-file-description locks (F_OFD_SETLK): they belong to one open of a file, so a second
// open in the same process conflicts with them, and closing another descriptor of the same
// file does not release them. All lie far beyond any table's end, so they never cover data.

#include "platform/base/status.h"
#include "platform/dbf/file_layer.h"

#include <cstdint>

namespace vok::dbf {

inline constexpr int64_t lock_area_start = int64_t { 1 } << 40;
// Shared opens hold a read lock here, exclusive opens a write lock.
inline constexpr int64_t sharing_lock_offset = lock_area_start;
// Held by an append around "read count, write record, write count".
inline constexpr int64_t header_lock_offset = lock_area_start + 1;

inline int64_t record_lock_offset(int64_t record_number)
{
    return lock_area_start + 16 + record_number;
}

// Waits for the header lock (held only for a few writes) and releases it on destruction.
class HeaderLock {
public:
    HeaderLock(FileLayer&, int descriptor, bool active);
    ~HeaderLock();
    HeaderLock(const HeaderLock&) = delete;
    HeaderLock& operator=(const HeaderLock&) = delete;

    const Status& status() const { return m_status; }

private:
    FileLayer& m_layer;
    int m_descriptor;
    bool m_held { false };
    Status m_status;
};

}
