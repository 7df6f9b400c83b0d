/*
 * Turns paths in the system's style into native ones and reads, writes and deletes whole files, on
 * disk or in a map. On disk, the path's prefix picks a base folder and its components are then
 * matched one at a time against what is there. Results travel as a Status, and failed system calls
 * pass on their errno value. Appending and copying are a full read followed by a full write, so on
 * disk they take on the size limit of the one and the replace-by-rename of the other.
 */
#include "platform/base/files.h"

#include "platform/base/codepage.h"
#include "platform/base/text.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace vok {

namespace {

std::string error_text(int error) { return std::generic_category().message(error); }

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// An unset variable and an empty one both give an empty string, so callers use their default in
// either case.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path home_folder()
{
    std::string home = environment("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with `found` null when the user has no entry, hence both tests. The
    // strings of `entry` lie in `buffer`, so the folder must be copied into the result before the
    // buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found
        && found->pw_dir)
        return found->pw_dir;
    return "/tmp";
}

// Serves OEM and UTF-8 text alike, because no byte of a multi-byte UTF-8 character equals a
// backslash.
std::string with_slashes(std::string_view path)
{
    std::string slashed(path);
    for (char& c : slashed) {
        if (c == '\\')
            c = '/';
    }
    return slashed;
}

bool equals_ignoring_case(std::string_view left, std::string_view right)
{
    return left.size() == right.size() && to_upper(left) == to_upper(right);
}

// Splits a system-style path (OEM text, slashes already) into its base folder and the rest;
// nothing for a native absolute path.
std::optional<fs::path> base_folder(std::string_view& rest, const Folders& folders)
{
    // The slash after the colon is optional: "c:/UltAlumno.tx" leaves "/UltAlumno.tx" and
    // "c:UltAlumno.tx" leaves "UltAlumno.tx", which resolve_path treats the same because it skips
    // empty components.
    if (rest.size() >= 2 && (rest[0] == 'c' || rest[0] == 'C') && rest[1] == ':') {
        rest.remove_prefix(2);
        return folders.machine;
    }
    constexpr std::string_view install_prefix = "/kolvam";
    // The prefix must be a whole component: "/KOLVAM/len" leaves "/len" in the install folder,
    // while "/kolvamos/len" falls through as a native path. This has to precede the test for a
    // leading slash, which would claim both.
    if (rest.size() >= install_prefix.size()
        && equals_ignoring_case(rest.substr(0, install_prefix.size()), install_prefix)
        && (rest.size() == install_prefix.size() || rest[install_prefix.size()] == '/')) {
        rest.remove_prefix(install_prefix.size());
        return folders.install;
    }
    if (rest.starts_with('/'))
        return std::nullopt;
    return folders.install;
}

// The entry of `folder` that is `component` apart from case; the smallest name when several
// are, so the choice does not depend on the order of the folder.
std::optional<std::string> find_ignoring_case(const fs::path& folder, std::string_view component)
{
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    // A missing or unreadable folder counts as no match, so the caller keeps the written spelling.
    if (error)
        return std::nullopt;
    std::optional<std::string> best;
    std::string wanted = to_upper(component);
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        // Names on disk are UTF-8 and `component` is OEM, so the name is converted before the two
        // are compared; otherwise accented letters would not match.
        if (to_upper(utf8_to_oem(name)) != wanted)
            continue;
        if (!best || name < *best)
            best = name;
    }
    return best;
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as present and
// keeps its exact spelling.
bool path_exists(const fs::path& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

}

Folders Folders::from_environment(const fs::path& default_install)
{
    Folders folders;
    std::string machine = environment("VOK_MACHINE_DIR");
    if (!machine.empty()) {
        folders.machine = machine;
    } else {
        std::string state = environment("XDG_STATE_HOME");
        // A relative $XDG_STATE_HOME is treated like an unset one; it would tie the machine folder
        // to the current directory.
        fs::path state_folder = state.empty() || state.front() != '/'
            ? home_folder() / ".local" / "state"
            : fs::path(state);
        folders.machine = state_folder / "kolvam";
    }
    std::string install = environment("VOK_INSTALL_DIR");
    folders.install = install.empty() ? default_install : fs::path(install);
    return folders;
}

fs::path default_install_folder()
{
    std::error_code error;
    fs::path const program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return fs::current_path(error);
    fs::path const folder = program.parent_path();
    // For /opt/app/bin/tool the candidates are /opt/app/bin, /opt/app/bin/kolvam and
    // /opt/app/share/kolvam, and the first that contains a "len" folder wins. When none does, the
    // program's own folder is returned, so the result may lack the data.
    for (const auto& candidate : { folder, folder / "kolvam", folder.parent_path() / "share" / "kolvam" }) {
        if (fs::is_directory(candidate / "len", error))
            return candidate;
    }
    return folder;
}

// Extends `current` by one component at a time, so each lookup happens in the folder already
// matched. A path that matches nothing still yields a name, which write_file needs to create new
// files.
fs::path resolve_path(std::string_view path, const Folders& folders)
{
    std::string slashed = with_slashes(path);
    std::string_view rest = slashed;
    auto base = base_folder(rest, folders);
    // A native absolute path is the caller's exact choice. It comes as OEM text from the
    // programs (a chosen file) but as UTF-8 from tools; OEM names are never valid UTF-8 in
    // practice, since the accented letters of CP850 are UTF-8 continuation bytes.
    if (!base)
        return is_valid_utf8(slashed) ? slashed : oem_to_utf8(slashed);
    fs::path current = *base;

    bool matching = true;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        // Trailing blanks never name a file, as on the system's own platform: names taken
        // from padded table fields open the file they name.
        std::string_view component = trim_right(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view {} : rest.substr(slash + 1);
        // Empty components come from a leading or doubled slash, or from one made of blanks;
        // appending one would put a stray separator at the end of the path.
        if (component.empty() || component == ".")
            continue;
        std::string native = oem_to_utf8(component);
        // The exact spelling goes first, so names that differ only in case stay distinct and most
        // folders need no listing. ".." is appended as written, since a folder listing does not
        // contain it.
        if (!matching || component == ".." || path_exists(current / native)) {
            current /= native;
            continue;
        }
        auto found = find_ignoring_case(current, component);
        if (!found) {
            // Nothing below a missing folder can match either.
            matching = false;
            current /= native;
            continue;
        }
        current /= *found;
    }
    return current;
}

Status FileSystem::append_file(std::string_view path, std::string_view contents)
{
    std::string existing;
    Status status = read_file(path, &existing);
    // Not-found is the one failure let through, and `existing` is then empty. Going on after
    // another failure would replace the whole file with just the new text.
    if (!status.is_ok() && !status.is_not_found())
        return status;
    existing.append(contents);
    return write_file(path, existing);
}

fs::path RealFileSystem::resolve(std::string_view path) { return resolve_path(path, m_folders); }

// `contents` is filled only after the last byte has arrived, so every failure leaves it empty
// rather than partly read.
Status RealFileSystem::read_file(std::string_view path, std::string* contents)
{
    contents->clear();
    fs::path native = resolve(path);
    auto unreadable = [&](std::string const& reason) { return Status::io_error("Cannot read " + quoted(native) + ": " + reason, reason); };
    auto failed = [&](int error) { return unreadable(error_text(error)).with_error_number(error); };
    // Without waiting: opening a named pipe would otherwise block until someone writes to it.
    int descriptor = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        int error = errno;
        // ENOTDIR means a parent in the path is not a folder, so the file counts as missing too.
        if (error == ENOENT || error == ENOTDIR) {
            std::string const reason = error_text(error);
            return Status::not_found("Cannot read " + quoted(native) + ": " + reason, reason).with_error_number(error);
        }
        return failed(error);
    }
    // Closes the descriptor on every return below. The error number is taken from errno before
    // this destructor runs, so close cannot overwrite it.
    struct Closer {
        int descriptor;
        ~Closer() { close(descriptor); }
    } closer { descriptor };

    struct stat status {};
    // Asks about the open descriptor and not the path, so the answers describe the very file that
    // is read.
    if (fstat(descriptor, &status) != 0)
        return failed(errno);
    // Opening a folder for reading succeeds, so it has to be turned down here.
    if (S_ISDIR(status.st_mode))
        return failed(EISDIR);
    // Only files are read: a pipe or a device may never end.
    if (!S_ISREG(status.st_mode))
        return unreadable("it is not a file").with_finding(Status::Finding::NotAFile);
    auto too_large = [&] {
        std::string const reason = "the file is larger than " + std::to_string(maximum_file_size / (1024 * 1024)) + " MB";
        return Status::invalid("Cannot read " + quoted(native) + ": " + reason, reason).with_finding(Status::Finding::TooLarge);
    };
    // Refuses a large file before memory is reserved for it. The limit itself passes: 67108864
    // bytes are read, one more is refused.
    if (status.st_size > 0 && static_cast<std::uintmax_t>(status.st_size) > maximum_file_size)
        return too_large();

    std::string data;
    data.reserve(static_cast<size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return failed(errno);
        }
        if (count == 0)
            break;
        data.append(buffer, static_cast<size_t>(count));
        // Checked again because a file can grow during the read or report size 0, as many under
        // /proc do. `data` exceeds the limit by at most one buffer before the read stops.
        if (data.size() > maximum_file_size)
            return too_large();
    }
    *contents = std::move(data);
    return Status::ok();
}

// The order matters: the temporary file is filled, synced and closed before the rename, and until
// then the old target is untouched. Failures after the temporary file exists go through `abandon`,
// which deletes it.
Status RealFileSystem::write_file(std::string_view path, std::string_view contents)
{
    fs::path native = resolve(path);
    auto failure = [&](int error) {
        std::string const reason = error_text(error);
        return Status::io_error("Cannot write " + quoted(native) + ": " + reason, reason).with_error_number(error);
    };
    // A path that ends in a slash, such as "/tmp/", names a folder.
    if (!native.has_filename())
        return failure(EISDIR);

    fs::path folder = native.parent_path();
    if (folder.empty())
        folder = ".";
    struct stat folder_status {};
    if (stat(folder.c_str(), &folder_status) != 0) {
        int error = errno;
        // Only the per-machine folder is made on demand: a new user has none yet.
        // Compared with a trailing separator on both, so "$VOK_MACHINE_DIR/" counts too.
        bool is_machine_folder = !m_folders.machine.empty()
            && (folder / "").lexically_normal() == (m_folders.machine / "").lexically_normal();
        if (error != ENOENT || !is_machine_folder)
            return failure(error);
        std::error_code created;
        fs::create_directories(m_folders.machine, created);
        if (created)
            return failure(created.value());
    } else if (!S_ISDIR(folder_status.st_mode)) {
        return failure(ENOTDIR);
    }

    // The temporary file sits next to the target, so the rename never crosses file systems.
    std::random_device random;
    fs::path temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 8 && descriptor < 0; ++attempt) {
        temporary = folder
            / ("." + native.filename().string() + ".tmp" + std::to_string(getpid()) + "-"
                + std::to_string(random()));
        // O_EXCL fails on a name already taken, so no existing file is opened by accident. Only
        // that case tries another name; other errors would just repeat.
        descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0)
        return failure(errno);

    // `error` is passed by value, so close and unlink may change errno without altering the
    // report.
    auto abandon = [&](int error) {
        if (descriptor >= 0)
            close(descriptor);
        unlink(temporary.c_str());
        return failure(error);
    };

    struct stat target_status {};
    // The rename puts a new file in place, so the old one's mode is copied first; 07777 drops the
    // file type bits. A new target keeps 0666 less the umask.
    if (stat(native.c_str(), &target_status) == 0 && S_ISREG(target_status.st_mode))
        fchmod(descriptor, target_status.st_mode & 07777);

    size_t written = 0;
    while (written < contents.size()) {
        ssize_t count = ::write(descriptor, contents.data() + written, contents.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        // write may take fewer bytes than offered, so the next round continues from here.
        written += static_cast<size_t>(count);
    }
    // Sends the data to disk before the rename can expose it under the real name. EINVAL means
    // this file does not support syncing and is let through.
    if (fsync(descriptor) != 0 && errno != EINVAL)
        return abandon(errno);
    int closed = close(descriptor);
    // close can still report a delayed write error, so its result is tested before the rename. The
    // -1 keeps `abandon` from closing the descriptor twice.
    descriptor = -1;
    if (closed != 0)
        return abandon(errno);
    if (rename(temporary.c_str(), native.c_str()) != 0)
        return abandon(errno);
    return Status::ok();
}

bool RealFileSystem::exists(std::string_view path)
{
    std::error_code error;
    // Follows links, unlike path_exists, so a link without its target gives false, as does an
    // error.
    return fs::exists(resolve(path), error);
}

Status RealFileSystem::remove_file(std::string_view path)
{
    fs::path native = resolve(path);
    if (unlink(native.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR)
        return Status::ok();
    int const error = errno;
    std::string const reason = error_text(error);
    return Status::io_error("Cannot delete " + quoted(native) + ": " + reason, reason).with_error_number(error);
}

// Carries over the bytes but not the source's permissions. Nothing is written when the read fails.
Status RealFileSystem::copy_file(std::string_view from, std::string_view to)
{
    std::string contents;
    Status status = read_file(from, &contents);
    if (!status.is_ok())
        return status;
    return write_file(to, contents);
}

// "Ctl\Secuen.cia" gives "ctl/secuen.cia". Prefixes are not resolved and trailing blanks stay, so
// "\kolvam\len\x" and "len\x" are different files here.
std::string MemoryFileSystem::key(std::string_view path) { return with_slashes(to_lower(path)); }

namespace {

// Tries the exact spelling first, then scans the map in order for the first equal key. The scan is
// needed because tests fill the maps directly, under any spelling. A template, so it serves both
// `files` and `failing_writes`.
template<typename Map>
auto find_key(Map& map, std::string_view path)
{
    std::string wanted = MemoryFileSystem::key(path);
    auto exact = map.find(std::string(path));
    if (exact != map.end())
        return exact;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (MemoryFileSystem::key(it->first) == wanted)
            return it;
    }
    return map.end();
}

}

fs::path MemoryFileSystem::resolve(std::string_view path) { return with_slashes(path); }

Status MemoryFileSystem::read_file(std::string_view path, std::string* contents)
{
    contents->clear();
    auto found = find_key(files, path);
    if (found == files.end())
        return Status::not_found("Cannot read \"" + std::string(path) + "\": no such file", "no such file").with_error_number(ENOENT);
    *contents = found->second;
    return Status::ok();
}

Status MemoryFileSystem::write_file(std::string_view path, std::string_view contents)
{
    // Refused before `files` is touched, so the old contents stay. An entry set to false lets the
    // write through.
    auto failing = find_key(failing_writes, path);
    if (failing != failing_writes.end() && failing->second)
        return Status::io_error("Cannot write \"" + std::string(path) + "\": write refused", "write refused").with_error_number(EIO);
    auto found = find_key(files, path);
    if (found != files.end()) {
        // Assigns through the iterator; adding the new spelling would create a second entry for
        // the same file.
        found->second = std::string(contents);
        return Status::ok();
    }
    files.emplace(std::string(path), std::string(contents));
    return Status::ok();
}

bool MemoryFileSystem::exists(std::string_view path) { return find_key(files, path) != files.end(); }

Status MemoryFileSystem::remove_file(std::string_view path)
{
    auto found = find_key(files, path);
    if (found != files.end())
        files.erase(found);
    return Status::ok();
}

// Goes through write_file, so a target listed in `failing_writes` refuses copies too.
Status MemoryFileSystem::copy_file(std::string_view from, std::string_view to)
{
    std::string contents;
    Status status = read_file(from, &contents);
    if (!status.is_ok())
        return status;
    return write_file(to, contents);
}

}
