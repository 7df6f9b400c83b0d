#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vok {

// The outcome of an operation that can fail: ok, or an error with a message for the user.
// A message names the file or table concerned, so it can be shown as it stands; its detail is
// the system's own reason alone, for a screen that names the file in the user's language.
class Status {
public:
    enum class Code { Ok, NotFound, InUse, Locked, Corrupt, IoError, Invalid };

    Status() = default;
    static Status ok() { return {}; }
    static Status not_found(std::string message, std::string detail = {}) { return { Code::NotFound, std::move(message), std::move(detail) }; }
    static Status in_use(std::string message, std::string detail = {}) { return { Code::InUse, std::move(message), std::move(detail) }; }
    static Status locked(std::string message, std::string detail = {}) { return { Code::Locked, std::move(message), std::move(detail) }; }
    static Status corrupt(std::string message, std::string detail = {}) { return { Code::Corrupt, std::move(message), std::move(detail) }; }
    static Status io_error(std::string message, std::string detail = {}) { return { Code::IoError, std::move(message), std::move(detail) }; }
    static Status invalid(std::string message, std::string detail = {}) { return { Code::Invalid, std::move(message), std::move(detail) }; }

    bool is_ok() const { return m_code == Code::Ok; }
    bool is_not_found() const { return m_code == Code::NotFound; }
    bool is_in_use() const { return m_code == Code::InUse; }
    bool is_locked() const { return m_code == Code::Locked; }
    bool is_corrupt() const { return m_code == Code::Corrupt; }
    Code code() const { return m_code; }
    const std::string& message() const { return m_message; }
    // The reason without the file's name; the whole message when there is none apart.
    const std::string& detail() const { return m_detail.empty() ? m_message : m_detail; }

private:
    Status(Code code, std::string message, std::string detail)
        : m_code(code)
        , m_message(std::move(message))
        , m_detail(std::move(detail))
    {
    }

    Code m_code { Code::Ok };
    std::string m_message;
    std::string m_detail;
};

}
