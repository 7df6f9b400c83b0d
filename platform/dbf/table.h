#pragma once

// One dBASE III table file: typed field access on the current record, moves that skip deleted
// records and honour a filter, appends, record locks, and sharing between processes.
//
// Sharing uses open-file-description locks, which belong to one open of the file, so two
// tables open on one file conflict even inside one process:
// - a shared open holds a read lock on the sharing byte, an exclusive open a write lock;
// - a record lock is a write lock on one byte per record, far beyond the end of the file;
// - an append holds the header lock around "read count, write record, write count".
//
// What is kept in memory. A table reads records in blocks of 64 KB (backwards for a backward
// move; a shared table reads only the record that go_to() jumped to) and serves moves and
// field reads from the block it holds. An exclusive table keeps its block and its count as
// long as it is open: nobody else writes the file. A shared table drops its block and reads
// the header's count again at the start of each scan (go_top, go_bottom, go_to, locate);
// skip() goes on with the scan's count and block. record_count() reads the count again.
// Taking a record lock reads the count and that record again. So a record is never older
// than the start of the scan that reached it, a record that another program appended is seen
// by the next scan, and what a lock protects is read after the lock was granted, never from
// an earlier block. That is safe because other programs change a record only under its lock,
// and append only under the header lock, under which this table reads the count for its own
// appends. The table's own writes go to the file at once and to its block.
//
// Writes are whole where it matters: an append builds its record in memory and writes it with
// the end-of-file mark in one write before the count is raised, so a crash at any point leaves
// no counted record half written; bytes past the counted records (an append that failed or was
// cut short) are cut off by the next append, and a failed append cuts off its own. update()
// writes what its fill changed in one write. Any other field write goes to the file at once
// and never reaches past its field.

#include "platform/base/status.h"
#include "platform/base/text.h"
#include "platform/dbf/file_layer.h"
#include "platform/dbf/schema.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vok::dbf {

enum class OpenMode { Shared, Exclusive };

// A field as the file describes it; `offset` counts from the start of the record (the
// deletion flag is byte 0).
struct Field {
    std::string name;
    FieldType type { FieldType::Character };
    int width { 1 };
    int decimals { 0 };
    int offset { 1 };
};

class Table;

// A condition over the current record, for filters and look-ups.
using Condition = std::function<bool(const Table&)>;

// Writes an empty table (no records) with the schema's fields, replacing any file there.
// The file is written in full under a temporary name and then renamed, so a failure never
// leaves half a table.
Status create_table(const std::filesystem::path&, const Schema&);

// A schema that dBASE III can store: 1 to 255 fields, names of 1 to 10 letters, digits or
// underscores, unique without regard to case; C 1 to 254 wide, N 1 to 20 with fewer decimals
// than width - 1 (or none), D 8, L 1.
Status validate_schema(const Schema&);

// "ALUMNOS" gives "ALUMNOS.dbf"; a name that has an extension keeps it.
std::string with_table_extension(std::string_view name);

class Table {
public:
    // Opens an existing table. A missing file gives a not-found status, a table that another
    // open holds in the other mode an in-use status, a damaged file a corrupt status; each
    // message names the file. Every call on the open file goes through `layer`.
    static Status open(const std::filesystem::path&, OpenMode, std::unique_ptr<Table>* table,
        FileLayer& layer = FileLayer::standard());

    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    OpenMode mode() const { return m_mode; }
    // Opened for reading and writing; a shared open of a file it may not write reads only.
    bool writable() const { return m_writable; }
    const std::vector<Field>& fields() const { return m_fields; }
    Schema schema() const;
    // Without regard to case.
    std::optional<int> field_index(std::string_view name) const;
    bool has_field(std::string_view name) const { return field_index(name).has_value(); }

    // Records in the file, deleted ones included, whatever the filter.
    int64_t record_count() const;
    // 1 to record_count() on a record; record_count() + 1 at the end position.
    int64_t record_number() const { return m_record_number; }
    bool at_end() const;
    // Set when a move backwards found no record before the current one.
    bool at_beginning() const { return m_at_beginning; }
    bool is_deleted() const;

    // Moves. Each skips deleted records and records the filter rejects; finding none gives
    // the end position, where every field reads blank, 0, an empty date or false.
    void go_top();
    void go_bottom();
    // Forward by `count` records (backward for a negative count). Moving back past the first
    // record stays on it and sets at_beginning(); moving on past the last gives the end
    // position; moving back from the end position goes to the last record.
    void skip(int64_t count = 1);
    // Positions on record `number` as it stands (deleted or filtered, as dBASE does); a
    // number outside 1 to record_count() gives the end position.
    void go_to(int64_t number);
    // From the top, the first record that meets the condition; false and the end position
    // when none does.
    bool locate(const Condition&);

    // A filter that every move honours from now on; it does not move the record pointer.
    void set_filter(Condition);
    void clear_filter() { m_filter = nullptr; }
    bool has_filter() const { return static_cast<bool>(m_filter); }

    // Field values of the current record. An unknown field name reads as blank.
    // Character: the stored text, padded with blanks to the field's width.
    std::string text(std::string_view field) const;
    // The same without a copy, for scans that only compare it: valid until the table moves,
    // is written or locks a record; NUL padding of other writers stays as stored. Empty at the
    // end position or for an unknown field.
    std::string_view text_view(std::string_view field) const;
    // Numeric: the number stored; blank or unreadable contents give 0.
    double number(std::string_view field) const;
    // Date: stored YYYYMMDD; blank or invalid contents give an empty date.
    Date date(std::string_view field) const;
    // Logical: T, t, Y or y give true; anything else false.
    bool logical(std::string_view field) const;
    // The field's bytes as stored, whatever its type.
    std::string raw(std::string_view field) const;
    // The same reads by a field's index (field_index), for scans that find their fields once
    // rather than at every record; an index of no field reads as an unknown name does.
    std::string text(int field) const;
    std::string_view text_view(int field) const;
    double number(int field) const;

    // Field writes on the current record. At the end position nothing is written and an
    // invalid status is returned, as for an unknown field or a value of another type's field.
    // Character: cut or padded with blanks to the width.
    Status set_text(std::string_view field, std::string_view value);
    // Numeric: rounded to the field's decimals (halves away from zero), right-aligned. A
    // number too wide for its field is stored as asterisks, as dBASE does (it reads back as
    // 0), and reported with an invalid status.
    Status set_number(std::string_view field, double value);
    // Date: an empty date is stored blank; an impossible one (month 13) is refused.
    Status set_date(std::string_view field, const Date& value);
    Status set_logical(std::string_view field, bool value);
    // A value given as text, read by the field's type: C as it stands; N as a number (blank
    // is 0); D as dd/mm/yyyy or YYYYMMDD (blank is empty); L as T/F, Y/N or .T./.F. (blank is
    // false). Meant for building tables from text sources; unreadable text is refused.
    Status set_from_text(std::string_view field, std::string_view value);
    // Marks or unmarks the current record as deleted.
    Status set_deleted(bool deleted);

    // Sets the fields of a new record, in memory: `fill` sees the table standing on it and uses
    // the field writes above (and reads) on it, nothing else.
    using Fill = std::function<Status(Table&)>;
    // A record at the end, filled by `fill`, written whole with the end-of-file mark in one
    // write before the count is raised; it becomes the current record (the filter is not
    // consulted). A fill that fails writes nothing and gives its status. In shared mode other
    // processes may append at the same time.
    Status append(const Fill& fill);
    Status append_blank() { return append({}); }
    // Changes the current record through `fill` and writes the bytes that changed in one write;
    // a fill that fails writes nothing.
    Status update(const Fill& fill);
    // Removes every record. Only with exclusive use.
    Status zap();
    // Writes the header's date of last update after changes; the data is already in the file.
    Status flush();

    // Record locks. In exclusive mode they succeed at once and lock nothing. A record that
    // another open holds gives a locked status.
    Status lock_record();
    Status lock_record(int64_t number);
    void unlock_all();
    bool holds_lock(int64_t number) const { return m_locks.contains(number); }

    // Only open() makes tables; the key keeps the constructor to it.
    class Key {
        friend class Table;
        Key() = default;
    };
    Table(Key, std::filesystem::path, OpenMode, int descriptor, FileLayer&);

private:
    struct Block;

    Status read_header();
    int64_t clamp_count(int64_t count, int64_t file_size) const;
    // The header's count and the file's size, as they stand.
    Status read_count(int64_t* count, int64_t* file_size) const;
    // Shared use: the count again (kept on failure).
    void refresh_count() const;
    // Shared use: the count again and no block, so a scan sees what others wrote before it.
    void start_scan();
    void position(int64_t number);
    void end_position(int64_t count);
    // The first record from `from` on, going by `step`, that the moves may stop on and that
    // meets `extra`; 0 when none does. Leaves the pointer on the last record looked at.
    int64_t find_visible(int64_t from, int64_t step, int64_t count, const Condition* extra);
    bool visible() const;
    // Makes the current record available; false at the end position or on a short read.
    bool load() const;
    bool read_block(int64_t number) const;
    std::string_view current_record() const;
    Status fill_in_memory(std::string* record, int64_t number, const Fill&);
    // Cuts the file back to `count` records and the end mark.
    Status cut_to_count(int64_t count);
    // The same after a failed write, whatever it gives.
    void roll_back(int64_t count);
    const Field* find(std::string_view name) const;
    const Field* at_index(int field) const;
    std::string_view field_bytes(const Field&) const;
    Status write_field(const Field&, std::string_view bytes);
    Status write_at_record(int64_t offset_in_record, std::string_view bytes);
    Status check_writable(std::string_view name, const Field**, std::optional<FieldType> type);
    Status error(Status::Code, std::string_view what, Status::Finding = Status::Finding::None, std::string subject = {}) const;
    // A failure of the file layer or the header reader, as this table's.
    Status error(const Status& cause) const;

    std::filesystem::path m_path;
    OpenMode m_mode;
    int m_descriptor { -1 };
    FileLayer& m_layer;
    bool m_writable { true };
    std::vector<Field> m_fields;
    int64_t m_header_length { 0 };
    int64_t m_record_length { 0 };
    // The count as last read (see above for when).
    mutable int64_t m_count { 0 };
    int64_t m_record_number { 1 };
    bool m_at_end { true };
    bool m_at_beginning { false };
    // Set while a fill builds a record in m_pending.
    bool m_building { false };
    std::string m_pending;
    // Set while a move goes backwards, so blocks are read towards the start.
    mutable bool m_backward { false };
    // Set by go_to in shared use until the next move.
    bool m_jumped { false };
    bool m_changed { false };
    Condition m_filter;
    std::set<int64_t> m_locks;

    // Field look-ups by where the caller's name lies (a literal, at every record of a scan);
    // a hit is checked against the field's name, so a reused buffer cannot mislead.
    struct Lookup {
        const char* name { nullptr };
        size_t size { 0 };
        size_t index { 0 };
    };
    mutable std::array<Lookup, 16> m_lookups {};
    mutable size_t m_next_lookup { 0 };
    // The records read last, in one block.
    std::unique_ptr<Block> m_block;
};

}
