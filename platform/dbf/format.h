#pragma once

// The dBASE III file layout and the encoding of field values, apart from any open file, so
// each rule can be tested on its own.
//
// Header (32 bytes): version 0x03; date of last update (year - 1900, month, day); record count
// (4 bytes, little-endian); header length (2); record length (2); reserved, with the code page
// mark at byte 29. Then one 32-byte descriptor per field (name in 11 bytes, NUL-padded; type;
// 4 reserved; width; decimals; 14 reserved) and the end mark 0x0D. Records follow, each a
// deletion flag (' ' or '*') and the fields' bytes, and the file ends with 0x1A.

#include "platform/base/status.h"
#include "platform/base/text.h"
#include "platform/dbf/schema.h"
#include "platform/dbf/table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok::dbf {

inline constexpr int64_t header_size = 32;
inline constexpr int64_t descriptor_size = 32;
inline constexpr char field_list_end = 0x0D;
inline constexpr char end_marker = 0x1A;
inline constexpr int64_t maximum_record_count = 0xFFFFFFFFll;
// CP850, the code page every text of the system is stored in.
inline constexpr unsigned char code_page_mark = 0x02;

struct HeaderInfo {
    int64_t count { 0 };
    int64_t header_length { 0 };
    int64_t record_length { 0 };
};

// Messages name no file: the table adds its own name.
Status parse_header_start(std::string_view first_bytes, int64_t file_size, HeaderInfo*);
Status parse_fields(std::string_view header, const HeaderInfo&, std::vector<Field>*);
std::string encode_header(const Schema&, const Date& today);
// Bytes 1 to 7 of the header: today's date and the record count.
std::string encode_header_update(int64_t count);
int64_t read_u32(std::string_view bytes, size_t offset);

bool names_equal(std::string_view left, std::string_view right);

std::string encode_text(std::string_view value, int width);
struct EncodedNumber {
    std::string bytes;
    bool fits { true };
};
EncodedNumber encode_number(double value, int width, int decimals);
std::optional<std::string> encode_date(const Date&, int width);
std::string encode_logical(bool value, int width);

double decode_number(std::string_view bytes);
Date decode_date(std::string_view bytes);
bool decode_logical(std::string_view bytes);

// Values given as text (data sources): the whole text must be readable.
std::optional<double> parse_number_text(std::string_view);
std::optional<Date> parse_date_text(std::string_view);
std::optional<bool> parse_logical_text(std::string_view);

Date today();

}
