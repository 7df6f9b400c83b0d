/*
 * Runs the three groups of checks over a loaded data set and supplies the helpers they share. One
 * context carries the sources, the options and the problem list through the groups in a fixed
 * order. Helpers that look up a source report its absence themselves and give null, so a check
 * just skips what it cannot examine.
 */
#include "tools/checks.h"

#include "tools/check_context.h"

#include <cctype>

namespace vok::data {

std::string language_name(int language)
{
    return language == 1 ? "Spanish" : "English";
}

std::string LanguageTexts::where(int index) const
{
    // Without a loaded file the path is made from the language, so a message can still name it, as
    // in "len/traduc2.tx (text 40)".
    const std::string path = file ? file->path : "len/traduc" + std::to_string(language) + ".tx";
    const auto line = lines.find(index);
    if (line == lines.end())
        return path + " (text " + std::to_string(index) + ")";
    return path + ":" + std::to_string(line->second) + " (text " + std::to_string(index) + ")";
}

const std::vector<int>& required_indices()
{
    // Built on the first call and kept until the program ends, so the returned reference can be
    // held.
    static const std::vector<int> indices = [] {
        // The ranges ascend and do not overlap, which makes the result sorted and free of
        // duplicates. Keep it so when adding one.
        const std::pair<int, int> ranges[] = {
            { 34, 37 },
            { 39, 57 },
            { 61, 80 },
            { 86, 98 },
            { 110, 110 },
            { 115, 117 },
            { 119, 119 },
            { 121, 125 },
            { 128, 132 },
            { 135, 140 },
            { 148, 150 },
            { 161, 161 },
            { 164, 171 },
            { 173, 212 },
            { 260, 269 },
            { 273, 275 },
            { 278, 279 },
            { 281, 285 },
            { 287, 287 },
            { 289, 316 },
            { 318, 318 },
            { 320, 321 },
            { 323, 325 },
            { 327, 341 },
            { 347, 375 },
            { 379, 379 },
            { 388, 392 },
            { 395, 396 },
        };
        std::vector<int> result;
        for (const auto& [first, last] : ranges) {
            for (int index = first; index <= last; ++index) {
                // The range 289 to 316 spans 28 numbers, of which 26 are kept.
                if (index != 294 && index != 315)
                    result.push_back(index);
            }
        }
        return result;
    }();
    return indices;
}

void CheckContext::missing(std::string where, std::string message)
{
    // The one place where `complete` turns an absence from a warning into an error.
    if (options.complete)
        problems.error(std::move(where), std::move(message));
    else
        problems.warning(std::move(where), std::move(message));
}

const LanguageTexts* CheckContext::texts(int language) const
{
    // Uses find, not the map's [], which would add an empty entry for a language whose file is
    // absent.
    const auto found = translations.find(language);
    return found == translations.end() ? nullptr : &found->second;
}

const SourceText* CheckContext::need_text(std::string_view path)
{
    const SourceText* text = set.text(path);
    if (!text)
        missing(std::string(path), "the file is missing.");
    return text;
}

const SourceTable* CheckContext::need_table(std::string_view name)
{
    const SourceTable* table = set.table(name);
    if (!table)
        missing(std::string(name), "the table is missing (a CSV source of that name).");
    return table;
}

int count_words(std::string_view text)
{
    int words = 0;
    bool in_word = false;
    for (const char c : text) {
        // Blank, CR and LF separate words; a tab does not. "a  b" CR LF "c" gives 3, because a
        // word counts only at its first character.
        const bool blank = c == ' ' || c == '\r' || c == '\n';
        if (!blank && !in_word)
            ++words;
        in_word = !blank;
    }
    return words;
}

int count_of(std::string_view text, std::string_view needle)
{
    // An empty needle matches everywhere and would move the search on by nothing, so the loop
    // below would not end.
    if (needle.empty())
        return 0;
    int count = 0;
    // Matches do not overlap: "aa" occurs once in "aaa".
    for (size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

void check_data_set(const DataSet& set, const CheckOptions& options, Problems& problems)
{
    // Holds references to the three arguments, so it must not outlive this call. Its
    // `translations` start empty and carry over from one check to the next.
    CheckContext context(set, options, problems);
    check_translations(context);
    check_lessons(context);
    check_files(context);
}

}
