/*
 * Loads the translation file of each language, reports malformed entries and tests the texts
 * against the way the programs use them: prefix and substring tests, joining, fixed columns and
 * narrow controls. check_translations first parses and scans the files into context.translations,
 * and only then looks for missing texts and runs TextRules, because one language is compared with
 * the other. Number tables drive many of the rules, so a new constraint on a text can often be a
 * new table row. Findings go to context.problems or context.missing, and no text is changed.
 */
#include "engine/common/launcher_advice.h"
#include "engine/common/schemas.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "tools/check_context.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>
#include <tuple>

namespace vok::data {

namespace {

// Texts a code compares as the right side of a prefix test: non-empty, no trailing blanks.
constexpr int prefix_texts[] = { 35, 36, 37, 117, 129, 185, 186, 116, 187, 115, 297, 389 };
// Markers and names, found by substring or joined into names: no blank at either end.
constexpr int marker_texts[] = { 35, 36, 37, 57, 110, 115, 116, 129, 161, 170, 171, 184, 185, 186, 187, 212 };
// Labels, menu items, names and markers: one line.
constexpr int one_line_texts[] = { 35, 36, 37, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54,
    55, 56, 57, 110, 115, 116, 117, 129, 161, 164, 167, 168, 170, 171, 173, 174, 175, 176, 177, 178, 179, 180,
    181, 182, 183, 184, 185, 186, 187, 188, 189, 212, 318, 332, 347, 348, 349, 350, 379, 389, 390 };
// Texts whose length the code cuts or lays out in fixed columns.
struct Limit {
    int index;
    int length;
};
constexpr int status_line_length = 96;
// The limits are inclusive: text 110 may have 8 characters and is reported at 9. The length
// compared is that of the stored OEM text, not of its UTF-8 form, where an accented letter takes
// more than one byte.
constexpr Limit length_limits[] = {
    { 57, schemas::lesson_width },
    { 115, schemas::lesson_width },
    { 116, schemas::lesson_width },
    { 185, schemas::lesson_width },
    { 186, schemas::lesson_width },
    { 187, schemas::lesson_width },
    { 161, schemas::lesson_width },
    { 184, schemas::lesson_width },
    { 212, schemas::lesson_width },
    { 173, 15 },
    { 174, 15 },
    { 175, 15 },
    { 176, 15 },
    { 177, 15 },
    { 178, 15 },
    { 179, 15 },
    { 180, 15 },
    { 181, 15 },
    { 182, 15 },
    { 183, 15 },
    { 347, 18 },
    { 188, 70 },
    { 189, 70 },
    { 318, 47 },
    { 110, 8 },
    // The presets dialog's labels: 148 or 152 pixels, and the level's 104, in 8-point type.
    { 353, 25 },
    { 355, 25 },
    { 357, 25 },
    { 359, 25 },
    { 361, 25 },
    { 363, 25 },
    { 367, 25 },
    { 369, 25 },
    { 372, 25 },
    { 374, 25 },
    { 388, 17 },
    // Its preset radio buttons: 120 pixels.
    { 348, 20 },
    { 349, 20 },
    { 350, 20 },
    // Its status line: 560 pixels in 8-point type.
    { 352, status_line_length },
    { 354, status_line_length },
    { 356, status_line_length },
    { 358, status_line_length },
    { 360, status_line_length },
    { 362, status_line_length },
    { 364, status_line_length },
    { 366, status_line_length },
    { 368, status_line_length },
    { 370, status_line_length },
    { 371, status_line_length },
    { 373, status_line_length },
    { 375, status_line_length },
    { 391, status_line_length },
    // The name box of the initial evaluation's intro: 164 pixels in 10-point type.
    { 333, 22 },
    { 35, schemas::course_width },
    { 36, schemas::course_width },
    { 37, schemas::course_width },
    { 129, schemas::course_width },
    { 332, schemas::course_width },
};
// Joints: the code puts a figure or another text right against these.
constexpr int begins_with_blank[]
    = { 97, 131, 140, 194, 200, 206, 207, 262, 292, 293, 323, 324, 327, 328, 331, 340 };
// Trailing blanks matter in these, so none of them may also stand in prefix_texts or marker_texts,
// whose rules forbid a blank at the end.
constexpr int ends_with_blank[] = { 130, 139, 208, 321 };
// Pairs (a, b): text b must not begin with text a, or a record of one course or lesson would
// count as another.
struct Pair {
    int first;
    int second;
};
// A prefix test works one way only, so a pair that can clash both ways is listed twice, as 35, 36
// and 36, 35. With "Course" and "Course B" only the second begins with the first, and only one of
// the two rows catches it.
constexpr Pair must_not_begin[] = {
    { 35, 36 },
    { 35, 37 },
    { 35, 129 },
    { 36, 37 },
    { 36, 129 },
    { 37, 129 },
    // The initial evaluation's log record would count as practice-course time.
    { 35, 332 },
    { 36, 332 },
    { 37, 332 },
    { 36, 35 },
    { 37, 35 },
    { 37, 36 },
    { 389, 390 },
    { 297, 296 },
    { 297, 298 },
    { 297, 303 },
    { 297, 305 },
};
// Pairs (a, b): text b must contain text a, or must not.
constexpr Pair must_contain[] = { { 170, 167 }, { 171, 168 } };
constexpr Pair must_not_contain[] = {
    { 57, 212 },
    { 57, 164 },
    { 57, 167 },
    { 57, 168 },
    { 170, 168 },
    { 170, 164 },
    { 171, 164 },
};
// check_relations compares these five with one another in both directions, so a text added here is
// at once checked against all the others.
constexpr int lesson_name_texts[] = { 185, 186, 116, 187, 115 };
// Section labels by the group the results order ranks them in.
constexpr int label_groups[][3]
    = { { 173, 176, 180 }, { 174, 177, 181 }, { 175, 178, 182 }, { 179, 183, 0 } };
// The missing-sections sentence.
constexpr int sentence_lessons[] = { 87, 91, 93, 94, 95 };
// Each slot text brings its own leading comma, and these commas are the joints that check_sentence
// turns into a blank and the joining word.
constexpr int sentence_slots[] = { 88, 89, 90, 92 };
// Soft limits: longer texts are cut on the screen.
constexpr int advice_texts[] = { 119, 125, 128, 195, 202, 203, 260, 275, 281, 289, 295, 334, 335 };
constexpr int advice_length = 3 * 65;

// The launcher's advice panel is 446 x 36 pixels in 10-point type: two of the three lines the
// launcher cuts an advice into.
bool fits_launcher_panel(std::string_view text) { return launcher::advice_lines(text)[2].empty(); }
// Starts with a verb because the callers put the subject in front: the quoted text in
// check_launcher_advice, the joined sentence in check_sentence.
const std::string three_panel_lines = "takes three lines of the launcher's advice panel, which shows two (lines of about "
    + std::to_string(launcher::advice_line_limit) + " characters).";

bool has_line_end(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Runs the rules on the texts of one language. It keeps references only, so the context and the
// texts must outlive it. Each rule asks have() before it reads with T(), so an unwritten text
// breaks no rule here; check_translations reports missing texts separately.
class TextRules {
public:
    TextRules(CheckContext& context, const LanguageTexts& texts)
        : m_context(context)
        , m_texts(texts)
    {
    }

    void run();

private:
    // True only when all the given texts are written. An empty text still counts as written, which
    // is why many rules test for empty as well.
    bool have(std::initializer_list<int> indices) const
    {
        for (const int index : indices) {
            if (!m_texts.has(index))
                return false;
        }
        return true;
    }
    const std::string& T(int index) const { return m_texts[index]; }
    // Messages quote a text in UTF-8, while the rules compare and measure the OEM form.
    std::string shown(int index) const { return "\"" + oem_to_utf8(T(index)) + "\""; }
    void fail(int index, std::string message)
    {
        m_context.problems.error(m_texts.where(index), std::move(message));
    }
    void warn(int index, std::string message)
    {
        m_context.problems.warning(m_texts.where(index), std::move(message));
    }

    void check_shapes();
    void check_relations();
    void check_sentence();
    void check_launcher_advice();
    void check_names();
    void check_soft_limits();

    CheckContext& m_context;
    const LanguageTexts& m_texts;
};

// The groups do not depend on one another's results, so their order only sets the order of the
// messages. One text can be reported by several of them.
void TextRules::run()
{
    check_shapes();
    check_relations();
    check_sentence();
    check_launcher_advice();
    check_names();
    check_soft_limits();
}

// Rules that look at one text at a time. Some later checks skip empty texts because the emptiness
// is already reported here.
void TextRules::check_shapes()
{
    for (const int index : prefix_texts) {
        if (!have({ index }))
            continue;
        // The two tests exclude each other, so an empty text gets one message from this loop and
        // not a second one about blanks.
        if (T(index).empty())
            fail(index,
                "must not be empty: the code tests whether other texts begin with it, and an empty text "
                "begins every text.");
        else if (trim_right(T(index)).size() != T(index).size())
            fail(index, "must not end with a blank: the code tests whether other texts begin with it.");
    }
    // Empty texts are passed over because each marker is also in prefix_texts or in the list of
    // the next loop, and both of those report an empty text.
    for (const int index : marker_texts) {
        if (have({ index }) && !T(index).empty() && trim(T(index)).size() != T(index).size())
            fail(index,
                "must have no blank at either end: it is a name or marker the code looks for as it "
                "stands.");
    }
    for (const int index : { 57, 161, 170, 171, 184, 212, 110 }) {
        if (have({ index }) && T(index).empty())
            fail(index, "must not be empty: the code looks for it inside other texts.");
    }
    for (const int index : one_line_texts) {
        if (have({ index }) && has_line_end(T(index)))
            fail(index, "must be one line: it is a name, marker, label or menu item.");
    }
    for (const auto& limit : length_limits) {
        if (have({ limit.index }) && static_cast<int>(T(limit.index).size()) > limit.length)
            fail(limit.index,
                shown(limit.index) + " has " + std::to_string(T(limit.index).size()) + " characters; at most "
                    + std::to_string(limit.length) + " fit where the code puts it.");
    }
    for (const int index : begins_with_blank) {
        if (have({ index }) && (T(index).empty() || T(index).front() != ' '))
            fail(index, "must begin with a blank: the code joins it right after a figure or a text.");
    }
    for (const int index : ends_with_blank) {
        if (have({ index }) && (T(index).empty() || T(index).back() != ' '))
            fail(index, "must end with a blank: the code joins a figure or a name right after it.");
    }
    // A text equal to its own upper-case form has no lower-case letter: "123" or "END" is refused,
    // "End" passes. An empty text also equals its upper-case form and is refused here too.
    if (have({ 117 }) && to_upper(T(117)) == T(117))
        fail(117,
            "must hold a lower-case letter: names are stored in upper case, so only then can no student "
            "name begin with it.");
    if (have({ 110 })) {
        // Each offending character gets its own message, so "A1." is reported twice, once for the
        // digit and once for the dot.
        for (const char c : T(110)) {
            if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ' ')
                fail(110,
                    "must be made of letters: topic keys are digits, blanks and dots, and the end marker "
                    "must not occur in one.");
        }
    }
    // Each row holds a caption, the mark it needs and the marks tested before that one. A caption
    // 350 with both "(1)" and "(3)" would be taken for the first preset, so it fails. Caption 348
    // has no earlier marks to avoid, since its own is tested first.
    for (const auto& [index, mark, earlier] : { std::tuple { 348, "(1)", std::vector<const char*> {} },
             std::tuple { 349, "(2)", std::vector<const char*> { "(1)" } },
             std::tuple { 350, "(3)", std::vector<const char*> { "(1)", "(2)" } } }) {
        if (!have({ index }))
            continue;
        if (!contains(T(index), mark))
            fail(index,
                std::string("must contain \"") + mark + "\": the presets dialog finds its preset by it.");
        for (const char* other : earlier) {
            if (contains(T(index), other))
                fail(index, std::string("must not contain \"") + other + "\": that mark is tested first.");
        }
    }
    for (const int index : { 212, 184 }) {
        if (!have({ index }))
            continue;
        // Digits 6 to 9 and 0 are allowed. Each forbidden digit is reported once, however often it
        // occurs in the text.
        for (char digit = '1'; digit <= '5'; ++digit) {
            if (contains(T(index), std::string(1, digit)))
                fail(index,
                    std::string("must not contain the digit ") + digit
                        + ": a name with a digit 1 to 5 counts for that lesson.");
        }
    }
}

// Rules between two or more texts of the same language. The error is put on the text that begins
// with, contains or lacks the other, and its message quotes that other text.
void TextRules::check_relations()
{
    for (const auto& pair : must_not_begin) {
        // An empty first text would match the start of every text and bury the real fault under
        // false clashes. All the first texts of this table are in prefix_texts, so check_shapes
        // has reported the empty one already.
        if (have({ pair.first, pair.second }) && !T(pair.first).empty()
            && begins_with(T(pair.second), T(pair.first)))
            fail(pair.second,
                "must not begin with text " + std::to_string(pair.first) + " " + shown(pair.first)
                    + ": the code would take one for the other.");
    }
    for (const auto& pair : must_contain) {
        if (have({ pair.first, pair.second }) && !contains(T(pair.second), T(pair.first)))
            fail(pair.second,
                "must contain text " + std::to_string(pair.first) + " " + shown(pair.first)
                    + ": the results window picks its order by it.");
    }
    for (const auto& pair : must_not_contain) {
        if (have({ pair.first, pair.second }) && !T(pair.first).empty()
            && contains(T(pair.second), T(pair.first)))
            fail(pair.second,
                "must not contain text " + std::to_string(pair.first) + " " + shown(pair.first)
                    + ": the code would take it for that text's meaning.");
    }
    // Only a warning for text 184, while the same clash in text 212 is an error through
    // must_not_contain. As check_names wants 212 to equal 184, a marker in 184 that is copied to
    // 212 still ends in an error.
    if (have({ 57, 184 }) && !T(57).empty() && contains(T(184), T(57)))
        warn(184, "better without the lesson marker (text 57).");
    // Goes through ordered pairs, as containing is one-sided: "Lesson 1" is inside "Lesson 1b" but
    // not the other way round. Two equal names are therefore reported twice, once on each text.
    for (const int first : lesson_name_texts) {
        for (const int second : lesson_name_texts) {
            if (first != second && have({ first, second }) && !T(first).empty()
                && contains(T(second), T(first)))
                fail(second,
                    "must not contain text " + std::to_string(first) + " " + shown(first)
                        + ": each lesson is found by its own name text.");
        }
    }
    for (size_t group = 0; group < std::size(label_groups); ++group) {
        // Starting at group + 1 compares each two groups once and never a group with itself, so
        // labels within one group may be equal. The error falls on the label of the later group.
        for (size_t other = group + 1; other < std::size(label_groups); ++other) {
            for (const int first : label_groups[group]) {
                for (const int second : label_groups[other]) {
                    // The 0 that fills up the last group is no text number and must be ruled out
                    // before have() is asked. Trailing blanks are ignored, so "Test" and "Test "
                    // count as equal.
                    if (first && second && have({ first, second })
                        && trim_right(T(first)) == trim_right(T(second)))
                        fail(second,
                            "equals text " + std::to_string(first)
                                + ", a section label of another group: the results order could not tell "
                                  "them apart.");
                }
            }
        }
    }
}

// Checks the pieces of the missing-sections sentence, then builds its longest form to see whether
// it fits the launcher's panel. The sentence is a start (86 and a lesson text), the slot texts
// with their commas and a full stop. "xxx" and "@" are marks to be filled in.
void TextRules::check_sentence()
{
    for (const int slot : sentence_slots) {
        if (!have({ slot }))
            continue;
        if (T(slot).empty() || T(slot).front() != ',' || count_of(T(slot), ",") != 1)
            fail(slot,
                "must begin with \",\" and hold no other comma: the missing-sections sentence is joined "
                "at its commas.");
        if (contains(T(slot), "xxx") || contains(T(slot), "@"))
            fail(slot, "must not hold \"xxx\" or \"@\".");
    }
    // A comma in one of these would be mistaken for a joint: in the start it would be the first
    // comma found and be replaced by a blank, leaving the real first joint as a comma.
    for (const int index : { 86, 87, 91, 93, 94, 95, 96, 97, 98 }) {
        if (have({ index }) && contains(T(index), ","))
            fail(index, "must not hold a comma: only the slot texts of the missing-sections sentence do.");
    }
    // Texts put into or joined to the sentence must not bring marks of their own, or the search
    // for a mark could stop at the wrong place.
    for (const int index : { 96, 97, 98 }) {
        if (have({ index }) && (contains(T(index), "xxx") || contains(T(index), "@")))
            fail(index, "must not hold \"xxx\" or \"@\".");
    }
    // Trailing blanks are skipped before the test, so "parts. " is caught as well as "parts.".
    for (const int index : { 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98 }) {
        if (have({ index }) && !trim_right(T(index)).empty() && trim_right(T(index)).back() == '.')
            fail(index, "must not end with \".\": the code puts one after the sentence.");
    }
    // The marks are counted over the joined start, so either text may hold them, for instance
    // "xxx" in 86 and "@" in the lesson text. A mark doubled in text 86 is reported for each of
    // the five lessons.
    for (const int lesson : sentence_lessons) {
        if (!have({ 86, lesson }))
            continue;
        const std::string start = T(86) + T(lesson);
        if (count_of(start, "xxx") != 1 || count_of(start, "@") != 1)
            fail(lesson,
                "text 86 followed by this text must hold \"xxx\" once and \"@\" once (the "
                "missing-sections sentence fills them in).");
    }
    // The longest sentence: every slot missing, in the plural form.
    if (!have({ 86, 91, 88, 89, 90, 92, 97, 98 }))
        return;
    // With four slots the string has four commas, as in "start,a,b,c,d". The last becomes text 97
    // and the first a blank, which gives "start a,b,c", text 97 and "d". The replacements are
    // skipped where a mark is not found, so texts that broke the rules above still get through
    // without a bad position.
    std::string sentence = T(86) + T(91) + T(88) + T(89) + T(90) + T(92);
    if (const size_t last = sentence.rfind(','); last != std::string::npos)
        sentence.replace(last, 1, T(97));
    if (const size_t first = sentence.find(','); first != std::string::npos)
        sentence.replace(first, 1, " ");
    if (const size_t mark = sentence.find("xxx"); mark != std::string::npos)
        sentence.replace(mark, 3, T(98));
    // Runs after text 98 has gone in. That text may not hold "@", so the first one found is the
    // mark of the start, and "part@" becomes "parts".
    if (const size_t mark = sentence.find('@'); mark != std::string::npos)
        sentence.replace(mark, 1, "s");
    sentence += '.';
    // The error is put on text 86, although any of the eight texts may be the one to shorten.
    if (!fits_launcher_panel(sentence))
        fail(86, "the missing-sections sentence with every part missing " + three_panel_lines);
}

void TextRules::check_launcher_advice()
{
    for (int index = 61; index <= 80; ++index) {
        if (have({ index }) && !fits_launcher_panel(T(index)))
            fail(index, shown(index) + " " + three_panel_lines);
    }
}

// One thing, one name: what the student reads in one place is what another calls it.
void TextRules::check_names()
{
    // The comparison is exact, blanks and case included. The shared name must therefore meet the
    // length limits of all four texts, including the 22 characters of text 333.
    for (const int index : { 212, 332, 333 }) {
        if (have({ 184, index }) && T(index) != T(184))
            fail(index,
                "must be " + shown(184) + ", as text 184: each names the initial evaluation, which the "
                    + "student should know by one name.");
    }
    if (have({ 348, 349, 350 })) {
        // Takes the caption up to its first "(", so "Adults (3)" gives "Adults"; without a "(" the
        // whole caption is used. The result is copied into a string of its own because the
        // substr() result lives only to the end of this statement.
        auto name = [this](int index) { return std::string(trim(T(index).substr(0, T(index).find('(')))); };
        // Whichever two captions agree, there is one error and it is put on text 349.
        if (name(348) == name(349) || name(349) == name(350) || name(348) == name(350))
            fail(349, "the three preset captions (348 to 350) must name their age groups apart, not only by number.");
    }
    // The level list's own help shows only once a level is chosen; the line shown before names them.
    for (const int level : { 389, 390 }) {
        if (have({ 352, level }) && !T(level).empty() && !contains(T(352), T(level)))
            fail(352,
                "must name level " + shown(level) + " (text " + std::to_string(level)
                    + "): the student chooses a level before the level list's help shows.");
    }
    // Text 371 is the help of two check boxes: it names each row by its label, unit left out.
    for (const int label : { 369, 372 }) {
        if (!have({ 371, label }))
            continue;
        // Drops the unit in brackets: a label "Pause (sec)" asks for "Pause" in text 371. A label
        // with nothing before the bracket names no row and is skipped.
        std::string const row(trim(T(label).substr(0, T(label).find('('))));
        if (!row.empty() && !contains(T(371), row))
            fail(371,
                "must name the row \"" + oem_to_utf8(row) + "\" (text " + std::to_string(label)
                    + "): it is the help of that row's check box and of another.");
    }
}

// Everything here is a warning: these texts still work, but part of them would not be seen.
void TextRules::check_soft_limits()
{
    // The limit is 3 * 65 = 195 characters, so a text of 196 is the first to be warned about.
    for (const int index : advice_texts) {
        if (have({ index }) && static_cast<int>(T(index).size()) > advice_length)
            warn(index,
                "has " + std::to_string(T(index).size())
                    + " characters; the advice shows three lines of about 65, the rest is dropped.");
    }
    // Advice joined from a start, a figure and an end: the widest figure the code writes.
    for (const auto& [start, figure, end] : { std::tuple { 205, 4, 206 }, std::tuple { 321, 4, 323 },
             std::tuple { 321, 4, 324 }, std::tuple { 321, 4, 327 }, std::tuple { 321, 4, 328 },
             std::tuple { 330, 5, 331 } }) {
        if (!have({ start, end }))
            continue;
        // A start of 100 characters, a figure of 4 and an end of 92 make 196, one over the limit.
        // The warning is put on the end text, so a long start 321 can show up under each of its
        // four ends.
        const size_t length = T(start).size() + static_cast<size_t>(figure) + T(end).size();
        if (static_cast<int>(length) > advice_length)
            warn(end,
                "text " + std::to_string(start) + ", the figure and this text have " + std::to_string(length)
                    + " characters; the advice shows three lines of about 65, the rest is dropped.");
    }
    for (const int index : { 290, 365 }) {
        // Only a blank inside the trimmed caption is looked for; the length of a single word is
        // not checked.
        if (have({ index }) && contains(trim(T(index)), " "))
            warn(index, "a caption of one short word: the control is about 50 pixels wide.");
    }
    if (have({ 264, 265, 266, 267, 268 })) {
        std::string joined;
        for (int index = 264; index <= 268; ++index)
            joined += std::string(trim(T(index))) + " ";
        // Each text is trimmed and followed by one blank, and the last blank is trimmed off again.
        // Five texts of 29 characters give 5 * 30 - 1 = 149 and pass; five of 30 give 154 and are
        // warned about.
        if (trim(joined).size() > 150)
            warn(264,
                "texts 264 to 268 joined have " + std::to_string(trim(joined).size())
                    + " characters; the message shows about 150.");
    }
}

// The entries of a translation file: each "{", the language letter, a blank, four digits, a
// blank, the text and a CR LF before the next "{".
void scan_file(CheckContext& context, LanguageTexts& texts)
{
    // A second walk over the raw file, beside Translations::parse: it reports entries that are
    // badly formed and fills texts.lines with the line of each number. texts.file and
    // texts.language must be set before the call.
    const SourceText& file = *texts.file;
    const std::string& contents = file.oem;
    const char letter = language_letter(texts.language);
    auto where = [&](size_t offset) { return file.path + ":" + std::to_string(file.line_of(offset)); };

    const size_t first = contents.find('{');
    // Without any "{" the whole file counts as text before the first entry, so a file of plain
    // prose gets this warning and the error below.
    if (!trim(std::string_view(contents).substr(0, first == std::string::npos ? contents.size() : first))
             .empty())
        context.problems.warning(where(0), "text before the first entry is ignored.");
    if (first == std::string::npos)
        context.problems.error(file.path, "holds no entry.");

    for (size_t start = first; start != std::string::npos;) {
        const size_t next = contents.find('{', start + 1);
        const size_t end = next == std::string::npos ? contents.size() : next;
        const std::string_view entry = std::string_view(contents).substr(start, end - start);
        const size_t at = start;
        // Moved on before the checks, so that each continue below goes to the next entry. The
        // messages use the saved offset of the current one.
        start = next;
        // The brace, letter, blank, four digits and blank make 8 characters. This test must come
        // first, because the code below reads up to entry[7].
        if (entry.size() < 8) {
            context.problems.error(
                where(at), "an entry cut short (a \"{\" inside a text starts a new entry).");
            continue;
        }
        if (entry[1] != letter) {
            context.problems.error(where(at),
                std::string("entry of language letter \"") + entry[1] + "\" in the file of letter \"" + letter
                    + "\": the programs skip it (a \"{\" inside a text starts a new entry).");
            continue;
        }
        const std::string_view number = entry.substr(3, 4);
        const bool digits = std::all_of(
            number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        // Converted only when all four are digits, so std::stoi can neither throw nor overflow.
        // Anything else becomes 0, which the range test refuses just like a written "0000".
        const int index = digits ? std::stoi(std::string(number)) : 0;
        if (!digits || index < 1 || index > Translations::size) {
            context.problems.error(where(at), "the entry number must be four digits, 0001 to 3000.");
            continue;
        }
        // No continue here or after the line-end check: the number is usable, so the entry is
        // still recorded and can be checked for being written twice.
        if (entry[2] != ' ' || entry[7] != ' ')
            context.problems.error(where(at),
                "text " + std::to_string(index)
                    + ": the letter and the number are each followed by one blank (\"{"
                    + std::string(1, letter) + " 0057 Text\").");
        // 10 is the 8 characters of the head and the CR LF, so an entry with an empty text passes.
        // The last entry of the file needs its line end too.
        if (entry.size() < 10 || entry.substr(entry.size() - 2) != "\r\n")
            context.problems.error(where(at),
                "text " + std::to_string(index)
                    + " does not end with a line end; the programs would cut its last two characters.");
        // The line kept is that of the first entry, so a third entry of the same number is also
        // reported against the first.
        if (texts.lines.contains(index))
            context.problems.error(where(at),
                "text " + std::to_string(index) + " is written twice (first at line "
                    + std::to_string(texts.lines[index]) + "); the later one would replace it.");
        else
            texts.lines[index] = file.line_of(at);
    }
}

// Indices listed in the notes beside the translation files: "- 400: ..." or "| 400 | ...".
std::vector<int> listed_indices(const DataSet& set)
{
    std::vector<int> indices;
    // The notes are optional: without them only the built-in required indices are checked.
    const std::string* notes = set.note("len/unfixed-indices.md");
    if (!notes)
        return indices;
    size_t position = 0;
    while (position < notes->size()) {
        size_t end = notes->find('\n', position);
        if (end == std::string::npos)
            end = notes->size();
        std::string_view line = trim(std::string_view(*notes).substr(position, end - position));
        position = end + 1;
        // Headings and running text are skipped by their first character, so only list items and
        // table rows are looked at.
        if (line.empty() || (line.front() != '-' && line.front() != '|' && line.front() != '*'))
            continue;
        line = trim(line.substr(1));
        size_t digits = 0;
        // After the marker, "- 400: ..." and "| 400 | ..." both start with the number. A table's
        // heading or rule line has no digit there and gives nothing, but an item that merely opens
        // with a number is taken as an index.
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
            ++digits;
        // At most four digits, like the entry numbers; this also keeps std::stoi within the range
        // of int.
        if (digits > 0 && digits <= 4)
            indices.push_back(std::stoi(std::string(line.substr(0, digits))));
    }
    return indices;
}

}

void check_translations(CheckContext& context)
{
    // Loads all languages before any is judged, because the loop below looks up the other language
    // as well. A file that cannot be had leaves its language out of context.translations, and its
    // texts are not checked.
    for (const int language : languages) {
        const std::string path = "len/traduc" + std::to_string(language) + ".tx";
        const SourceText* file = context.need_text(path);
        if (!file)
            continue;
        LanguageTexts texts;
        texts.language = language;
        texts.file = file;
        // Parsing and scanning must both be done before the move below, after which the local
        // texts must not be used.
        texts.texts = Translations::parse(file->oem, language_letter(language));
        scan_file(context, texts);
        context.translations.emplace(language, std::move(texts));
    }

    // The built-in indices and those from the notes are demanded of each language alike. An
    // unwritten text and an empty one get different messages.
    std::vector<int> wanted = required_indices();
    for (const int index : listed_indices(context.set))
        wanted.push_back(index);
    for (const auto& [language, texts] : context.translations) {
        for (const int index : wanted) {
            if (!texts.has(index))
                context.missing(texts.where(index),
                    "text " + std::to_string(index) + " is not written (" + language_name(language) + ").");
            else if (texts[index].empty())
                context.missing(texts.where(index), "text " + std::to_string(index) + " is empty.");
        }
        // Whatever one language has, the other needs too.
        if (const LanguageTexts* other = context.texts(language == 1 ? 2 : 1)) {
            // Goes by the lines scan_file recorded for the other language. Wanted indices are left
            // out because the loop above has already reported them, which avoids a second message
            // for the same text.
            for (const auto& [index, line] : other->lines) {
                if (!texts.has(index) && std::find(wanted.begin(), wanted.end(), index) == wanted.end())
                    context.missing(texts.where(index),
                        "text " + std::to_string(index) + " is written in " + language_name(other->language)
                            + " but not in " + language_name(language) + ".");
            }
        }
        TextRules(context, texts).run();
    }
}

}
