/*
 * Reports broken rules in the sources outside the lessons tables: help topics, drill phrases,
 * distractor lines, preset lines, tooltips and some word counts. check_files is the way in; it
 * goes through the languages, then the sources that exist once, and hands each one it got to the
 * helper for its kind. The helpers share nothing but the context and change no source, so their
 * order decides only the order of the messages. Offsets and widths are counted in the OEM form,
 * where a character is one byte.
 */
#include "engine/common/help_file.h"
#include "engine/common/preset_line.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "tools/check_context.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace vok::data {

namespace {

// The distractor text must give 100 candidate lines at any start the clock draws.
constexpr int minimum_distractor_lines = 110;
// Counted without the line end, which lines_of has cut off: a line of 102 passes, one of 103 is an
// error.
constexpr int distractor_width = 102;
// The limit itself is allowed: 10 words pass, 11 are reported.
constexpr int maximum_phrase_words = 10;
// HELP_ID values that need a tip. They are compared as text, so the leading zeros count.
constexpr const char* tooltip_ids[] = { "0000", "0005", "0006", "0007", "0008", "0009", "0010", "0011",
    "0012", "0013", "0014", "0015", "0016" };

// Values from the sources are OEM bytes; converting them here keeps those bytes out of the UTF-8
// messages.
std::string shown(std::string_view oem)
{
    return "\"" + oem_to_utf8(oem) + "\"";
}

// The offset must count into file.oem, not utf8: the added CRs and the one-byte characters make
// the two differ.
std::string at_line(const SourceText& file, size_t offset)
{
    return file.path + ":" + std::to_string(file.line_of(offset));
}

// The lines of a text without their line ends.
std::vector<std::string_view> lines_of(std::string_view text)
{
    // The views point into the caller's text, which must outlive them.
    std::vector<std::string_view> lines;
    size_t start = 0;
    // A line end that closes the text starts no further line: "a", CR LF, "b", CR LF gives two
    // lines, and an empty text gives none. Empty lines in between are kept, so index + 1 is the
    // line number in the file.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        // For a last line without LF, end is the text size, so start passes it and the loop stops.
        start = end + 1;
    }
    return lines;
}

// Takes the entries from help::read_file and checks each one's layout, number and title,
// collecting topic keys on the way. Parents, the topic count and the end entry are judged after
// the loop, when the whole file is known. `texts` may be null; then no end marker is demanded.
void check_help(CheckContext& context, const SourceText& file, const LanguageTexts* texts)
{
    const std::string& contents = file.oem;
    // An empty text 110 counts as absent, since it could mark no end.
    const bool have_end = texts && texts->has(110) && !(*texts)[110].empty();
    const std::string end_word = have_end ? (*texts)[110] : std::string();
    const help::File help_file = help::read_file(contents, end_word);
    std::set<std::string> keys;
    // Topic, its parent and where it is written: a parent may come later in the file.
    std::vector<std::tuple<std::string, std::string, std::string>> children;
    int topics = 0;
    for (const help::Entry& entry : help_file.entries) {
        const std::string where = at_line(file, entry.position);
        const std::string& key = entry.key;
        // In "[01.02.00] Title}" the key takes offsets 1 to 8, "] " takes 9 and 10, and the title
        // starts at 11, so 11 is the lowest offset the "}" can have. The bytes at 9 and 10 are
        // read next, which is why a shorter entry leaves the loop here.
        if (key.size() < 8 || entry.position + 11 > entry.close) {
            context.problems.error(where,
                "an entry is \"[\", an 8-character key such as 01.02.00, \"] \", the title and \"}\".");
            continue;
        }
        if (contents[entry.position + 9] != ']' || contents[entry.position + 10] != ' ')
            context.problems.error(where,
                "key " + shown(key)
                    + " must be followed by \"] \" (the two characters before the title are skipped).");
        // Both kinds of bad number add no topic and no key, yet the title is still checked below,
        // so one run shows all that is wrong with the entry.
        if (entry.numbers[0] <= 0) {
            context.problems.error(where,
                "key " + shown(key) + " names no topic (its first number is 0); the entry is skipped.");
        } else if (entry.depth == 0) {
            context.problems.error(
                where, "key " + shown(key) + ": topic numbers run from 1 to 8; the entry is skipped.");
        } else {
            // The topic's own key: later numbers count only while the earlier ones are above 0.
            std::string own = std::to_string(entry.numbers[0]);
            std::string parent;
            // Each level keeps the key so far as the parent and appends one number: numbers 1, 2,
            // 0 with depth 2 give own "1.2" and parent "1". At depth 1 the loop does not run and
            // the empty parent marks a topic that needs none.
            for (int level = 1; level < entry.depth; ++level) {
                parent = own;
                own += "." + std::to_string(entry.numbers[level]);
            }
            // A repeated topic is still counted, and its parent is still looked up.
            if (!keys.insert(own).second)
                context.problems.error(
                    where, "topic " + own + " is written twice; the later entry replaces the earlier.");
            if (!parent.empty())
                children.emplace_back(own, parent, where);
            ++topics;
        }
        const std::string& title = entry.title;
        if (title.empty() || title.front() == ' ')
            context.problems.error(where,
                "topic " + shown(key) + ": the title "
                    + (title.empty() ? "is empty." : "begins with a blank; the browser hides such topics."));
        if (title.find_first_of("\r\n") != std::string::npos)
            context.problems.error(
                where, "topic " + shown(key) + ": the title must be one line (it ends at the first \"}\").");
    }
    const std::string stop = at_line(file, help_file.end_position);
    if (help_file.end == help::File::End::no_title_end)
        context.problems.error(stop, "the entry has no \"}\" after its title; the help ends here.");
    // The end entry's own "] " is left over after the 9 characters skipped, so a further "[" is
    // needed as well before the warning is given. The min keeps substr from throwing when the file
    // ends inside the end entry.
    if (help_file.end == help::File::End::end_entry
        && !trim(std::string_view(contents).substr(std::min(contents.size(), help_file.end_position + 9))).empty()
        && contents.find('[', help_file.end_position + 1) != std::string::npos)
        context.problems.warning(stop, "entries after the end entry are never read.");
    for (const auto& [own, parent, where] : children) {
        if (!keys.contains(parent))
            context.problems.error(
                where, "topic " + own + " has no parent topic " + parent + "; the browser cannot reach it.");
    }
    // Entries skipped for their layout or number do not count, so a file with nothing but such
    // entries is reported too.
    if (topics == 0)
        context.problems.error(file.path, "holds no help topic.");
    // Only demanded when text 110 exists; otherwise there is no word to look for.
    if (have_end && help_file.end != help::File::End::end_entry)
        context.problems.error(file.path,
            "does not end with an entry whose key holds the end marker, text 110 " + shown(end_word)
                + " (for example \"[" + oem_to_utf8(pad_right(end_word, 8)) + "] \").");
}

// Goes through the phrases one a line, then looks for a mark in the text they are drilled with.
// `marked` may be null, which drops only that last check.
void check_phrases(CheckContext& context, const SourceText& phrases, const SourceText* marked)
{
    const auto lines = lines_of(phrases.oem);
    if (lines.empty())
        context.problems.error(phrases.path, "holds no phrase.");
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = phrases.path + ":" + std::to_string(i + 1);
        if (trim(lines[i]).empty()) {
            context.problems.error(
                where, "an empty line: an empty phrase makes every mark a blank and no match possible.");
            continue;
        }
        if (count_words(lines[i]) > maximum_phrase_words)
            context.problems.error(where,
                "a phrase has more than " + std::to_string(maximum_phrase_words)
                    + " words; only 10 are compared.");
        // The cast matters where char is signed: byte 0x82 would be -126 there and never reach
        // 0x80.
        if (std::any_of(lines[i].begin(), lines[i].end(),
                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            context.problems.warning(where,
                "plain ASCII phrases are safer: the phrase is put into an ANSI text that is converted "
                "afterwards.");
    }
    if (marked && !contains(marked->oem, "(*)"))
        context.problems.error(marked->path, "holds no mark \"(*)\": the drill would never show its phrase.");
}

// Checks the number of lines, then the width of each and the join between neighbours.
void check_distractors(CheckContext& context, const SourceText& file)
{
    const auto lines = lines_of(file.oem);
    // Blank lines do not count towards the minimum, but they stay in `lines` so that the line
    // numbers below hold.
    const auto filled = std::count_if(
        lines.begin(), lines.end(), [](std::string_view line) { return !trim(line).empty(); });
    if (filled < minimum_distractor_lines)
        context.problems.error(file.path,
            "has " + std::to_string(filled)
                + " lines with text; the comprehension check needs well over 100 (at least "
                + std::to_string(minimum_distractor_lines) + ").");
    for (size_t i = 0; i < lines.size(); ++i) {
        // The cast to int avoids comparing an unsigned size with a signed constant.
        if (static_cast<int>(lines[i].size()) > distractor_width)
            context.problems.error(file.path + ":" + std::to_string(i + 1),
                "a line of " + std::to_string(lines[i].size()) + " characters; at most "
                    + std::to_string(distractor_width) + ".");
        // The check removes a single line break with nothing in its place.
        if (i + 1 < lines.size() && !lines[i].empty() && !lines[i + 1].empty() && lines[i].back() != ' '
            && lines[i + 1].front() != ' ')
            context.problems.error(file.path + ":" + std::to_string(i + 2),
                "the line must begin with a blank (or the one before end with one): the line break is "
                "removed and the two words would join.");
    }
}

// The whole file is the line, so even a closing line end is an error.
void check_preset(CheckContext& context, const SourceText& file)
{
    const std::string& line = file.oem;
    if (static_cast<int>(line.size()) != preset::line_length || line.find_first_of("\r\n") != std::string::npos) {
        context.problems.error(file.path,
            "a preset file is one line of exactly " + std::to_string(preset::line_length)
                + " characters with no line end; it has " + std::to_string(line.size()) + ".");
        // Leaving here means preset::line_problem gets only a line of the exact length.
        return;
    }
    if (const auto problem = preset::line_problem(line))
        context.problems.error(file.path, *problem);
}

// Collects the keys of all records first, then looks up the tips that must exist.
void check_tooltips(CheckContext& context, const SourceTable& table)
{
    std::set<std::string> keys;
    for (int number = 1; number <= static_cast<int>(table.records.size()); ++number) {
        // LANG_ID "0001" and HELP_ID "0005" give "00010005", the form the lookups below build.
        const std::string key = table.value(number, "LANG_ID") + table.value(number, "HELP_ID");
        if (!keys.insert(key).second)
            context.problems.warning(
                table.where(number), "key " + key + " is there twice; only the first record is shown.");
        if (trim(table.value(number, "HINT")).empty())
            context.problems.error(table.where(number), "HINT is blank.");
    }
    // English is looked at only when the "0001" tip exists, so an id without either gives one
    // error and no warning.
    for (const char* id : tooltip_ids) {
        if (!keys.contains(std::string("0001") + id))
            context.problems.error(
                table.path, std::string("has no tip for help id ") + id + " (lang_id \"0001\").");
        else if (!keys.contains(std::string("0002") + id))
            context.problems.warning(table.path,
                std::string("has no English tip for help id ") + id + " (lang_id \"0002\"); the Spanish one is shown.");
    }
}

}

// Each source is tested for null before use, so one that cannot be had does not stop the checks of
// the others.
void check_files(CheckContext& context)
{
    for (const int language : languages) {
        const std::string n = std::to_string(language);
        if (const SourceText* welcome = context.need_text("len/Bienveni" + n + ".tx");
            welcome && trim(welcome->oem).empty())
            context.problems.warning(welcome->path, "the welcome text is empty.");
        if (const SourceText* help = context.need_text("len/temas" + n + ".tx"))
            check_help(context, *help, context.texts(language));
        // Fetched before the phrases and passed on even when null, because the phrases can be
        // checked without it.
        const SourceText* marked = context.need_text("len/tote" + n + ".tx");
        if (const SourceText* phrases = context.need_text("len/frases" + n + ".tx"))
            check_phrases(context, *phrases, marked);
        if (const SourceText* distractors = context.need_text("len/azar" + n + ".tx"))
            check_distractors(context, *distractors);
        if (const SourceText* initial = context.need_text(n + "/EINICIAL.TXT")) {
            // Both ends are allowed: 1 and 9999 words pass, 0 and 10000 are errors.
            const int words = count_words(initial->oem);
            if (words == 0 || words > 9999)
                context.problems.error(initial->path,
                    "the initial evaluation text has " + std::to_string(words)
                        + " words; it needs 1 to 9999.");
        }
        if (const SourceText* own = context.need_text("len/evapro" + n + ".tx");
            own && count_words(own->oem) == 0)
            context.problems.error(own->path, "the own evaluation text is empty.");
    }
    for (const char* preset : { "len/para1.tx", "len/para2.tx", "len/para3.tx" }) {
        if (const SourceText* file = context.need_text(preset))
            check_preset(context, *file);
    }
    // Characters 6 to 8 are overwritten in place, so a file of 7 is too short and one of 8 just
    // fits.
    if (const SourceText* request = context.need_text("CTL/SECUEN.CIA"); request && request->oem.size() < 8)
        context.problems.error(request->path,
            "the launch request file needs at least 8 characters (characters 6 to 8 receive the action "
            "code).");
    if (const SourceTable* tips = context.need_table("ayuda"))
        check_tooltips(context, *tips);
    // The results are dropped: what these tables hold is not looked at here.
    for (const char* table : { "ALUMNOS", "BITACORA", "TEMP", "FRAZAR", "CURSOS", "COLORES1", "COLORES2" })
        context.need_table(table);
}

}
