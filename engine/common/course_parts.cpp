/*
 * Maps lesson names and section codes to the numbers by which progress is counted, compares stored
 * student names, and lets a count go on where it stopped. resume_count puts the log after the
 * records already counted, the caller reads on to the end, and note_counted then keeps the new
 * total with a copy of the last record for the next resume to compare.
 */
#include "engine/common/course_parts.h"

#include "platform/base/text.h"

#include <algorithm>
#include <array>
#include <string>

namespace vok {

namespace {

// The section code of each part slot, by lesson. Lesson 1 has no evaluation.
constexpr std::array<std::array<std::string_view, 4>, 6> slot_codes { {
    {},
    { "EJ4", "EJ5", "PR3", "" },
    { "EJ3", "EJ6", "PR2", "EV2" },
    { "EJ3", "EJ6", "PR2", "EV2" },
    { "EJ2", "EJ7", "PR1", "EV1" },
    { "EJ2", "EJ8", "PR1", "EV1" },
} };

}

int lesson_of(std::string_view lesson_name)
{
    for (char digit = '1'; digit <= '5'; ++digit) {
        if (lesson_name.find(digit) != std::string_view::npos)
            return digit - '0';
    }
    return 0;
}

int part_slot(int lesson, std::string_view section_code)
{
    // The table has rows 0 to 5, so this test also keeps the index below in range.
    if (lesson < 1 || lesson > 5)
        return 0;
    for (size_t slot = 0; slot < slot_codes[lesson].size(); ++slot) {
        std::string_view const code = slot_codes[lesson][slot];
        // Any code begins with an empty one, so without the first test every unmatched code of
        // lesson 1 would land in slot 4.
        if (!code.empty() && begins_with(section_code, code))
            return static_cast<int>(slot) + 1;
    }
    return 0;
}

bool names_student(std::string_view stored, std::string_view student)
{
    if (stored.find('\0') == std::string_view::npos)
        return equals_exact(trim(stored), trim(student));
    std::string blanks(stored);
    std::replace(blanks.begin(), blanks.end(), '\0', ' ');
    return equals_exact(trim(blanks), trim(student));
}

namespace {

std::string stored_record(const dbf::Table& log)
{
    // The deletion mark goes in front, so a record deleted since the count no longer matches.
    std::string bytes(1, log.is_deleted() ? '*' : ' ');
    for (dbf::Field const& field : log.fields())
        bytes += log.raw(field.name);
    return bytes;
}

}

bool resume_count(dbf::Table& log, const CountedLog& counted)
{
    if (counted.records > 0) {
        log.go_to(counted.records);
        if (!log.at_end() && stored_record(log) == counted.last_record) {
            log.skip();
            return true;
        }
    }
    log.go_top();
    return counted.records == 0;
}

void note_counted(dbf::Table& log, CountedLog* counted)
{
    // At its end the log stands one past its last record.
    std::int64_t const records = log.record_number() - 1;
    // Nothing looked at since: the last record is the one the resume checked.
    if (records == counted->records)
        return;
    *counted = { .records = records };
    if (records == 0)
        return;
    log.go_to(records);
    counted->last_record = stored_record(log);
    log.skip();
}

}
