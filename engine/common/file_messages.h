#pragma once

// Messages about files and tables that a student can act on, in the chosen language: the file
// named by its place in the install or machine folder, what is wrong, what to do, and the
// system's reason in the same language. Shared by the engine and the launcher.

#include "engine/common/translations.h"
#include "platform/base/files.h"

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
inline constexpr int no_locks = 790;
inline constexpr int try_again = 791;
inline constexpr int not_a_folder = 792;
inline constexpr int link_loop = 793;
inline constexpr int name_too_long = 794;
inline constexpr int too_many_open = 795;
inline constexpr int out_of_memory = 796;
inline constexpr int used_by_system = 797;
inline constexpr int running_program = 798;
inline constexpr int stale = 799;
inline constexpr int not_allowed_here = 800;
inline constexpr int larger_than_read = 801;
inline constexpr int system_error_number = 802;
inline constexpr int table_too_short = 803;
inline constexpr int header_cut = 804;
inline constexpr int not_a_table = 805;
inline constexpr int table_damaged = 806;
inline constexpr int value_too_wide = 807;
inline constexpr int no_such_field = 808;
inline constexpr int held_by_other = 809;
inline constexpr int no_reason = 810;
inline constexpr int program_failed = 813;
inline constexpr int table_read_only = 814;
inline constexpr int ask_for_table_write_access = 815;
}

// The reason of a failed operation in the chosen language, from the system's error number or
// what a check of ours found; an error number without a text of its own is given as a number.
std::string reason(const Translations&, const Status&);

// The operation failed for want of write access: no permission, or a read-only file system.
bool write_refused(const Status&);

// A file of the system named by its place: "len/VOKIONES1.DBF, in the course folder". `path` is
// written in the system's style ("\kolvam\len\VOKIONES1.DBF", "c:\FRAZAR.DBF"); any other
// path (a student's own file) stays as it is.
std::string place(const Translations&, std::string_view path);

// The system-style path of a native one in the install or machine folder of `files` (a table's
// path); the file's name alone elsewhere.
std::string system_path(FileSystem& files, const std::filesystem::path& native);

// The one form of a message about a file: `text`, then on a line of its own the file's place
// and, when `status` failed, ": " and its reason in the chosen language.
std::string problem(const Translations&, std::string_view text, std::string_view path, const Status&);

// A table that cannot be opened (missing, empty, a folder, of another format, unreadable): what
// is wrong and what to do, the system's reason after it in parentheses where it helps.
// `native` is where the table is on this machine, to tell an empty file or a folder.
std::string table_problem(const Translations&, std::string_view path, const std::filesystem::path& native, const Status&);

// A table that the run must write but cannot: the folder to ask write access for, or the table
// itself when only it is read-only. `path` is the table in the system's style, `native` where
// it is on this machine.
std::string not_writable(const Translations&, std::string_view path, const std::filesystem::path& native);

// The fixed message, in both languages, for a translation file that is missing, empty or not
// a translation file: there is no language to say it in.
std::string translations_unusable(int language);

}
