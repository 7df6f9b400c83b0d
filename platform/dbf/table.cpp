/*
 * Reads and writes one open table file through a one-block cache and a current record number.
 * Opening takes the sharing lock, reads the header and stands on the first visible record; scans
 * go through find_visible, which applies the deletion flag and the filter. Field reads take the
 * current record from the block, loading it on demand, while field writes go to the file and then
 * to the block, or to a pending record in memory while a fill runs. The header lock keeps shared
 * appends apart, and record locks last until unlock_all or closing.
 */
#include "platform/dbf/table.h"

#include "platform/dbf/format.h"
#include "platform/dbf/locks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vok::dbf {

namespace {

constexpr int64_t block_bytes = 64 * 1024;

std::string describe_errno(int number)
{
    return std::strerror(number);
}

}

// Records read in one call, so a scan reads the file in large blocks.
struct Table::Block {
    int64_t first { 0 };
    // Zero means the block holds nothing, whatever is still in bytes.
    int64_t count { 0 };
    // Stays 1 until read_header sets the table's record length; start() and record() depend on it.
    int64_t length { 1 };
    std::string bytes;

    bool holds(int64_t number) const { return number >= first && number < first + count; }
    // With first 346 and length 100, record 348 starts at byte 200. Only meaningful for a number
    // that holds() accepts.
    size_t start(int64_t number) const { return static_cast<size_t>((number - first) * length); }
    std::string_view record(int64_t number) const
    {
        return std::string_view(bytes).substr(start(number), static_cast<size_t>(length));
    }
    void drop() { count = 0; }
};

Table::Table(Key, std::filesystem::path path, OpenMode mode, int descriptor, FileLayer& layer)
    : m_path(std::move(path))
    , m_mode(mode)
    , m_descriptor(descriptor)
    , m_layer(layer)
    , m_block(std::make_unique<Block>())
{
}

Table::~Table()
{
    // Must come before the close, since it may still write the update date through the descriptor.
    // Its status is dropped because a destructor cannot report it.
    flush();
    // Closing the descriptor releases the sharing lock and every record lock.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

Status Table::error(const Status& cause) const
{
    // Passes on the detail rather than the message, so the table's name is put in front once even
    // when the cause already went through here.
    return error(cause.code(), cause.detail(), cause.finding(), cause.subject()).with_error_number(cause.error_number());
}

// Builds the message with the table's path in front and keeps the bare text as the detail. Ok and
// Invalid both end as an invalid status, so a call to this method never yields success.
Status Table::error(Status::Code code, std::string_view what, Status::Finding finding, std::string subject) const
{
    std::string message = "Table " + m_path.string() + ": " + std::string(what);
    std::string detail(what);
    auto const made = [&] {
        switch (code) {
        case Status::Code::NotFound:
            return Status::not_found(std::move(message), std::move(detail));
        case Status::Code::InUse:
            return Status::in_use(std::move(message), std::move(detail));
        case Status::Code::Locked:
            return Status::locked(std::move(message), std::move(detail));
        case Status::Code::Corrupt:
            return Status::corrupt(std::move(message), std::move(detail));
        case Status::Code::IoError:
            return Status::io_error(std::move(message), std::move(detail));
        case Status::Code::Invalid:
        case Status::Code::Ok:
            break;
        }
        return Status::invalid(std::move(message), std::move(detail));
    };
    return made().with_finding(finding).with_subject(std::move(subject));
}

// On failure *table stays null. Once the Table object exists it owns the descriptor, so the early
// returns below close the file and release its lock through the destructor.
Status Table::open(const std::filesystem::path& path, OpenMode mode, std::unique_ptr<Table>* table, FileLayer& layer)
{
    // Closes a table the caller still held here before the new open. Otherwise its sharing lock
    // would conflict with an exclusive open of the same file, even within this process.
    table->reset();
    int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    bool writable = descriptor >= 0;
    // A read-only table can still be read by shared users; exclusive use needs write access
    // for its lock.
    if (descriptor < 0 && (errno == EACCES || errno == EROFS) && mode == OpenMode::Shared)
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // Saved at once, because building the message strings may change errno.
        int const number = errno;
        if (number == ENOENT || number == ENOTDIR)
            return Status::not_found("Table " + path.string() + " does not exist.").with_error_number(number);
        return Status::io_error("Table " + path.string() + " cannot be opened: " + describe_errno(number) + ".").with_error_number(number);
    }
    auto opened = std::make_unique<Table>(Key {}, path, mode, descriptor, layer);
    opened->m_writable = writable;

    FileInfo info;
    if (Status status = layer.stat(descriptor, &info); !status.is_ok())
        return opened->error(status);
    if (!info.regular)
        return opened->error(Status::Code::Invalid, "not a regular file.", Status::Finding::NotAFile);

    auto const kind = mode == OpenMode::Exclusive ? LockKind::Write : LockKind::Read;
    // Taken before the header is read, so no exclusive user can empty the table between that read
    // and its use. A conflict on this lock is reported as InUse, whereas a conflict on a record is
    // Locked.
    if (Status status = layer.lock(descriptor, kind, sharing_lock_offset); !status.is_ok()) {
        if (status.is_locked())
            return opened->error(Status::Code::InUse, "in use by another program.", Status::Finding::HeldByOther);
        return opened->error(status);
    }
    if (Status status = opened->read_header(); !status.is_ok())
        return status;
    opened->go_top();
    *table = std::move(opened);
    return Status::ok();
}

// Reads the header in two steps: the fixed 32 bytes give the header's full length, and the second
// read fetches that length with the field descriptors. For a file shorter than 32 bytes nothing is
// read, and parse_header_start judges it from the empty bytes and the size.
Status Table::read_header()
{
    FileInfo info;
    if (Status status = m_layer.stat(m_descriptor, &info); !status.is_ok())
        return error(status);
    std::string bytes;
    if (info.size >= header_size) {
        if (Status status = m_layer.read_at(m_descriptor, 0, header_size, &bytes); !status.is_ok())
            return error(status);
    }
    HeaderInfo header;
    if (Status status = parse_header_start(bytes, info.size, &header); !status.is_ok())
        return error(status);
    if (Status status = m_layer.read_at(m_descriptor, 0, header.header_length, &bytes); !status.is_ok())
        return error(status);
    if (Status status = parse_fields(bytes, header, &m_fields); !status.is_ok())
        return error(status);
    // Both lengths must be set before clamp_count, which subtracts the one and divides by the
    // other.
    m_header_length = header.header_length;
    m_record_length = header.record_length;
    m_count = clamp_count(header.count, info.size);
    m_block->length = m_record_length;
    return Status::ok();
}

// With a 65-byte header and 11-byte records, a file of 90 bytes has 25 bytes after the header, so
// 25 / 11 = 2 records are present and a stored count of 3 becomes 2.
int64_t Table::clamp_count(int64_t count, int64_t file_size) const
{
    // A count beyond the records present (a writer stopped half-way) reads as the complete
    // records present; a trailing partial record is ignored.
    int64_t const present = std::max<int64_t>(0, file_size - m_header_length) / m_record_length;
    return std::min(count, present);
}

// Reads the count afresh from header bytes 4 to 7. The count is read before the size, and an
// append writes its record before its count, so a record counted here is already covered by the
// size.
Status Table::read_count(int64_t* count, int64_t* file_size) const
{
    std::string bytes;
    FileInfo info;
    if (Status status = m_layer.read_at(m_descriptor, 4, 4, &bytes); !status.is_ok())
        return error(status);
    if (Status status = m_layer.stat(m_descriptor, &info); !status.is_ok())
        return error(status);
    *count = clamp_count(read_u32(bytes, 0), info.size);
    *file_size = info.size;
    return Status::ok();
}

void Table::refresh_count() const
{
    // With an exclusive open nobody else can append, so the count in memory is already right and
    // no read is needed.
    if (m_mode == OpenMode::Exclusive)
        return;
    int64_t count = 0;
    int64_t file_size = 0;
    // A failed read keeps the previous count; this method has no way to report it.
    if (read_count(&count, &file_size).is_ok())
        m_count = count;
}

// Makes a shared table see what others wrote: the count is read again and the block dropped, so
// the next access goes to the file. An exclusive table keeps its block, which its own writes hold
// in step.
void Table::start_scan()
{
    if (m_mode == OpenMode::Exclusive)
        return;
    refresh_count();
    m_block->drop();
}

int64_t Table::record_count() const
{
    refresh_count();
    return m_count;
}

// The name is the file name without directory or extension, so a path ending in "ALUMNOS.dbf"
// gives "ALUMNOS".
Schema Table::schema() const
{
    Schema schema;
    schema.name = m_path.stem().string();
    for (auto const& field : m_fields)
        schema.fields.push_back({ field.name, field.type, field.width, field.decimals });
    return schema;
}

std::optional<int> Table::field_index(std::string_view name) const
{
    const Field* field = find(name);
    if (!field)
        return std::nullopt;
    // find returns a pointer into m_fields, so the distance from its start is the index.
    return static_cast<int>(field - m_fields.data());
}

// Tries a small cache first, keyed by the address and length of the name, which pays off when
// callers pass the same string literal again and again. The returned pointer leads into m_fields.
const Field* Table::find(std::string_view name) const
{
    for (Lookup const& lookup : m_lookups) {
        // An equal address and length prove nothing about the text, since a buffer may have been
        // reused for another name, so the name is still compared.
        if (lookup.name == name.data() && lookup.size == name.size() && names_equal(m_fields[lookup.index].name, name))
            return &m_fields[lookup.index];
    }
    for (size_t index = 0; index < m_fields.size(); ++index) {
        if (names_equal(m_fields[index].name, name)) {
            m_lookups[m_next_lookup] = { name.data(), name.size(), index };
            // The entries are replaced in turn, the oldest first.
            m_next_lookup = (m_next_lookup + 1) % m_lookups.size();
            return &m_fields[index];
        }
    }
    return nullptr;
}

// ---- Positioning

void Table::end_position(int64_t count)
{
    // The end is one past the last record: with 5 records the number becomes 6, and an empty table
    // stands at 1.
    m_at_end = true;
    m_record_number = count + 1;
}

void Table::position(int64_t number)
{
    m_at_end = false;
    m_record_number = number;
}

bool Table::at_end() const
{
    return m_at_end;
}

// Loads the block that contains the record, extending it in the direction of the scan. With
// 100-byte records a block holds 65536 / 100 = 655 of them: going forward from 1 it reads 1 to
// 655, going backward from 1000 it reads 346 to 1000.
bool Table::read_block(int64_t number) const
{
    // A shared table that jumped to a record reads that record alone: nothing says a scan
    // follows, and the jump dropped the block it had.
    int64_t const per_block = m_jumped ? 1 : std::max<int64_t>(1, block_bytes / m_record_length);
    int64_t first = number;
    // The outer max keeps the requested record in the range even when m_count is below it, so the
    // length read is at least one record.
    int64_t last = std::max(number, std::min(m_count, number + per_block - 1));
    if (m_backward) {
        first = std::max<int64_t>(1, number - per_block + 1);
        last = number;
    }
    // Dropped before the read, so a failed read cannot leave old record numbers paired with
    // changed bytes.
    m_block->drop();
    int64_t const offset = m_header_length + (first - 1) * m_record_length;
    if (!m_layer.read_at(m_descriptor, offset, (last - first + 1) * m_record_length, &m_block->bytes).is_ok())
        return false;
    m_block->first = first;
    m_block->count = last - first + 1;
    return true;
}

bool Table::load() const
{
    if (m_at_end)
        return false;
    // While a fill runs the record is in m_pending, and its number may not exist in the file yet,
    // so nothing is read.
    if (m_building || m_block->holds(m_record_number))
        return true;
    return read_block(m_record_number);
}

// Gives a view into the block or the pending record, so it holds only until the block is next
// replaced. It is empty at the end of the table or after a failed read, and the field readers
// build on that.
std::string_view Table::current_record() const
{
    if (!load())
        return {};
    if (m_building)
        return m_pending;
    return m_block->record(m_record_number);
}

bool Table::visible() const
{
    std::string_view const record = current_record();
    if (record.empty() || record[0] == '*')
        return false;
    // The filter reads fields through this table, so the table must already stand on the record
    // being tested.
    return !m_filter || m_filter(*this);
}

// The end of the table and an unreadable record both count as not deleted.
bool Table::is_deleted() const
{
    std::string_view const record = current_record();
    return !record.empty() && record[0] == '*';
}

// Walks from one record number to the next until a visible record also meets the extra condition,
// and returns 0 if there is none, a value free because records start at 1. It moves the current
// position as it goes, so the caller must set the final position itself.
int64_t Table::find_visible(int64_t from, int64_t step, int64_t count, const Condition* extra)
{
    m_backward = step < 0;
    // A scan has begun, so whole blocks pay off again after a jump.
    m_jumped = false;
    int64_t found = 0;
    for (int64_t number = from; number >= 1 && number <= count; number += step) {
        position(number);
        if (visible() && (!extra || (*extra)(*this))) {
            found = number;
            break;
        }
    }
    // Reset so that a later load outside a backward scan reads ahead, not behind.
    m_backward = false;
    return found;
}

void Table::go_top()
{
    start_scan();
    // Kept in a local because a filter that asks for record_count changes m_count during the scan;
    // the end position must match the range that was searched.
    int64_t const count = m_count;
    m_at_beginning = false;
    int64_t const found = find_visible(1, 1, count, nullptr);
    if (found == 0) {
        // With no visible record the table is at its beginning and its end at once.
        m_at_beginning = true;
        end_position(count);
        return;
    }
    position(found);
}

void Table::go_bottom()
{
    start_scan();
    int64_t const count = m_count;
    m_at_beginning = false;
    int64_t const found = find_visible(count, -1, count, nullptr);
    if (found == 0) {
        m_at_beginning = true;
        end_position(count);
        return;
    }
    position(found);
}

// Moves by visible records only. With records 2 and 4 of 5 deleted, skip(2) from record 1 goes to
// 3 and then 5, and a further skip(1) ends at number 6 with the end flag set.
void Table::skip(int64_t count)
{
    // A skip goes on with the scan: the count as it was read at the scan's start.
    int64_t const total = m_count;
    m_at_beginning = false;
    if (count == 0) {
        if (!m_at_end)
            position(m_record_number);
        return;
    }
    while (count > 0) {
        // Moving forward from the end changes nothing.
        if (m_at_end)
            return;
        int64_t const found = find_visible(m_record_number + 1, 1, total, nullptr);
        if (found == 0) {
            end_position(total);
            return;
        }
        position(found);
        --count;
    }
    while (count < 0) {
        // From the end, the first step back tries the last record itself; from a record, the one
        // before it.
        int64_t const start = m_at_end ? total : m_record_number - 1;
        int64_t const here = m_at_end ? 0 : m_record_number;
        int64_t const found = find_visible(start, -1, total, nullptr);
        if (found == 0) {
            // Nothing before: stand on the first record the moves can reach.
            if (here != 0) {
                // The failed search has moved the position, so go_top finds the first visible
                // record again. If there is none, go_top has already set both flags.
                go_top();
                if (!m_at_end)
                    m_at_beginning = true;
            } else {
                end_position(total);
                m_at_beginning = true;
            }
            return;
        }
        position(found);
        ++count;
    }
}

// Goes to the number whether or not the record is deleted or filtered out. A number outside 1 to
// count leaves the table at its end.
void Table::go_to(int64_t number)
{
    start_scan();
    // Lets read_block fetch this record alone; the next scan clears it.
    m_jumped = m_mode == OpenMode::Shared;
    int64_t const count = m_count;
    m_at_beginning = false;
    if (number < 1 || number > count) {
        end_position(count);
        return;
    }
    position(number);
}

// Searches from record 1, not from the current record, and tests the condition only on visible
// records. When nothing matches, the table is left at its end.
bool Table::locate(const Condition& condition)
{
    start_scan();
    int64_t const count = m_count;
    m_at_beginning = false;
    int64_t const found = find_visible(1, 1, count, &condition);
    if (found == 0) {
        end_position(count);
        return false;
    }
    position(found);
    return true;
}

// Does not move: the current record stays current even if the new filter rejects it, and the
// filter applies from the next scan.
void Table::set_filter(Condition condition)
{
    m_filter = std::move(condition);
}

// ---- Field reads

std::string_view Table::field_bytes(const Field& field) const
{
    std::string_view const record = current_record();
    if (record.empty())
        return {};
    // The offset counts from the record's first byte, the deletion flag, and not from the first
    // field.
    return record.substr(static_cast<size_t>(field.offset), static_cast<size_t>(field.width));
}

namespace {

// An unknown field gives an empty string, but a known field without a record gives blanks of its
// full width, so callers can rely on the width: a field of width 3 gives three blanks at the end
// of the table.
std::string stored_text(const Field* field, std::string_view bytes)
{
    if (!field)
        return {};
    if (bytes.empty())
        return std::string(static_cast<size_t>(field->width), ' ');
    return std::string(bytes);
}

// Other writers pad text with NUL bytes; the system expects blanks.
std::string with_blanks(std::string value)
{
    std::replace(value.begin(), value.end(), '\0', ' ');
    return value;
}

}

// An index out of range gives null, so the index readers treat it as the name readers treat an
// unknown name.
const Field* Table::at_index(int field) const
{
    if (field < 0 || static_cast<size_t>(field) >= m_fields.size())
        return nullptr;
    return &m_fields[static_cast<size_t>(field)];
}

// Returns the stored bytes as they are, NUL padding included; text() is the same with blanks for
// NULs.
std::string Table::raw(std::string_view name) const
{
    const Field* field = find(name);
    return stored_text(field, field ? field_bytes(*field) : std::string_view {});
}

// Avoids a copy, so the view is good only until the table loads another block or the record
// changes. Unlike text(), it is empty at the end of the table and keeps NUL bytes.
std::string_view Table::text_view(std::string_view name) const
{
    const Field* field = find(name);
    return field ? field_bytes(*field) : std::string_view {};
}

std::string_view Table::text_view(int index) const
{
    const Field* field = at_index(index);
    return field ? field_bytes(*field) : std::string_view {};
}

std::string Table::text(std::string_view name) const
{
    return with_blanks(raw(name));
}

std::string Table::text(int index) const
{
    const Field* field = at_index(index);
    return with_blanks(stored_text(field, field ? field_bytes(*field) : std::string_view {}));
}

double Table::number(std::string_view name) const
{
    const Field* field = find(name);
    if (!field)
        return 0;
    return decode_number(field_bytes(*field));
}

double Table::number(int index) const
{
    const Field* field = at_index(index);
    if (!field)
        return 0;
    return decode_number(field_bytes(*field));
}

Date Table::date(std::string_view name) const
{
    const Field* field = find(name);
    if (!field)
        return {};
    return decode_date(field_bytes(*field));
}

bool Table::logical(std::string_view name) const
{
    const Field* field = find(name);
    if (!field)
        return false;
    return decode_logical(field_bytes(*field));
}

// ---- Field writes

Status Table::check_writable(std::string_view name, const Field** field, std::optional<FieldType> type)
{
    *field = find(name);
    if (!*field)
        return error(Status::Code::Invalid, "has no field " + std::string(name) + ".", Status::Finding::NoSuchField, std::string(name));
    if (type && (*field)->type != *type)
        return error(Status::Code::Invalid, "field " + (*field)->name + " is of type " + std::string(1, static_cast<char>((*field)->type)) + ".");
    if (m_at_end)
        return error(Status::Code::Invalid, "no current record to write " + (*field)->name + " in.");
    return Status::ok();
}

// The single path for changes to a current record. While a fill runs it touches only m_pending;
// otherwise it writes the file first and the block after, so a failed write leaves the block as it
// was. It takes no record lock; lock_record does that.
Status Table::write_at_record(int64_t offset_in_record, std::string_view bytes)
{
    auto const overwrite = [&bytes](std::string& copy, size_t start) {
        if (start + bytes.size() <= copy.size())
            std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(start));
    };
    auto const start = static_cast<size_t>(offset_in_record);
    if (m_building) {
        overwrite(m_pending, start);
        return Status::ok();
    }
    // With a 65-byte header and 11-byte records, offset 1 in record 3 is byte 65 + 22 + 1 = 88.
    int64_t const offset = m_header_length + (m_record_number - 1) * m_record_length + offset_in_record;
    if (Status status = m_layer.write_at(m_descriptor, offset, bytes); !status.is_ok())
        return error(status);
    // The block stays in step with the file.
    if (m_block->holds(m_record_number))
        overwrite(m_block->bytes, m_block->start(m_record_number) + start);
    // Makes flush write the update date. Appends and zap do not need this, as they write the date
    // together with the count.
    m_changed = true;
    return Status::ok();
}

Status Table::write_field(const Field& field, std::string_view bytes)
{
    // The encoders give exactly the field's width; this is the one place that writes a field.
    if (bytes.size() != static_cast<size_t>(field.width))
        return error(Status::Code::Invalid, "value for " + field.name + " does not fit.", Status::Finding::ValueTooWide, field.name);
    return write_at_record(field.offset, bytes);
}

Status Table::set_text(std::string_view name, std::string_view value)
{
    const Field* field = nullptr;
    if (Status status = check_writable(name, &field, FieldType::Character); !status.is_ok())
        return status;
    return write_field(*field, encode_text(value, field->width));
}

// The encoder's bytes are stored even when the number does not fit, and the error follows. Inside
// a fill that returns this error, nothing reaches the file.
Status Table::set_number(std::string_view name, double value)
{
    const Field* field = nullptr;
    if (Status status = check_writable(name, &field, FieldType::Numeric); !status.is_ok())
        return status;
    auto const encoded = encode_number(value, field->width, field->decimals);
    if (Status status = write_field(*field, encoded.bytes); !status.is_ok())
        return status;
    if (!encoded.fits)
        return error(Status::Code::Invalid, "number " + std::to_string(value) + " is too wide for field " + field->name + ".",
            Status::Finding::ValueTooWide, field->name);
    return Status::ok();
}

Status Table::set_date(std::string_view name, const Date& value)
{
    const Field* field = nullptr;
    if (Status status = check_writable(name, &field, FieldType::Date); !status.is_ok())
        return status;
    auto const encoded = encode_date(value, field->width);
    if (!encoded)
        return error(Status::Code::Invalid, "impossible date for field " + field->name + ".");
    return write_field(*field, *encoded);
}

Status Table::set_logical(std::string_view name, bool value)
{
    const Field* field = nullptr;
    if (Status status = check_writable(name, &field, FieldType::Logical); !status.is_ok())
        return status;
    return write_field(*field, encode_logical(value, field->width));
}

// Turns text into the field's own type and hands it to the typed setter, which checks the position
// and writes. Text that cannot be read as that type changes nothing.
Status Table::set_from_text(std::string_view name, std::string_view value)
{
    const Field* field = find(name);
    if (!field)
        return error(Status::Code::Invalid, "has no field " + std::string(name) + ".", Status::Finding::NoSuchField, std::string(name));
    switch (field->type) {
    case FieldType::Character:
        return set_text(name, value);
    case FieldType::Numeric: {
        auto const number = parse_number_text(value);
        if (!number)
            return error(Status::Code::Invalid, "\"" + std::string(value) + "\" is not a number for field " + field->name + ".");
        return set_number(name, *number);
    }
    case FieldType::Date: {
        auto const date = parse_date_text(value);
        if (!date)
            return error(Status::Code::Invalid, "\"" + std::string(value) + "\" is not a date for field " + field->name + ".");
        return set_date(name, *date);
    }
    case FieldType::Logical: {
        auto const logical = parse_logical_text(value);
        if (!logical)
            return error(Status::Code::Invalid, "\"" + std::string(value) + "\" is not a logical value for field " + field->name + ".");
        return set_logical(name, *logical);
    }
    }
    return error(Status::Code::Invalid, "field " + field->name + " has an unknown type.");
}

// Changes only the flag byte at offset 0. The record keeps its number and its data, so passing
// false brings it back.
Status Table::set_deleted(bool deleted)
{
    if (m_at_end)
        return error(Status::Code::Invalid, "no current record to delete.");
    return write_at_record(0, deleted ? "*" : " ");
}

// ---- Appending, updating, emptying, flushing

Status Table::fill_in_memory(std::string* record, int64_t number, const Fill& fill)
{
    // Without a fill the record stays as given: append then adds a blank record, and update finds
    // no change to write.
    if (!fill)
        return Status::ok();
    // The fill sees the table on the new record; afterwards it stands where it stood.
    struct Building {
        Table& table;
        bool at_end;
        int64_t number;
        Building(Table& building, std::string* record, int64_t on)
            : table(building)
            , at_end(building.m_at_end)
            , number(building.m_record_number)
        {
            // The record is lent to m_pending for the fill, where the setters and readers find it.
            // Leaving the end position lets check_writable accept writes even if the table stood
            // at its end.
            table.m_pending = std::move(*record);
            table.m_building = true;
            table.position(on);
        }
        // Runs on every way out, also when the fill throws, so the table never stays in building
        // mode.
        ~Building()
        {
            table.m_building = false;
            table.m_at_end = at_end;
            table.m_record_number = number;
        }
    };
    Building const building(*this, record, number);
    Status status = fill(*this);
    *record = std::move(m_pending);
    m_pending.clear();
    return status;
}

// Leaves the file with exactly count records and the end mark. With a 65-byte header and two
// 11-byte records the mark goes to byte 87 and the file becomes 88 bytes long.
Status Table::cut_to_count(int64_t count)
{
    // The mark goes over the first byte past the records before the rest is cut, so a crash
    // between the two leaves the mark in place; and the cut keeps the mark's byte rather than
    // writing it anew past the end, which a file-size limit could refuse.
    int64_t const end = m_header_length + count * m_record_length;
    if (Status status = m_layer.write_at(m_descriptor, end, std::string(1, end_marker)); !status.is_ok())
        return status;
    return m_layer.truncate(m_descriptor, end + 1);
}

void Table::roll_back(int64_t count)
{
    // Best effort after a failed write: the next append repairs what this leaves.
    cut_to_count(count);
}

// The number the fill sees is provisional, since others may append before the lock is held; the
// final number comes from the count read under the lock. A failing fill leaves the file untouched.
Status Table::append(const Fill& fill)
{
    // Blanks make every field empty and the flag "not deleted".
    std::string record(static_cast<size_t>(m_record_length), ' ');
    // Built before the lock is taken, so other machines wait only for the writes.
    if (Status status = fill_in_memory(&record, m_count + 1, fill); !status.is_ok())
        return status;

    // The header lock makes "read count, write record, write count" one step for every
    // process appending to this file.
    HeaderLock lock(m_layer, m_descriptor, m_mode == OpenMode::Shared);
    if (!lock.status().is_ok())
        return error(lock.status());
    int64_t count = 0;
    int64_t file_size = 0;
    if (Status status = read_count(&count, &file_size); !status.is_ok())
        return status;
    if (count >= maximum_record_count)
        return error(Status::Code::Invalid, "is full.", Status::Finding::TooLarge);

    // This is where the old end mark stands, so the new record overwrites it and brings its own
    // mark in the same write.
    int64_t const end = m_header_length + count * m_record_length;
    // Bytes past the counted records and their end mark are what an append that failed or
    // was cut short left; they go before this one is written.
    if (file_size > end + 1) {
        if (Status status = cut_to_count(count); !status.is_ok())
            return error(status);
    }
    record.push_back(end_marker);
    if (Status status = m_layer.write_at(m_descriptor, end, record); !status.is_ok()) {
        roll_back(count);
        return error(status);
    }
    // Only now does the record count: a failure before this line adds nothing.
    if (Status status = m_layer.write_at(m_descriptor, 1, encode_header_update(count + 1)); !status.is_ok()) {
        roll_back(count);
        return error(status);
    }
    // The block must hold the record alone, without the end mark.
    record.pop_back();

    m_count = count + 1;
    // The new record becomes the block, so reading it back needs no file access, and the table now
    // stands on it rather than where it stood before the append.
    m_block->first = m_count;
    m_block->count = 1;
    m_block->bytes = std::move(record);
    m_at_beginning = false;
    position(m_count);
    return Status::ok();
}

// Runs the fill on a copy of the current record and writes the difference in one call, so a
// failing fill changes nothing in the file.
Status Table::update(const Fill& fill)
{
    if (m_at_end)
        return error(Status::Code::Invalid, "no current record to write in.");
    std::string_view const stored = current_record();
    if (stored.empty())
        return error(Status::Code::Corrupt, "record " + std::to_string(m_record_number) + " cannot be read.", Status::Finding::Damaged);
    // Copied because the view leads into the block, which may change while the fill runs.
    std::string const before(stored);
    std::string record = before;
    if (Status status = fill_in_memory(&record, m_record_number, fill); !status.is_ok())
        return status;
    // Only the span that changed, so fields this fill did not touch are not written back.
    auto const first = std::mismatch(before.begin(), before.end(), record.begin()).first - before.begin();
    if (first == static_cast<std::ptrdiff_t>(before.size()))
        return Status::ok();
    // The end of the span, found by comparing from the back. If "AB12" becomes "AB92", first is 2
    // and last is 3, so one byte is written.
    auto const last = before.rend() - std::mismatch(before.rbegin(), before.rend(), record.rbegin()).first;
    return write_at_record(first, std::string_view(record).substr(static_cast<size_t>(first), static_cast<size_t>(last - first)));
}

Status Table::zap()
{
    if (m_mode != OpenMode::Exclusive)
        return error(Status::Code::InUse, "can only be emptied when opened exclusively.");
    // The records go before the count is reset. If the work stops in between, clamp_count finds no
    // records after the header and still gives 0.
    if (Status status = m_layer.truncate(m_descriptor, m_header_length); !status.is_ok())
        return error(status);
    if (Status status = m_layer.write_at(m_descriptor, m_header_length, std::string(1, end_marker)); !status.is_ok())
        return error(status);
    if (Status status = m_layer.write_at(m_descriptor, 1, encode_header_update(0)); !status.is_ok())
        return error(status);
    m_count = 0;
    m_block->drop();
    end_position(0);
    m_at_beginning = true;
    return Status::ok();
}

Status Table::flush()
{
    if (!m_changed)
        return Status::ok();
    // Field changes are already in the file by now; what remains is the date in header bytes 1 to
    // 3.
    m_changed = false;
    // The date of last update only; the count stays as the appends left it.
    std::string date = encode_header_update(0).substr(0, 3);
    if (Status status = m_layer.write_at(m_descriptor, 1, date); !status.is_ok())
        return error(status);
    return Status::ok();
}

// ---- Record locks

Status Table::lock_record()
{
    return lock_record(m_record_number);
}

// Locks do not nest: locking a record twice takes one lock, and unlock_all releases everything at
// once. An exclusive open needs none, as its sharing lock already keeps others out.
Status Table::lock_record(int64_t number)
{
    // Below record 1 lie the sharing and header locks, which a record lock must never touch.
    if (number < 1)
        return error(Status::Code::Invalid, "has no record " + std::to_string(number) + " to lock.");
    if (m_mode == OpenMode::Exclusive)
        return Status::ok();
    if (m_locks.contains(number))
        return Status::ok();
    Status status = m_layer.lock(m_descriptor, LockKind::Write, record_lock_offset(number));
    if (status.is_locked())
        return error(Status::Code::Locked, "record " + std::to_string(number) + " is locked by another program.", Status::Finding::HeldByOther);
    if (!status.is_ok())
        return error(status);
    m_locks.insert(number);
    // What the lock protects is read again now that nobody else may change it.
    refresh_count();
    // Only this record is replaced in the block. If it cannot be read, the whole block goes, so
    // the next access reads the file instead of a stale copy. A record outside the block is read
    // fresh anyway.
    if (m_block->holds(number)) {
        std::string bytes;
        int64_t const offset = m_header_length + (number - 1) * m_record_length;
        if (m_layer.read_at(m_descriptor, offset, m_record_length, &bytes).is_ok())
            m_block->bytes.replace(m_block->start(number), bytes.size(), bytes);
        else
            m_block->drop();
    }
    return Status::ok();
}

// Releases the record locks only; the sharing lock stays until the table is closed.
void Table::unlock_all()
{
    for (int64_t const number : m_locks)
        m_layer.unlock(m_descriptor, record_lock_offset(number));
    m_locks.clear();
}

}
