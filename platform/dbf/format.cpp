/*
 * Translates between the bytes of a dBASE table and the structures the programs use. A header is
 * read in two steps: parse_header_start checks the fixed part and fills in the lengths, and
 * parse_fields uses those to walk the field list. encode_header writes the same layout for a new
 * table, and encode_header_update the part that changes with the records. For values, the encode
 * functions make field bytes, the decode functions read them and fall back to 0, a blank date or
 * false, and the parse functions for text refuse what they cannot read.
 */
#include "platform/dbf/format.h"

#include "platform/base/clock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace vok::dbf {

namespace {

// Unlike trim in the text rules, this also drops zero bytes, which can fill unused space in names
// and fields.
std::string_view trim_blanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\0'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    return text;
}

unsigned char byte_at(std::string_view bytes, size_t offset)
{
    // Taken as unsigned so that bytes above 0x7F do not turn negative in sums and shifts. The
    // offset is not checked.
    return static_cast<unsigned char>(bytes[offset]);
}

// Low byte first, as the format stores its numbers: 300 becomes 0x2C 0x01. The bytes must already
// exist in the string.
void put_u16(std::string& bytes, size_t offset, int64_t value)
{
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put_u32(std::string& bytes, size_t offset, int64_t value)
{
    for (size_t index = 0; index < 4; ++index)
        bytes[offset + index] = static_cast<char>((value >> (8 * index)) & 0xFF);
}

std::string date_stamp(const Date& date)
{
    std::string bytes(3, '\0');
    // The year is one byte counted from 1900, so 2024 is stored as 124. Years outside 1900 to 2155
    // are set to the nearest end.
    bytes[0] = static_cast<char>(std::clamp(date.year - 1900, 0, 255));
    bytes[1] = static_cast<char>(date.month);
    bytes[2] = static_cast<char>(date.day);
    return bytes;
}

bool all_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The caller must have checked the digits. There is no overflow check either, and the date readers
// here pass at most four.
int digits_value(std::string_view text)
{
    int value = 0;
    for (char const c : text)
        value = value * 10 + (c - '0');
    return value;
}

bool accepted_version(unsigned char version)
{
    // dBASE III and IV (with or without memo) and FoxPro tables share this layout.
    int const level = version & 0x07;
    // The low three bits give the level, so 0x83 (dBASE III with memo) counts as 3. The FoxPro
    // versions have 0 to 2 in those bits and are therefore listed whole.
    return level == 3 || level == 4 || version == 0x30 || version == 0x31 || version == 0x32;
}

}

int64_t read_u32(std::string_view bytes, size_t offset)
{
    int64_t value = 0;
    // Assembled in 64 bits, so a value with the top bit set stays positive.
    for (size_t index = 0; index < 4; ++index)
        value |= static_cast<int64_t>(byte_at(bytes, offset + index)) << (8 * index);
    return value;
}

namespace {

using Finding = Status::Finding;

Status finding(Finding found, std::string what) { return Status::corrupt(std::move(what)).with_finding(found); }

}

// `bytes` is the start of the file and file_size the length of the whole. On an error, part of
// `header` may already be filled in.
Status parse_header_start(std::string_view bytes, int64_t file_size, HeaderInfo* header)
{
    // This test must stay first, because the reads below do not check their offsets.
    if (file_size < header_size || static_cast<int64_t>(bytes.size()) < header_size)
        return finding(Finding::TooShort, "the file is too short to be a table (" + std::to_string(file_size) + " bytes).");
    if (!accepted_version(byte_at(bytes, 0)))
        return finding(Finding::NotATable, "the file is not a dBASE table.");
    // The count is taken as the header states it; it is not compared with the file size here.
    header->count = read_u32(bytes, 4);
    header->header_length = byte_at(bytes, 8) | (byte_at(bytes, 9) << 8);
    header->record_length = byte_at(bytes, 10) | (byte_at(bytes, 11) << 8);
    // The least a header can hold is the fixed part, one field descriptor and the end mark.
    if (header->header_length < header_size + descriptor_size + 1)
        return finding(Finding::Damaged, "the header length " + std::to_string(header->header_length) + " is too small.");
    if (header->header_length > file_size)
        return finding(Finding::HeaderCut, "the header is cut short: the file has " + std::to_string(file_size) + " bytes, the header "
            + std::to_string(header->header_length) + ".");
    // One byte is the deletion mark, so a record with any field has at least two.
    if (header->record_length < 2)
        return finding(Finding::Damaged, "the record length " + std::to_string(header->record_length) + " is too small.");
    return Status::ok();
}

// Needs the lengths that parse_header_start has checked. On an error, `fields` may hold the fields
// read so far.
Status parse_fields(std::string_view header, const HeaderInfo& info, std::vector<Field>* fields)
{
    fields->clear();
    // Byte 0 of a record is the deletion mark, so the first field starts at 1.
    int offset = 1;
    for (int64_t position = header_size;; position += descriptor_size) {
        // Tested before the end mark is looked for, so a list without one stops at the header's
        // end instead of running into the records.
        if (position >= info.header_length || position >= static_cast<int64_t>(header.size()))
            return finding(Finding::Damaged, "the field list has no end mark.");
        auto const start = static_cast<size_t>(position);
        if (header[start] == field_list_end)
            break;
        if (position + descriptor_size > info.header_length)
            return finding(Finding::HeaderCut, "the field list is cut short.");
        // The name has 11 bytes and ends at the first zero byte; whatever follows that byte is
        // ignored. Without a zero byte, find gives npos and min keeps all 11.
        std::string_view name = header.substr(start, 11);
        name = name.substr(0, std::min(name.find('\0'), name.size()));
        name = trim_blanks(name);
        // Looser than the rule for new tables: any visible ASCII character is accepted, so tables
        // made by other programs can be read.
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F; }))
            return finding(Finding::Damaged, "field " + std::to_string(fields->size() + 1) + " has no valid name.");
        Field field;
        field.name = std::string(name);
        char const type = header[start + 11];
        field.width = byte_at(header, start + 16);
        field.decimals = byte_at(header, start + 17);
        switch (type) {
        case 'C':
            field.type = FieldType::Character;
            // Wide text fields keep the high byte of their width in the decimals byte.
            field.width += field.decimals * 256;
            field.decimals = 0;
            break;
        case 'N':
        // Type F is also stored as digits in text form, so it is read like N.
        case 'F':
            field.type = FieldType::Numeric;
            break;
        case 'D':
            field.type = FieldType::Date;
            break;
        case 'L':
            field.type = FieldType::Logical;
            break;
        default:
            // An unknown type refuses the whole table.
            return finding(Finding::Damaged, "field " + field.name + " has type '" + std::string(1, type) + "', which cannot be read.");
        }
        if (field.width < 1)
            return finding(Finding::Damaged, "field " + field.name + " has no width.");
        field.offset = offset;
        offset += field.width;
        fields->push_back(std::move(field));
    }
    if (fields->empty())
        return finding(Finding::Damaged, "the table has no fields.");
    // By now the offset is 1 plus the sum of the widths: fields of 10 and 5 need a record length
    // of 16. A mismatch would shift the records read after the first.
    if (offset != info.record_length)
        return finding(Finding::Damaged, "the record length " + std::to_string(info.record_length) + " does not match its fields ("
            + std::to_string(offset) + ").");
    return Status::ok();
}

// Expects a schema that validate_schema has accepted, since lengths and widths are written without
// a check that they fit their bytes.
std::string encode_header(const Schema& schema, const Date& date)
{
    int64_t const header_length = header_size + descriptor_size * static_cast<int64_t>(schema.fields.size()) + 1;
    int64_t record_length = 1;
    for (auto const& field : schema.fields)
        record_length += field.width;

    // Filled with zero bytes, so what is not set below, including the rest of each name, is
    // already zero.
    std::string bytes(static_cast<size_t>(header_length), '\0');
    // Version 3 is a plain dBASE III table without a memo file.
    bytes[0] = 0x03;
    bytes.replace(1, 3, date_stamp(date));
    put_u32(bytes, 4, 0);
    put_u16(bytes, 8, header_length);
    put_u16(bytes, 10, record_length);
    bytes[29] = static_cast<char>(code_page_mark);
    size_t position = header_size;
    for (auto const& field : schema.fields) {
        // Ten characters at most leave a zero byte to end the name.
        std::string const name = field.name.substr(0, 10);
        std::transform(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(position),
            [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
        // The enumerator's own value is written as the type byte, so it has to be the letter that
        // parse_fields reads.
        bytes[position + 11] = static_cast<char>(field.type);
        bytes[position + 16] = static_cast<char>(field.width);
        // For text fields this byte must be 0, because parse_fields would read it as the high byte
        // of the width.
        bytes[position + 17] = static_cast<char>(field.type == FieldType::Numeric ? field.decimals : 0);
        position += descriptor_size;
    }
    bytes[position] = field_list_end;
    return bytes;
}

// Makes the seven header bytes from offset 1: three for the date of the last change and four for
// the record count. They are neighbours, so one write can update both and leave the version byte
// alone.
std::string encode_header_update(int64_t count)
{
    std::string bytes = date_stamp(today());
    bytes.resize(7);
    put_u32(bytes, 3, count);
    return bytes;
}

bool names_equal(std::string_view left, std::string_view right)
{
    if (left.size() != right.size())
        return false;
    // Only ASCII letters are folded; other bytes must match exactly.
    auto const upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (size_t index = 0; index < left.size(); ++index)
        if (left[index] != right[index] && upper(left[index]) != upper(right[index]))
            return false;
    return true;
}

// ---- Values

std::string encode_text(std::string_view value, int width)
{
    // A longer text is cut to the width without notice. The width must not be negative, as the
    // cast would make it huge.
    std::string bytes(value.substr(0, static_cast<size_t>(width)));
    bytes.resize(static_cast<size_t>(width), ' ');
    return bytes;
}

// Builds the digits from whole units of the last decimal. For 1234.5 with width 8 and 2 decimals,
// 123450 units split into 1234 and 50, giving " 1234.50". A number that does not fit fills the
// field with asterisks and clears `fits`, so a caller can refuse it instead of storing it.
EncodedNumber encode_number(double value, int width, int decimals)
{
    EncodedNumber result;
    auto const stars = [&] {
        result.bytes.assign(static_cast<size_t>(width), '*');
        result.fits = false;
        return result;
    };
    if (!std::isfinite(value))
        return stars();
    // Wider fractions than this cannot be held exactly; such fields do not occur.
    decimals = std::clamp(decimals, 0, 15);
    double const scale = std::pow(10.0, decimals);
    // Halves away from zero, as the system rounds; beyond this the digits would be noise.
    double const scaled = std::round(std::fabs(value) * scale);
    // The limit also keeps the conversion to int64_t below within its range.
    if (scaled >= 1e18)
        return stars();
    auto const units = static_cast<int64_t>(scaled);
    auto const divisor = static_cast<int64_t>(scale);
    std::string digits = std::to_string(units / divisor);
    if (decimals > 0) {
        std::string fraction = std::to_string(units % divisor);
        // Puts back the zeros that the remainder loses: 3.05 with 2 decimals is 305 units, the
        // remainder is 5, and the fraction must be "05".
        fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
        digits += "." + fraction;
    }
    // A negative value that rounds to nothing gets no sign: -0.004 with 2 decimals is "0.00".
    if (value < 0 && units != 0)
        digits.insert(0, 1, '-');
    // The sign and the point count too, so -100 does not fit a width of 3.
    if (static_cast<int>(digits.size()) > width)
        return stars();
    result.bytes = std::string(static_cast<size_t>(width) - digits.size(), ' ') + digits;
    return result;
}

std::optional<std::string> encode_date(const Date& date, int width)
{
    // Must come before the validity check, which refuses a blank date. An empty date is stored as
    // blanks.
    if (date.is_blank())
        return std::string(static_cast<size_t>(width), ' ');
    if (!is_valid_date(date))
        return std::nullopt;
    char buffer[16];
    // Year first: 5 March 2024 is "20240305". The check above limits the year to four digits, so
    // the text has exactly eight.
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", date.year, date.month, date.day);
    return encode_text(buffer, width);
}

std::string encode_logical(bool value, int width)
{
    return encode_text(value ? "T" : "F", width);
}

double decode_number(std::string_view bytes)
{
    std::string_view text = trim_blanks(bytes);
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a plus.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Requiring a digit or a point keeps out a second sign and words such as "inf", which
    // from_chars would take. A field full of asterisks reads as 0 here.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return 0;
    double value = 0;
    // Reads as far as the number goes and ignores the rest, so "12x" is 12. The fixed format stops
    // at an exponent: "1e5" is 1.
    auto const result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return negative ? -value : value;
}

Date decode_date(std::string_view bytes)
{
    std::string_view const text = trim_blanks(bytes);
    // Anything but eight digits, or digits that make no calendar date, reads as the blank date, so
    // a bad field does not stop the reading of a record.
    if (text.size() != 8 || !all_digits(text))
        return {};
    Date const date { digits_value(text.substr(6, 2)), digits_value(text.substr(4, 2)), digits_value(text.substr(0, 4)) };
    if (!is_valid_date(date))
        return {};
    return date;
}

bool decode_logical(std::string_view bytes)
{
    std::string_view const text = trim_blanks(bytes);
    // Any other content counts as false, including an empty field.
    return !text.empty() && (text.front() == 'T' || text.front() == 't' || text.front() == 'Y' || text.front() == 'y');
}

// Stricter than decode_number: the whole text must be a number, or the result is empty. A blank
// text is 0.
std::optional<double> parse_number_text(std::string_view value)
{
    std::string_view text = trim_blanks(value);
    if (text.empty())
        return 0.0;
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Digits with an optional fraction, nothing else.
    size_t const point = text.find('.');
    std::string_view const whole = text.substr(0, point);
    std::string_view const fraction = point == std::string_view::npos ? std::string_view {} : text.substr(point + 1);
    // At least one side of the point needs digits, so "." is refused. In "1.2.3" the fraction is
    // "2.3", which is not all digits.
    if ((whole.empty() && fraction.empty()) || (!whole.empty() && !all_digits(whole)) || (!fraction.empty() && !all_digits(fraction)))
        return std::nullopt;
    double number = 0;
    auto const result = std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::fixed);
    // The number must also use up the whole text and be within the range of a double.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(number))
        return std::nullopt;
    return negative ? -number : number;
}

std::optional<Date> parse_date_text(std::string_view value)
{
    std::string_view const text = trim_blanks(value);
    // These are what a blank date looks like once its outer blanks are gone: the "  /  /    " of
    // format_date becomes "/  /". They give a blank date, not a failure.
    if (text.empty() || text == "/  /" || text == "//")
        return Date {};
    // Eight digits are read as yyyymmdd, anything else as dd/mm/yyyy. "1/2/2024" also has eight
    // characters, but its slashes send it to parse_date.
    if (text.size() != 8 || !all_digits(text))
        return parse_date(text);
    Date const date { digits_value(text.substr(6, 2)), digits_value(text.substr(4, 2)), digits_value(text.substr(0, 4)) };
    // Here an impossible date is refused, where decode_date would give a blank one.
    if (!is_valid_date(date))
        return std::nullopt;
    return date;
}

std::optional<bool> parse_logical_text(std::string_view value)
{
    std::string_view text = trim_blanks(value);
    // Takes the letter out of the dotted form, so ".T." is read like "T".
    if (text.size() == 3 && text.front() == '.' && text.back() == '.')
        text = text.substr(1, 1);
    // An empty text is false, as an empty field is in decode_logical; an unknown letter is refused
    // below.
    if (text.empty())
        return false;
    if (text.size() != 1)
        return std::nullopt;
    switch (text.front()) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return false;
    default:
        return std::nullopt;
    }
}

Date today()
{
    return SystemClock().today();
}

}
