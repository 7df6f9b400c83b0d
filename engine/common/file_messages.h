#pragma once

// Messages about files and tables that a student can act on, in the chosen language: the file
// named by its place in the install or machine folder, what is wrong, what to do, and the
// system's reason in the same language. Shared by the engine and the launcher.

#include "engine/common/translations.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vok::file_messages {

// Texts of the file messages.
namespace texts {
inline constexpr int table_missing = 760;
inline constexpr int table_empty = 761;
inline constexpr int table_is_folder = 762;
inline constexpr int table_other_format = 763;
inline constexpr int table_unreadable = 764;
inline constexpr int install_folder_read_only = 765;
inline constexpr int machine_folder_read_only = 766;
inline constexpr int ask_for_write_access = 767;
inline constexpr int in_install_folder = 770;
inline constexpr int in_machine_folder = 771;
// The system's reasons.
inline constexpr int disk_full = 780;
inline constexpr int no_permission = 781;
inline constexpr int read_only_file_system = 782;
inline constexpr int file_too_large = 783;
inline constexpr int is_folder = 784;
inline constexpr int does_not_exist = 785;
inline constexpr int device_error = 786;
inline constexpr int not_a_file = 787;
inline constexpr int read_only_here = 788;
}

// The reason of a failed file operation in the chosen language: the platform says it in the
// system's words, which the common ones are recognised by. Others stay as the system says them.
std::string reason(const Translations&, const Status&);

// The operation failed for want of write access: no permission, or a read-only file system.
bool write_refused(const Status&);

// A file of the system named by its place: "len/VOKIONES1.DBF, in the course folder". `path` is
// written in the system's style ("\kolvam\len\VOKIONES1.DBF", "c:\FRAZAR.DBF").
std::string place(const Translations&, std::string_view path);

// A file that could not be read or written, for the line after a message that says what
// failed: its place, then the reason in the chosen language.
std::string failure(const Translations&, std::string_view path, const Status&);

// A table that cannot be opened (missing, empty, a folder, of another format, unreadable): what
// is wrong and what to do, the system's reason after it in parentheses where it helps.
// `native` is where the table is on this machine, to tell an empty file or a folder.
std::string table_problem(const Translations&, std::string_view path, const std::filesystem::path& native, const Status&);

// A folder that the run must write in but cannot: which folder, and to ask for write access.
// `path` is a table of that folder, in the system's style.
std::string folder_not_writable(const Translations&, std::string_view path, const std::filesystem::path& native_folder);

// The fixed message, in both languages, for a translation file that is missing, empty or not
// a translation file: there is no language to say it in.
std::string translations_unusable(int language);

}
