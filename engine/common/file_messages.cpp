/*
 * Builds the messages for file and table failures from translation texts picked by number. reason
 * puts a Status into words, place turns a system-style path into a file name with its folder, and
 * problem, table_problem and not_writable join such pieces into whole messages. Lookups through
 * text_or fall back on the wording of the Status when the translation is empty.
 * translations_unusable stands apart, since it has to work with no translations loaded.
 */
#include "engine/common/file_messages.h"

#include "platform/base/text.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace vok::file_messages {

namespace {

// in_folder raises only the path to capitals, so a prefix has to be written in capitals to match.
// The closing backslash keeps a folder whose name merely starts the same from matching.
constexpr std::string_view install_prefix = "\\KOLVAM\\";
constexpr std::string_view machine_prefix = "C:\\";

// The text of a translation, or `fallback` when the file has none (an older translation file).
std::string text_or(const Translations& aTa, int index, std::string_view fallback)
{
    return aTa[index].empty() ? std::string(fallback) : aTa[index];
}

bool in_folder(std::string_view path, std::string_view prefix)
{
    // For "c:\FRAZAR.DBF" the first three characters become "C:\" and match the machine prefix.
    return path.size() >= prefix.size() && to_upper(path.substr(0, prefix.size())) == prefix;
}

// Pairs a system error number with the number of its text. The table is searched from the top and
// the first match wins, so two names for one number, as EAGAIN and EWOULDBLOCK are on Linux, do no
// harm as long as their texts agree.
struct ErrorText {
    int number;
    int text;
};

// Every error the course's file and lock calls can meet.
constexpr ErrorText error_texts[] = {
    { ENOSPC, texts::disk_full },
    { EDQUOT, texts::disk_full },
    { EACCES, texts::no_permission },
    { EPERM, texts::no_permission },
    { EROFS, texts::read_only_file_system },
    { EFBIG, texts::file_too_large },
    { EISDIR, texts::is_folder },
    { ENOENT, texts::does_not_exist },
    { EIO, texts::device_error },
    // A lock or write on a file this run opened only for reading.
    { EBADF, texts::read_only_here },
    { ENOLCK, texts::no_locks },
    { EAGAIN, texts::try_again },
    { EWOULDBLOCK, texts::try_again },
    { ENOTDIR, texts::not_a_folder },
    { ELOOP, texts::link_loop },
    { ENAMETOOLONG, texts::name_too_long },
    { EMFILE, texts::too_many_open },
    { ENFILE, texts::too_many_open },
    { ENOMEM, texts::out_of_memory },
    { EBUSY, texts::used_by_system },
    { ETXTBSY, texts::running_program },
    { ESTALE, texts::stale },
    { EINVAL, texts::not_allowed_here },
};

int finding_text(Status::Finding finding)
{
    // The switch has no default, so a compiler can warn when a new finding has no case here. None
    // leaves the switch and gets the text for a missing reason.
    switch (finding) {
    case Status::Finding::NotAFile:
        return texts::not_a_file;
    case Status::Finding::TooLarge:
        return texts::larger_than_read;
    case Status::Finding::TooShort:
        return texts::table_too_short;
    case Status::Finding::HeaderCut:
        return texts::header_cut;
    case Status::Finding::NotATable:
        return texts::not_a_table;
    case Status::Finding::Damaged:
        return texts::table_damaged;
    case Status::Finding::ValueTooWide:
        return texts::value_too_wide;
    case Status::Finding::NoSuchField:
        return texts::no_such_field;
    case Status::Finding::HeldByOther:
        return texts::held_by_other;
    case Status::Finding::ProgramFailed:
        return texts::program_failed;
    case Status::Finding::None:
        break;
    }
    return texts::no_reason;
}

// The place of a file and, when the operation failed, its reason.
std::string failure(const Translations& aTa, std::string_view path, const Status& status)
{
    // A status that is ok adds no reason, so problem can also carry a message about a file on
    // which no operation failed.
    if (status.is_ok())
        return place(aTa, path);
    return place(aTa, path) + ": " + reason(aTa, status);
}

}

bool write_refused(const Status& status)
{
    // A failure without a system error has the number 0, which equals none of these.
    int const number = status.error_number();
    return number == EROFS || number == EACCES || number == EPERM;
}

std::string reason(const Translations& aTa, const Status& status)
{
    // A system error number takes precedence; the finding is looked at only when the number is 0.
    if (int const number = status.error_number(); number != 0) {
        for (const ErrorText& entry : error_texts) {
            if (entry.number == number)
                return text_or(aTa, entry.text, status.detail());
        }
        // The number follows the text directly, so any blank between them has to come from the
        // text itself.
        return text_or(aTa, texts::system_error_number, status.detail()) + std::to_string(number);
    }
    int const text = finding_text(status.finding());
    std::string said = text_or(aTa, text, status.detail());
    // A finding about a field names it.
    bool const names_field = status.finding() == Status::Finding::ValueTooWide || status.finding() == Status::Finding::NoSuchField;
    // The field's name is added only to a translated text; the fallback detail stays as the Status
    // gives it.
    if (names_field && !aTa[text].empty())
        said += status.subject();
    return said;
}

std::string place(const Translations& aTa, std::string_view path)
{
    auto named = [](std::string_view rest) {
        std::string name(rest);
        std::replace(name.begin(), name.end(), '\\', '/');
        return name;
    };
    // A translation file without the folder's words still names the file.
    auto in = [&aTa](int folder) { return aTa[folder].empty() ? std::string() : ", " + aTa[folder]; };
    // "\kolvam\len\VOKIONES1.DBF" loses the 8 characters of the prefix and becomes
    // "len/VOKIONES1.DBF", followed by a comma and the folder's words.
    if (in_folder(path, install_prefix))
        return named(path.substr(install_prefix.size())) + in(texts::in_install_folder);
    if (in_folder(path, machine_prefix))
        return named(path.substr(machine_prefix.size())) + in(texts::in_machine_folder);
    // Outside both folders no folder is named, but backslashes still become slashes.
    return named(path);
}

std::string system_path(FileSystem& files, const std::filesystem::path& native)
{
    // The install folder is tried first, so it wins if it lies inside the machine folder.
    for (std::string_view prefix : { install_prefix, machine_prefix }) {
        // The comparison works on the text of the paths alone and follows no links. A result that
        // is empty or starts with ".." means that the file is not under this folder.
        std::filesystem::path const relative = native.lexically_relative(files.resolve(prefix));
        if (relative.empty() || *relative.begin() == "..")
            continue;
        std::string path = std::string(prefix) + relative.string();
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
    return native.filename().string();
}

std::string problem(const Translations& aTa, std::string_view text, std::string_view path, const Status& status)
{
    return std::string(text) + "\r\n" + failure(aTa, path, status);
}

std::string table_problem(const Translations& aTa, std::string_view path, const std::filesystem::path& native, const Status& status)
{
    // Passing an error code keeps the file system calls below from throwing; its value is not
    // read, since a failed query just leaves its case unchosen.
    std::error_code error;
    // The order of the tests matters: a folder or a file of 0 bytes is named as such before the
    // corrupt test can call it another format. What fits no case stays unreadable.
    int text = texts::table_unreadable;
    if (status.is_not_found())
        text = texts::table_missing;
    else if (std::filesystem::is_directory(native, error))
        text = texts::table_is_folder;
    else if (std::filesystem::is_regular_file(native, error) && std::filesystem::file_size(native, error) == 0)
        text = texts::table_empty;
    else if (status.is_corrupt())
        text = texts::table_other_format;
    std::string message = place(aTa, path) + ": " + text_or(aTa, text, status.message());
    // Only an unreadable table has a reason worth saying; the others say it all.
    if (text == texts::table_unreadable)
        message += " (" + reason(aTa, status) + ")";
    return message;
}

std::string not_writable(const Translations& aTa, std::string_view path, const std::filesystem::path& native)
{
    // The check is made on the native folder, because access needs a path of this machine and not
    // the system-style one.
    std::filesystem::path const folder = native.parent_path();
    // A folder this machine may write in holds a table that alone is read-only.
    if (::access(folder.c_str(), W_OK) == 0)
        return aTa[texts::table_read_only] + "\r\n" + place(aTa, path) + "\r\n" + aTa[texts::ask_for_table_write_access];
    // Any path without the machine prefix is reported as in the install folder.
    int const text = in_folder(path, machine_prefix) ? texts::machine_folder_read_only : texts::install_folder_read_only;
    return aTa[text] + " " + folder.string() + "\r\n" + aTa[texts::ask_for_write_access];
}

std::string translations_unusable(int language)
{
    // Language 1 gives "len/traduc1.tx". When editing the literals below, note that a hex escape
    // takes in every hex digit after it: a letter from a to f straight after one needs the literal
    // split there.
    std::string const file = "len/traduc" + std::to_string(language) + ".tx";
    // Both languages, since neither could be read; in OEM, as every text of the programs.
    return "** ERROR 1 **\r\n"
           "El archivo de textos del curso "
        + file
        + " falta, est\xA0 vac\xA1o o no es un archivo de textos, as\xA1 que el curso no puede abrirse. "
          "Avisa a quien instal\xA2 el curso.\r\n"
          "The course's text file "
        + file + " is missing, empty or not a text file of the course, so the course cannot open. "
                 "Tell whoever installed the course.";
}

}
