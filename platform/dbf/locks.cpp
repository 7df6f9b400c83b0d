/*
 * Takes the header lock at construction when active, keeps the outcome as a status, and unlocks
 * only what was really locked.
 */
#include "platform/dbf/locks.h"

namespace vok::dbf {

HeaderLock::HeaderLock(FileLayer& layer, int descriptor, bool active)
    : m_layer(layer)
    , m_descriptor(descriptor)
{
    if (!active)
        return;
    m_status = m_layer.wait_for_lock(m_descriptor, LockKind::Write, header_lock_offset);
    m_held = m_status.is_ok();
}

HeaderLock::~HeaderLock()
{
    if (m_held)
        m_layer.unlock(m_descriptor, header_lock_offset);
}

}
