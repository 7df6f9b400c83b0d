// The table layer on a damaged file: open, move, read every field, write and append. The input
// is the whole file; its last bytes also steer the moves.

#include "platform/dbf/table.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The name is built once per process and reused, so each input overwrites the last; the process id
// in it keeps parallel runs apart.
std::filesystem::path scratch_file()
{
    // In memory where the system has it: a file is written for every input.
    std::filesystem::path const folder = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    static std::filesystem::path const path = folder / ("vok-fuzz-" + std::to_string(getpid()) + ".dbf");
    return path;
}

// Reads before it writes, so that the reads meet the records as this pass found them. `steer` sets
// the moves and the deleted mark.
void exercise(vok::dbf::Table& table, std::uint8_t steer)
{
    for (table.go_top(); !table.at_end(); table.skip()) {
        for (vok::dbf::Field const& field : table.fields()) {
            (void)table.raw(field.name);
            switch (field.type) {
            case vok::dbf::FieldType::Character:
                (void)table.text(field.name);
                break;
            case vok::dbf::FieldType::Numeric:
                (void)table.number(field.name);
                break;
            case vok::dbf::FieldType::Date:
                (void)table.date(field.name);
                break;
            case vok::dbf::FieldType::Logical:
                (void)table.logical(field.name);
                break;
            }
        }
        (void)table.is_deleted();
    }
    table.go_bottom();
    // Back 0 to 4 records, then to the record numbered by the whole byte, whether the table has it
    // or not: for 13, back 3, then to record 13.
    table.skip(-static_cast<int>(steer % 5));
    table.go_to(steer);
    table.go_to(table.record_count() + 1);
    // Tries each setter on every field whatever its type. The results are dropped, so a refused
    // value does not stop the append.
    auto const fill = [steer](vok::dbf::Table& record) {
        for (vok::dbf::Field const& field : record.fields()) {
            (void)record.set_from_text(field.name, "12345678901234567890");
            (void)record.set_number(field.name, -1e15);
            (void)record.set_text(field.name, "ab\xa2");
        }
        (void)record.set_deleted(steer & 1);
        return vok::Status::ok();
    };
    if (!table.append(fill).is_ok())
        return;
    (void)table.update([](vok::dbf::Table& record) { return record.set_deleted(false); });
    (void)table.lock_record();
    table.unlock_all();
    (void)table.flush();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::filesystem::path const path = scratch_file();
    // The stream is a temporary, closed at the end of this statement, so the writing is over
    // before a table opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::uint8_t const steer = size > 0 ? data[size - 1] : 0;
    // The exclusive pass opens the file as the shared pass left it, with any record appended
    // there, not the input afresh.
    for (vok::dbf::OpenMode const mode : { vok::dbf::OpenMode::Shared, vok::dbf::OpenMode::Exclusive }) {
        std::unique_ptr<vok::dbf::Table> table;
        if (vok::dbf::Table::open(path, mode, &table).is_ok())
            exercise(*table, steer);
    }
    return 0;
}
