/*
 * Shows the help topics as a tree the student walks with buttons. The position is kept in the
 * engine state: `nNivel` is 1 at the root and 4 at a third-level topic, while `nN1` and `nN2` hold
 * the topics chosen on the way. Each button first changes `nNivel`, then `AYUDANIVEL` redraws
 * path, text and topic buttons from it. `run` builds the controls and dispatches events until the
 * exit button sets CRT to "T" or a close request comes.
 */
#include "engine/settings/help.h"

#include "engine/common/help_file.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

namespace {

using Kind = vok::ControlKind;

namespace texts {
constexpr int title = 190;
constexpr int topics = 191;
constexpr int welcome = 192;
}

constexpr int back_face = 77;
constexpr int exit_face = 78;
constexpr int logo_picture = 2400;
constexpr int backdrop_picture = 3;
constexpr int topic_count = vok::help::topics_per_level;

// A title whose first character is a blank stands for no topic; an empty one is a topic.
bool present(const std::string& title)
{
    // The test for empty must come first, as `front` may not be called on an empty string.
    return title.empty() || title.front() != ' ';
}

class HelpBrowser {
public:
    explicit HelpBrowser(Engine& engine)
        : m_desktop(engine.desktop)
        , m_state(engine.state)
    {
    }

    void run();

private:
    // Places a control relative to the design's origin and records its id, so that `SALEAYUDA` can
    // destroy it.
    vok::ControlId add(Kind kind, int dx, int dy, int width, int height, vok::ControlProps props = {})
    {
        vok::ControlId const id
            = m_desktop.create(kind, vok::no_control, { m_x + dx, m_y + dy, width, height }, props);
        m_controls.push_back(id);
        return id;
    }
    void build();
    void AYUDANIVEL(int topic);
    // A higher `nNivel` is deeper in the tree; 4 is the deepest, showing a third-level topic.
    void SUBENIVEL() { m_state.nNivel = std::min(m_state.nNivel + 1, 4); }
    void BAJANIVEL();
    void SALEAYUDA();
    void set_path(const std::string& first, const std::string& second, const std::string& third);
    void offer(const std::array<std::string, topic_count>* titles);

    vok::Desktop& m_desktop;
    EngineState& m_state;
    int m_x { 0 };
    int m_y { 0 };
    std::vector<vok::ControlId> m_controls;
    vok::ControlId m_text { vok::no_control };
    std::array<vok::ControlId, topic_count> m_topics {};
    std::array<vok::ControlId, 3> m_path {};
};

void HelpBrowser::build()
{
    EngineState& state = m_state;
    static constexpr int offsets[][2] = { { 0, 0 }, { 80, 83 }, { 192, 167 } };
    // Sizes outside 1 to 3 are brought to the nearest one, so the table is not read out of bounds.
    int const screen = std::clamp(state.TAMAN, 1, 3) - 1;
    state.Q = offsets[screen][0];
    state.QQ = offsets[screen][1];
    // The design's origin; raised where the back and exit buttons (14 above it) would lie below
    // the window's lower edge, as at 640x480.
    m_x = state.Q + 21;
    // Heights count upwards from the lower edge. The three sizes give -10, 43 and 127; for the
    // first, 0 - 40 would put the buttons at -26, while -10 puts them at 4.
    m_y = std::max(state.QQ - 40, -10);
    int const window_height = m_desktop.rect(m_desktop.app_window()).height;

    // The background panel ends at the window's edges; the logo, where it would cross the top
    // edge, is left out.
    int const panel_bottom = std::max(m_y + 4, 0);
    int const panel_top = std::min(m_y + 480, window_height);
    // Created directly and not through `add`, because its lower edge is already clamped to the
    // window and must not be shifted by the origin again. Its id still has to be recorded by hand.
    m_controls.push_back(m_desktop.create(Kind::RaisedBox, vok::no_control,
        { m_x + 44, panel_bottom, 500, panel_top - panel_bottom },
        { .background = vok::palette::dark_blue }));
    if (m_y + 378 + 100 <= window_height)
        add(Kind::Picture, 71, 378, 212, 100, { .face = logo_picture });
    vok::ControlProps const heading { .font = "12.Arial Bold",
        .text_colour = vok::palette::dark_blue,
        .background = vok::palette::label_default,
        .options = vok::options::centre };
    vok::ControlProps title = heading;
    title.caption = state.aTa[texts::title];
    add(Kind::Label, 284, 425, 180, 15, title);
    add(Kind::Picture, 71, 52, 142, 276, { .face = backdrop_picture });
    vok::ControlProps topics = heading;
    topics.caption = state.aTa[texts::topics];
    add(Kind::Label, 71, 347, 142, 24, topics);
    m_text = add(
        Kind::MultiLineText, 240, 52, 268, 276, { .font = "10.Arial", .wrap = true, .read_only = true });
    for (int k = 1; k <= topic_count; ++k) {
        // Button 1 is the topmost at 297 and button 8 the lowest at 59, each 24 high with a gap of
        // 10. They start hidden; `offer` shows those that have a topic.
        vok::ControlId const button
            = add(Kind::TextButton, 76, 297 - 34 * (k - 1), 132, 24, { .font = "8.Arial", .visible = false });
        m_desktop.on_activate(button, [this, k] {
            // The level must change before the redraw, as `AYUDANIVEL` reads `nNivel` to decide
            // what `k` refers to.
            SUBENIVEL();
            AYUDANIVEL(k);
        });
        m_topics[k - 1] = button;
    }
    std::string const captions[] = { " ", state.aTa[texts::welcome], " " };
    // The first path line is the highest, so the path reads downwards from the outer topic to the
    // inner one.
    int const path_y[] = { 364, 347, 330 };
    for (int line = 0; line < 3; ++line) {
        m_path[line] = add(Kind::Label, 244, path_y[line], 260, 20,
            { .caption = captions[line],
                .font = "10.Arial Bold",
                .background = vok::palette::label_default,
                .options = vok::options::centre });
    }
    int const language = state.nLenguaAct;
    vok::ControlId const back
        = add(Kind::FaceButton, 260, 14, 84, 27, { .face = vok::language_face(language, back_face) });
    m_desktop.on_activate(back, [this] { BAJANIVEL(); });
    vok::ControlId const leave
        = add(Kind::FaceButton, 388, 14, 84, 27, { .face = vok::language_face(language, exit_face) });
    m_desktop.on_activate(leave, [this] { SALEAYUDA(); });
}

void HelpBrowser::set_path(const std::string& first, const std::string& second, const std::string& third)
{
    m_desktop.set_caption(m_path[0], first);
    m_desktop.set_caption(m_path[1], second);
    m_desktop.set_caption(m_path[2], third);
}

void HelpBrowser::offer(const std::array<std::string, topic_count>* titles)
{
    // Hiding all of them first keeps buttons of the previous page from staying up where the new
    // one has fewer topics.
    for (vok::ControlId button : m_topics)
        m_desktop.hide(button);
    if (!titles)
        return;
    // Button k always stands for slot k. A missing topic leaves a gap instead of moving the others
    // up, so the number its callback passes on still matches the arrays.
    for (int k = 0; k < topic_count; ++k) {
        if (!present((*titles)[k]))
            continue;
        m_desktop.set_caption(m_topics[k], (*titles)[k]);
        m_desktop.show(m_topics[k]);
    }
}

// `topic` counts from 1 within its parent. Choosing 3 at the root and then 2 sets `nN1` to 3 and
// `nN2` to 2, shows `tem2[2][1]` and offers the titles in `tit3[2][1]`.
void HelpBrowser::AYUDANIVEL(int topic)
{
    EngineState& state = m_state;
    int const n = std::clamp(topic, 1, topic_count) - 1;
    switch (state.nNivel) {
    case 1:
        // Setting the middle line is enough: the outer two are blank from `build`, and a
        // second-level page, the only other way back here, leaves them blank too.
        m_desktop.set_caption(m_path[1], state.aTa[texts::welcome]);
        m_desktop.set_caption(m_text, state.bien);
        offer(&state.tit1);
        break;
    case 2:
        state.nN1 = n + 1;
        set_path(" ", state.tit1[n], " ");
        m_desktop.set_caption(m_text, state.tem1[n]);
        offer(&state.tit2[n]);
        break;
    case 3: {
        state.nN2 = n + 1;
        int const a = state.nN1 - 1;
        set_path(state.tit1[a], state.tit2[a][n], " ");
        m_desktop.set_caption(m_text, state.tem2[a][n]);
        offer(&state.tit3[a][n]);
        break;
    }
    // Level 4: the chosen topic needs no storing, since nothing lies below it, and the null
    // argument leaves all topic buttons hidden.
    default: {
        int const a = state.nN1 - 1;
        int const b = state.nN2 - 1;
        set_path(state.tit1[a], state.tit2[a][b], state.tit3[a][b][n]);
        m_desktop.set_caption(m_text, state.tem3[a][b][n]);
        offer(nullptr);
        break;
    }
    }
}

void HelpBrowser::BAJANIVEL()
{
    EngineState& state = m_state;
    // At the root the level stays 1, so going back there just draws the welcome page again.
    state.nNivel = std::max(state.nNivel - 1, 1);
    // The redraw needs the topic that was open on the level returned to: from 4 to 3 that is
    // `nN2`, from 3 to 2 `nN1`. The root ignores its argument.
    if (state.nNivel == 3)
        AYUDANIVEL(state.nN2);
    else if (state.nNivel == 2)
        AYUDANIVEL(state.nN1);
    else
        AYUDANIVEL(0);
}

void HelpBrowser::SALEAYUDA()
{
    for (vok::ControlId control : m_controls)
        m_desktop.destroy(control);
    m_controls.clear();
    m_desktop.set_colour("W+/N");
    m_desktop.clear();
    m_desktop.set_cursor(0, 0);
    // Tells the loop in `run` to end once the dispatch that called this returns.
    m_state.CRT = "T";
}

void HelpBrowser::run()
{
    build();
    m_state.nNivel = 1;
    AYUDANIVEL(0);
    // Must precede the loop: a "T" left in CRT by an earlier screen would close the browser at its
    // first event.
    m_state.CRT = " ";
    vok::Desktop::Loop loop(m_desktop);
    for (;;) {
        vok::Event const event = m_desktop.wait();
        m_desktop.dispatch(event);
        if (event.code == vok::events::close || m_state.CRT == "T")
            break;
    }
    // Clears the exit mark so that it does not reach the caller.
    m_state.CRT = " ";
}

}

void AYUDA(Engine& engine, int)
{
    HelpBrowser browser(engine);
    browser.run();
}

}
