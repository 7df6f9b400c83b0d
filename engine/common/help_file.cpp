/*
 * Cuts a help topic file into entries in one forward pass. For each "[" read_file copies the key,
 * title and text, turns the key's pairs into numbers through key_number, and has depth_of judge
 * how many of them count. An end entry or one without its "}" stops the pass and is not stored.
 */
#include "engine/common/help_file.h"

#include "platform/base/text.h"

namespace vok::help {

namespace {

int depth_of(const std::array<int, levels>& numbers)
{
    int depth = 0;
    // Numbers 1, 2, 0 give depth 2, and 0, 2, 1 give 0. A 9 among the counted numbers also gives
    // 0.
    while (depth < levels && numbers[depth] > 0)
        ++depth;
    for (int level = 0; level < depth; ++level) {
        if (numbers[level] > topics_per_level)
            return 0;
    }
    return depth;
}

}

int key_number(std::string_view pair)
{
    return leading_number(pair);
}

File read_file(std::string_view contents, std::string_view end_word)
{
    constexpr std::size_t key_length = 8;
    constexpr std::size_t title_offset = 11;
    File file;
    std::size_t position = contents.find('[');
    while (position != std::string_view::npos) {
        Entry entry;
        entry.position = position;
        entry.key = std::string(contents.substr(position + 1, key_length));
        if (!end_word.empty() && contains(entry.key, end_word)) {
            file.end = File::End::end_entry;
            file.end_position = position;
            return file;
        }
        // A "}" in the text of the entry before does no harm: the title ends at the first "}"
        // after its own "[".
        std::size_t const close = contents.find('}', position);
        if (close == std::string_view::npos) {
            file.end = File::End::no_title_end;
            file.end_position = position;
            return file;
        }
        entry.close = close;
        // The pairs start at 0, 3 and 6, so "01.02.00" gives 1, 2, 0. The limit on the start keeps
        // substr from throwing on a short key.
        for (int level = 0; level < levels; ++level)
            entry.numbers[level] = key_number(
                std::string_view(entry.key).substr(std::min(entry.key.size(), std::size_t(level) * 3), 2));
        entry.depth = depth_of(entry.numbers);
        if (close > position + title_offset)
            entry.title
                = std::string(contents.substr(position + title_offset, close - position - title_offset));
        // Searching from the "}" lets a title contain "[".
        std::size_t const next = contents.find('[', close);
        if (next != std::string_view::npos)
            entry.text = std::string(contents.substr(close + 1, next - close - 1));
        file.entries.push_back(std::move(entry));
        position = next;
    }
    file.end = File::End::no_more_entries;
    return file;
}

}
