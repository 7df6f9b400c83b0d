#include "engine/reading/speed_test.h"

#include "engine/drills/run_shell.h"
#include "engine/reading/practice.h"
#include "engine/shell/shell.h"
#include "engine/text/kit.h"
#include "platform/base/text.h"

#include <vector>

namespace engine {

namespace {

using Kind = vok::ControlKind;

enum class Layout {
    one_column,
    two_columns,
};

// The second column of EVAL2 and the width its pieces are cut at.
constexpr int second_column = 40;
// The columns take console columns 1 to 39 and 40 to 78, so a piece of full width stops just short
// of its neighbour.
constexpr int column_width = 39;

class SpeedTest {
public:
    // A page has `console_rows` - 7 rows, so 25 console rows give 18. The result must be at least
    // 1: with no page rows `show_page` would not advance and the loop in `run` would not end.
    SpeedTest(Engine& engine, Layout layout, int console_rows, std::string_view section)
        : m_engine(engine)
        , m_state(engine.state)
        , m_desktop(engine.desktop)
        , m_layout(layout)
        , m_page_rows(console_rows - 7)
        , m_section(section)
    {
    }

    double run(std::string_view path)
    {
        EngineState& state = m_state;
        state.COLOR1 = student_colour(state);
        state.COLOR2 = student_highlight(state);
        // Up to here only the two colours have changed, so a missing file leaves CRT, TOT_SEG and
        // the word count of the previous text as they were.
        if (!m_engine.files.exists(path))
            return 0;
        state.CRT = "C";
        state.TOT_SEG = 0;
        please_wait();
        if (m_layout == Layout::one_column)
            count_file(path);
        int const rows = row_count(state.TodoEsp);
        // `please_wait` leaves its own colours set; the student's must be back before the clear
        // and the first page.
        m_desktop.set_colour(state.COLOR1);
        m_desktop.clear();
        if (m_layout == Layout::two_columns)
            count_file(path);

        m_greyed_advice = greyed(13, 9, 6, 212, 36);
        int next = 1;
        double words = 0;
        // The body runs at least once, so a layout without rows still shows one blank page that
        // has to be ended with Enter.
        do {
            vok::ControlId time = button(3, 422, 11);
            vok::ControlId greyed_continue = greyed(10, 528, 10, 85, 28);
            // The clock starts once the buttons are up and stops right after Enter, so the time
            // spent on the advice below is not counted as reading.
            std::string const start = TIM(m_engine);
            int const page_words = show_page(&next, rows);
            enter_wait();
            std::string const end = TIM(m_engine);

            m_desktop.clear();
            remove(time);
            remove(greyed_continue);
            // The two buttons swap roles in the same places: Time turns grey and Continue becomes
            // active for as long as the advice is shown.
            vok::ControlId greyed_time = greyed(3, 422, 10, 85, 28);
            vok::ControlId next_page = button(10, 528, 11);
            double const seconds = TIEMPO(start, end);
            // The page's own speed, cut to a whole number: 120 words in 45 seconds show as 160.
            DESP_AYUD(m_engine, text(330) + vok::STR(vok::INT(vok::divide(page_words * 60.0, seconds)), 5) + text(331));
            enter_wait();
            close_advice(m_engine);
            remove(greyed_time);
            remove(next_page);

            state.TOT_SEG += seconds;
            words += page_words;
            if (next <= rows)
                m_desktop.clear();
        } while (next <= rows);

        // Taken from the totals, not as a mean of the page speeds: 100 words in 30 seconds and 100
        // in 60 give 200 x 60 / 90, cut to 133, where the mean of 200 and 100 would be 150.
        double const wpm = vok::INT(vok::divide(words * 60, state.TOT_SEG));
        summary(wpm);
        state.TodoEsp = RDATAESP(m_engine, m_section, path, state.W2_ULT_BLY, false, false);
        state.UltTextoSel = path;
        return wpm;
    }

private:
    const std::string& text(int n) const { return m_state.aTa[n]; }
    int face_of(int k) const { return vok::language_face(m_state.nLenguaAct, k); }

    // Q moves a control sideways with the screen size; y is used as given. The same holds for
    // `button`.
    vok::ControlId greyed(int face, int x, int y, int width, int height)
    {
        return m_desktop.create(Kind::Picture, vok::no_control, { m_state.Q + x, y, width, height },
            { .face = face_of(vok::greyed_face(face)) });
    }
    // The Time and Continue buttons: the Repeat callback and the choice screens' keys, each
    // of which posts Enter.
    vok::ControlId button(int face, int x, int y)
    {
        // The callbacks capture the engine and not this object, so they do not depend on the
        // test's lifetime.
        Engine& engine = m_engine;
        vok::ControlId const control = m_desktop.create(Kind::FaceButton, vok::no_control, { m_state.Q + x, y, 84, 26 },
            { .face = face_of(face) });
        m_desktop.on_activate(control, [&engine] { FUNC2(engine); });
        m_desktop.on_key(control, [&engine](int key) { TECLADO1(engine, key); });
        return control;
    }
    // Takes the id by reference and resets it, so the variable no longer names a destroyed
    // control.
    void remove(vok::ControlId& control)
    {
        m_desktop.destroy(control);
        control = vok::no_control;
    }

    void please_wait()
    {
        bool const small = m_state.TAMAN == 1;
        int const left = small ? 16 : 13;
        m_desktop.set_colour("W+/BG+");
        m_desktop.clear_rect(11, left, 15, left + 48);
        m_desktop.frame(11, left, 15, left + 48);
        m_desktop.write(12, left + 1, std::string(47, ' '));
        m_desktop.write(13, left + 1, text(318));
        m_desktop.write(14, left + 1, std::string(47, ' '));
    }

    // This count goes to the log only. The speed rests on the words `show_page` adds up, so the
    // two figures may differ.
    void count_file(std::string_view path)
    {
        EngineState& state = m_state;
        std::string contents;
        read_reading_text(m_engine, path, &contents);
        state.TODO = contents;
        state.UltPalabraSel = CUENTA_PAL(contents);
    }

    // The rows of one page from row `*next` on; returns their words.
    int show_page(int* next, int rows)
    {
        const std::string& laid_out = m_state.TodoEsp;
        int words = 0;
        if (m_layout == Layout::one_column) {
            // `*next` moves on with each row written and keeps its value between calls, which is
            // how the next page picks up where this one stopped.
            for (int line = 1; line <= m_page_rows && *next <= rows; ++line, ++*next) {
                std::string const row = text_row(laid_out, *next);
                words += row_words(row);
                m_desktop.write(line, 1, row);
            }
            return words;
        }
        for (int const column : { 1, second_column }) {
            // The page limit is tested before a row begins, not for each of its pieces. The second
            // column goes on from the row where the first stopped.
            for (int line = 1; line <= m_page_rows && *next <= rows; ++*next) {
                words += RESP_COL(m_engine, text_row(laid_out, *next), line, column, true, column_width);
                // A row may take several console rows, so the next free one is read back from the
                // cursor.
                line = m_desktop.cursor_row() + 1;
            }
        }
        return words;
    }

    // Until an Enter is read: typed anywhere, or posted by a button or its keys.
    void enter_wait()
    {
        vok::Desktop::Loop loop(m_desktop);
        for (;;) {
            vok::Event const event = m_desktop.wait();
            m_desktop.dispatch(event);
            // A typed key arrives as a keyboard event with its code in `mp1`, while a posted Enter
            // is itself the event code. Dispatching first lets a button's callback post the Enter
            // that a later turn of the loop reads.
            int const code = event.code == vok::events::keyboard ? static_cast<int>(event.mp1) : event.code;
            if (code == vok::key::enter)
                return;
        }
    }

    void summary(double wpm)
    {
        std::vector<vok::ControlId> controls = speed_summary_panel(m_engine, vok::STR(wpm, 5), text(325));
        controls.push_back(greyed(3, 422, 10, 85, 28));
        controls.push_back(button(10, 528, 11));
        enter_wait();
        for (vok::ControlId control : controls)
            m_desktop.destroy(control);
        // The greyed advice button was made in `run` before the first page and stays up through
        // all of them, so it is not in `controls`.
        remove(m_greyed_advice);
    }

    Engine& m_engine;
    EngineState& m_state;
    vok::Desktop& m_desktop;
    Layout m_layout;
    int m_page_rows;
    std::string m_section;
    vok::ControlId m_greyed_advice { vok::no_control };
};

}

double EVALUACION(Engine& engine, std::string_view path, int console_rows, std::string_view section)
{
    return SpeedTest(engine, Layout::one_column, console_rows, section).run(path);
}

double EVAL2(Engine& engine, std::string_view path, int console_rows, std::string_view section)
{
    return SpeedTest(engine, Layout::two_columns, console_rows, section).run(path);
}

int row_words(std::string_view row)
{
    std::size_t const length = vok::trim(row).size();
    if (length <= 2)
        return 0;
    int words = 1;
    // Starts at 1 because each step looks at the character before it. "the red fox" has blanks
    // after "the" and "red", so 1 + 2 = 3 words; a second blank in a row adds nothing.
    for (std::size_t k = 1; k < length && k < row.size(); ++k) {
        if (row[k] == ' ' && row[k - 1] != ' ')
            ++words;
    }
    return words;
}

}
