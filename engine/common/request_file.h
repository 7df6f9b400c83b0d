#pragma once

// The launch request file "CTL\SECUEN.CIA" of the install folder: the launcher puts the action
// code of the coming engine run at characters 6 to 8, and the engine reads it at its start.
//
// Machines that share the install folder share the file, so a launcher holds an exclusive
// lock on the file it wrote until its engine has read the code: the lock belongs to the open
// file description, which the engine inherits (its number in VOK_REQUEST_LOCK) and releases
// once it has read the file. A launcher that finds the file locked waits for that.

#include "platform/base/clock.h"
#include "platform/base/status.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace vok {

inline constexpr const char* request_lock_variable = "VOK_REQUEST_LOCK";

// The contents with `code` (three digits) at characters 6 to 8; a shorter content is padded
// with blanks to five characters first, and whatever stood at 6 to 8 is replaced.
std::string with_action_code(std::string_view contents, std::string_view code);

// The lock on a written request file, held until the engine has read it (or this is destroyed).
class RequestLock {
public:
    RequestLock() = default;
    ~RequestLock() { release(); }
    RequestLock(RequestLock&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1))
    {
    }
    RequestLock& operator=(RequestLock&& other) noexcept
    {
        if (this != &other) {
            release();
            m_descriptor = std::exchange(other.m_descriptor, -1);
        }
        return *this;
    }

    bool held() const { return m_descriptor >= 0; }
    // The descriptor the engine inherits, for VOK_REQUEST_LOCK.
    int descriptor() const { return m_descriptor; }
    void release();

private:
    friend Status write_request(const std::filesystem::path&, std::string_view, Clock&, int, RequestLock*);
    int m_descriptor { -1 };
};

// Places `code` in the request file `file` (created when missing) and writes it whole,
// atomically, under the lock. Waits up to `patience` hundredths for another launcher's lock
// (its engine has not read its code yet); then a locked status.
Status write_request(const std::filesystem::path& file, std::string_view code, Clock&, int patience, RequestLock* lock);

// In the engine, once it has read the request file: releases the lock the launcher handed
// over, when VOK_REQUEST_LOCK names a descriptor that refers to `file` (anything else is left
// alone).
void release_request_lock(const std::filesystem::path& file);

}
