#include "engine/common/file_messages.h"

#include "platform/base/text.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace vok::file_messages {

namespace {

constexpr std::string_view install_prefix = "\\KOLVAM\\";
constexpr std::string_view machine_prefix = "C:\\";

// The text of a translation, or `fallback` when the file has none (an older translation file).
std::string text_or(const Translations& aTa, int index, std::string_view fallback)
{
    return aTa[index].empty() ? std::string(fallback) : aTa[index];
}

bool in_folder(std::string_view path, std::string_view prefix)
{
    return path.size() >= prefix.size() && to_upper(path.substr(0, prefix.size())) == prefix;
}

bool says_error(const Status& status, int number)
{
    return status.detail().find(std::generic_category().message(number)) != std::string::npos;
}

}

bool write_refused(const Status& status)
{
    return says_error(status, EROFS) || says_error(status, EACCES) || says_error(status, EPERM);
}

std::string reason(const Translations& aTa, const Status& status)
{
    std::string const& detail = status.detail();
    auto says = [&detail](std::string_view words) { return detail.find(words) != std::string::npos; };
    struct Known {
        int number;
        int text;
    };
    static constexpr Known known[] = {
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
    };
    for (const Known& entry : known) {
        if (says_error(status, entry.number))
            return text_or(aTa, entry.text, detail);
    }
    // The platform's own words for some of them.
    if (says("the disk is full"))
        return text_or(aTa, texts::disk_full, detail);
    if (says("it is a folder"))
        return text_or(aTa, texts::is_folder, detail);
    if (says("not a file") || says("not a regular file"))
        return text_or(aTa, texts::not_a_file, detail);
    return detail;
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
    if (in_folder(path, install_prefix))
        return named(path.substr(install_prefix.size())) + in(texts::in_install_folder);
    if (in_folder(path, machine_prefix))
        return named(path.substr(machine_prefix.size())) + in(texts::in_machine_folder);
    return named(path);
}

std::string failure(const Translations& aTa, std::string_view path, const Status& status)
{
    return place(aTa, path) + ": " + reason(aTa, status);
}

std::string table_problem(const Translations& aTa, std::string_view path, const std::filesystem::path& native, const Status& status)
{
    std::error_code error;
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

std::string folder_not_writable(const Translations& aTa, std::string_view path, const std::filesystem::path& native_folder)
{
    int const text = in_folder(path, machine_prefix) ? texts::machine_folder_read_only : texts::install_folder_read_only;
    return aTa[text] + " " + native_folder.string() + "\r\n" + aTa[texts::ask_for_write_access];
}

std::string translations_unusable(int language)
{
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
