#pragma once

// Every call a table makes on its open file goes through a FileLayer, so tests and benches can
// watch or disturb them (platform/dbf/testing/file_layers.h: count them, slow them down as a
// network share does, record the writes to replay a crash after any one of them, or make a
// write fail).
//
// Installing one: pass it to Table::open (or TableSet::use), or, for code that opens its own
// tables (a whole engine run in a bench), make it the process's default for a while with a
// ScopedDefaultFileLayer. Without either, tables use FileLayer::real(). A layer must outlive
// the tables that use it.

#include "platform/base/status.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vok::dbf {

enum class LockKind { Read, Write };

struct FileInfo {
    int64_t size { 0 };
    bool regular { false };
};

class FileLayer {
public:
    virtual ~FileLayer() = default;

    // The whole range; the end of the file before it gives a corrupt status.
    virtual Status read_at(int descriptor, int64_t offset, int64_t size, std::string* bytes) = 0;
    // The whole of `bytes`, in one call where the system allows.
    virtual Status write_at(int descriptor, int64_t offset, std::string_view bytes) = 0;
    virtual Status truncate(int descriptor, int64_t size) = 0;
    virtual Status stat(int descriptor, FileInfo*) = 0;
    // Open-file-description locks on one byte. A lock that another open holds gives a locked
    // status at once; any other failure an I/O status with the system's reason.
    virtual Status lock(int descriptor, LockKind, int64_t offset) = 0;
    // The same, waiting while another open holds it.
    virtual Status wait_for_lock(int descriptor, LockKind, int64_t offset) = 0;
    virtual void unlock(int descriptor, int64_t offset) = 0;

    // The system's calls.
    static FileLayer& real();
    // What tables use when they are given no layer: real() unless a ScopedDefaultFileLayer
    // says otherwise.
    static FileLayer& standard();
};

// Makes `layer` the default for its lifetime (tests and benches only), then restores the one
// before it.
class ScopedDefaultFileLayer {
public:
    explicit ScopedDefaultFileLayer(FileLayer& layer);
    ~ScopedDefaultFileLayer();
    ScopedDefaultFileLayer(const ScopedDefaultFileLayer&) = delete;
    ScopedDefaultFileLayer& operator=(const ScopedDefaultFileLayer&) = delete;

private:
    FileLayer* m_previous;
};

// The messages of the system's failures, shared by the real layer and the fakes.
Status read_failure(int error_number);
Status write_failure(int error_number);

}
