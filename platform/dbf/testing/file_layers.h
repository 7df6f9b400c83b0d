#pragma once

// File layers for tests, fuzz targets and benches only: they wrap another layer (the real one
// unless told) to count, delay, record or fail the calls a table makes. The programs never
// link them.

#include "platform/dbf/file_layer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vok::dbf {

// Passes every call on to another layer; the wrappers below override what they watch.
class ForwardingFileLayer : public FileLayer {
public:
    explicit ForwardingFileLayer(FileLayer& inner = FileLayer::real())
        : m_inner(inner)
    {
    }
    Status read_at(int descriptor, int64_t offset, int64_t size, std::string* bytes) override;
    Status write_at(int descriptor, int64_t offset, std::string_view bytes) override;
    Status truncate(int descriptor, int64_t size) override;
    Status stat(int descriptor, FileInfo*) override;
    Status lock(int descriptor, LockKind, int64_t offset) override;
    Status wait_for_lock(int descriptor, LockKind, int64_t offset) override;
    void unlock(int descriptor, int64_t offset) override;

protected:
    FileLayer& m_inner;
};

struct FileCalls {
    int64_t reads { 0 };
    int64_t bytes_read { 0 };
    int64_t writes { 0 };
    int64_t truncates { 0 };
    int64_t stats { 0 };
    // Lock and wait-for-lock calls; unlocks apart.
    int64_t locks { 0 };
    int64_t unlocks { 0 };
};

// Counts the calls by kind (safe across threads).
class CountingFileLayer : public ForwardingFileLayer {
public:
    using ForwardingFileLayer::ForwardingFileLayer;
    FileCalls calls() const;
    void reset();

    Status read_at(int descriptor, int64_t offset, int64_t size, std::string* bytes) override;
    Status write_at(int descriptor, int64_t offset, std::string_view bytes) override;
    Status truncate(int descriptor, int64_t size) override;
    Status stat(int descriptor, FileInfo*) override;
    Status lock(int descriptor, LockKind, int64_t offset) override;
    Status wait_for_lock(int descriptor, LockKind, int64_t offset) override;
    void unlock(int descriptor, int64_t offset) override;

private:
    std::atomic<int64_t> m_reads { 0 }, m_bytes_read { 0 }, m_writes { 0 }, m_truncates { 0 }, m_stats { 0 },
        m_locks { 0 }, m_unlocks { 0 };
};

// A network file system in miniature: each read, stat and lock call (unlocks too) first waits
// a fixed time, as a round trip to the server would.
class DelayingFileLayer : public ForwardingFileLayer {
public:
    DelayingFileLayer(std::chrono::nanoseconds delay, FileLayer& inner = FileLayer::real())
        : ForwardingFileLayer(inner)
        , m_delay(delay)
    {
    }
    Status read_at(int descriptor, int64_t offset, int64_t size, std::string* bytes) override;
    Status stat(int descriptor, FileInfo*) override;
    Status lock(int descriptor, LockKind, int64_t offset) override;
    Status wait_for_lock(int descriptor, LockKind, int64_t offset) override;
    void unlock(int descriptor, int64_t offset) override;

private:
    void wait() const;
    std::chrono::nanoseconds m_delay;
};

// A write or a truncation, as a file received it.
struct FileChange {
    enum class Kind { Write, Truncate };
    std::filesystem::path file;
    Kind kind { Kind::Write };
    // Where the write starts, or the size the file was cut to.
    int64_t offset { 0 };
    std::string bytes;
};

// Keeps every successful write and truncation, in order, with the file's path.
class RecordingFileLayer : public ForwardingFileLayer {
public:
    using ForwardingFileLayer::ForwardingFileLayer;
    std::vector<FileChange> changes() const;
    // The changes made to one file.
    std::vector<FileChange> changes_to(const std::filesystem::path&) const;

    Status write_at(int descriptor, int64_t offset, std::string_view bytes) override;
    Status truncate(int descriptor, int64_t size) override;

private:
    void note(int descriptor, FileChange);
    mutable std::mutex m_mutex;
    std::vector<FileChange> m_changes;
};

// Applies the first `count` changes to `target` (a copy of the file as it was before them),
// as a crash right after change `count` would have left it.
Status apply_changes(const std::vector<FileChange>&, size_t count, const std::filesystem::path& target);

// Fails writes and truncations (counted together from 1) numbered `first_failing` to
// `first_failing + failing - 1` with the system error `error_number` (ENOSPC, EFBIG, EIO...);
// the others pass.
class FailingFileLayer : public ForwardingFileLayer {
public:
    FailingFileLayer(int64_t first_failing, int error_number, int64_t failing = INT64_MAX, FileLayer& inner = FileLayer::real())
        : ForwardingFileLayer(inner)
        , m_first_failing(first_failing)
        , m_failing(failing)
        , m_error_number(error_number)
    {
    }
    Status write_at(int descriptor, int64_t offset, std::string_view bytes) override;
    Status truncate(int descriptor, int64_t size) override;
    int64_t changes_seen() const { return m_seen; }

private:
    bool fails_next();
    int64_t m_first_failing;
    int64_t m_failing;
    int m_error_number;
    std::atomic<int64_t> m_seen { 0 };
};

// Refuses every write lock (record and append locks) for a reason of its own, as a table this
// machine may only read does; the open's sharing lock is taken as usual.
class RefusingLocksFileLayer : public ForwardingFileLayer {
public:
    using ForwardingFileLayer::ForwardingFileLayer;
    Status lock(int descriptor, LockKind, int64_t offset) override;
};

}
