/*
 * Reads the source folder into a data set: CSV files become tables checked against their schemas,
 * .md files become notes, and the rest become texts. Load lists and sorts the files, drops name
 * clashes, checks the characters, and builds the tables before the texts, because the lesson
 * tables name some of the texts that need the ANSI code page. Problems are collected and loading
 * goes on where it can, so the caller must look at them before trusting the set. Table values and
 * a text's `oem` form are in the OEM code page, one byte a character, which is what makes widths
 * and offsets comparable. Paths and table names are looked up without regard to case.
 */
#include "tools/data_set.h"

#include "engine/common/schemas.h"
#include "platform/base/codepage.h"
#include "platform/base/files.h"
#include "platform/base/lines.h"
#include "platform/base/text.h"
#include "platform/dbf/format.h"
#include "tools/csv.h"

#include <algorithm>
#include <set>

namespace vok::data {

namespace fs = std::filesystem;

namespace {

// Reports per file stop here, so one file in the wrong encoding does not bury the rest.
constexpr int maximum_character_reports = 10;

// The texts and the notes are both stored and looked up through this, so a spelling in another
// case finds the same entry.
std::string lower_key(std::string_view path)
{
    return to_lower(path);
}

bool ends_with(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The length of the UTF-8 sequence a lead byte begins, 0 for a byte that begins none.
int sequence_length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could begin only overlong forms; 0x80 to 0xBF are
    // continuation bytes and fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool is_source_file(const fs::path& path)
{
    // Leaves out names that begin with a dot and those ending in "~", the usual mark of an
    // editor's backup.
    const std::string name = path.filename().string();
    return !name.empty() && name.front() != '.' && name.back() != '~';
}

std::string in_quotes(std::string_view value)
{
    return "\"" + std::string(value) + "\"";
}

// Expects `value` already in the OEM code page, so its size in bytes is its width in the table;
// messages turn it back into UTF-8.
void check_value(
    const dbf::FieldSpec& field, std::string_view value, const std::string& where, Problems& problems)
{
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        problems.error(where, "field " + field.name + " holds a line end; table values are one line.");
        // Stops here, since the other rules would only complain about the same value again.
        return;
    }
    // A blank number, date or logical value is accepted as a field left empty.
    const bool blank = trim(value).empty();
    switch (field.type) {
    case dbf::FieldType::Character:
        // Size is taken untrimmed, so trailing blanks count toward the width.
        if (static_cast<int>(value.size()) > field.width)
            problems.error(where,
                "field " + field.name + " holds " + std::to_string(value.size())
                    + " characters, more than its width " + std::to_string(field.width) + ": "
                    + in_quotes(oem_to_utf8(value)));
        return;
    case dbf::FieldType::Numeric: {
        if (blank)
            return;
        const auto number = dbf::parse_number_text(value);
        if (!number) {
            problems.error(
                where, "field " + field.name + ": " + in_quotes(oem_to_utf8(value)) + " is not a number.");
            return;
        }
        // A value can be a proper number and still be too wide once written with the field's
        // decimals: 1234 with two decimals is "1234.00", seven characters.
        if (!dbf::encode_number(*number, field.width, field.decimals).fits)
            problems.error(where,
                "field " + field.name + ": " + in_quotes(oem_to_utf8(value)) + " does not fit in "
                    + std::to_string(field.width) + " characters.");
        return;
    }
    case dbf::FieldType::Date:
        if (!blank && !dbf::parse_date_text(value))
            problems.error(where,
                "field " + field.name + ": " + in_quotes(oem_to_utf8(value))
                    + " is not a date (dd/mm/yyyy).");
        return;
    case dbf::FieldType::Logical:
        if (!blank && !dbf::parse_logical_text(value))
            problems.error(where,
                "field " + field.name + ": " + in_quotes(oem_to_utf8(value))
                    + " is not a logical value (T or F).");
        return;
    }
}

void load_table(const std::string& path, std::string_view contents, DataSet& set, Problems& problems)
{
    // The file name without its extension picks the schema, so "len/VOKIONES1.csv" is read as the
    // table VOKIONES1.
    const std::string stem = fs::path(path).stem().string();
    const dbf::Schema* schema = schemas::find_schema(stem);
    if (!schema) {
        problems.error(path, "no table of the system is named " + stem + ".");
        return;
    }
    const std::string folder = fs::path(path).parent_path().generic_string();
    const auto& tables = schemas::install_tables();
    const auto place = std::find_if(tables.begin(), tables.end(),
        [&](const schemas::InstallTable& table) { return table.schema.name == schema->name; });
    // A table that has a schema but is not among the installed ones passes here, as there is no
    // folder to hold it to.
    if (place != tables.end() && to_lower(place->folder) != to_lower(folder)) {
        problems.error(path,
            "table " + schema->name + " belongs in "
                + (place->folder.empty() ? "the top folder" : place->folder + "/") + ".");
        return;
    }

    std::vector<CsvRow> rows;
    // The path is passed as the name, so the parser's messages already begin with file and line.
    if (auto status = parse_csv(contents, path, &rows); !status.is_ok()) {
        problems.error(path, status.message());
        return;
    }
    if (rows.empty()) {
        problems.error(path, "has no header row (the field names of " + schema->name + ").");
        return;
    }

    SourceTable table;
    table.path = path;
    table.schema = *schema;
    // Column of the CSV for each schema field, -1 when the header lacks it.
    std::vector<int> column(schema->fields.size(), -1);
    const CsvRow& header = rows.front();
    // Header faults are gathered instead of ending at the first, then the table is dropped: with
    // doubtful columns each row would only add misleading errors.
    bool header_ok = true;
    for (size_t c = 0; c < header.fields.size(); ++c) {
        const std::string name = std::string(trim(header.fields[c]));
        // Columns may come in any order; each is matched to its schema field by name, ignoring
        // case and surrounding blanks.
        const auto field = std::find_if(schema->fields.begin(), schema->fields.end(),
            [&](const dbf::FieldSpec& spec) { return dbf::names_equal(spec.name, name); });
        if (field == schema->fields.end()) {
            problems.error(path + ":1", "table " + schema->name + " has no field " + in_quotes(name) + ".");
            header_ok = false;
            continue;
        }
        // A reference into `column`, so the assignment below records the CSV column for this
        // field. With fields A, B and the header "B,A", `column` becomes 1, 0.
        int& slot = column[static_cast<size_t>(field - schema->fields.begin())];
        if (slot >= 0) {
            problems.error(path + ":1", "field " + field->name + " appears twice in the header.");
            header_ok = false;
        }
        slot = static_cast<int>(c);
    }
    if (!header_ok)
        return;
    for (size_t f = 0; f < column.size(); ++f) {
        if (column[f] < 0)
            problems.warning(
                path + ":1", "the header lacks field " + schema->fields[f].name + "; it is left blank.");
    }

    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        const std::string where = path + ":" + std::to_string(row.line);
        // Without this a short row would be read past its end below. The row is left out, so
        // records are numbered by the rows kept, not by lines.
        if (row.fields.size() != header.fields.size()) {
            problems.error(where,
                "the row has " + std::to_string(row.fields.size()) + " fields, the header "
                    + std::to_string(header.fields.size()) + ".");
            continue;
        }
        SourceRecord record;
        record.line = row.line;
        // Goes through the schema fields, not the CSV columns, so `values` ends up in schema order
        // with an empty string for a column the header lacks.
        for (size_t f = 0; f < column.size(); ++f) {
            std::string value
                = column[f] < 0 ? std::string() : utf8_to_oem(row.fields[static_cast<size_t>(column[f])]);
            // Checked before the move below empties it. A value at fault is still stored, so the
            // later checks see the whole record.
            check_value(schema->fields[f], value, where, problems);
            record.values.push_back(std::move(value));
        }
        table.records.push_back(std::move(record));
    }
    set.add_table(std::move(table));
}

}

std::string SourceText::installed() const
{
    // Line ends are made CR LF before the conversion, whichever code page the file is installed
    // in.
    const std::string crlf = with_crlf(utf8);
    return page == CodePage::Ansi ? utf8_to_ansi(crlf) : utf8_to_oem(crlf);
}

// Takes an offset into `oem`, not into `utf8`, where characters outside ASCII take more bytes.
int SourceText::line_of(size_t offset) const
{
    const auto end = oem.begin() + static_cast<std::ptrdiff_t>(std::min(offset, oem.size()));
    return 1 + static_cast<int>(std::count(oem.begin(), end, '\n'));
}

int SourceTable::field_index(std::string_view field) const
{
    for (size_t f = 0; f < schema.fields.size(); ++f) {
        if (dbf::names_equal(schema.fields[f].name, field))
            return static_cast<int>(f);
    }
    return -1;
}

std::string SourceTable::value(int number, std::string_view field) const
{
    // Record numbers begin at 1, as in the tables. An unknown field or number gives an empty
    // string, the same as a blank field.
    const int index = field_index(field);
    if (index < 0 || number < 1 || number > static_cast<int>(records.size()))
        return {};
    return std::string(
        trim_right(records[static_cast<size_t>(number - 1)].values[static_cast<size_t>(index)]));
}

std::string SourceTable::where(int number) const
{
    // A number out of range still gives a usable place, without a line.
    if (number < 1 || number > static_cast<int>(records.size()))
        return path + " (record " + std::to_string(number) + ")";
    return path + ":" + std::to_string(records[static_cast<size_t>(number - 1)].line) + " (record "
        + std::to_string(number) + ")";
}

std::string SourceTable::installed_path() const
{
    // The folder comes from the source path and the name from the schema, so "len/vokiones1.csv"
    // installs as "len/VOKIONES1.DBF".
    const std::string folder = fs::path(path).parent_path().generic_string();
    const std::string file = schema.name + ".DBF";
    return folder.empty() ? file : folder + "/" + file;
}

const SourceText* DataSet::text(std::string_view path) const
{
    const auto found = m_texts.find(lower_key(path));
    return found == m_texts.end() ? nullptr : &found->second;
}

const SourceTable* DataSet::table(std::string_view name) const
{
    // Keys are upper-case schema names without folder or extension; add_table makes them the same
    // way.
    const auto found = m_tables.find(to_upper(name));
    return found == m_tables.end() ? nullptr : &found->second;
}

void DataSet::add_text(SourceText text)
{
    // The key is made before `text` is moved from. An entry with the same key is replaced.
    std::string key = lower_key(text.path);
    m_texts.insert_or_assign(std::move(key), std::move(text));
}

void DataSet::add_table(SourceTable table)
{
    std::string key = to_upper(table.schema.name);
    m_tables.insert_or_assign(std::move(key), std::move(table));
}

const std::string* DataSet::note(std::string_view path) const
{
    const auto found = m_notes.find(lower_key(path));
    return found == m_notes.end() ? nullptr : &found->second;
}

void DataSet::add_note(std::string path, std::string contents)
{
    m_notes.insert_or_assign(lower_key(path), std::move(contents));
}

std::string install_relative(std::string_view system_path)
{
    std::string path(trim(system_path));
    std::replace(path.begin(), path.end(), '\\', '/');
    // Written in lower case because it is compared with the lowered start of the path.
    constexpr std::string_view prefix = "/kolvam/";
    // A path outside this folder, or one that names just the folder, gives an empty string. The
    // rest keeps its case: "\KOLVAM\LEN\A.TXT" gives "LEN/A.TXT".
    if (path.size() <= prefix.size() || to_lower(path.substr(0, prefix.size())) != prefix)
        return {};
    return path.substr(prefix.size());
}

// A text is ANSI when a lesson names it, or by its own name; everything else is OEM.
// `lesson_texts` must hold paths relative to the install folder, with forward slashes.
bool is_ansi_file(std::string_view path, const std::vector<std::string>& lesson_texts)
{
    const std::string key = to_lower(path);
    for (const auto& text : lesson_texts) {
        if (to_lower(text) == key)
            return true;
    }
    const std::string name = fs::path(key).filename().string();
    const std::string folder = fs::path(key).parent_path().generic_string();
    if (name == "einicial.txt")
        return true;
    // The name starts below count only for files directly in "len", not in a folder beneath it.
    if (folder != "len")
        return false;
    for (const std::string_view start : { "lectura", "evapro", "tote", "textos" }) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (name.rfind(start, 0) == 0)
            return true;
    }
    return false;
}

void check_characters(std::string_view utf8, std::string_view path, Problems& problems)
{
    int line = 1;
    int reports = 0;
    auto report = [&](std::string message) {
        // Past the limit the scan goes on silently. `line` is captured by reference, so each
        // report names the line reached so far.
        if (reports++ < maximum_character_reports)
            problems.error(std::string(path) + ":" + std::to_string(line), std::move(message));
    };
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead == '\n') {
            ++line;
            ++i;
            continue;
        }
        // Only a CR right before an LF is passed over; any other CR is reported below as a control
        // character.
        if (lead == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            ++i;
            continue;
        }
        const int length = sequence_length(lead);
        // The second test catches a sequence cut off by the end of the text, which substr would
        // silently shorten.
        if (length == 0 || i + static_cast<size_t>(length) > utf8.size()) {
            report("the file is not valid UTF-8 (byte " + std::to_string(lead) + ").");
            // Moves on by a single byte, so reading picks up again at the next byte that can begin
            // a character.
            ++i;
            continue;
        }
        const std::string_view character = utf8.substr(i, static_cast<size_t>(length));
        // Moved on before the tests below, so each of them can simply continue.
        i += static_cast<size_t>(length);
        if (length == 1) {
            if (lead < 0x20 || lead == 0x7F)
                report(
                    lead == '\t' ? "a tab; use blanks." : "control character " + std::to_string(lead) + ".");
            continue;
        }
        // Every byte after the lead must have the form 10xxxxxx, that is 0x80 to 0xBF.
        if (std::any_of(character.begin() + 1, character.end(),
                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; })) {
            report("the file is not valid UTF-8.");
            continue;
        }
        // The character must become one byte in each page and come back unchanged, so a look-alike
        // put in its place does not pass. A real "?" is ASCII and has already left through the
        // one-byte branch.
        const std::string oem = utf8_to_oem(character);
        const std::string ansi = utf8_to_ansi(character);
        const bool in_both = oem.size() == 1 && oem != "?" && ansi.size() == 1 && ansi != "?"
            && oem_to_utf8(oem) == character && ansi_to_utf8(ansi) == character;
        if (!in_both)
            report("character \"" + std::string(character)
                + "\" is not in both code pages (OEM 850 and ANSI 1252); write it another way.");
    }
}

DataSet DataSet::load(const fs::path& folder, Problems& problems)
{
    DataSet set;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        problems.error(folder.string(), "the source folder does not exist.");
        // An empty set with the error reported; the checks can still run on it.
        return set;
    }
    const fs::path root = fs::absolute(folder, error);
    RealFileSystem files(Folders { root, root });

    std::vector<fs::path> found;
    // The calls that take `error` do not throw. The loop ends on the first failure, and what was
    // found until then is still loaded.
    for (auto entry = fs::recursive_directory_iterator(root, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (entry->is_directory() && !name.empty() && name.front() == '.') {
            // Passing over the entry alone would still let the iterator go down into the folder.
            entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_regular_file() && is_source_file(entry->path()))
            found.push_back(entry->path());
    }
    if (error)
        problems.error(folder.string(), "cannot list the source folder: " + error.message());
    // Directory order is not fixed by the standard; sorting makes the messages, and which of two
    // clashing files is kept, the same on each run.
    std::sort(found.begin(), found.end());

    std::vector<std::pair<std::string, std::string>> text_files;
    std::set<std::string> seen;
    for (const auto& file : found) {
        const std::string relative = fs::relative(file, root).generic_string();
        // The programs find files without regard to case, so two such names are one file.
        const std::string table_key
            = ends_with(to_lower(relative), ".csv") ? to_upper(fs::path(relative).stem().string()) : "";
        // Two keys go into one set: the lowered path and, for a CSV, its table name.
        // "len/VOKIONES1.csv" and "vokiones1.csv" differ as paths but clash on "table VOKIONES1",
        // so the later one is refused.
        if (!seen.insert(to_lower(relative)).second
            || (!table_key.empty() && !seen.insert("table " + table_key).second)) {
            problems.error(
                relative, "another source has this name apart from case (or names the same table).");
            continue;
        }
        std::string contents;
        if (auto status = files.read_file(file.string(), &contents); !status.is_ok()) {
            problems.error(relative, status.message());
            continue;
        }
        // Notes leave before the character check, so they may hold any character and are kept
        // apart from the texts to be installed.
        if (ends_with(to_lower(relative), ".md")) {
            set.add_note(relative, std::move(contents));
            continue;
        }
        check_characters(contents, relative, problems);
        // Tables are loaded at once, while texts wait in `text_files` until the lesson tables are
        // complete. A file with bad characters is still loaded, so its other problems show in the
        // same run.
        if (ends_with(to_lower(relative), ".csv"))
            load_table(relative, contents, set, problems);
        else
            text_files.emplace_back(relative, std::move(contents));
    }

    std::vector<std::string> lesson_texts;
    for (const auto& [name, table] : set.m_tables) {
        // The keys are upper case, so this finds the lesson tables of both languages however their
        // files are spelled.
        if (name.rfind("VOKIONES", 0) != 0)
            continue;
        for (int record = 1; record <= static_cast<int>(table.records.size()); ++record) {
            for (const char* field : { "TEXTO", "TEXTO_EVAL" }) {
                // Blank fields and paths outside the install folder come back empty and are passed
                // over.
                if (auto relative = install_relative(table.value(record, field)); !relative.empty())
                    lesson_texts.push_back(std::move(relative));
            }
        }
    }

    for (auto& [relative, contents] : text_files) {
        SourceText text;
        text.path = relative;
        text.utf8 = std::move(contents);
        // Made for ANSI texts too, so the checks and line_of work on one form; installed()
        // converts again from `utf8` for the real page.
        text.oem = utf8_to_oem(with_crlf(text.utf8));
        text.page = is_ansi_file(relative, lesson_texts) ? CodePage::Ansi : CodePage::Oem;
        set.add_text(std::move(text));
    }
    return set;
}

}
