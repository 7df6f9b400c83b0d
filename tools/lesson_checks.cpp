/*
 * Checks, for each language, that the lessons table agrees with the language texts and with the
 * sections table, the descriptions memo and the title index. The expected shape of the 13 records
 * stands in lesson_records, and a record's number is its index there plus one. check_lessons
 * fetches the sources and builds one LessonChecks a language, whose four checks only read them and
 * report to the context, so none relies on another having run. The lesson name LECCION ties the
 * sources together: sections and descriptions are looked up by it.
 */
#include "engine/common/preset_line.h"
#include "engine/common/schemas.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "tools/check_context.h"

#include <algorithm>

namespace vok::data {

namespace {

// Also the size of lesson_records: a further row there does not compile, while a row too few
// leaves a zeroed record at the end.
constexpr int lesson_count = 13;
// Long enough for several pages of practice, short enough for one sitting.
constexpr int minimum_reading_words = 900;
// Both limits are allowed: 900 and 1500 words give no warning, 899 and 1501 do.
constexpr int maximum_reading_words = 1500;

using Family = preset::Family;

// The word is set into messages such as "gets the column block width". Family::none leaves the
// switch and gives "no", which reads properly there.
const char* family_name(Family family)
{
    switch (family) {
    case Family::centre:
        return "centre";
    case Family::column:
        return "column";
    case Family::page:
        return "page";
    case Family::none:
        break;
    }
    return "no";
}

// What each record of a lessons table is: its course text, its lesson-name text (0 for the
// practice courses), the family its block width comes from, and the sections it runs.
struct LessonRecord {
    // Index of the language text CURSO must begin with, as course_of finds it: 129 for the five
    // lessons, 35, 36 or 37 for the courses.
    int course;
    int name_text;
    // Compared with what preset::family_of makes of LECCION, so a renamed lesson can end up in the
    // wrong family.
    Family family;
    // Whether LECCION must contain the own-text marker, text 161; where false, it must not.
    bool own_text;
    // Codes that need a row in the sections table. For records 1 to 5 each also needs a
    // description in the memo.
    std::vector<const char*> sections;
};

// The order is part of the data: records 1 to 5 are the lessons, 6 and 7 the centre courses, 8 to
// 10 the column courses, 11 to 13 the page courses. The checks read the first five by position, so
// rows cannot be moved without changing them.
const LessonRecord lesson_records[lesson_count] = {
    { 129, 185, Family::centre, false, { "EJ4", "EJ5", "PR3" } },
    { 129, 186, Family::column, false, { "EJ3", "EJ6", "PR2", "EV2" } },
    { 129, 116, Family::column, false, { "EJ3", "EJ6", "PR2", "EV2" } },
    { 129, 187, Family::page, false, { "EJ2", "EJ7", "PR1", "EV1" } },
    { 129, 115, Family::page, false, { "EJ2", "EJ8", "PR1", "EV1" } },
    { 35, 0, Family::centre, false, {} },
    { 35, 0, Family::centre, true, { "PR3" } },
    { 36, 0, Family::column, false, {} },
    { 36, 0, Family::column, true, { "PR2" } },
    { 36, 0, Family::column, true, { "EV2" } },
    { 37, 0, Family::page, false, {} },
    { 37, 0, Family::page, true, { "PR1" } },
    { 37, 0, Family::page, true, { "EV1" } },
};

// The codes allowed in SECCION. A code added to lesson_records must be added here too, or its row
// would be required and reported as unknown at once. "EVI" stands only here, as it belongs to no
// lesson.
constexpr const char* section_codes[]
    = { "EJ2", "EJ3", "EJ4", "EJ5", "EJ6", "EJ7", "EJ8", "PR1", "PR2", "PR3", "EV1", "EV2", "EVI" };

// The course a launcher list puts a CURSO in: the first of 35, 36, 37 that it begins with.
int course_of(std::string_view course, const LanguageTexts& texts)
{
    for (const int index : { 35, 36, 37 }) {
        if (texts.has(index) && !texts[index].empty() && begins_with(course, texts[index]))
            return index;
    }
    if (texts.has(129) && !texts[129].empty() && begins_with(course, texts[129]))
        return 129;
    return 0;
}

std::string shown(std::string_view oem)
{
    return "\"" + oem_to_utf8(oem) + "\"";
}

// True for "EJ2" to "EJ8"; a shorter or empty code is just false, since substr from 0 does not
// throw.
bool is_drill(std::string_view section)
{
    return section.substr(0, 2) == "EJ";
}

// The checks of one language. It keeps references only, so the context, texts and lessons table
// must outlive it.
class LessonChecks {
public:
    LessonChecks(CheckContext& context, int language, const LanguageTexts& texts, const SourceTable& lessons)
        : m_context(context)
        , m_language(language)
        , m_texts(texts)
        , m_lessons(lessons)
    {
    }

    void check_records();
    void check_sections(const SourceTable&);
    void check_descriptions(const SourceText&);
    void check_titles(const SourceText&);

private:
    // Blank for a record that does not exist, as SourceTable::value gives it.
    std::string name(int record) const { return m_lessons.value(record, "LECCION"); }
    void fail(int record, std::string message)
    {
        m_context.problems.error(m_lessons.where(record), std::move(message));
    }
    // Guards the rules built on a language text: an absent or empty one cannot serve as a marker,
    // so its rule is left out instead of failing every record.
    bool have(int index) const { return m_texts.has(index) && !m_texts[index].empty(); }
    void check_text_path(int record, const char* field);

    CheckContext& m_context;
    int m_language;
    const LanguageTexts& m_texts;
    const SourceTable& m_lessons;
};

// Compares each record with its row in lesson_records. Rules on language texts are skipped where
// the text is absent; the digit, family and text path rules hold without them.
void LessonChecks::check_records()
{
    const int records = static_cast<int>(m_lessons.records.size());
    if (records != lesson_count)
        m_context.problems.error(m_lessons.path,
            "holds " + std::to_string(records) + " records; the programs need exactly "
                + std::to_string(lesson_count)
                + " in their order (5 lessons, then the centre, column and page courses).");

    // With a wrong record count the records that have a row are still checked; the min keeps the
    // index inside lesson_records.
    for (int record = 1; record <= std::min(records, lesson_count); ++record) {
        const LessonRecord& expected = lesson_records[record - 1];
        const std::string lesson = name(record);
        const std::string course = m_lessons.value(record, "CURSO");

        if (lesson.empty())
            fail(record, "LECCION is blank.");
        // Without the have test, a missing course text would make each record that expects it
        // fail, since course_of could not return it.
        if (have(expected.course) && course_of(course, m_texts) != expected.course)
            fail(record,
                "CURSO " + shown(course) + " must begin with text " + std::to_string(expected.course) + " "
                    + shown(m_texts[expected.course])
                    + " and with none of the course texts tested before it.");
        // One comparison covers both directions: lessons 1 to 5 must hold the marker, records 6 to
        // 13 must not.
        if (have(57) && contains(lesson, m_texts[57]) != (record <= 5))
            fail(record,
                "LECCION " + shown(lesson) + (record <= 5 ? " must contain" : " must not contain")
                    + " the lesson marker, text 57 " + shown(m_texts[57]) + ".");
        if (have(161) && contains(lesson, m_texts[161]) != expected.own_text)
            fail(record,
                "LECCION " + shown(lesson) + (expected.own_text ? " must contain" : " must not contain")
                    + " the own-text marker, text 161 " + shown(m_texts[161]) + ".");
        if (expected.name_text && have(expected.name_text)
            && !begins_with(lesson, m_texts[expected.name_text]))
            fail(record,
                "LECCION " + shown(lesson) + " must begin with text " + std::to_string(expected.name_text)
                    + " " + shown(m_texts[expected.name_text]) + ".");
        // A lesson is spared only its own name; for records 6 to 13 `other` never equals the
        // record, so all five names are forbidden.
        for (int other = 1; other <= 5; ++other) {
            const int text = lesson_records[other - 1].name_text;
            if (other != record && have(text) && contains(lesson, m_texts[text]))
                fail(record,
                    "LECCION " + shown(lesson) + " must not contain text " + std::to_string(text) + " "
                        + shown(m_texts[text]) + ", the name of lesson " + std::to_string(other) + ".");
        }
        for (const int index : { 184, 212 }) {
            if (have(index) && contains(lesson, m_texts[index]))
                fail(record,
                    "LECCION " + shown(lesson) + " must not contain text " + std::to_string(index) + " "
                        + shown(m_texts[index]) + ", the initial evaluation's name.");
        }
        for (char digit = '1'; digit <= '5'; ++digit) {
            // Record 3 must hold "3" and none of 1, 2, 4 and 5; from record 6 on all five digits
            // are forbidden. The digits 0 and 6 to 9 are not looked at.
            const bool own = record <= 5 && digit == '0' + record;
            if (contains(lesson, std::string(1, digit)) != own)
                fail(record,
                    "LECCION " + shown(lesson) + (own ? " must contain" : " must not contain") + " the digit "
                        + digit
                        + (own ? ": the lesson is known by its digit."
                               : ": a digit 1 to 5 makes a record count for that lesson."));
        }
        // The order in the message matters: a name with both "4" and "Col" is taken as column, so
        // record 4, which belongs to page, would fail.
        if (const Family family = preset::family_of(lesson); family != expected.family)
            fail(record,
                "LECCION " + shown(lesson) + " gets the " + family_name(family)
                    + " block width but belongs to the " + family_name(expected.family)
                    + " family (the families are told by \"1\" or \"Cen\", \"2\", \"3\" or \"Col\", "
                      "\"4\", \"5\" or \"g\", in this order).");
        if (record <= 5) {
            check_text_path(record, "TEXTO");
            // Record 1 has no EV section in lesson_records, so its TEXTO_EVAL is not asked for.
            if (record >= 2) {
                check_text_path(record, "TEXTO_EVAL");
                const std::string text = m_lessons.value(record, "TEXTO");
                const std::string evaluation = m_lessons.value(record, "TEXTO_EVAL");
                // Case is ignored because DataSet finds its texts without regard to case, so both
                // spellings reach the same file.
                if (to_lower(text) != to_lower(evaluation))
                    m_context.problems.warning(m_lessons.where(record),
                        "TEXTO_EVAL differs from TEXTO: the test reads one and logs and checks the "
                        "other.");
            }
        }
    }
}

// Follows the field from system path to install path to loaded text and stops at the first step
// that fails, as the later ones need its result. Problems of the path are reported at the table
// row, those of the word count at the text file.
void LessonChecks::check_text_path(int record, const char* field)
{
    const std::string path = m_lessons.value(record, field);
    if (path.empty()) {
        fail(record, std::string(field) + " is blank; the lesson needs its text.");
        return;
    }
    const std::string relative = install_relative(path);
    if (relative.empty()) {
        fail(record,
            std::string(field) + " " + shown(path)
                + " must name a file of the install folder (\"\\kolvam\\len\\...\").");
        return;
    }
    const SourceText* text = m_context.set.text(relative);
    if (!text) {
        m_context.missing(
            m_lessons.where(record), std::string(field) + " names " + relative + ", which is missing.");
        return;
    }
    // The tests run from the extremes inwards: 10000 words get the message on the 4 digits, not
    // the one on reading length, which would fit as well.
    const int words = count_words(text->oem);
    if (words == 0)
        m_context.problems.error(text->path, "the reading text is empty.");
    else if (words > 9999)
        m_context.problems.warning(
            text->path, "has " + std::to_string(words) + " words; the text information shows 4 digits.");
    else if (words < minimum_reading_words || words > maximum_reading_words)
        m_context.problems.warning(text->path,
            "has " + std::to_string(words) + " words; a lesson text reads best with "
                + std::to_string(minimum_reading_words) + " to " + std::to_string(maximum_reading_words)
                + ".");
}

// Works in both directions: each row must have a valid code and a known lesson, and each section
// of lesson_records must have its row. Repeated rows and valid rows beyond the required ones are
// not reported.
void LessonChecks::check_sections(const SourceTable& sections)
{
    struct Row {
        std::string lesson;
        std::string section;
    };
    std::vector<Row> rows;
    for (int number = 1; number <= static_cast<int>(sections.records.size()); ++number) {
        Row row { sections.value(number, "LECCION"), sections.value(number, "SECCION") };
        if (std::find(std::begin(section_codes), std::end(section_codes), row.section)
            == std::end(section_codes))
            m_context.problems.error(
                sections.where(number), "SECCION " + shown(row.section) + " is no section code.");
        // Rows of the initial evaluation belong to no lesson, so their LECCION is not looked up.
        bool known = row.section == "EVI";
        // Runs over all records of the table, even beyond 13, so a surplus record is reported once
        // for the count and not again for each of its rows.
        for (int record = 1; record <= static_cast<int>(m_lessons.records.size()); ++record)
            known = known || name(record) == row.lesson;
        if (!known)
            m_context.problems.error(sections.where(number),
                "LECCION " + shown(row.lesson) + " is not a lesson name of " + m_lessons.path + ".");
        rows.push_back(std::move(row));
    }
    // Names must agree exactly, case included; trailing blanks are already gone on both sides.
    auto has_row = [&](std::string_view lesson, std::string_view section) {
        return std::any_of(rows.begin(), rows.end(),
            [&](const Row& row) { return row.lesson == lesson && row.section == section; });
    };
    for (int record = 1; record <= std::min(lesson_count, static_cast<int>(m_lessons.records.size()));
         ++record) {
        for (const char* section : lesson_records[record - 1].sections) {
            if (!has_row(name(record), section))
                m_context.problems.error(sections.path,
                    "has no row for lesson " + shown(name(record)) + " (record " + std::to_string(record)
                        + " of " + m_lessons.path + ") and section " + section + ".");
        }
    }
    if (std::none_of(rows.begin(), rows.end(), [](const Row& row) { return row.section == "EVI"; }))
        m_context.problems.error(
            sections.path, "has no row with SECCION \"EVI\": without it no initial evaluation takes place.");
}

// First lists the tags needed, then looks for each pair in the memo. With five lessons and texts
// 184 and 347 the list has 31 entries: 5 for lesson 1, 6 for each of lessons 2 to 5, and 2 that
// belong to no lesson.
void LessonChecks::check_descriptions(const SourceText& memo)
{
    struct Needed {
        std::string key;
        std::string code;
    };
    std::vector<Needed> needed;
    for (int record = 1; record <= std::min(5, static_cast<int>(m_lessons.records.size())); ++record) {
        for (const char* section : lesson_records[record - 1].sections) {
            needed.push_back({ name(record), section });
            // A drill has a second description under the lesson name with "B" added, so lesson 1
            // needs EJ4 and EJ5 twice but PR3 once.
            if (is_drill(section))
                needed.push_back({ name(record) + "B", section });
        }
    }
    if (have(184))
        needed.push_back({ std::string(trim_right(m_texts[184])), "EVI" });
    if (have(347))
        needed.push_back({ std::string(trim_right(m_texts[347])), "AS0" });

    for (const auto& [key, code] : needed) {
        // The "B" counts too: a lesson name of 18 characters passes by itself, but its drill key
        // has 19 and is reported.
        if (key.size() > 18) {
            m_context.problems.error(memo.path,
                "key " + shown(key) + " has more than 18 characters; its description tag cannot be found.");
            continue;
        }
        // The key is filled up to 18 characters, so the comma stands at the same place in every
        // tag; a memo tag with fewer blanks is not found.
        const std::string padded = pad_right(key, 18) + "," + code + "}";
        const std::string opening = "{" + padded;
        // The slash after the brace keeps the search for the opening tag from stopping at a
        // closing one.
        const std::string closing = "{/" + padded;
        const size_t open = memo.oem.find(opening);
        const size_t close = memo.oem.find(closing);
        const std::string what = "the description of " + shown(key) + ", " + code;
        if (open == std::string::npos)
            m_context.problems.error(memo.path, what + " is missing: no tag " + shown(opening) + ".");
        else if (close == std::string::npos || close < open)
            m_context.problems.error(memo.path + ":" + std::to_string(memo.line_of(open)),
                what + " has no closing tag " + shown(closing) + " after its opening tag.");
        else if (trim(std::string_view(memo.oem).substr(open + opening.size(), close - open - opening.size()))
                     .empty())
            m_context.problems.error(
                memo.path + ":" + std::to_string(memo.line_of(open)), what + " is empty.");
    }
}

// Looks up each text path in the index, without regard to case, and checks that it begins a line
// and has a title after it. Only the first occurrence counts.
void LessonChecks::check_titles(const SourceText& index)
{
    const std::string n = std::to_string(m_language);
    std::vector<std::string> paths;
    for (int record = 1; record <= std::min(5, static_cast<int>(m_lessons.records.size())); ++record) {
        // A blank TEXTO is left out here because check_text_path reports it.
        if (const std::string path = m_lessons.value(record, "TEXTO"); !path.empty())
            paths.push_back(path);
    }
    paths.push_back("\\kolvam\\" + n + "\\EINICIAL.TXT");
    paths.push_back("\\kolvam\\len\\evapro" + n + ".tx");

    // Offsets found in this copy are used on index.oem below, which is right only as long as
    // to_lower keeps the length.
    const std::string contents = to_lower(index.oem);
    for (const auto& path : paths) {
        const std::string wanted = to_lower(trim(path));
        const size_t at = contents.find(wanted);
        if (at == std::string::npos) {
            m_context.problems.error(index.path, "has no title for " + shown(path) + ".");
            continue;
        }
        const std::string where = index.path + ":" + std::to_string(index.line_of(at));
        // Offset 0 has no character before it, so it is tested first; anywhere else the line must
        // begin right after an LF.
        if (at != 0 && contents[at - 1] != '\n') {
            m_context.problems.error(where,
                shown(path) + " first occurs inside another line; its title would be taken from there.");
            continue;
        }
        // Skips the path and one blank: "\kolvam\1\EINICIAL.TXT" has 22 characters, so with the
        // path at offset 0 the title starts at 23.
        const size_t title = at + wanted.size() + 1;
        const size_t end = index.oem.find('\r', title);
        // The size test must come first, since substr throws for a start beyond the end. A last
        // line without CR gives npos, and then the rest of the file is the title.
        if (title >= index.oem.size()
            || trim(std::string_view(index.oem).substr(
                        title, end == std::string::npos ? std::string::npos : end - title))
                   .empty())
            m_context.problems.error(
                where, shown(path) + " has no title after it (the path, one blank, the title).");
    }
}

}

void check_lessons(CheckContext& context)
{
    for (const int language : languages) {
        const std::string n = std::to_string(language);
        // All the sources are asked for before the first test, so the other three are still
        // requested when the lessons table is not there.
        const SourceTable* lessons = context.need_table("VOKIONES" + n);
        const SourceTable* sections = context.need_table("AYUDAS" + n);
        const SourceText* memo = context.need_text("len/memo" + n + ".tx");
        const SourceText* titles = context.need_text("len/textos" + n + ".tx");
        const LanguageTexts* texts = context.texts(language);
        if (!lessons)
            continue;
        // The rules tie the tables to the texts; without the texts only their shape is checked.
        const LanguageTexts empty { language, nullptr, {}, {} };
        // Both sides of the choice are const objects, so the reference binds to one of them
        // without a copy; `empty` must therefore live as long as `checks`.
        LessonChecks checks(context, language, texts ? *texts : empty, *lessons);
        checks.check_records();
        if (sections)
            checks.check_sections(*sections);
        if (memo)
            checks.check_descriptions(*memo);
        if (titles)
            checks.check_titles(*titles);
    }
}

}
