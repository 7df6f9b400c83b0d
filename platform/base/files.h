#pragma once

// Files as the system names them. A path is either written in the system's style
// ("c:\UltAlumno.tx" for the per-machine folder, "\kolvam\len\traduc1.tx" for the install
// folder, backslashes or slashes; a relative path such as "Ctl\Secuen.cia" lies in the install
// folder) or a native absolute path, which stays as it is. Paths are OEM texts like every
// text of the programs, and become UTF-8 file names on disk; a native absolute path that is
// already valid UTF-8 (from a tool or a test) is taken as it stands.

#include "platform/base/status.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace vok {

struct Folders {
    std::filesystem::path machine; // "c:\"
    std::filesystem::path install; // "\kolvam\"

    // $VOK_MACHINE_DIR (default $XDG_STATE_HOME/kolvam, that is ~/.local/state/kolvam) and
    // $VOK_INSTALL_DIR (default `default_install`).
    static Folders from_environment(const std::filesystem::path& default_install);
};

// The install folder of a program when $VOK_INSTALL_DIR does not say: the program's own folder
// when it holds the data (the staged copy of the engine), else the staged folder beside it
// (the build's programs), else the installed one (<prefix>/share/kolvam).
std::filesystem::path default_install_folder();

// The native path of a system-style path. When the path does not exist as written, each
// component is matched without regard to case, so "Ctl\Secuen.cia" finds "CTL/SECUEN.CIA".
// Components that match nothing keep the writer's spelling. Trailing blanks of a component
// are dropped ("len\tote1.tx   " is "len/tote1.tx"), as the system's platform does.
std::filesystem::path resolve_path(std::string_view path, const Folders&);

// Whole-file operations. Reads larger than this are refused with a clear message.
// Every error message names the file (its native path).
inline constexpr std::uintmax_t maximum_file_size = 64u * 1024u * 1024u;

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual std::filesystem::path resolve(std::string_view path) = 0;
    // A missing file gives a not-found status.
    virtual Status read_file(std::string_view path, std::string* contents) = 0;
    // Atomic: written to a temporary file in the same folder and renamed over the target
    // (which keeps its permissions). A missing folder is an error, except the per-machine
    // folder itself, which a new user does not have yet: it is created.
    virtual Status write_file(std::string_view path, std::string_view contents) = 0;
    virtual bool exists(std::string_view path) = 0;
    // Removing a missing file is not an error.
    virtual Status remove_file(std::string_view path) = 0;
    virtual Status copy_file(std::string_view from, std::string_view to) = 0;

    // Read, concatenate, write back; a missing file starts empty.
    Status append_file(std::string_view path, std::string_view contents);
};

class RealFileSystem final : public FileSystem {
public:
    explicit RealFileSystem(Folders folders)
        : m_folders(std::move(folders))
    {
    }

    const Folders& folders() const { return m_folders; }

    std::filesystem::path resolve(std::string_view path) override;
    Status read_file(std::string_view path, std::string* contents) override;
    Status write_file(std::string_view path, std::string_view contents) override;
    bool exists(std::string_view path) override;
    Status remove_file(std::string_view path) override;
    Status copy_file(std::string_view from, std::string_view to) override;

private:
    Folders m_folders;
};

// In memory, for tests: paths are compared without regard to case and slash direction,
// so `files` may be filled and read with any spelling; a new file is stored under the
// spelling of its first writer. A path listed in `failing_writes` (true) refuses every write
// with an error naming it.
class MemoryFileSystem final : public FileSystem {
public:
    std::map<std::string, std::string> files;
    std::map<std::string, bool> failing_writes;

    std::filesystem::path resolve(std::string_view path) override;
    Status read_file(std::string_view path, std::string* contents) override;
    Status write_file(std::string_view path, std::string_view contents) override;
    bool exists(std::string_view path) override;
    Status remove_file(std::string_view path) override;
    Status copy_file(std::string_view from, std::string_view to) override;

    static std::string key(std::string_view path);
};

}
