#pragma once

// What the checks share: the loaded sources, the translation texts of both languages and the
// way a problem is reported.

#include "engine/common/translations.h"
#include "tools/checks.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok::data {

inline constexpr int languages[] = { 1, 2 };

std::string language_name(int language);

// The translation file of one language as the programs load it, with the line of each entry.
struct LanguageTexts {
    int language { 1 };
    const SourceText* file { nullptr };
    Translations texts;
    std::map<int, int> lines; // entry number -> line of its "{"

    bool has(int index) const { return lines.contains(index); }
    const std::string& operator[](int index) const { return texts[index]; }
    // "len/traduc1.tx:57 (text 57)"; the file alone for a text that is not written.
    std::string where(int index) const;
};

// The indices the programs read (34 to 396); 294 and 315 lie among them but may stay empty.
const std::vector<int>& required_indices();

class CheckContext {
public:
    CheckContext(const DataSet& set, const CheckOptions& options, Problems& problems)
        : set(set)
        , options(options)
        , problems(problems)
    {
    }

    const DataSet& set;
    const CheckOptions& options;
    Problems& problems;
    std::map<int, LanguageTexts> translations; // by language, only those whose file is present

    // A missing part: a warning, an error when the data set must be complete.
    void missing(std::string where, std::string message);
    const LanguageTexts* texts(int language) const;
    // The text file, or null after reporting it missing.
    const SourceText* need_text(std::string_view path);
    const SourceTable* need_table(std::string_view name);
};

// The translation file scan and the rules of the texts among themselves.
void check_translations(CheckContext&);
// The lessons and sections tables, the section descriptions and the title index.
void check_lessons(CheckContext&);
// The help topic file, the drill, distractor and evaluation texts, the presets, the launch
// request file, the tooltip table and the presence of every file.
void check_files(CheckContext&);

// Words as the system counts them for a text's size: runs of non-blanks.
int count_words(std::string_view text);
// Occurrences of `needle` in `text`.
int count_of(std::string_view text, std::string_view needle);

}
