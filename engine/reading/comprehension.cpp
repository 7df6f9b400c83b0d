/*
 * Runs the multiple-choice check that follows a reading and returns its grade in percent. Each
 * question offers a set of up to five lines from a work table of distractors, one of them
 * overwritten beforehand with a line of the text just read. RDATA drives a Check through intro,
 * set-up, questions and result screen in that order. Button handlers and the countdown tick run
 * while a screen waits for events; they share the counters in the engine state and end the waits
 * through `ZXC` and `CRT`. The free functions at the end work out the distractor lines, the number
 * of questions and the time allowed.
 */
#include "engine/reading/comprehension.h"

#include "engine/common/file_messages.h"
#include "engine/common/schemas.h"
#include "engine/lesson/lesson.h"
#include "engine/progress/feedback.h"
#include "engine/shell/shell.h"
#include "engine/text/kit.h"
#include "platform/base/lines.h"
#include "platform/base/text.h"
#include "platform/dbf/table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

using Kind = vok::ControlKind;

// The record arithmetic below writes this number as a plain 5 (`5 * m_set + slot`, `nRec[k] += 5`,
// the modulo of the slot), so the two have to change together.
constexpr int candidate_buttons = 5;
// A full window of 100 lines makes 20 sets of five, so a check has at most 20 questions.
constexpr int most_candidates = 100;
// The question panel and the candidate buttons are shifted by this much besides the layout
// offset.
constexpr int shift_x = -46;
constexpr int shift_y = -26;
// The candidate buttons draw their lines at one size: a line drawn smaller than the others
// would stand out as the one of the text.
constexpr int candidates_fit_group = 1;
// The question panel's foot stands this far above the layout's origin.
constexpr int panel_foot = 80 + shift_y;

bool is_blank_row(std::string_view row) { return vok::trim_right(row).empty(); }

// The runs of 100 blanks in a text: a run of 250 blanks holds two.
int hundred_blank_runs(std::string_view text)
{
    int runs = 0;
    std::size_t length = 0;
    for (char const c : text) {
        length = c == ' ' ? length + 1 : 0;
        // Starting again from 0 after each hundred counts runs without overlap: 99 blanks give 0,
        // 199 give 1 and 200 give 2.
        if (length == 100) {
            ++runs;
            length = 0;
        }
    }
    return runs;
}

// One check: its variables, shared by its screens, the answer handlers and the countdown tick.
class Check {
public:
    // The strings are copied, but the engine and `left_up` are held by reference and must outlive
    // the object. `left_up` collects the intro controls that stay on screen; this class adds to it
    // and destroys none of them, which is left to the caller.
    Check(Engine& engine, std::string_view section, std::string_view distractor, double width, double seconds, double wpm,
        std::vector<vok::ControlId>& left_up)
        : m_engine(engine)
        , m_state(engine.state)
        , m_desktop(engine.desktop)
        , m_section(section)
        , m_distractor(distractor)
        , m_width(width)
        , m_seconds(seconds)
        , m_wpm(wpm)
        , m_left_up(left_up)
    {
    }
    ~Check()
    {
        // A run cut short (the program ended from a message) leaves no tick behind.
        if (m_timer != 0)
            m_desktop.stop_timer(m_timer);
    }
    // The answer buttons and the timer hold `this`, so the object must not be copied and has to
    // stay where it is.
    Check(const Check&) = delete;
    Check& operator=(const Check&) = delete;

    // Gives 0 when the intro is skipped or the set-up fails. Skipping at the question screen also
    // gives 0, the value set_up() stored in `m_grade`, and then no result screen appears.
    double run()
    {
        if (!intro())
            return 0;
        if (!set_up())
            return 0;
        if (questions())
            result_screen();
        m_engine.tables.select(areas::candidates);
        return m_grade;
    }

private:
    // Here x counts from the layout offset `Q` and y is taken as it is given; only panel_control
    // adds the vertical offset that clears the bottom bar.
    vok::ControlId create(Kind kind, int x, int y, int width, int height, vok::ControlProps props = {})
    {
        return m_desktop.create(kind, vok::no_control, { m_state.Q + x, y, width, height }, std::move(props));
    }
    // A control of the question panel: shifted and placed by both offsets.
    vok::ControlId panel_control(Kind kind, int a, int b, int width, int height, vok::ControlProps props)
    {
        props.clip_siblings = true;
        // For the panel's box, a = 130 and b = 80 give x = `Q` + 84 and y = 54 above the vertical
        // offset. That 54 is `panel_foot`, so the two must be kept equal when the box is moved.
        return m_desktop.create(kind, vok::no_control,
            { m_state.Q + a + shift_x, clear_of_bottom_bar(m_state, panel_foot) + b + shift_y, width, height }, std::move(props));
    }
    vok::ControlId face_button(int face, int x, int y, void (*activate)(Engine&), void (*keys)(Engine&, int))
    {
        // The handlers capture a reference to the engine and not `this`. They stay valid after
        // this function returns and do not depend on the Check.
        Engine& engine = m_engine;
        vok::ControlId const button = create(Kind::FaceButton, x, y, 84, 26, { .face = face_of(face) });
        m_desktop.on_activate(button, [&engine, activate] { activate(engine); });
        if (keys)
            m_desktop.on_key(button, [&engine, keys](int key) { keys(engine, key); });
        return button;
    }
    // A plain picture with no handlers, put where a button would stand, so that the choice is seen
    // but cannot be taken.
    vok::ControlId greyed(int face, int x, int y, int width, int height)
    {
        return create(Kind::Picture, x, y, width, height, { .face = face_of(vok::greyed_face(face)), .clip_siblings = true });
    }
    int face_of(int k) const { return vok::language_face(m_state.nLenguaAct, k); }
    // Takes the id by reference and blanks it, so that neither the engine state nor `m_panel`
    // keeps the id of a destroyed control.
    void remove(vok::ControlId& control)
    {
        m_desktop.destroy(control);
        control = vok::no_control;
    }
    const std::string& text(int n) const { return m_state.aTa[n]; }

    // ---- Intro screen: false when the student skips the check.
    bool intro()
    {
        EngineState& state = m_state;
        std::string const description
            = section_description(state.cMemoA, vok::trim_right(text(347)), "AS0");
        m_desktop.set_colour("W+/N+");
        m_desktop.clear();
        m_desktop.set_cursor(0, 0);

        std::string student;
        if (const vok::dbf::Table* students = m_engine.tables.alias(aliases::students))
            student = vok::trim_right(students->text("NOM"));
        vok::ControlProps const label { .font = "10.Arial", .background = vok::palette::label_default,
            .options = vok::options::centre_lines };
        m_left_up.push_back(create(Kind::SunkenBox, 236, 7, 168, 35, { .options = vok::options::sunken, .clip_siblings = true }));
        vok::ControlProps name = label;
        name.caption = student;
        name.clip_siblings = true;
        m_left_up.push_back(create(Kind::Label, 238, 26, 164, 15, name));
        vok::ControlProps lesson = label;
        lesson.caption = vok::trim_right(state.W1_LECCIOY);
        m_left_up.push_back(create(Kind::Label, 238, 9, 164, 16, lesson));
        constexpr int description_foot = 53;
        vok::ControlId panel = m_desktop.create(Kind::MultiLineText, vok::no_control,
            { state.Q + 101, clear_of_bottom_bar(state, description_foot) + description_foot, 438, 328 },
            { .caption = description, .font = "12.Times New Roman Bold", .clip_siblings = true, .read_only = true });
        // The block width stands where the lesson's status line stands, over the whole of it.
        m_left_up.push_back(create(Kind::SunkenBox, 101, 49, 438, 25, { .options = vok::options::sunken }));
        m_left_up.push_back(create(Kind::Label, 106, 52, 430, 20,
            { .caption = text(193) + vok::STR(state.W2_ULT_BLY, 4) + text(194), .font = "10.Arial",
                .background = vok::palette::label_default, .options = vok::options::centre_both }));
        vok::ControlId skip = face_button(9, 528, 12, FUNC5, nullptr);
        vok::ControlId enter = face_button(8, 422, 12, FUNC4, TECLADO1);
        // Blanked before the wait: an "N" left by an earlier screen could otherwise be taken below
        // for a skip.
        state.ZXC = " ";
        DESP_AYUD(m_engine, text(195));

        choice_wait(m_engine);

        close_advice(m_engine);
        remove(panel);
        remove(enter);
        remove(skip);
        // Any value but "N" goes on with the check, the blank set above included. By now the
        // description and both buttons are gone, while the name box, the lesson and the block
        // width stay.
        if (state.ZXC != "N")
            return true;
        m_desktop.set_colour("W+/N");
        m_desktop.clear_rect(0, 0, 23, 79);
        m_desktop.set_cursor(0, 0);
        return false;
    }

    // ---- Set-up: the candidates, the first real line, the counters. False when the check
    // cannot take place (its message shown).
    bool set_up()
    {
        EngineState& state = m_state;
        vok::Clock& clock = m_desktop.clock();
        std::string distractor;
        // The status is not acted on at once. A failed read shows up as an empty list of lines,
        // and the status then serves to choose the message.
        vok::Status const read = m_engine.files.read_file(m_distractor, &distractor);
        std::vector<std::string> const lines = candidate_lines(
            distractor, block_width(m_width), clock.time_of_day() / 100, key_column(clock.time_of_day() / 100));
        if (lines.empty()) {
            // A missing file and a readable one that yields no lines are both reported with an ok
            // status; any other read error passes its own status into the message.
            bool const unreadable = !read.is_ok() && !read.is_not_found();
            m_desktop.message_box(vok::file_messages::problem(
                m_state.aTa, text(comprehension_texts::no_distractor), m_distractor, unreadable ? read : vok::Status::ok()));
            return false;
        }
        if (vok::Status const filled = fill_candidates(lines); !filled.is_ok()) {
            m_desktop.message_box(vok::file_messages::problem(state.aTa, text(comprehension_texts::no_candidates), candidates_path(), filled));
            return false;
        }

        m_rows = row_count(state.TodoEsp);
        m_records = static_cast<int>(candidates().record_count());
        m_band = 0;
        m_set = 0;
        // The first set can hold fewer than five lines; the real line goes into one of them.
        int const slot = clamp_slot(clock_slot(), m_records);
        std::optional<int> const row = draw_row();
        // A text without a single filled row has nothing to ask about. The row is dereferenced
        // right after this, so fatal_error must not return here.
        if (!row)
            fatal_error(m_engine, text(196));
        // The line is written while `m_set` is still 0, so it lands in records 1 to 5. Only then
        // do band and set move on, and from here on both name the next question, not the one on
        // screen.
        write_real_line(slot, *row);
        ++m_band;
        ++m_set;
        candidates().go_top();

        state.nBuenas = 0;
        state.nMalas = 0;
        // The filled rows set the number of questions, but the time below is shared out over
        // `m_rows`, which counts empty rows too. The time needs `m_questions`, so this comes
        // first.
        m_questions = question_count(m_records, CUENTABLOQUES(state.TodoEsp));
        state.nFaltan = m_questions;
        state.nDuraTot = time_allowed(m_seconds, m_rows, m_questions);
        // `nRec[k]` is the table record shown on button k, first 1 to 5. Index 0 is not used.
        for (int k = 1; k <= candidate_buttons; ++k)
            state.nRec[k] = k;
        m_grade = 0;
        return true;
    }

    // Dereferences the work area without a test, so it may be called only after fill_candidates()
    // has opened the table.
    vok::dbf::Table& candidates() { return *m_engine.tables.area(areas::candidates); }

    std::string candidates_path() const { return m_state.cDirAct + "TEMP.DBF"; }

    // TEMP of the machine folder opened exclusively in its work area, emptied and filled.
    vok::Status fill_candidates(const std::vector<std::string>& lines)
    {
        std::string const path = candidates_path();
        std::filesystem::path const file = m_engine.files.resolve(path);
        if (!m_engine.files.exists(path)) {
            if (vok::Status const made = vok::dbf::create_table(file, vok::schemas::TEMP()); !made.is_ok())
                return made;
        }
        // The table is opened for this program alone because zap empties the whole file, which
        // cannot be done while others share it.
        vok::Status status = m_engine.tables.use(areas::candidates, file, aliases::candidates, vok::dbf::OpenMode::Exclusive);
        if (!status.is_ok())
            return status;
        vok::dbf::Table& table = candidates();
        status = table.zap();
        // `status` carries the first failure. A failed zap or append ends the filling and passes
        // over the flush, and set_up() reports that failure.
        for (std::size_t k = 0; k < lines.size() && status.is_ok(); ++k) {
            status = table.append([&line = lines[k]](vok::dbf::Table& record) { return record.set_text("LINEA", line); });
        }
        if (status.is_ok())
            status = table.flush();
        table.go_top();
        return status;
    }

    // The slot of a real line in its set, and the offset of the drawn row in its band, from
    // the clock: 1 to 5 each.
    int clock_slot() { return static_cast<int>(m_desktop.clock().time_of_day() % 5) + 1; }
    // Read from another digit of the clock than the slot, so that button and row do not move in
    // step. At a time of day of 123456 the slot is 2 (123456 % 5 + 1) and the offset is 1 (12345 %
    // 5 + 1).
    int clock_offset() { return static_cast<int>(m_desktop.clock().time_of_day() / 10 % 5) + 1; }
    // Wraps a slot beyond a short set back into it: with 3 lines, slot 4 becomes 1 and slot 5
    // becomes 2. Slots within the set stay as they are, and so does any slot when there are no
    // lines.
    static int clamp_slot(int slot, int lines_in_set)
    {
        return lines_in_set > 0 && slot > lines_in_set ? (slot - 1) % lines_in_set + 1 : slot;
    }

    bool row_is_empty(int row) const { return is_blank_row(text_row(m_state.TodoEsp, row)); }

    // The row of the next real line: the drawn row of the current band when it holds text,
    // else the first row from the start of the band on that does; nothing when none is left.
    // A row found by the search moves the band to the one it names (row 10 names band 2).
    std::optional<int> draw_row()
    {
        int offset = clock_offset();
        // A band is five rows: band 2 with offset 3 draws row 13. A filled row within the text is
        // taken at once and leaves the band unchanged.
        int drawn = 5 * m_band + offset;
        if (!row_is_empty(drawn) && drawn <= m_rows)
            return drawn;
        offset = 1;
        // Ends at the first filled row or just past `m_rows`. In the second case nothing is
        // returned and the band keeps its value.
        while (row_is_empty(5 * m_band + offset) && 5 * m_band + offset <= m_rows)
            ++offset;
        int const found = 5 * m_band + offset;
        if (found > m_rows)
            return std::nullopt;
        // The search may leave its band: in band 0 with rows 1 to 7 blank it finds row 8, and 8 /
        // 5 makes the band 1. The caller then adds one, so the next draw is from rows 11 to 15.
        m_band = found / 5;
        return found;
    }

    void write_real_line(int slot, int row)
    {
        vok::dbf::Table& table = candidates();
        // Set 2 with slot 4 is record 14. The real line replaces the distractor there, so it has
        // to be written before the set's captions are read.
        table.go_to(5 * m_set + slot);
        if (!table.at_end())
            table.set_text("LINEA", text_row(m_state.TodoEsp, row));
    }

    // Gives an empty string for a record past the end, which leaves the button without a caption
    // in a short first set and which answer() never counts as right.
    std::string candidate(int record)
    {
        vok::dbf::Table& table = candidates();
        table.go_to(record);
        return table.at_end() ? std::string() : std::string(vok::trim_right(table.text("LINEA")));
    }

    // ---- Question screen: false when the student skips the questions.
    bool questions()
    {
        EngineState& state = m_state;
        build_panel();

        DESP_AYUD1(m_engine, text(202));
        vok::ControlId start = face_button(11, 422, 12, FUNC4, [](Engine& engine, int) { TECLADO3(engine); });
        vok::ControlId skip = face_button(9, 528, 12, FUNC5, nullptr);
        state.ZXC = " ";
        {
            vok::Desktop::Loop loop(m_desktop);
            for (;;) {
                vok::Event const event = m_desktop.wait();
                // Dispatching comes before the test, so that an answer given by a handler is seen
                // in the same turn and not after one more event.
                m_desktop.dispatch(event);
                if (event.code == vok::key::enter || state.ZXC == "S" || state.ZXC == "N")
                    break;
            }
        }
        remove_advice_panel1(m_engine);
        remove(start);
        remove(skip);
        // Leaving here starts no countdown and judges no answer, so the grade stays 0.
        if (state.ZXC == "N") {
            remove_panel();
            return false;
        }

        DESP_AYUD1(m_engine, text(203));
        vok::ControlId finish = face_button(6, 422, 12, FUNC3, nullptr);
        vok::ControlId greyed_skip = greyed(9, 528, 11, 85, 28);
        // The first entry is a filler so that k can be the index. The steps are 47 and the buttons
        // 42 high, which leaves 5 between them, with button 1 at the top.
        constexpr std::array<int, candidate_buttons + 1> heights { 0, 310, 263, 216, 169, 122 };
        for (int k = 1; k <= candidate_buttons; ++k) {
            state.oXbpxa[k] = panel_control(Kind::TextButton, 370, heights[k], 200, 42,
                { .caption = candidate(state.nRec[k]), .font = "8.Arial", .fit_group = candidates_fit_group });
            // k is captured by value and stays with its button, while `nRec[k]` moves on by five.
            // The same five controls thus serve question after question.
            m_desktop.on_activate(state.oXbpxa[k], [this, k] { answer(k); });
        }
        // Started only when the buttons are in place, so the time spent on the start screen is not
        // taken from the student.
        m_timer = m_desktop.start_timer(100, [this] { tick(); });
        state.CRT = " ";
        {
            vok::Desktop::Loop loop(m_desktop);
            for (;;) {
                vok::Event const event = m_desktop.wait();
                m_desktop.dispatch(event);
                // "T" comes from answer() when no question follows, "F" from tick() when the time
                // has run out.
                if (event.code == vok::events::close || state.CRT == "T" || state.CRT == "F")
                    break;
            }
        }
        // Set before the message is shown, because a click that arrives while the message is open
        // would otherwise still be judged and counted.
        m_over = true;
        // When the time ran out, tick() has already stopped the timer and shown its own message.
        if (!m_time_up) {
            m_desktop.stop_timer(m_timer);
            m_desktop.message_box(text(204));
        }
        if (state.ComeSug1)
            remove_advice_panel1(m_engine);
        remove(finish);
        remove(greyed_skip);
        for (int k = 1; k <= candidate_buttons; ++k)
            remove(state.oXbpxa[k]);

        DESP_AYUD2(m_engine, text(205) + vok::STR(m_grade, 4) + text(206));
        remove_panel();
        return true;
    }

    std::string questions_left() const { return vok::STR(m_state.nFaltan, 4) + text(200); }
    std::string grade_so_far() const { return vok::STR(m_grade, 4) + "/100"; }

    void build_panel()
    {
        vok::ControlProps const frame { .background = vok::palette::dark_grey };
        vok::ControlProps caption { .font = "12.Arial", .background = vok::palette::label_default,
            .options = vok::options::left_vcentre };
        vok::ControlProps figure { .font = "12.Arial Bold", .background = vok::palette::label_default,
            .options = vok::options::sunken };
        // Takes the properties by value, so `caption` and `figure` remain unchanged patterns for
        // the next label.
        auto with = [](vok::ControlProps props, std::string caption) {
            props.caption = std::move(caption);
            return props;
        };
        m_panel.box = panel_control(Kind::RaisedBox, 130, 80, 480, 360, { .background = vok::palette::dark_grey });
        m_panel.title = panel_control(Kind::Label, 132, 382, 476, 36,
            { .caption = text(197), .font = "12.Arial Bold", .text_colour = vok::palette::dark_blue,
                .background = vok::palette::label_default, .options = vok::options::centre_both });
        m_panel.time_frame = panel_control(Kind::GroupFrame, 150, 296, 180, 84, frame);
        m_panel.time_caption = panel_control(Kind::Label, 160, 299, 80, 66, with(caption, text(198)));
        m_state.oXbpx44t = panel_control(Kind::Label, 245, 299, 80, 66, with(figure, FORMA(m_state.nDuraTot)));
        m_panel.questions_frame = panel_control(Kind::GroupFrame, 150, 197, 180, 84, frame);
        m_panel.questions_caption = panel_control(Kind::Label, 160, 200, 80, 66, with(caption, text(199)));
        // Begins where its caption ends (the same right edge), so the caption is not covered.
        m_panel.questions_left = panel_control(Kind::Label, 240, 200, 85, 66, with(figure, questions_left()));
        m_panel.grade_frame = panel_control(Kind::GroupFrame, 150, 100, 180, 84, frame);
        m_panel.grade_caption = panel_control(Kind::Label, 160, 104, 85, 66, with(caption, text(201)));
        m_panel.grade = panel_control(Kind::Label, 245, 104, 80, 66, with(figure, grade_so_far()));
        m_panel.candidates_frame = panel_control(Kind::GroupFrame, 350, 100, 240, 280, frame);
    }

    void remove_panel()
    {
        // Every control made by build_panel() has to be in this list, or it stays on screen. The
        // countdown label is listed from the engine state, where it is kept instead of in
        // `m_panel`.
        for (vok::ControlId* control : { &m_panel.title, &m_panel.candidates_frame, &m_panel.box, &m_panel.grade_frame,
                 &m_panel.questions_frame, &m_panel.time_frame, &m_panel.time_caption, &m_state.oXbpx44t,
                 &m_panel.questions_caption, &m_panel.questions_left, &m_panel.grade_caption, &m_panel.grade })
            remove(*control);
    }

    // The countdown, once a second on the GUI thread.
    void tick()
    {
        EngineState& state = m_state;
        state.nDuraTot -= 1;
        m_desktop.set_caption(state.oXbpx44t, FORMA(state.nDuraTot));
        if (state.nDuraTot >= 1)
            return;
        // The order matters. The timer stops first, or further ticks would arrive while the
        // message is open and show it again. `m_time_up` comes before the message so that clicks
        // are ignored meanwhile, and `CRT` ends the question loop once the message is closed.
        m_desktop.stop_timer(m_timer);
        m_time_up = true;
        m_desktop.message_box(text(211));
        state.CRT = "F";
    }

    // A click on candidate button k: judged, counted, and the next question loaded.
    void answer(int button)
    {
        EngineState& state = m_state;
        if (m_time_up || m_over)
            return;
        std::string const line = candidate(state.nRec[button]);
        bool const right = !line.empty() && state.TodoEsp.find(line) != std::string::npos;
        ++(right ? state.nBuenas : state.nMalas);
        --state.nFaltan;
        ++m_answered;
        update_grade();
        m_desktop.set_caption(m_panel.questions_left, questions_left());

        int const slot = clock_slot();
        std::optional<int> const row = draw_row();
        if (!row) {
            // No line of the text is left to ask about: the questions asked are all there are.
            m_questions = m_answered;
            // The smaller divisor changes the grade: 3 right out of 4 asked, with 10 planned, goes
            // from 30 to 75.
            update_grade();
            state.CRT = "T";
            return;
        }
        write_real_line(slot, *row);
        ++m_band;
        ++m_set;
        // Moves the buttons to the set that has just received its real line: records 1 to 5 are
        // followed by 6 to 10.
        for (int k = 1; k <= candidate_buttons; ++k)
            state.nRec[k] += 5;
        // An incomplete last set is not asked: with 12 records the third set would be 11 to 15,
        // and 13 is beyond the table.
        bool const beyond = std::any_of(state.nRec.begin() + 1, state.nRec.end(), [this](int record) { return record > m_records; });
        if (beyond || state.nFaltan <= 0) {
            // No question follows: the end message stands over the question just answered,
            // not over a set nobody is asked.
            state.CRT = "T";
            return;
        }
        // The captions are read last, when the real line is already in the table.
        for (int k = 1; k <= candidate_buttons; ++k)
            m_desktop.set_caption(state.oXbpxa[k], candidate(state.nRec[k]));
    }

    void update_grade()
    {
        // The divisor is the number of questions planned, so those not reached count as wrong: 4
        // right out of 10 planned is 40 however many were answered. The floor of 1 keeps the
        // division defined when no question was planned.
        m_grade = static_cast<double>(m_state.nBuenas) / std::max(1, m_questions) * 100;
        m_desktop.set_caption(m_panel.grade, grade_so_far());
    }

    // ---- Result screen
    void result_screen()
    {
        EngineState& state = m_state;
        int const raise = state.TAMANO == 1 ? 0 : 13;
        int const raise_lines = state.TAMANO == 1 ? 0 : 15;
        // The reading-levels panel's foot; at 640x480 it stands on the bottom bar.
        int const qq = clear_of_bottom_bar(state, 45 + raise);
        auto line = [&](int y, std::string caption) {
            return m_desktop.create(Kind::Label, vok::no_control, { state.Q + 214, qq + y + raise_lines, 209, 14 },
                { .caption = std::move(caption), .font = "10.Arial", .background = vok::palette::label_default,
                    .options = vok::options::left_vcentre, .clip_siblings = true });
        };
        // Each control of this screen goes into this list, and the end of the function destroys
        // what it holds. A control left out would stay on screen.
        std::vector<vok::ControlId> controls;
        controls.push_back(m_desktop.create(Kind::Picture, vok::no_control, { state.Q + 172, qq + 45 + raise, 293, 355 },
            { .face = face_of(94), .clip_siblings = true }));
        controls.push_back(line(179, text(208) + vok::STR(m_wpm, 4) + text(207)));
        controls.push_back(line(164, text(209) + vok::STR(m_grade, 4) + "%"));
        // The speed weighted by the grade: 80 percent at 300 words per minute shows 240.
        controls.push_back(line(149, text(210) + vok::STR(m_grade / 100 * m_wpm, 4) + text(207)));
        vok::ControlId const advice = m_desktop.create(Kind::MultiLineText, vok::no_control,
            { state.Q + 187, qq + 65 + raise, 260, 72 },
            { .font = "10.Arial", .visible = false, .clip_siblings = true, .read_only = true });
        controls.push_back(advice);
        std::string code;
        if (const vok::dbf::Table* sections = m_engine.tables.area(areas::sections))
            code = sections->text("SECCION");
        m_desktop.set_caption(advice, MENSAJ(m_engine, code, state.W1_LECCIOY, m_wpm, m_grade, true) + CORE(m_engine));
        m_desktop.show(advice);
        // This test has to come before the wider one for "EV", which such a code would also pass.
        // It gets a greyed picture, so no repetition is offered.
        if (vok::begins_with(m_section, "EVI"))
            controls.push_back(greyed(7, 422, 10, 85, 28));
        else if (vok::contains(m_section, "EV"))
            controls.push_back(repeat_button(FUNC3B));
        else
            controls.push_back(repeat_button(FUNC3A));
        controls.push_back(greyed(13, 9, 6, 212, 36));
        controls.push_back(face_button(10, 528, 11, FUNC3, [](Engine& engine, int) { TECLADO3(engine); }));

        {
            vok::Desktop::Loop loop(m_desktop);
            int code_read = 0;
            while (code_read != vok::key::enter && code_read != 't' && code_read != 'T' && code_read != 'r' && code_read != 'R') {
                vok::Event const event = m_desktop.wait();
                // A keyboard event carries its character in `mp1`, other events are known by their
                // code. Bringing both into one value lets a single condition test Enter and the
                // letters T and R in either case.
                code_read = event.code == vok::events::keyboard ? static_cast<int>(event.mp1) : event.code;
                m_desktop.dispatch(event);
            }
        }
        for (vok::ControlId control : controls)
            m_desktop.destroy(control);
    }

    vok::ControlId repeat_button(void (*activate)(Engine&))
    {
        // Same place and size as the greyed picture used in its stead, so the two have to be moved
        // together.
        vok::ControlId const button = create(Kind::FaceButton, 422, 10, 85, 28, { .face = face_of(7) });
        Engine& engine = m_engine;
        m_desktop.on_activate(button, [&engine, activate] { activate(engine); });
        m_desktop.on_key(button, [&engine](int key) { TECLADO1(engine, key); });
        return button;
    }

    // TECLADO3: the answer-yes key handler; the key is not looked at.
    static void TECLADO3(Engine& engine)
    {
        engine.state.ZXC = "S";
        // The result screen's loop looks at keys and not at `ZXC`, so the posted Enter is what
        // ends it.
        engine.desktop.post_key(vok::key::enter);
    }

    struct Panel {
        vok::ControlId box { vok::no_control };
        vok::ControlId title { vok::no_control };
        vok::ControlId time_frame { vok::no_control };
        vok::ControlId time_caption { vok::no_control };
        vok::ControlId questions_frame { vok::no_control };
        vok::ControlId questions_caption { vok::no_control };
        vok::ControlId questions_left { vok::no_control };
        vok::ControlId grade_frame { vok::no_control };
        vok::ControlId grade_caption { vok::no_control };
        vok::ControlId grade { vok::no_control };
        vok::ControlId candidates_frame { vok::no_control };
    };

    Engine& m_engine;
    EngineState& m_state;
    vok::Desktop& m_desktop;
    std::string m_section;
    std::string m_distractor;
    double m_width;
    double m_seconds;
    double m_wpm;
    std::vector<vok::ControlId>& m_left_up;

    Panel m_panel;
    int m_rows { 0 };      // nTotBlo: rows of TodoEsp, empty ones too
    int m_records { 0 };   // candidate lines in TEMP
    int m_questions { 0 }; // nTotal: the divisor of the grade
    // Counts right and wrong answers alike, and takes the place of `m_questions` when the text
    // runs out of lines.
    int m_answered { 0 };
    int m_band { 0 };      // nK: the row band of the next real line
    int m_set { 0 };       // nL: the candidate set of the next real line
    double m_grade { 0 };  // nCalifica
    int m_timer { 0 };
    // Set by tick(). It blocks further answers and tells questions() that the end has already been
    // announced.
    bool m_time_up { false };
    bool m_over { false }; // the questions have ended
};

}

double RDATA(Engine& engine, std::string_view section, std::string_view distractor, double width, bool /*paired*/,
    double seconds, double wpm, std::vector<vok::ControlId>& left_up)
{
    // A local object that lives through the whole run, as the handlers holding its address need.
    Check check(engine, section, distractor, width, seconds, wpm, left_up);
    return check.run();
}

std::string FORMA(double seconds)
{
    // The fraction is cut off, and the sign is handled apart so that the remainder is never
    // negative: 75.9 gives "  1:15" and -5 gives "- 0:05".
    long long const n = static_cast<long long>(seconds);
    long long const minutes = std::llabs(n) / 60;
    long long const rest = std::llabs(n) % 60;
    std::string const two_digits = (rest < 10 ? "0" : "") + std::to_string(rest);
    if (n < 0)
        return "- " + std::to_string(minutes) + ":" + two_digits;
    return vok::pad_left(std::to_string(minutes), 3) + ":" + two_digits;
}

int CUENTABLOQUES(std::string_view rows)
{
    int count = 0;
    for (int row = 1; row <= row_count(rows); ++row)
        count += is_blank_row(text_row(rows, row)) ? 0 : 1;
    return count;
}

int question_count(int candidates, int text_rows)
{
    if (candidates <= 0 || text_rows <= 0)
        return 0;
    // Fewer than five candidates still make one set. Each band of five filled rows, a started one
    // too, allows one question, and the smaller number counts: 37 candidates and 18 rows give
    // min(7, 4) = 4.
    int const sets = candidates < 5 ? 1 : candidates / 5;
    return std::min(sets, (text_rows + 4) / 5);
}

int time_allowed(double reading_seconds, int all_rows, int questions)
{
    // Each question gets the reading time of ten rows. A text of 60 rows read in 120 seconds took
    // 2 seconds a row, so 4 questions get 80 seconds.
    return static_cast<int>(vok::INT(vok::divide(reading_seconds, all_rows) * questions * 10));
}

// Gives columns 6 to 20: 36010 seconds leave a remainder of 10 and so column 16.
int key_column(long long seconds) { return static_cast<int>(seconds % 15) + 6; }

std::vector<std::string> candidate_lines(std::string_view distractor, int width, long long seconds, int key_column)
{
    // The window of lines is counted on the text as stored, at the full row width, less its
    // runs of 100 blanks; the lines themselves are those of the text laid out at `width`.
    long long const stored = vok::wrapped_line_count(distractor, row_length);
    long long const lines = stored - hundred_blank_runs(distractor);
    if (stored <= 0 || lines <= 0)
        return {};
    long long first = seconds % stored + 1;
    // Pulls a window that would run past the end back to the last 100 lines. With 300 lines and no
    // runs of blanks, 36250 seconds give first = 251, and 350 > 300 moves it to 201.
    if (first + most_candidates - 1 > lines)
        first = lines - (most_candidates - 1);
    std::string const rows = lay_out_text(distractor, width, false);

    struct Entry {
        std::string row;
        unsigned char key;
    };
    std::vector<Entry> entries;
    for (long long line = std::max(1LL, first); line <= std::min(lines, first + most_candidates - 1); ++line) {
        std::string row = text_row(rows, static_cast<int>(line));
        if (is_blank_row(row))
            continue;
        // The column counts from 1, and the row must be at least that long. Unsigned, so that
        // characters above 127 rank over plain letters. It is read before the row is moved into
        // the entry.
        unsigned char const key = static_cast<unsigned char>(row[static_cast<std::size_t>(key_column - 1)]);
        entries.push_back({ std::move(row), key });
    }
    // Descending by one character inside the line, which mixes the lines' order differently with
    // each column. Keys "a", "t" and blank come out as "t", "a", blank; lines with equal keys keep
    // the order of the text.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& left, const Entry& right) { return left.key > right.key; });
    std::vector<std::string> result;
    result.reserve(entries.size());
    for (Entry& entry : entries)
        result.push_back(std::move(entry.row));
    return result;
}

}
