/*
 * Presents a reading text for timed practice and works out the speed in words per minute. One
 * Practice object does one run: it loads the text, counts its words, presents it, and finally lays
 * the text out again for whatever follows. The page and two-column layouts go page by page with a
 * summary after each, while the centre layout shows the whole text in repeatable passes. Rows and
 * words are tracked in the object; the student's choice (CRT), the stop signal (APARECE) and the
 * total time travel through the engine state. Words and seconds are added to the totals together,
 * so the final speed is an average over the readings completed.
 */
#include "engine/reading/practice.h"

#include "engine/drills/drill_results.h"
#include "engine/drills/run_shell.h"
#include "engine/lesson/lesson.h"
#include "engine/shell/shell.h"
#include "engine/text/kit.h"
#include "engine/text/run_panel.h"
#include "platform/base/text.h"
#include "platform/desktop/pictures.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

namespace texts {
inline constexpr int words_per_minute = 207;
inline constexpr int speed = 208;
inline constexpr int pass_advice = 295; // centre practice, after every pass
inline constexpr int please_wait = 318;
inline constexpr int page_speed = 321;  // followed by the speed and one of the four below
inline constexpr int page_stopped = 323;
inline constexpr int page_go_on = 324;
inline constexpr int summary_advice = 325;
inline constexpr int column_stopped = 327;
inline constexpr int column_go_on = 328;
inline constexpr int centre_summary_advice = 329;
}

// The first two share the page loop and differ in columns and in the row routine; the last has a
// loop of its own and takes its word count from the whole text at once.
enum class Layout {
    page,    // PR1
    columns, // PR2
    centre,  // PR3
};

// Console columns of the two-column layout.
constexpr int left_column = 1;
constexpr int right_column = 40;

// The run panel of the practices: the timed screens' one, and a greyed Continue beside Stop.
class PracticePanel {
public:
    // The greyed Continue stands where choose() later puts its second button, so a panel has to be
    // gone before the summary is shown. The cursor stays hidden after the panel goes.
    explicit PracticePanel(Engine& engine)
        : m_engine(engine)
        , m_panel(engine)
        , m_greyed_continue(engine.desktop.create(vok::ControlKind::Picture, vok::no_control, { engine.state.Q + 528, 10, 85, 28 },
              { .face = vok::language_face(engine.state.nLenguaAct, vok::greyed_face(10)) }))
    {
        engine.desktop.hide_cursor();
    }
    ~PracticePanel() { m_engine.desktop.destroy(m_greyed_continue); }
    PracticePanel(const PracticePanel&) = delete;
    PracticePanel& operator=(const PracticePanel&) = delete;

    vok::ControlId stop() const { return m_panel.stop(); }

private:
    Engine& m_engine;
    RunPanel m_panel;
    vok::ControlId m_greyed_continue;
};

// The codes that end a choice loop: Enter, or R or T in either case. Other events are dispatched
// and the wait goes on.
bool ends_choice(int code) { return code == vok::key::enter || code == 'r' || code == 'R' || code == 't' || code == 'T'; }

class Practice {
public:
    Practice(Engine& engine, Layout layout, int DEFI_ROWS, std::string_view secci)
        : m_engine(engine)
        , m_state(engine.state)
        , m_desktop(engine.desktop)
        , m_layout(layout)
        , m_DEFI_ROWS(DEFI_ROWS)
        , m_secci(secci)
    {
    }

    // Nothing is returned when there is no text to read. A practice finished early returns 0 with
    // FIN_OK false, so callers tell the two apart by the empty optional.
    std::optional<double> run()
    {
        std::optional<std::string> contents = set_up();
        if (!contents) {
            m_state.FIN_OK = false;
            return std::nullopt;
        }
        count_words(*contents);
        if (m_layout == Layout::centre)
            run_passes();
        else
            run_pages();
        close();
        return WEVAL;
    }

private:
    // ---- Set-up: the text's contents, or nothing when it is missing or holds no text.
    std::optional<std::string> set_up()
    {
        EngineState& state = m_state;
        state.COLOR1 = student_colour(state);
        state.COLOR2 = student_highlight(state);
        // With the marker set, the text already selected is used; otherwise the lesson's text is
        // taken and noted as the selected one.
        if (has_own_text_marker(state)) {
            TEXTO = vok::trim(state.UltTextoSel);
        } else {
            TEXTO = vok::trim(state.W1_TEXTOY);
            state.UltTextoSel = TEXTO;
        }
        std::string contents;
        // A failed read and a text laid out to no rows end the same way, before the counters and
        // the waiting box are touched.
        if (!read_reading_text(m_engine, TEXTO, &contents).is_ok() || row_count(state.TodoEsp) == 0)
            return std::nullopt;

        WEVAL = 0;
        // Seven console rows are kept back: 25 rows leave 18 for text. The centre layout passes 0
        // and gets -7, which its passes do not read.
        LINEAS_PAG = m_DEFI_ROWS - 7;
        state.CARACTERES = state.W2_ULT_BLY;
        // The shorter of the two periods counts: 30 and 20 give 2. This is the state's field; the
        // TIEMPO called with two times further down is a function.
        state.TIEMPO = std::min(state.W1_LAPSOY, state.W2_ULT_TIY) / 10;
        state.EXPO = state.W1_EXPOSIY / 10;
        CON_DESPLIEGUE = vok::contains(state.W1_CON_DEY, "S");
        state.TOT_SEG = 0;
        TOT_PAL = 0;
        EOF_ = false;
        please_wait();
        return contents;
    }

    // The box stays until the first page clears the console.
    void please_wait()
    {
        // The small size moves the box three columns right. Its frame then spans columns 16 to 64,
        // and the 47 blanks from column 17 end at 63, just inside it.
        bool const small = m_state.TAMAN == 1;
        int const left = small ? 16 : 13;
        int const text = small ? 17 : 14;
        m_desktop.set_colour("W+/BG+");
        m_desktop.clear_rect(11, left, 15, left + 48);
        m_desktop.frame(11, left, 15, left + 48);
        m_desktop.write(12, text, std::string(47, ' '));
        m_desktop.write(13, text, m_state.aTa[texts::please_wait]);
        m_desktop.write(14, text, std::string(47, ' '));
    }

    void count_words(const std::string& contents)
    {
        EngineState& state = m_state;
        // The page practice counts the laid-out text; the others the file as stored.
        if (m_layout != Layout::page)
            state.TODO = contents;
        state.UltPalabraSel = CUENTA_PAL(state.TODO);
        nMaxLines = row_count(state.TodoEsp);
        // A pass is credited with the whole text, so its count is fixed here; the page layouts
        // start at 0 and add row by row.
        PALABRAS = m_layout == Layout::centre ? state.UltPalabraSel : 0;
        PALABRAS_LIN = 0;
        n = 1;
    }

    std::string row(int number) const { return text_row(m_state.TodoEsp, number); }

    // ---- Pages (PR1, PR2)
    void run_pages()
    {
        for (;;) {
            page_start();
            present_page();
            page_summary();
            // Repeat goes back to the page's first row and clears the page count. The totals keep
            // the earlier reading, both its words and its time.
            if (m_state.CRT == "R") {
                PALABRAS = 0;
                n = REGISTRO;
                continue;
            }
            // Ends at the end of the text or after a stop, which page_summary marks with 12.
            // finish() then tells the two apart by EOF_.
            if (EOF_ || TECLO == 12) {
                finish();
                return;
            }
            REGISTRO = n;
            PALABRAS = 0;
        }
    }

    std::vector<int> columns() const
    {
        if (m_layout == Layout::columns)
            return { left_column, right_column };
        return { POS };
    }

    void page_start()
    {
        m_desktop.set_colour(m_state.COLOR1);
        m_desktop.clear();
        if (m_layout == Layout::columns)
            m_desktop.set_cursor(0, 0);
        // Noted before the pre-display, which moves n through the page; n is put back below so
        // that the timed rows start at the same place.
        REGISTRO = n;
        if (CON_DESPLIEGUE)
            pre_display();
        // Raised again for each page, since a stop on the page before would otherwise end this one
        // at once.
        m_state.APARECE = true;
        n = REGISTRO;
    }

    // The page written whole, untimed, before its rows are presented.
    void pre_display()
    {
        for (int column : columns()) {
            LINACT = 1;
            while (LINACT <= LINEAS_PAG && n <= nMaxLines) {
                if (m_layout == Layout::page) {
                    m_desktop.write(LINACT, column, row(n));
                    ++LINACT;
                } else {
                    RESP_COL(m_engine, row(n), LINACT, column, CON_DESPLIEGUE, m_state.CARACTERES);
                    // The next row goes below wherever the cursor was left, not simply one line
                    // down.
                    LINACT = m_desktop.cursor_row() + 1;
                }
                ++n;
            }
        }
    }

    void present_page()
    {
        EngineState& state = m_state;
        {
            PracticePanel panel(m_engine);
            vok::Desktop::Loop loop(m_desktop);
            // Taken once the panel is up, so drawing it is not counted as reading time.
            HR_INICIO = TIM(m_engine);
            PALABRAS_LIN = 0;
            // n runs on from one column to the next: with 18 rows a page, the left column takes
            // rows 1 to 18 and the right one 19 to 36. After a stop PALABRAS_LIN keeps its marker,
            // so the second column is not begun.
            for (int column : columns()) {
                LINACT = 1;
                while (LINACT <= LINEAS_PAG && n <= nMaxLines && PALABRAS_LIN != stopped && state.APARECE) {
                    PALABRAS_LIN = present_row(row(n), column);
                    // The marker is not a word count, so it must not reach the sum; n stays on the
                    // row that was interrupted.
                    if (PALABRAS_LIN == stopped)
                        break;
                    PALABRAS += PALABRAS_LIN;
                    ++LINACT;
                    ++n;
                }
            }
            m_desktop.set_colour(state.COLOR1);
            m_desktop.clear();
            EOF_ = EOF_ || nothing_left_from(n);
        }
        // An interrupted page adds neither words nor seconds, which keeps the two totals in step.
        if (PALABRAS_LIN != stopped && state.APARECE) {
            TOT_PAL += PALABRAS;
            state.TOT_SEG += TIEMPO(HR_INICIO, TIM(m_engine));
        }
    }

    int present_row(const std::string& text, int column)
    {
        if (m_layout == Layout::page)
            return REE_LINEA(m_engine, text, LINACT, column, CON_DESPLIEGUE, m_state.CARACTERES);
        return REE_LINEA_C(m_engine, text, LINACT, column, CON_DESPLIEGUE, m_state.CARACTERES);
    }

    // No row from `first` on holds text: the text has been read to its end.
    bool nothing_left_from(int first) const
    {
        // Trailing blank rows do not earn another page: with 40 rows and 37 to 40 blank, the text
        // ends after row 36. A start beyond the last row also counts as the end.
        for (int number = first; number <= nMaxLines; ++number)
            if (!vok::trim(row(number)).empty())
                return false;
        return true;
    }

    void page_summary()
    {
        EngineState& state = m_state;
        state.CRT = " ";
        TECLO = 0;
        bool const after_stop = !state.APARECE;
        if (after_stop)
            TECLO = 12;
        // Measured anew for display; the totals are not changed here. 150 words in 45 seconds show
        // as 200. After a stop the figure rests on the rows finished before it.
        double const seconds = TIEMPO(HR_INICIO, TIM(m_engine));
        std::string const speed = speed_figure(vok::divide(PALABRAS * 60, seconds));
        bool const columns_layout = m_layout == Layout::columns;
        int const closing = after_stop ? (columns_layout ? texts::column_stopped : texts::page_stopped)
                                       : (columns_layout ? texts::column_go_on : texts::page_go_on);
        choose(after_stop ? 6 : 10, state.aTa[texts::page_speed] + speed + state.aTa[closing]);
    }

    // The summary buttons (Repeat, then Finish or Continue by `second_face`), the advice and
    // the choice wait; CRT "R" repeat, "T" go on, else as the keys left it.
    void choose(int second_face, std::string_view advice)
    {
        EngineState& state = m_state;
        int const q = state.Q;
        vok::ControlId const repeat = m_desktop.create(vok::ControlKind::FaceButton, vok::no_control, { q + 422, 11, 84, 26 },
            { .face = face(7) });
        vok::ControlId const go_on = m_desktop.create(vok::ControlKind::FaceButton, vok::no_control, { q + 528, 11, 84, 26 },
            { .face = face(second_face) });
        // The handlers hold this object, and both buttons are destroyed before the method returns,
        // so they cannot outlive it.
        m_desktop.on_activate(repeat, [this] { FUNC2(m_engine); });
        m_desktop.on_activate(go_on, [this] { FUNC3(m_engine); });
        for (vok::ControlId button : { repeat, go_on })
            m_desktop.on_key(button, [this](int key) { TECLADO1(m_engine, key); });
        state.CRT = " ";
        DESP_AYUD(m_engine, advice);
        {
            vok::Desktop::Loop loop(m_desktop);
            for (;;) {
                vok::Event const event = m_desktop.wait();
                // The letters set the answer before the event is dispatched. Enter sets nothing
                // here, so the answer is then what the handlers leave, and a blank counts as going
                // on.
                if (event.code == 'r' || event.code == 'R')
                    state.CRT = "R";
                if (event.code == 't' || event.code == 'T')
                    state.CRT = "T";
                m_desktop.dispatch(event);
                if (ends_choice(event.code))
                    break;
            }
        }
        close_advice(m_engine);
        m_desktop.destroy(repeat);
        m_desktop.destroy(go_on);
    }

    // ---- Passes (PR3)
    void run_passes()
    {
        EngineState& state = m_state;
        // Each repeat is a full new pass whose words and time join the totals: 300 words read in
        // 90 and then 60 seconds give 600 words in 150 seconds, a speed of 240.
        for (;;) {
            m_desktop.set_colour(state.COLOR1);
            m_desktop.clear();
            state.APARECE = true;
            present_pass();
            choose(6, state.aTa[texts::pass_advice]);
            if (state.CRT == "R") {
                REGISTRO = 1;
                continue;
            }
            state.CRT = "T";
            finish();
            return;
        }
    }

    void present_pass()
    {
        EngineState& state = m_state;
        // Rows a pass may show, as the course's first engine had it: below 1 for block widths
        // of 1 to 4, which then present nothing.
        int const limit = 22 - static_cast<int>(vok::INT(vok::divide(80, state.CARACTERES))) - 2;
        int nBloques = 1;
        {
            PracticePanel panel(m_engine);
            vok::Desktop::Loop loop(m_desktop);
            HR_INICIO = TIM(m_engine);
            LINACT = 1;
            PALABRAS_LIN = 0;
            while (nBloques <= nMaxLines && state.APARECE && LINACT <= limit) {
                // The rows alternate between two console lines, odd ones on 12 and even ones on
                // 11, from column 25.
                PALABRAS_LIN = REE_LINE(m_engine, row(nBloques), 11 + nBloques % 2, 25, CON_DESPLIEGUE, state.CARACTERES,
                    panel.stop());
                if (PALABRAS_LIN == stopped)
                    break;
                ++nBloques;
            }
        }
        // A pass stopped on its last row has not read the text to its end.
        bool const read_through = PALABRAS_LIN != stopped && state.APARECE;
        // Set afresh for each pass, so a stopped repeat followed by Finish gives no speed even
        // when an earlier pass was complete. A full pass leaves nBloques one past the last row.
        EOF_ = read_through && nBloques >= nMaxLines;
        if (read_through) {
            TOT_PAL += PALABRAS;
            state.TOT_SEG += TIEMPO(HR_INICIO, TIM(m_engine));
        }
    }

    // ---- The end
    // Finish before the end of the text, or the speed summary.
    void finish()
    {
        EngineState& state = m_state;
        REGISTRO = 0;
        if (!EOF_) {
            state.FIN_OK = false;
            return;
        }
        bool const centre = m_layout == Layout::centre;
        // Whole words per minute, the fraction cut: 500 words in 130 seconds give 230.
        WEVAL = vok::INT(vok::divide(TOT_PAL * 60, state.TOT_SEG));
        show_speed_summary(m_engine, WEVAL, state.aTa[centre ? texts::centre_summary_advice : texts::summary_advice], centre);
        // An "X" left by the summary is kept for the caller; other answers become "T".
        if (centre && state.CRT != "X")
            state.CRT = "T";
        state.FIN_OK = true;
    }

    void close()
    {
        EngineState& state = m_state;
        state.TodoEsp = RDATAESP(m_engine, m_secci, TEXTO, state.W2_ULT_BLY, false, false);
        state.UltTextoSel = TEXTO;
        // A refused lock has said so; the speed measured stands.
        store_final_period(m_engine);
    }

    int face(int k) const { return vok::language_face(m_state.nLenguaAct, k); }

    Engine& m_engine;
    EngineState& m_state;
    vok::Desktop& m_desktop;
    Layout m_layout;
    int m_DEFI_ROWS;
    std::string m_secci;

    std::string TEXTO;
    int LINEAS_PAG { 20 };
    bool CON_DESPLIEGUE { false };
    int POS { 1 };
    int nMaxLines { 0 };
    // The next row to present, counted from 1; REGISTRO below keeps the row the current page began
    // with.
    int n { 1 };
    int REGISTRO { 1 };
    int LINACT { 1 };
    double PALABRAS { 0 };
    // Words of the row last presented, or the marker `stopped`.
    int PALABRAS_LIN { 0 };
    double TOT_PAL { 0 };
    std::string HR_INICIO;
    bool EOF_ { false };
    int TECLO { 0 };
    double WEVAL { 0 };
};

}

std::optional<double> PRACTICA(Engine& engine, int DEFI_ROWS, std::string_view secci)
{
    return Practice(engine, Layout::page, DEFI_ROWS, secci).run();
}

std::optional<double> PRACTICA2(Engine& engine, int DEFI_ROWS, std::string_view secci)
{
    return Practice(engine, Layout::columns, DEFI_ROWS, secci).run();
}

std::optional<double> PRACTICA3(Engine& engine, std::string_view secci)
{
    return Practice(engine, Layout::centre, 0, secci).run();
}

// The fraction is cut and the padding to four places removed: 87.9 becomes "87".
std::string speed_figure(double wpm) { return std::string(vok::trim_left(vok::STR(vok::INT(wpm), 4))); }

// Clears the window and puts up the picture, the speed and the advice. The ids returned are the
// caller's to destroy.
std::vector<vok::ControlId> speed_summary_panel(Engine& engine, std::string_view figure, std::string_view advice)
{
    using Kind = vok::ControlKind;
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;
    int const q = state.Q;
    // The reading-levels panel's foot; at 640x480 it stands on the bottom bar.
    int const qq = clear_of_bottom_bar(state, 45);

    desktop.set_colour("W+/N");
    desktop.clear();
    std::vector<vok::ControlId> controls;
    controls.push_back(desktop.create(Kind::Picture, vok::no_control, { q + 172, qq + 45, 293, 355 },
        { .face = vok::language_face(state.nLenguaAct, 94) }));
    controls.push_back(desktop.create(Kind::Label, vok::no_control, { q + 214, qq + 179, 209, 14 },
        { .caption = state.aTa[texts::speed] + std::string(figure) + state.aTa[texts::words_per_minute], .font = "10.Arial",
            .background = vok::palette::label_default, .options = vok::options::centre_both }));
    // Made hidden and shown once its text is in, so it does not appear empty.
    vok::ControlId const advice_box = desktop.create(Kind::MultiLineText, vok::no_control, { q + 187, qq + 65, 260, 72 },
        { .font = "10.Arial", .visible = false, .read_only = true });
    desktop.set_caption(advice_box, advice);
    desktop.show(advice_box);
    controls.push_back(advice_box);
    return controls;
}

void show_speed_summary(Engine& engine, double wpm, std::string_view advice, bool repeat_offered)
{
    using Kind = vok::ControlKind;
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;
    int const q = state.Q;
    auto face = [&state](int k) { return vok::language_face(state.nLenguaAct, k); };

    desktop.hide_cursor();
    std::vector<vok::ControlId> controls = speed_summary_panel(engine, speed_figure(wpm), advice);
    if (repeat_offered) {
        vok::ControlId const repeat = desktop.create(Kind::FaceButton, vok::no_control, { q + 422, 10, 85, 28 }, { .face = face(7) });
        desktop.on_activate(repeat, [&engine] { FUNC3A(engine); });
        desktop.on_key(repeat, [&engine](int key) { TECLADO1(engine, key); });
        controls.push_back(repeat);
    } else {
        // A plain picture with no handlers holds the button's place when there is nothing to
        // repeat.
        controls.push_back(desktop.create(Kind::Picture, vok::no_control, { q + 422, 10, 85, 28 }, { .face = face(vok::greyed_face(7)) }));
    }
    controls.push_back(desktop.create(Kind::Picture, vok::no_control, { q + 9, 6, 212, 36 }, { .face = face(vok::greyed_face(13)) }));
    vok::ControlId const go_on = desktop.create(Kind::FaceButton, vok::no_control, { q + 528, 11, 84, 26 }, { .face = face(10) });
    desktop.on_activate(go_on, [&engine] { FUNC3(engine); });
    desktop.on_key(go_on, [&engine](int key) { TECLADO1(engine, key); });
    controls.push_back(go_on);

    {
        vok::Desktop::Loop loop(desktop);
        // Unlike choose(), this loop does not write CRT itself; the answer is whatever the button
        // and key handlers leave there.
        for (;;) {
            vok::Event const event = desktop.wait();
            desktop.dispatch(event);
            if (ends_choice(event.code))
                break;
        }
    }
    for (vok::ControlId control : controls)
        desktop.destroy(control);
}

}
