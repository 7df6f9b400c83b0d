#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vok {

// The outcome of an operation that can fail: ok, or an error with a message for the log and
// the tools. A message names the file or table concerned; its detail is the reason alone. What
// a screen says in the user's language comes from the error number of the system call that
// failed, or from what a check of our own found where no call failed.
class Status {
public:
    enum class Code { Ok, NotFound, InUse, Locked, Corrupt, IoError, Invalid };
    enum class Finding {
        None,
        NotAFile, // a pipe, a device
        TooLarge, // beyond what the programs read whole
        TooShort, // too short to be a table
        HeaderCut, // the header or its field list ends early
        NotATable, // not a dBASE table
        Damaged, // a table whose header or records do not agree
        ValueTooWide, // a value that does not fit its field (subject: the field)
        NoSuchField, // (subject: the field)
        HeldByOther, // a lock that another program holds
        ProgramFailed, // a program that was started ended with an error (subject: the program)
    };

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
    // The error number (errno) of the system call that failed; 0 when none did.
    int error_number() const { return m_error_number; }
    Finding finding() const { return m_finding; }
    // What a failure is about, such as a field's name or a program; empty when nothing.
    const std::string& subject() const { return m_subject; }

    Status with_error_number(int number) &&
    {
        m_error_number = number;
        return std::move(*this);
    }
    Status with_finding(Finding finding) &&
    {
        m_finding = finding;
        return std::move(*this);
    }
    Status with_subject(std::string subject) &&
    {
        m_subject = std::move(subject);
        return std::move(*this);
    }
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
    int m_error_number { 0 };
    Finding m_finding { Finding::None };
    std::string m_subject;
};

}
