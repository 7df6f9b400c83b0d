#include "engine/settings/presets_dialog.h"

#include "engine/common/dialog_exit.h"
#include "engine/settings/presets.h"
#include "platform/base/text.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

using Kind = vok::ControlKind;

namespace texts {
constexpr int preset_captions[] = { 348, 349, 350 };
constexpr int title = 351;
constexpr int first_status = 352;
constexpr int refuse = 365;
constexpr int level_label = 388;
constexpr int level_help = 391;
}

// Faces of the current language.
constexpr int restore_face = 16;
constexpr int continue_face = 10;
constexpr int logo_picture = 2400;
constexpr const char* panel_font = "8.Arial";

// A drop-down list of the dialog: where it goes, its label, its entries and its help text.
struct ListRow {
    int label_x;
    int label_y;
    int label_width;
    int label_text;
    int list_x;
    int list_y;
    int help;
    std::vector<std::string> items;
};

const std::vector<std::string> width_items = { "20", "20", "22", "24", "26", "28", "30", "32", "34" };

// The nine number lists in the order of the dialog values (r1 ... r10).
const ListRow number_rows[] = {
    { 48, 222, 148, 353, 208, 162, 354, { "10", "10", "11", "12", "13", "14", "15" } },
    { 48, 194, 148, 355, 208, 134, 356, { "3", "3", "4", "5" } },
    { 48, 166, 152, 357, 208, 106, 358, width_items },
    { 48, 138, 152, 359, 208, 78, 360, width_items },
    { 48, 110, 152, 361, 208, 50, 362, width_items },
    { 312, 222, 148, 363, 472, 162, 364,
        { " 500", " 500", " 600", " 700", " 800", " 900", "1000", "1500", "2000" } },
    { 312, 166, 152, 369, 472, 106, 370,
        { " 60", " 60", " 65", " 70", " 75", " 80", " 85", " 90", " 95", "100" } },
    { 312, 138, 152, 372, 472, 78, 373, { "30", "30", "35", "40", "45", "50" } },
    { 312, 110, 152, 374, 472, 50, 375, { "1", "1", "2", "3" } },
};

// The four check boxes (r6i ... r9i); the zero-score row has its label and no list.
struct BoxRow {
    int y;
    int help;
};
constexpr BoxRow box_rows[] = { { 218, 366 }, { 190, 368 }, { 162, 371 }, { 134, 371 } };
constexpr int zero_score_label = 367;

class PresetsDialog {
public:
    explicit PresetsDialog(Engine& engine)
        : m_engine(engine)
        , m_desktop(engine.desktop)
        , m_state(engine.state)
    {
    }

    double run(double preset);

private:
    vok::ControlId add(Kind kind, int x, int y, int width, int height, vok::ControlProps props = {})
    {
        // In the panel's font unless it has its own.
        if (props.font.empty())
            props.font = panel_font;
        return m_desktop.create(kind, m_panel, { x, y, width, height }, props);
    }
    void build();
    void show_help(int text) { m_desktop.set_caption(m_status, m_state.aTa[text]); }
    // The preset radio handler: the preset whose mark the caption holds is selected and loaded.
    void PCAMBIASELE(std::string_view caption);
    int selected() const { return m_state.pUno ? 1 : m_state.pDos ? 2 : m_state.pTres ? 3 : 0; }

    Engine& m_engine;
    vok::Desktop& m_desktop;
    EngineState& m_state;
    vok::ControlId m_panel { vok::no_control };
    vok::ControlId m_status { vok::no_control };
    PresetFields m_fields;
    // A preset was loaded into the dialog values since the fields were last refreshed.
    bool m_loaded { false };
};

void PresetsDialog::PCAMBIASELE(std::string_view caption)
{
    for (int preset = 1; preset <= 3; ++preset) {
        if (!vok::contains(caption, "(" + std::to_string(preset) + ")"))
            continue;
        m_state.pUno = preset == 1;
        m_state.pDos = preset == 2;
        m_state.pTres = preset == 3;
        PLEER(m_engine, preset, m_fields);
        m_loaded = true;
        break;
    }
    m_desktop.post_key(vok::key::enter);
}

void PresetsDialog::build()
{
    const vok::Translations& aTa = m_state.aTa;
    int const language = m_state.nLenguaAct;
    vok::Rect const window = m_desktop.rect(m_desktop.app_window());
    // The panel's place by screen class; it never reaches beyond the window (at 640x480 the
    // window is smaller than the panel's 640 x 480, and the logo, which would cross its top
    // edge, is left out).
    static constexpr vok::Point origins[] = { { 0, 0 }, { 80, 60 }, { 192, 144 } };
    vok::Point const origin = origins[std::clamp(m_state.TAMAN, 1, 3) - 1];
    int const width = std::min(640, window.width - origin.x);
    int const height = std::min(480, window.height - origin.y);
    m_panel = m_desktop.create(
        Kind::RaisedBox, vok::no_control, { origin.x, origin.y, width, height }, { .font = panel_font });

    if (376 + 100 <= height)
        add(Kind::Picture, 209, 376, 212, 100, { .face = logo_picture, .clip_siblings = true });
    add(Kind::GroupFrame, 199, 345, 231, 46);
    add(Kind::Label, 209, 355, 104, 16,
        { .caption = aTa[texts::level_label], .options = vok::options::left_vcentre });
    m_fields.lists[9] = add(Kind::EditList, 320, 295, 100, 80,
        { .tab_stop = true,
            .items
            = { aTa[preset_texts::level_b], aTa[preset_texts::level_b], aTa[preset_texts::other_level] } });
    add(Kind::Label, 8, 305, 624, 28,
        { .caption = aTa[texts::title],
            .font = "16.Arial",
            .text_colour = vok::palette::blue,
            .options = vok::options::centre });
    add(Kind::GroupFrame, 36, 270, 568, 40);
    const bool selected_flags[] = { m_state.pUno, m_state.pDos, m_state.pTres };
    for (int preset = 0; preset < 3; ++preset) {
        vok::ControlId const radio = add(Kind::Radio, 128 + 144 * preset, 278, 120, 16,
            { .caption = aTa[texts::preset_captions[preset]],
                .tab_stop = true,
                .group_start = preset == 0,
                .clip_parent = true,
                .checked = selected_flags[preset] });
        m_desktop.on_select(radio, [this](std::string_view caption) { PCAMBIASELE(caption); });
    }
    add(Kind::GroupFrame, 36, 98, 568, 164);
    add(Kind::GroupFrame, 36, 50, 568, 40);
    m_status = add(Kind::Label, 42, 52, 560, 26,
        { .caption = aTa[texts::first_status], .options = vok::options::left_vcentre });

    // Row by row, left then right, so the keyboard walks them in reading order.
    constexpr struct {
        int left;
        int right; // a number list, or -1
        int box; // a check box, or -1
    } rows[] = { { 0, 5, 0 }, { 1, -1, 1 }, { 2, 6, 2 }, { 3, 7, 3 }, { 4, 8, -1 } };
    auto add_list = [this, &aTa](int number) {
        const ListRow& row = number_rows[number];
        add(Kind::Label, row.label_x, row.label_y, row.label_width, 16,
            { .caption = aTa[row.label_text], .options = vok::options::left_vcentre });
        m_fields.lists[number]
            = add(Kind::EditList, row.list_x, row.list_y, 60, 80, { .tab_stop = true, .items = row.items });
    };
    for (const auto& row : rows) {
        add_list(row.left);
        if (row.right >= 0)
            add_list(row.right);
        else
            add(Kind::Label, 312, 194, 152, 16,
                { .caption = aTa[zero_score_label], .options = vok::options::left_vcentre });
        if (row.box >= 0)
            m_fields.boxes[row.box] = add(Kind::CheckBox, 536, box_rows[row.box].y, 56, 20,
                { .caption = aTa[texts::refuse], .tab_stop = true });
    }

    // Picking an entry takes it into its dialog value at once; a box its flag. Either shows its help.
    auto const list_helps = [] {
        std::array<int, 10> helps {};
        for (int i = 0; i < vok::preset::number_count; ++i)
            helps[i] = number_rows[i].help;
        helps[9] = texts::level_help;
        return helps;
    }();
    for (int i = 0; i < 10; ++i) {
        vok::ControlId const list = m_fields.lists[i];
        m_desktop.on_item_chosen(list, [this, list, help = list_helps[i]](int index) {
            std::vector<std::string> const items = m_desktop.items(list);
            if (index >= 0 && index < static_cast<int>(items.size()))
                m_desktop.set_text(list, items[static_cast<std::size_t>(index)]);
            take_fields(m_engine, m_fields);
            show_help(help);
        });
    }
    for (int i = 0; i < vok::preset::flag_count; ++i) {
        m_desktop.on_check(m_fields.boxes[i], [this, help = box_rows[i].help](bool) {
            take_fields(m_engine, m_fields);
            show_help(help);
        });
    }

    vok::ControlId const restore
        = add(Kind::FaceButton, 194, 14, 84, 26, { .face = vok::language_face(language, restore_face) });
    m_desktop.on_activate(restore, [this] { PRESTAURAR(m_engine, m_fields); });
    vok::ControlId const leave
        = add(Kind::FaceButton, 362, 14, 84, 26, { .face = vok::language_face(language, continue_face) });
    m_desktop.on_activate(leave, [this] { vok::PSALIR(m_state.lSalir); });

    set_fields(m_engine, m_fields);
}

double PresetsDialog::run(double preset)
{
    m_state.pLinicio = true;
    m_state.pUno = m_state.pDos = m_state.pTres = false;
    vok::Desktop::Loop loop(m_desktop);
    if (preset == 1 || preset == 2 || preset == 3)
        PCAMBIASELE(m_state.aTa[texts::preset_captions[static_cast<int>(preset) - 1]]);
    m_state.lSalir = false;
    build();

    for (;;) {
        for (;;) {
            vok::Event const event = m_desktop.wait();
            m_desktop.dispatch(event);
            if (m_state.lSalir || event.code == vok::events::close || event.code == vok::key::enter)
                break;
        }
        if (m_state.lSalir) {
            // A refused value keeps the dialog open, so it can be corrected; a file that cannot be
            // written (an install folder the user may not change) does not.
            if (PGRABAR(m_engine, m_fields) != Saved::refused)
                break;
            m_state.lSalir = false;
            continue;
        }
        // After a preset was loaded the fields show it; otherwise what was typed is kept.
        if (!m_loaded)
            take_fields(m_engine, m_fields);
        m_loaded = false;
        set_fields(m_engine, m_fields);
    }
    take_fields(m_engine, m_fields);
    m_desktop.destroy(m_panel);

    int const chosen = selected();
    if (chosen == 0)
        return 2;
    PCARGA(m_engine, chosen);
    return chosen;
}

}

double PPARA(Engine& engine, double preset)
{
    PresetsDialog dialog(engine);
    return dialog.run(preset);
}

}
