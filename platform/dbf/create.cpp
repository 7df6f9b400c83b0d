/*
 * Creates an empty table on disk from a schema. create_table first validates the schema, then
 * checks that no other program holds the table, and only then encodes the header and writes it.
 * The bytes go to a temporary file beside the target that is renamed over it at the end, so a
 * failure on the way leaves an existing table as it was. Failures come back as a Status that names
 * the layout or the table.
 */
#include "platform/dbf/format.h"
#include "platform/dbf/locks.h"
#include "platform/dbf/table.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vok::dbf {

namespace {

Status schema_error(const Schema& schema, std::string_view what)
{
    return Status::invalid("Table layout " + schema.name + ": " + std::string(what));
}

bool valid_name(std::string_view name)
{
    // The header keeps 11 bytes for a name, so 10 characters leave room for the closing zero byte.
    if (name.empty() || name.size() > 10)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Refuses to replace a table that some program has open.
Status check_not_in_use(const std::filesystem::path& path)
{
    // The lock probe asks for a write lock, which needs a descriptor open for writing. A table
    // that does not exist yet ends here with ok, as nothing can have it open.
    int const descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return Status::ok();
    // The lock is a probe and is not kept: closing the descriptor releases it. Only a locked
    // status refuses the replacement.
    Status const status = FileLayer::real().lock(descriptor, LockKind::Write, sharing_lock_offset);
    ::close(descriptor);
    if (status.is_locked())
        return Status::in_use("Table " + path.string() + " is in use by another program and cannot be replaced.")
            .with_finding(Status::Finding::HeldByOther);
    return Status::ok();
}

Status write_whole(const std::filesystem::path& path, std::string_view bytes)
{
    // The temporary file sits in the table's own directory, because rename cannot cross file
    // systems. For "dir/stock.dbf" the pattern is "dir/.stock.dbf.XXXXXX".
    std::string name = ".";
    name += path.filename().string();
    name += ".XXXXXX";
    std::string temporary = (path.parent_path() / name).string();
    // mkstemp writes the chosen name back into the string, which the rename and the unlink below
    // then use.
    int const descriptor = ::mkstemp(temporary.data());
    auto const failed = [](int number) { return Status::io_error(std::strerror(number)).with_error_number(number); };
    if (descriptor < 0) {
        // errno is saved at once, since building the message may change it.
        int const number = errno;
        return Status::io_error("Table " + path.string() + " cannot be created: " + std::strerror(number) + ".").with_error_number(number);
    }
    // From here each step runs only while the status is ok, so the first failure is the one
    // reported.
    Status status = FileLayer::real().write_at(descriptor, 0, bytes);
    // mkstemp makes a file that only its owner can open; this opens it to the group for writing
    // and to others for reading. fchmod is not reduced by the umask.
    if (status.is_ok() && ::fchmod(descriptor, 0664) != 0)
        status = failed(errno);
    // On disk before the rename, so a crash leaves the old table or the whole new one.
    if (status.is_ok() && ::fsync(descriptor) != 0)
        status = failed(errno);
    // The descriptor is closed whatever happened before, but a close error does not replace an
    // earlier one.
    if (::close(descriptor) != 0 && status.is_ok())
        status = failed(errno);
    if (status.is_ok() && ::rename(temporary.c_str(), path.c_str()) != 0)
        status = failed(errno);
    // Reached with a failure only when the rename did not take place, so the unlink removes the
    // temporary file and not the table.
    if (!status.is_ok()) {
        ::unlink(temporary.c_str());
        return Status::io_error("Table " + path.string() + " cannot be created: " + status.message()).with_error_number(status.error_number());
    }
    return Status::ok();
}

}

Status validate_schema(const Schema& schema)
{
    if (schema.fields.empty() || schema.fields.size() > 255)
        return schema_error(schema, "a table has 1 to 255 fields.");
    // Counts from 1 for the deletion mark that opens a record.
    int64_t record_length = 1;
    for (size_t index = 0; index < schema.fields.size(); ++index) {
        auto const& field = schema.fields[index];
        if (!valid_name(field.name))
            return schema_error(schema, "field name \"" + field.name + "\" is not 1 to 10 letters, digits or underscores.");
        // Looking only at earlier fields still compares each pair once. Case is ignored because
        // encode_header writes names in capitals, where "Name" and "NAME" would be the same.
        for (size_t other = 0; other < index; ++other) {
            if (names_equal(schema.fields[other].name, field.name))
                return schema_error(schema, "field " + field.name + " is named twice.");
        }
        bool fits = true;
        switch (field.type) {
        case FieldType::Character:
            fits = field.width >= 1 && field.width <= 254 && field.decimals == 0;
            break;
        case FieldType::Numeric:
            // A fraction needs a point and at least one digit before it, hence width - 2: a width
            // of 5 allows 3 decimals ("9.999"), and widths 1 and 2 allow none.
            fits = field.width >= 1 && field.width <= 20 && field.decimals >= 0
                && (field.decimals == 0 || field.decimals <= std::min(15, field.width - 2));
            break;
        case FieldType::Date:
            fits = field.width == 8 && field.decimals == 0;
            break;
        case FieldType::Logical:
            fits = field.width == 1 && field.decimals == 0;
            break;
        default:
            return schema_error(schema, "field " + field.name + " has an unknown type.");
        }
        if (!fits)
            return schema_error(schema, "field " + field.name + " has a width or decimals its type cannot have.");
        record_length += field.width;
    }
    if (record_length > 0xFFFF)
        return schema_error(schema, "the record is longer than 65535 bytes.");
    return Status::ok();
}

// The order matters: encode_header relies on widths that validation has accepted, and the rename
// in write_whole would replace a table under a program that has it open.
Status create_table(const std::filesystem::path& path, const Schema& schema)
{
    if (Status status = validate_schema(schema); !status.is_ok())
        return status;
    if (Status status = check_not_in_use(path); !status.is_ok())
        return status;
    std::string bytes = encode_header(schema, today());
    // With no records, the end marker follows the header directly.
    bytes.push_back(end_marker);
    return write_whole(path, bytes);
}

std::string with_table_extension(std::string_view name)
{
    std::filesystem::path const path(name);
    // Only the last part of the path counts: "dir.v2/stock" gets ".dbf", while "stock.old" stays
    // as it is.
    if (path.has_extension())
        return std::string(name);
    return std::string(name) + ".dbf";
}

}
