/*
 * Shows a row of text in timed pieces and counts the words shown. timed_wait is the clock
 * underneath: it goes on handling events, so the speed and stop controls work in the middle of a
 * piece. Presentation gives a piece two waits, EXPO with the piece on show and then the rest of
 * TIEMPO after it was wiped or rewritten in the normal colour. The timed presenters differ in how
 * they cut and place the pieces, while RESP_COL writes them without waiting.
 */
#include "engine/text/presenters.h"

#include "engine/shell/engine_state.h"
#include "engine/text/rows.h"
#include "platform/base/lines.h"
#include "platform/base/text.h"

#include <cmath>

namespace engine {

namespace {

// Waits end 0.043 s early, as the system's waits do, so a wait of 1 s ends after 0.96 s.
constexpr long long wait_margin_ms = 43;

long long milliseconds(double seconds)
{
    // A limit that is not finite counts as 0, which ends the wait at its first test.
    if (!std::isfinite(seconds))
        return 0;
    return std::llround(seconds * 1000);
}

std::string blanks(size_t count) { return std::string(count, ' '); }

// One presentation: the waits of a row share the Esc that any of them read, so an Esc is not
// lost to the time-outs or to mouse motion that follow it.
class Presentation {
public:
    explicit Presentation(Engine& engine)
        : m_engine(engine)
    {
    }

    // EXPO seconds, when above 0.
    void expose()
    {
        // With an EXPO of 0 or less there is no wait, and the presenter wipes or rewrites the
        // piece at once.
        if (m_engine.state.EXPO > 0)
            m_stopped |= timed_wait(m_engine, [this] { return m_engine.state.EXPO; });
    }
    // Until TIEMPO - EXPO seconds have passed.
    void hold()
    {
        // With TIEMPO 2.0 and EXPO 0.5 the limit is 1.5 s, so both waits together fill one period.
        // A difference of 0 or less ends at once.
        m_stopped |= timed_wait(m_engine, [this] { return m_engine.state.TIEMPO - m_engine.state.EXPO; });
    }
    bool stopped() const { return m_stopped; }

private:
    Engine& m_engine;
    bool m_stopped { false };
};

bool highlights(const EngineState& state, int lesson_text, int lesson_record)
{
    return vok::begins_with(state.W1_LECCIOY, state.aTa[lesson_text]) || state.RERE == lesson_record;
}

}

bool timed_wait(Engine& engine, const std::function<double()>& limit)
{
    vok::Desktop& desktop = engine.desktop;
    vok::Clock& clock = desktop.clock();
    auto const start = clock.monotonic();
    bool escape = false;
    for (;;) {
        // The clock counts hundredths, the limit is in milliseconds. For a limit of 0.5 s the wait
        // ends at 460 ms, since 450 + 43 is still below 500.
        long long const elapsed_ms = (clock.monotonic() - start) * 10;
        if (elapsed_ms + wait_margin_ms >= milliseconds(limit()))
            break;
        vok::Event const event = desktop.wait(1);
        if (event.code == vok::events::none)
            continue;
        // An Esc is only noted; the wait runs to its limit, and the presenter stops after that.
        if (event.code == vok::key::escape)
            escape = true;
        desktop.dispatch(event);
    }
    return escape;
}

int REE_LINEA(Engine& engine, std::string_view row, int console_row, int, bool keep, double width)
{
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;
    desktop.hide_cursor();
    int const wrap = block_width(width);
    Presentation presentation(engine);
    int words = 0;
    int column = 1;
    // At most two wrapped lines are shown; text of the row beyond the second is neither shown nor
    // counted.
    for (int line = 1; line <= 2; ++line) {
        std::string const piece = vok::wrapped_line(row, wrap, line);
        std::string_view const shown = vok::trim(piece);
        if (shown.empty())
            break;
        // Read again for each piece, because the Stop callback can clear it during the waits.
        if (!state.APARECE)
            break;
        desktop.set_colour(highlights(state, 115, 12) ? state.COLOR2 : state.COLOR1);
        desktop.write(console_row, column, shown);
        // A first piece of 12 characters at column 1 puts the second at column 14, one blank after
        // it.
        column += static_cast<int>(shown.size()) + 1;
        words += piece_words(shown);
        presentation.expose();
        desktop.set_colour(state.COLOR1);
        // Rewrites the full row, not just the piece: with `keep` this takes the highlight off,
        // without it the blanks wipe all that was written.
        desktop.write(console_row, 1, keep ? std::string(row) : blanks(row.size()));
        if (presentation.stopped())
            return stopped;
        presentation.hold();
        if (presentation.stopped())
            return stopped;
    }
    return words;
}

int REE_LINEA_C(Engine& engine, std::string_view row, int console_row, int console_column, bool keep, double width)
{
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;
    Presentation presentation(engine);
    int words = 0;
    int line = console_row;
    for (const std::string& piece : column_pieces(row, width)) {
        desktop.set_colour(highlights(state, 116, 9) ? state.COLOR2 : state.COLOR1);
        desktop.write(line, console_column, piece);
        words += piece_words(piece);
        presentation.expose();
        desktop.set_colour(state.COLOR1);
        // Blanks of the row's length cover any piece, since a piece is never longer than the row
        // it was cut from. This comes before the stop test, so an Esc leaves no highlight behind.
        desktop.write(line, console_column, keep ? piece : blanks(row.size()));
        if (presentation.stopped())
            return stopped;
        presentation.hold();
        if (presentation.stopped())
            return stopped;
        ++line;
    }
    return words;
}

int RESP_COL(Engine& engine, std::string_view row, int console_row, int console_column, bool, double width)
{
    vok::Desktop& desktop = engine.desktop;
    std::vector<std::string> const pieces = column_pieces(row, width);
    if (pieces.empty()) {
        desktop.write(console_row, console_column, " ");
        return 0;
    }
    desktop.set_colour(engine.state.COLOR1);
    int words = 0;
    int line = console_row;
    for (const std::string& piece : pieces) {
        desktop.write(line++, console_column, piece);
        words += piece_words(piece);
    }
    return words;
}

int REE_LINE(Engine& engine, std::string_view row, int console_row, int, bool, double width, vok::ControlId stop_button)
{
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;
    desktop.hide_cursor();
    desktop.set_focus(stop_button);
    int const piece_length = block_width(width);
    std::string_view const text = vok::trim_right(row);
    // A block width of 0 has to leave here, because the loop below advances by that width and
    // would never end.
    if (piece_length < 1 || text.empty())
        return 0;
    Presentation presentation(engine);
    // With 79 columns and a block width of 40, half of the 39 left over is cut to 19, and the text
    // starts at column 21.
    int const columns = state.QQ == 0 ? 79 : 74;
    // The block width centred, not the piece: every row of the text starts at one column.
    int const column = static_cast<int>(vok::INT((columns - piece_length) / 2.0)) + 2;
    int words = 0;
    // The end is that of the trimmed row, so trailing blanks do not cost a period of their own;
    // leading blanks stay in the first piece.
    for (size_t start = 0; start < text.size(); start += static_cast<size_t>(piece_length)) {
        std::string piece(row.substr(start, static_cast<size_t>(piece_length)));
        piece.resize(static_cast<size_t>(piece_length), ' ');
        desktop.write(console_row, column, piece);
        words += CUENTA_PAL(piece) - 1;
        presentation.expose();
        desktop.write(console_row, 0, blanks(80));
        if (presentation.stopped())
            return stopped;
        presentation.hold();
        if (presentation.stopped())
            return stopped;
        desktop.set_colour(state.COLOR1);
    }
    return words;
}

}
