#pragma once

// The sources of an install folder (the data/ folder), loaded into memory and converted to
// what the programs read: tables as records of OEM values, text files as OEM text with CR LF.
//
// data/ mirrors the install folder. A "<NAME>.csv" is the table NAME (one of the schemas),
// every other file a text file; notes ("*.md") are read but not installed, hidden files skipped.

#include "platform/dbf/schema.h"
#include "tools/problems.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vok::data {

enum class CodePage { Oem, Ansi };

struct SourceText {
    std::string path; // below the source folder, with slashes: "len/traduc1.tx"
    std::string utf8; // the source with LF line ends
    // As the programs read it: OEM with CR LF (an ANSI file is converted on reading, so its
    // OEM form is what they work on).
    std::string oem;
    CodePage page { CodePage::Oem };

    // The bytes of the installed file: its code page, CR LF.
    std::string installed() const;
    // The line of a byte offset into `oem`, counted from 1.
    int line_of(size_t offset) const;
};

struct SourceRecord {
    int line { 0 }; // line of the CSV row
    std::vector<std::string> values; // OEM, one a schema field, blank where the CSV has none
};

struct SourceTable {
    std::string path; // "len/VOKIONES1.csv"
    dbf::Schema schema;
    std::vector<SourceRecord> records;

    // The value of a field of record `number` (from 1), trailing blanks removed; blank for a
    // record or field that does not exist.
    std::string value(int number, std::string_view field) const;
    int field_index(std::string_view field) const;
    // "len/VOKIONES1.csv:5 (record 4)".
    std::string where(int number) const;
    // The installed file, below the install folder: "len/VOKIONES1.DBF".
    std::string installed_path() const;
};

class DataSet {
public:
    // Loads every source below `folder`. Unreadable files, characters outside the code pages,
    // damaged CSV and values that do not fit their fields are reported; what loads is kept.
    static DataSet load(const std::filesystem::path& folder, Problems&);

    // Without regard to case: "len/traduc1.tx", "VOKIONES1".
    const SourceText* text(std::string_view path) const;
    const SourceTable* table(std::string_view name) const;

    // Notes beside the sources ("*.md"), as written: read by the checks, never installed.
    const std::string* note(std::string_view path) const;

    const std::map<std::string, SourceText>& texts() const { return m_texts; }
    const std::map<std::string, SourceTable>& tables() const { return m_tables; }

    // For tests and tools that make sources in memory.
    void add_text(SourceText);
    void add_table(SourceTable);
    void add_note(std::string path, std::string contents);

private:
    std::map<std::string, SourceText> m_texts; // by lower-case path
    std::map<std::string, SourceTable> m_tables; // by upper-case table name
    std::map<std::string, std::string> m_notes; // by lower-case path
};

// Whether a text file is installed in the ANSI code page: reading texts (the files the lessons
// tables name, "lectura*"), "<n>/EINICIAL.TXT", "len/evapro<n>.tx", "len/tote<n>.tx" and
// "len/textos<n>.tx". `lesson_texts` are the installed paths the lessons tables name.
bool is_ansi_file(std::string_view path, const std::vector<std::string>& lesson_texts);

// The path below the install folder of a path as the programs write it ("\kolvam\len\x.txt"
// gives "len/x.txt"); empty when it does not lie in the install folder.
std::string install_relative(std::string_view system_path);

// Checks that every character of a UTF-8 source exists in both code pages (OEM and ANSI) and
// is no control character other than the line end; reports each bad one with its line.
void check_characters(std::string_view utf8, std::string_view path, Problems&);

}
