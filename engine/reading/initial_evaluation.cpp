/*
 * Takes a new student through the first reading evaluation, from checking that its text can be
 * read to storing the result. EV_INICIAL is one straight sequence: two waiting screens, the speed
 * test, the comprehension check, the log and the student record, with results handed on in the
 * shared engine state. Some of those fields are refilled between steps, so the order of the calls
 * matters. Screen owns the controls put up on the way and takes them down on whichever return is
 * used. From the missing text on, failures and a declined intro write the exit request before
 * returning.
 */
#include "engine/reading/initial_evaluation.h"

#include "engine/common/file_messages.h"

#include "engine/lesson/lesson.h"
#include "engine/progress/study_log.h"
#include "engine/reading/comprehension.h"
#include "engine/reading/speed_test.h"
#include "engine/shell/shell.h"
#include "engine/students/student_file.h"
#include "engine/text/kit.h"
#include "platform/base/text.h"

#include <vector>

namespace engine {

namespace {

using Kind = vok::ControlKind;

// The block width the evaluation text is shown at.
constexpr int evaluation_width = 35;

// The controls of the evaluation's screens, taken down when it ends.
class Screen {
public:
    explicit Screen(Engine& engine)
        : m_engine(engine)
    {
    }
    // Destroys whatever the list holds at that moment, including ids that other code appended
    // through controls().
    ~Screen()
    {
        for (vok::ControlId control : m_controls)
            m_engine.desktop.destroy(control);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    vok::ControlId add(Kind kind, int x, int y, int width, int height, vok::ControlProps props)
    {
        // x counts from the shared left offset Q, y from the top: with Q at 80, an x of 422 lands
        // at 502.
        vok::ControlId const control
            = m_engine.desktop.create(kind, vok::no_control, { m_engine.state.Q + x, y, width, height }, std::move(props));
        m_controls.push_back(control);
        return control;
    }
    vok::ControlId panel(std::string_view text)
    {
        // At 640x480 the panel stands on the bottom bar.
        constexpr int panel_foot = 53;
        return add(Kind::MultiLineText, 101, clear_of_bottom_bar(m_engine.state, panel_foot) + panel_foot, 438, 328,
            { .caption = std::string(text), .font = "12.Times New Roman Bold", .read_only = true });
    }
    // A push button with the run screens' keys.
    vok::ControlId button(int face, int x, void (*activate)(Engine&))
    {
        Engine& engine = m_engine;
        vok::ControlId const control
            = add(Kind::FaceButton, x, 12, 84, 26, { .face = vok::language_face(engine.state.nLenguaAct, face) });
        engine.desktop.on_activate(control, [&engine, activate] { activate(engine); });
        engine.desktop.on_key(control, [&engine](int key) { TECLADO(engine, key); });
        return control;
    }
    std::vector<vok::ControlId>& controls() { return m_controls; }

private:
    Engine& m_engine;
    std::vector<vok::ControlId> m_controls;
};

// "@" and the current student's name as stored: the launcher ends after this run.
void write_exit_request(Engine& engine)
{
    // Stays empty when the students table is not open; the request is written all the same.
    std::string name;
    if (const vok::dbf::Table* students = engine.tables.alias(aliases::students))
        name = students->text("NOM");
    write_student_file(engine, StudentFileForm::exit_request, name);
}

// The evaluation text holds something to read; otherwise its message is shown.
bool text_is_there(Engine& engine, std::string_view path)
{
    std::string contents;
    vok::Status const read = engine.files.read_file(path, &contents);
    if (read.is_ok() && CUENTA_PAL(contents) > 0)
        return true;
    const vok::Translations& aTa = engine.state.aTa;
    // A missing or empty text needs no reason: the message says so.
    bool const unreadable = !read.is_ok() && !read.is_not_found();
    // An empty text was read without error, so its status is ok too; a failure other than
    // not-found passes its reason on.
    engine.desktop.message_box(vok::file_messages::problem(aTa, aTa[evaluation_texts::missing_text], path, unreadable ? read : vok::Status::ok()));
    return false;
}

}

bool EV_INICIAL(Engine& engine)
{
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;
    const vok::Translations& texts = state.aTa;

    int const console_rows = set_screen_layout(state);
    state.cMemoA = read_descriptions(engine);
    desktop.set_colour("");
    engine.tables.select(areas::sections);
    vok::dbf::Table* sections = engine.tables.current();
    // Without the table there is no evaluation to give, which counts as success and writes no exit
    // request.
    if (!sections)
        return true;
    sections->go_top();
    std::string const description = section_description(state.cMemoA, vok::trim(texts[184]), "EVI");
    if (!sections->locate([](const vok::dbf::Table& row) { return vok::begins_with(row.text("SECCION"), "EVI"); }))
        return true;
    std::string const secci = sections->text("SECCION");
    std::string const path = state.cDirAct1 + std::to_string(state.nLenguaAct) + "\\EINICIAL.TXT";
    if (!text_is_there(engine, path)) {
        write_exit_request(engine);
        return false;
    }

    desktop.set_colour("W+/N");
    desktop.clear();
    desktop.set_cursor(0, 0);
    Screen screen(engine);

    // Intro: the student box, the description, Enter and Finish.
    std::string student;
    if (const vok::dbf::Table* students = engine.tables.alias(aliases::students))
        student = vok::trim_right(students->text("NOM"));
    vok::ControlProps label { .font = "10.Arial", .background = vok::palette::label_default,
        .options = vok::options::centre_lines };
    screen.add(Kind::SunkenBox, 236, 7, 168, 35, { .options = vok::options::sunken });
    label.caption = student;
    screen.add(Kind::Label, 238, 26, 164, 15, label);
    label.caption = texts[333];
    screen.add(Kind::Label, 238, 9, 164, 16, label);
    {
        // A screen of its own inside the outer one: its panel and buttons go at the closing brace,
        // while the student box stays for the next screen.
        Screen intro(engine);
        intro.panel(description);
        vok::ControlId const enter = intro.button(8, 422, FUNC4);
        intro.button(6, 528, FUNC5);
        desktop.set_focus(enter);
        // Cleared before the wait so that an answer left from an earlier screen is not taken for
        // this one.
        state.ZXC = " ";
        DESP_AYUD(engine, texts[334]);
        choice_wait(engine);
        close_advice(engine);
    }
    // Declining counts as a proper end, so the result is true although the exit request is
    // written.
    if (state.ZXC == "N") {
        write_exit_request(engine);
        return true;
    }

    // Text information: the evaluation text laid out for the test's pages.
    {
        Screen information(engine);
        information.add(Kind::Picture, 422, 10, 85, 28, { .face = vok::language_face(state.nLenguaAct, vok::greyed_face(8)) });
        state.TodoEsp = RDATAESP(engine, secci, path, evaluation_width, false, true);
        state.TODO = state.TodoEsp;
        int const page_rows = console_rows - 7;
        int const rows = row_count(state.TODO);
        // A page begun counts as a page: with 25 console rows a page has 18, so 40 text rows give
        // 2 full pages and 1 more.
        int const pages = rows / page_rows + (rows % page_rows > 0 ? 1 : 0);
        information.panel(information_text(engine, path, CUENTA_PAL(state.TODO), 274, pages));
        vok::ControlId const next = information.button(10, 528, FUNC4);
        desktop.set_focus(next);
        state.ZXC = " ";
        DESP_AYUD(engine, texts[335]);
        choice_wait(engine);
        close_advice(engine);
    }

    engine.tables.select(areas::students);
    std::string const start = TIM(engine);
    state.W2_FEC_INY = desktop.clock().today();
    state.W1_LECCIOY = texts[212];
    // RDATA below gets this width from the state, so it has to stay until the check has returned.
    state.W2_ULT_BLY = evaluation_width;
    state.W2_EV_INIY = EVALUACION(engine, path, console_rows, secci);
    // Runs after the test because it takes the reading time and speed from the state. The ids it
    // adds to the outer screen's list are destroyed with that screen.
    double const grade = RDATA(engine, secci, state.cDirAct1 + "len\\azar" + std::to_string(state.nLenguaAct) + ".tx",
        state.W2_ULT_BLY, false, state.TOT_SEG, state.W2_EV_INIY, screen.controls());
    if (!BITACOR(engine, start, 0, state.W2_NOMY, texts[332], texts[184], "EV0", state.W2_EV_INIY, grade)) {
        write_exit_request(engine);
        return false;
    }
    // The start values replace the evaluation's own width of 35 just before the record is stored.
    state.W2_ULT_BLY = state.nPar5a;
    state.W2_ULT_TIY = state.nPar5b;
    if (!WA_ALUX(engine)) {
        write_exit_request(engine);
        return false;
    }
    return true;
}

}
