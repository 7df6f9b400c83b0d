#include "engine/lesson/lesson.h"
#include "engine/lesson/steps.h"

#include "engine/drills/run_shell.h"
#include "engine/shell/shell.h"
#include "engine/text/kit.h"
#include "platform/base/text.h"

#include <string>

namespace engine {

namespace {

constexpr std::string_view crlf = "\r\n";

// Length of an opening tag: "{", the key padded to 18, ",", the code, "}".
constexpr int opening_tag_length = 24;

using Kind = vok::ControlKind;

vok::ControlId create(LessonRun& run, Kind kind, int x, int y, int width, int height, vok::ControlProps props = {})
{
    return run.engine.desktop.create(kind, vok::no_control, { run.state.Q + x, y, width, height }, props);
}

void remove(LessonRun& run, vok::ControlId& control)
{
    run.engine.desktop.destroy(control);
    control = vok::no_control;
}

// The description panel; at 640x480 it stands on the bottom bar, clear of the status line.
vok::ControlId description_panel(LessonRun& run, std::string_view text)
{
    constexpr int panel_foot = 53;
    vok::ControlProps props;
    props.caption = std::string(text);
    props.font = "12.Times New Roman Bold";
    props.read_only = true;
    props.clip_siblings = true;
    return run.engine.desktop.create(Kind::MultiLineText, vok::no_control, { run.state.Q + 101, clear_of_bottom_bar(run.state, panel_foot) + panel_foot, 438, 328 }, props);
}

vok::ControlId choice_button(LessonRun& run, int face, int x, void (*activate)(Engine&))
{
    Engine& engine = run.engine;
    vok::ControlId const button = create(run, Kind::FaceButton, x, 12, 84, 26, { .face = run.face(face) });
    engine.desktop.on_activate(button, [&engine, activate] { activate(engine); });
    engine.desktop.on_key(button, [&engine](int key) { TECLADO1(engine, key); });
    return button;
}

bool ends_choice(int code)
{
    return code == vok::key::enter || code == 't' || code == 'T' || code == 'r' || code == 'R';
}

}

// The choice wait of the intro and text information screens: Enter, t, T, r or R end it;
// s and n (either case) set ZXC and go on. Every event is passed on, the last one too. A key
// typed on a focused button comes as the button's keyboard event; the wait reads its key code
// all the same, so Enter ends the wait wherever the focus is.
void choice_wait(Engine& engine)
{
    vok::Desktop& desktop = engine.desktop;
    EngineState& state = engine.state;
    vok::Desktop::Loop loop(desktop);
    int code = 0;
    while (!ends_choice(code)) {
        vok::Event const event = desktop.wait();
        code = event.code == vok::events::keyboard ? static_cast<int>(event.mp1) : event.code;
        if (code == 's' || code == 'S')
            state.ZXC = "S";
        if (code == 'n' || code == 'N')
            state.ZXC = "N";
        desktop.dispatch(event);
    }
}

namespace {

// A count right-aligned in its field; a larger one widens the field instead of turning into
// asterisks.
std::string count_field(int count, int width)
{
    return vok::STR(count, std::max(width, static_cast<int>(std::to_string(count).size())));
}

bool paired_rows(std::string_view code) { return code == "PR1" || code == "EV1"; }
bool two_columns(std::string_view code) { return code == "PR2" || code == "EV2"; }

}

std::string description_key(const EngineState& state, const Section& section)
{
    std::string key { vok::trim_right(state.W1_LECCIOY) };
    if (section.kind == SectionKind::Drill && state.lNivelB)
        key += "B";
    return key;
}

std::string section_description(std::string_view memo, std::string_view key, std::string_view code)
{
    // A key of more than 18 characters keeps its length.
    std::string tag = std::string(key) + std::string(key.size() < 18 ? 18 - key.size() : 0, ' ') + "," + std::string(code) + "}";
    // Positions from 1; a tag not found is at 0.
    auto position = [memo](std::string_view text) -> long {
        std::size_t const at = memo.find(text);
        return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
    };
    long const opening = position("{" + tag);
    long const closing = position("{/" + tag);
    long const length = closing - opening - opening_tag_length;
    // Without its opening tag the text before the closing one belongs to other sections.
    if (opening == 0 || length <= 0)
        return {};
    return vok::SUBSTR(memo, static_cast<int>(opening + opening_tag_length), static_cast<int>(length));
}

void take_description(LessonRun& run, const Section& section)
{
    run.cMemoE = section_description(run.state.cMemoA, description_key(run.state, section), section.code);
}

std::string status_line_text(const EngineState& state, const Section& section)
{
    if (section.kind == SectionKind::Evaluation)
        return state.aTa[193] + vok::STR(state.W2_ULT_BLY, 4) + state.aTa[194];
    return settings_text(state);
}

std::string lesson_label(const EngineState& state)
{
    return std::string(vok::trim_right(state.W1_LECCIOY)) + " (" + state.aTa[state.lNivelB ? 389 : 390] + ")";
}

void section_intro(LessonRun& run, const Section& section)
{
    Engine& engine = run.engine;
    EngineState& state = run.state;
    vok::Desktop& desktop = engine.desktop;

    desktop.set_colour("W+/N");
    desktop.clear();
    if (section.kind == SectionKind::Evaluation)
        state.ZXC = " ";

    // The status line and the student box outlive the screen; each replaces the last one.
    remove(run, run.oXbp59a);
    remove(run, run.oXbp59);
    remove_student_box(run);
    run.oXbp59 = create(run, Kind::SunkenBox, 101, 49, 438, 25, { .options = vok::options::sunken });
    run.oXbp59a = create(run, Kind::Label, 106, 52, 430, 20,
        { .caption = status_line_text(state, section), .font = "10.Arial", .background = vok::palette::label_default,
            .options = vok::options::centre_both });
    std::string student;
    if (const vok::dbf::Table* students = engine.tables.alias(aliases::students))
        student = vok::trim_right(students->text("NOM"));
    run.section_controls.push_back(
        create(run, Kind::SunkenBox, 236, 7, 168, 35, { .options = vok::options::sunken, .clip_siblings = true }));
    run.section_controls.push_back(create(run, Kind::Label, 238, 26, 164, 15,
        { .caption = student, .font = "10.Arial", .background = vok::palette::label_default,
            .options = vok::options::centre_lines, .clip_siblings = true }));
    run.section_controls.push_back(create(run, Kind::Label, 238, 9, 164, 16,
        { .caption = lesson_label(state), .font = "10.Arial", .background = vok::palette::label_default,
            .options = vok::options::centre_lines }));

    bool const own_text = has_own_text_marker(state, section.LECCION);
    if (section.kind == SectionKind::Evaluation && own_text)
        return;
    std::string const panel_text = section.kind == SectionKind::Practice && own_text
        ? text_information(run, section, state.UltTextoSel, state.UltTextoSel)
        : run.cMemoE;
    vok::ControlId panel = description_panel(run, panel_text);
    vok::ControlId enter = choice_button(run, 8, 422, FUNC4);
    vok::ControlId skip = choice_button(run, 9, 528, FUNC5);
    state.ZXC = " ";
    DESP_AYUD(engine, state.aTa[195]);

    choice_wait(run.engine);

    // The description file is not written back: a copy read at the run's start could undo a
    // newer file in a shared install folder.
    close_advice(engine);
    remove(run, enter);
    remove(run, skip);
    remove(run, panel);
}

std::string text_information(LessonRun& run, const Section& section, std::string_view text_file, std::string_view title_file)
{
    Engine& engine = run.engine;
    EngineState& state = run.state;
    vok::Status status;
    state.TodoEsp = RDATAESP(engine, section.SECCION, text_file, state.W2_ULT_BLY, false, paired_rows(section.code), &status);
    state.TODO = state.TodoEsp;

    int const rows = row_count(state.TODO);
    int const page = run.page_rows() * (two_columns(section.code) ? 2 : 1);
    int const pages = page > 0 ? rows / page + (rows % page > 0 ? 1 : 0) : 0;
    bool const by_rows = section.code == "PR3";
    run.papag = by_rows ? rows : pages;
    std::string text = information_text(engine, title_file, CUENTA_PAL(state.TODO), by_rows ? 278 : 274, run.papag);
    // A text that cannot be read still gets its screen, with the reason below the counts.
    if (!status.is_ok())
        text += std::string(crlf) + std::string(crlf) + file_problem(engine, file_texts::unreadable, text_file, status);
    return text;
}

std::string information_text(Engine& engine, std::string_view title_file, int words, int count_text, int count)
{
    const vok::Translations& texts = engine.state.aTa;
    std::string text = texts[341];
    text += std::string(crlf) + std::string(crlf);
    text += std::string(crlf) + TITULO(engine, title_file);
    text += std::string(crlf);
    text += std::string(crlf) + texts[273] + " " + count_field(words, 4);
    text += std::string(crlf);
    text += std::string(crlf) + texts[count_text] + " " + count_field(count, 3);
    return text;
}

void show_text_information(LessonRun& run, const Section& section)
{
    EngineState const& state = run.state;
    // A test is titled, counted and measured on the one text it reads (the chosen text, or
    // the lesson's evaluation text).
    if (section.kind == SectionKind::Evaluation) {
        std::string const text = section_text(state, section);
        return show_text_information(run, section, text, text);
    }
    show_text_information(run, section, state.W1_TEXTOY, state.W1_TEXTOY);
}

void show_text_information(LessonRun& run, const Section& section, std::string_view text_file, std::string_view title_file)
{
    Engine& engine = run.engine;
    EngineState& state = run.state;

    vok::ControlId greyed_skip = create(run, Kind::Picture, 528, 10, 85, 28, { .face = run.face(vok::greyed_face(9)), .clip_siblings = true });
    vok::ControlId panel = description_panel(run, text_information(run, section, text_file, title_file));
    vok::ControlId enter = choice_button(run, 8, 422, FUNC4);
    state.ZXC = " ";
    DESP_AYUD(engine, state.aTa[section.kind == SectionKind::Evaluation ? 281 : 275]);

    choice_wait(run.engine);

    close_advice(engine);
    remove(run, enter);
    remove(run, panel);
    remove(run, greyed_skip);
}

}
