#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vok {

// The outcome of an operation that can fail: ok, or an error with a message for the user.
// A message names the file or table concerned, so it can be shown as it stands.
class Status {
public:
    enum class Code { Ok, NotFound, InUse, Locked, Corrupt, IoError, Invalid };

    Status() = default;
    static Status ok() { return {}; }
    static Status not_found(std::string message) { return { Code::NotFound, std::move(message) }; }
    static Status in_use(std::string message) { return { Code::InUse, std::move(message) }; }
    static Status locked(std::string message) { return { Code::Locked, std::move(message) }; }
    static Status corrupt(std::string message) { return { Code::Corrupt, std::move(message) }; }
    static Status io_error(std::string message) { return { Code::IoError, std::move(message) }; }
    static Status invalid(std::string message) { return { Code::Invalid, std::move(message) }; }

    bool is_ok() const { return m_code == Code::Ok; }
    bool is_not_found() const { return m_code == Code::NotFound; }
    bool is_in_use() const { return m_code == Code::InUse; }
    bool is_locked() const { return m_code == Code::Locked; }
    bool is_corrupt() const { return m_code == Code::Corrupt; }
    Code code() const { return m_code; }
    const std::string& message() const { return m_message; }

private:
    Status(Code code, std::string message)
        : m_code(code)
        , m_message(std::move(message))
    {
    }

    Code m_code { Code::Ok };
    std::string m_message;
};

}
