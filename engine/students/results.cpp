/*
 * Lists one student's results in a window that can be sorted again, printed and closed. The
 * results file is read once; the student's lines are picked out, brought to a fixed width and
 * sorted by date, and that list is the source of every later sort. A radio stores its caption and
 * posts Enter, which wakes the loop in RESULTADOS; the loop turns the caption into an order, sorts
 * by text keys, rewrites the report and refills the list. Finish sets state.CRT to "T" instead,
 * which the loop tests before it sorts.
 */
#include "engine/students/results.h"

#include "engine/common/file_messages.h"
#include "engine/drills/run_shell.h"
#include "engine/shell/shell.h"
#include "engine/students/report.h"
#include "engine/text/advice.h"
#include "platform/base/codepage.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

namespace texts {
constexpr int lesson = 57;
constexpr int date = 164;
constexpr int title = 165;
constexpr int sort_label = 166;
constexpr int speed = 167;
constexpr int effective = 168;
constexpr int header = 169;
// This text and the next are not shown here: order_of looks for them inside the radio captions
// made from 167 and 168, so each has to remain part of its caption for that radio to be
// recognised.
constexpr int speed_test = 170;
constexpr int effective_test = 171;
constexpr int advice = 260;
constexpr int report_failed = 540;
constexpr int editor_failed = 541;
constexpr int results_unreadable = 542;
constexpr int program_unusable = 811;
constexpr int report_saved = 812;
}

// A translation text that is missing holds nothing and so matches nothing.
bool holds(std::string_view text, std::string_view wanted) { return !wanted.empty() && vok::contains(text, wanted); }

// Both ends are 1-based and included: 47 to 56 takes 56 - 47 + 1 = 10 characters.
std::string columns(std::string_view line, int first, int last) { return vok::SUBSTR(line, first, last - first + 1); }

// Columns 47-56 as yyyymmdd, or 8 blanks when they are not a date; then the start time.
std::string date_key(std::string_view line)
{
    std::string key(8, ' ');
    if (auto const date = vok::parse_date(columns(line, 47, 56))) {
        char digits[16];
        // Year first and zero padding make text order equal date order: month 3, day 9 ends the
        // key in 0309, ahead of 1201. The blanks kept for an invalid date compare below the
        // digits.
        std::snprintf(digits, sizeof digits, "%04d%02d%02d", date->year, date->month, date->day);
        key = digits;
    }
    return key + columns(line, 59, 66);
}

// Subtracting from 10000 makes an ascending text sort put the highest speed first: 120 gives "
// 9880" and 45 gives " 9955". A speed of 0 gives "10000", which comes after both because a blank
// compares below "1". The fixed width of 5 keeps text order equal to numeric order.
std::string speed_key(std::string_view line, int first)
{
    return vok::STR(10000 - vok::VAL(columns(line, first, first + 3)), 5);
}

// Keys are compared as plain text, so their parts need fixed widths. For Lesson these are 2
// characters of lesson rank, 2 of part rank, 8 of date and 8 of start time, each deciding only
// when those before it are equal.
std::string sort_key(const vok::Translations& aTa, std::string_view line, ResultsOrder order)
{
    switch (order) {
    case ResultsOrder::Lesson:
        return ORLEC(aTa, columns(line, 1, 15)) + OREJ(aTa, columns(line, 17, 31)) + date_key(line);
    case ResultsOrder::Speed:
        return speed_key(line, 33);
    case ResultsOrder::Effective:
        return speed_key(line, 42);
    case ResultsOrder::Date:
        return date_key(line);
    case ResultsOrder::AsGiven:
        break;
    }
    // With equal empty keys, the stable sort leaves the lines as they came.
    return {};
}

// The editor that could not show the report, why, and where the report is for another editor.
std::string editor_failed(const Engine& engine, const vok::Status& shown, std::string_view report)
{
    // The texts are in the OEM code page, while the program name and the path are taken as UTF-8
    // and converted before they are joined to them.
    const vok::Translations& aTa = engine.state.aTa;
    std::string const program = shown.subject().empty() ? std::string() : " " + vok::utf8_to_oem(shown.subject());
    return aTa[texts::editor_failed] + "\r\n" + aTa[texts::program_unusable] + program + ": " + vok::file_messages::reason(aTa, shown)
        + "\r\n" + aTa[texts::report_saved] + " " + vok::utf8_to_oem(report);
}

std::string read_results(Engine& engine)
{
    std::string contents;
    std::string const path = engine.state.cDirAct + "resulta.tx";
    vok::Status const status = engine.files.read_file(path, &contents);
    if (status.is_ok())
        return contents;
    // A first-time student has no results file yet: an empty list says it all.
    if (!status.is_not_found())
        engine.desktop.message_box(file_problem(engine, texts::results_unreadable, path, status));
    return {};
}

std::string joined_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The window's controls, in creation order; `hidden` are shown at the first sort.
struct ResultsWindow {
    // What finish destroys. The advice panel is not among them: its ids are in the engine state,
    // and finish removes it separately.
    std::vector<vok::ControlId> controls;
    std::vector<vok::ControlId> hidden;
    vok::ControlId list { vok::no_control };
    vok::ControlId print { vok::no_control };
    vok::ControlId finish { vok::no_control };
};

// The radio callbacks keep a reference to `sele`, so it has to outlive the controls; RESULTADOS
// owns it and does not return.
ResultsWindow lay_out_window(Engine& engine, std::string& sele)
{
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;
    const vok::Translations& aTa = state.aTa;
    int const q = state.Q;
    // The frame's foot stands 46 pixels above the origin.
    int const qq = clear_of_bottom_bar(state, 46);
    ResultsWindow window;
    auto add = [&](vok::ControlKind kind, vok::Rect place, vok::ControlProps props) {
        vok::ControlId const id = desktop.create(kind, vok::no_control, place, props);
        window.controls.push_back(id);
        if (!props.visible)
            window.hidden.push_back(id);
        return id;
    };
    using Kind = vok::ControlKind;
    add(Kind::RaisedBox, { q + 3, qq + 46, 626, 381 }, { .font = "8.Arial", .clip_siblings = true });
    add(Kind::Label, { q + 5, qq + 400, 622, 23 },
        { .caption = aTa[texts::title], .font = "12.Arial Bold", .text_colour = vok::palette::dark_blue,
            .background = vok::palette::label_default, .options = vok::options::centre, .clip_siblings = true });
    add(Kind::RaisedBox, { q + 24, qq + 368, 583, 32 },
        { .font = "8.Arial", .background = vok::palette::label_default, .clip_siblings = true });
    add(Kind::Label, { q + 26, qq + 370, 579, 28 }, { .font = "8.Arial", .clip_siblings = true });
    add(Kind::Label, { q + 92, qq + 372, 73, 20 },
        { .caption = aTa[texts::sort_label], .font = "8.Arial", .visible = false, .clip_siblings = true });
    struct Radio {
        int text;
        int x;
        int width;
    };
    for (Radio const radio : { Radio { texts::lesson, 173, 60 }, Radio { texts::speed, 243, 115 },
             Radio { texts::effective, 363, 115 }, Radio { texts::date, 478, 60 } }) {
        // The date radio starts checked because RESULTADOS starts `sele` with the same text 164.
        // Change both together, or the window marks one order and sorts by another.
        vok::ControlId const id = add(Kind::Radio, { q + radio.x, qq + 373, radio.width, 20 },
            { .caption = aTa[radio.text], .font = "8.Arial", .background = vok::palette::label_default,
                .visible = false, .checked = radio.text == texts::date });
        // CAMBIASELE: the new order, sorted at once by the Enter it posts.
        desktop.on_select(id, [&desktop, &sele](std::string_view caption) {
            sele = caption;
            desktop.post_key(vok::key::enter);
        });
    }
    // The column titles are the list's own title row, in its face over its columns; the list
    // takes the frame's width, so a whole row, the student's name with it, shows.
    window.list = add(Kind::MultiLineText, { q + 8, qq + 68, 616, 296 },
        { .font = "8.Courier", .wrap = false, .header = aTa[texts::header], .read_only = true });
    window.controls.push_back(lay_bottom_button_bar(engine));
    DESP_AYUD1(engine, aTa[texts::advice]);
    window.print = add(Kind::FaceButton, { q + 418, 11, 84, 26 },
        { .face = vok::language_face(state.nLenguaAct, 12), .visible = false });
    window.finish = add(Kind::FaceButton, { q + 524, 11, 84, 26 },
        { .face = vok::language_face(state.nLenguaAct, 6), .visible = false });
    return window;
}

// The Print button: the report of the last sort in the text editor, waited for.
void print_report(Engine& engine, const vok::Status& report)
{
    if (!report.is_ok()) {
        // The file may still hold an older report, which must not pass for this one.
        engine.desktop.message_box(file_problem(engine, texts::report_failed, report_path(engine), report));
        return;
    }
    std::string const path = engine.files.resolve(report_path(engine)).string();
    if (vok::Status const shown = engine.desktop.open_in_editor(path); !shown.is_ok())
        engine.desktop.message_box(editor_failed(engine, shown, path));
}

// SALIR: the window taken down; the wait ends and the run with it.
void finish(Engine& engine, const ResultsWindow& window)
{
    EngineState& state = engine.state;
    for (vok::ControlId id : window.controls)
        engine.desktop.destroy(id);
    if (state.ComeSug1)
        remove_advice_panel1(engine);
    // With CRT at "T" the loop in RESULTADOS ends the run instead of taking the Enter as a request
    // to sort again.
    state.CRT = "T";
    engine.desktop.post_key(vok::key::enter);
}

}

std::string ORLEC(const vok::Translations& aTa, std::string_view lesson_name)
{
    struct Rank {
        int text;
        const char* rank;
    };
    static constexpr Rank ranks[] = { { 184, "01" }, { 185, "02" }, { 186, "03" }, { 116, "04" }, { 187, "05" },
        { 115, "06" }, { 161, "08" } };
    // The initial evaluation's Spanish name before text 184 became "Prueba inicial": a school's
    // results files keep lines written under it for years, and they rank as the initial
    // evaluation (the English name never changed).
    static constexpr std::string_view former_initial_evaluation = "Eval. inicial";
    if (holds(lesson_name, former_initial_evaluation))
        return ranks[0].rank;
    for (Rank const& rank : ranks) {
        if (holds(lesson_name, aTa[rank.text]))
            return rank.rank;
    }
    // The table has no "07", so names that hold none of its texts sort after rank "06" and before
    // text 161, which ranks "08".
    return "07";
}

std::string OREJ(const vok::Translations& aTa, std::string_view part)
{
    struct Rank {
        int texts[3];
        const char* rank;
    };
    static constexpr Rank ranks[] = { { { 173, 176, 180 }, "01" }, { { 174, 177, 181 }, "02" },
        { { 175, 178, 182 }, "03" }, { { 179, 183, 0 }, "04" } };
    for (Rank const& rank : ranks) {
        for (int text : rank.texts) {
            // Unlike a lesson name, a part has to equal the text. Index 0 only fills up the fourth
            // row, which has two texts; an empty text is passed over because a blank field would
            // equal it.
            if (text != 0 && !aTa[text].empty() && vok::equals_exact(part, aTa[text]))
                return rank.rank;
        }
    }
    return "05";
}

std::vector<std::string> student_results(std::string_view results_file, std::string_view student)
{
    std::vector<std::string> lines;
    // A line too short to reach the name columns gives an empty name below, which would equal a
    // blank student; returning here keeps such lines out.
    if (vok::trim_right(student).empty())
        return lines;
    constexpr std::size_t name_start = 70;
    constexpr std::size_t name_width = 20;
    std::size_t position = 0;
    while (position < results_file.size()) {
        std::size_t end = results_file.find('\n', position);
        if (end == std::string_view::npos)
            end = results_file.size();
        std::string_view line = results_file.substr(position, end - position);
        position = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view const name = line.size() > name_start ? line.substr(name_start, name_width) : std::string_view();
        // A match is copied at full width, so the sort keys and the report can take their columns
        // from it even when the line in the file was shorter.
        if (vok::equals_exact(name, student))
            lines.push_back(vok::pad_right(line, results_line_width));
    }
    return lines;
}

ResultsOrder order_of(const vok::Translations& aTa, std::string_view caption)
{
    if (holds(caption, aTa[texts::lesson]))
        return ResultsOrder::Lesson;
    if (holds(caption, aTa[texts::speed_test]))
        return ResultsOrder::Speed;
    if (holds(caption, aTa[texts::effective_test]))
        return ResultsOrder::Effective;
    if (holds(caption, aTa[texts::date]))
        return ResultsOrder::Date;
    return ResultsOrder::AsGiven;
}

std::vector<std::string> sort_results(const vok::Translations& aTa, std::vector<std::string> lines, ResultsOrder order)
{
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(lines.size());
    for (std::string& line : lines) {
        // The key is made once for each line, and before the line is moved into the pair, since
        // sort_key reads it.
        std::string key = sort_key(aTa, line, order);
        keyed.emplace_back(std::move(key), std::move(line));
    }
    // Only the keys are compared: comparing whole pairs would order equal keys by the text of
    // their lines and lose the order they came in.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        lines[i] = std::move(keyed[i].second);
    return lines;
}

void RESULTADOS(Engine& engine, bool first)
{
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;
    const vok::Translations& aTa = state.aTa;
    // Cleared before the loop, which would take a "T" left from earlier as Finish having been
    // pressed.
    state.CRT = " ";
    set_layout_offset(state);
    std::string sele = aTa[texts::date];

    std::vector<std::string> student = sort_results(aTa, student_results(read_results(engine), state.UltAlumno), ResultsOrder::Date);
    // A student without results gets one blank line, in the list and in the report.
    if (student.empty())
        student.emplace_back(results_line_width, ' ');

    ResultsWindow const window = lay_out_window(engine, sele);
    desktop.set_caption(window.list, joined_lines(student));
    // Each sort stores the outcome of its write here, and Print tests it. The callbacks hold
    // references to this and to `window`, which stay alive because the loop below does not return
    // to the caller.
    vok::Status report;
    desktop.on_activate(window.print, [&engine, &report] { print_report(engine, report); });
    desktop.on_activate(window.finish, [&engine, &window] { finish(engine, window); });

    vok::Desktop::Loop loop(desktop);
    // With `first` true the first pass sorts at once. With false it waits for an Enter, and until
    // then the list stands sorted by date while the radios, Print and Finish are hidden.
    for (bool first_pass = first;; first_pass = false) {
        if (!first_pass) {
            // Enter (typed, or posted by a radio) sorts again; so does a close request.
            for (vok::Event event; event.code != vok::events::close && event.code != vok::key::enter && state.CRT != "T";) {
                event = desktop.wait();
                desktop.dispatch(event);
            }
        }
        // Finish has already destroyed the controls, so the lines below, which show and fill them,
        // must not be reached after this.
        if (state.CRT == "T")
            end_run(engine);
        for (vok::ControlId id : window.hidden)
            desktop.show(id);
        // Sorts from `student`, which is in date order, not from the previous result. Equal speeds
        // therefore come out oldest first, whichever order was chosen before.
        std::vector<std::string> const sorted = sort_results(aTa, student, order_of(aTa, sele));
        report = write_report(engine, sorted);
        if (!report.is_ok())
            desktop.message_box(file_problem(engine, texts::report_failed, report_path(engine), report));
        desktop.set_caption(window.list, joined_lines(sorted));
    }
}

}
