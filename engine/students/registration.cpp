/*
 * Runs the registration screen as a fixed series of waits on one set of controls. The first wait
 * settles who is meant, a listed student or a new one, the second confirms the choice or takes a
 * typed name, and a new name gets a third for its colours. Colour clicks are handled inside these
 * waits and go straight to the record under the table's pointer, or stay in memory when the
 * pointer is past the last record. A new student is appended only after the screen is closed, and
 * the accepted record is then written to the current-student file.
 */
#include "engine/students/registration.h"

#include "engine/common/student_file.h"
#include "engine/drills/run_shell.h"
#include "engine/shell/shell.h"
#include "engine/students/colours.h"
#include "engine/students/student_file.h"
#include "engine/students/students.h"
#include "engine/text/advice.h"
#include "engine/text/callbacks.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// The screen's lowest frame, above its origin.
constexpr int frame_foot = 40;

namespace texts {
constexpr int new_student = 117;
constexpr int opening_advice = 119;
constexpr int student = 121;
constexpr int role_captions[3] = { 122, 123, 124 };
constexpr int choice_advice = 125;
constexpr int colours_advice = 128;
constexpr int full_course = 129;
constexpr int reactivated_opening = 130;
constexpr int reactivated_closing = 131;
constexpr int already_registered = 132;
constexpr int refused_name = 135;
constexpr int letters_preview = 136;
constexpr int highlight_preview = 137;
}

constexpr int name_length = 20;
constexpr int logo_face = 2400;
constexpr int colour_button_face = 4;
// The roles, in the order letters, background, highlight.
constexpr const char* colour_fields[3] = { "COL_LETRAS", "COL_FONDO", "COL_RESAL" };
// Used for a role until a stored code replaces it: pale grey letters on black, with a yellow
// highlight.
constexpr int default_indexes[3] = { 6, 2, 5 };

using vok::ControlKind;

// One object serves one run of the screen. Its button and paint handlers capture `this`, so the
// controls must be gone before the object is; close_screen sees to that before run returns.
class Registration {
public:
    explicit Registration(Engine& engine)
        : m_engine(engine)
        , m_state(engine.state)
        , m_desktop(engine.desktop)
        , m_aTa(engine.state.aTa)
    {
    }

    bool run();

private:
    // Each control made here is recorded for close_screen. Code that destroys one earlier must
    // also erase its id from `m_controls`, or it would be destroyed twice.
    vok::ControlId add(ControlKind kind, vok::Rect place, vok::ControlProps props = {})
    {
        vok::ControlId const id = m_desktop.create(kind, vok::no_control, place, props);
        m_controls.push_back(id);
        return id;
    }
    vok::dbf::Table& students() { return *m_students; }
    void select_students() { m_engine.tables.select(areas::students); }

    void open_screen();
    void lay_out_colours();
    void paint_disc(int role, vok::Painter&);
    void colour_clicked(int role);
    void indexes_from(const vok::dbf::Table&, std::optional<int> (*rule)(std::string_view));
    void MUESTRA();
    void remove_previews();
    void close_sequence();
    int wait_stage(std::string_view enter_flag, bool ends_on_choice);
    void show_entered_name();
    void choose_existing(bool confirmed_with_accept);
    void ask_new_name();
    bool register_new_name();
    bool take_stored_name();
    void accept_found();
    bool store_new_student();
    void close_screen();

    Engine& m_engine;
    EngineState& m_state;
    vok::Desktop& m_desktop;
    const vok::Translations& m_aTa;
    vok::dbf::Table* m_students { nullptr };

    // `m_chosen` is the text taken from the list or the current student, while `m_entered` is the
    // name the screen goes on with, trimmed or typed.
    std::string m_chosen;
    std::string m_entered;
    // Stays true only when neither the current student nor any active one is found, which forces
    // the new-student path in run.
    bool m_no_current { true };
    bool m_new_mode { false };
    bool m_new_record { false }; // a new student to be stored when the screen closes
    // Tells where Enter was last pressed: "1" in the list, "2" elsewhere, a blank for not yet.
    // Each wait resets it.
    std::string CRTT { " " };
    std::array<int, 3> m_indexes { default_indexes[0], default_indexes[1], default_indexes[2] };

    std::vector<vok::ControlId> m_controls;
    vok::ControlId m_name_box { vok::no_control };
    vok::ControlId m_list { vok::no_control };
    vok::ControlId m_entry { vok::no_control };
    vok::ControlId m_accept { vok::no_control };
    std::array<vok::ControlId, 3> m_buttons {};
    std::array<vok::ControlId, 2> m_previews {}; // oXbpe, oXbpf
};

// A code the rule does not recognise leaves that role's index as it was, so earlier values or the
// defaults show through. The rule is passed in because the screen reads codes both by content and
// by prefix.
void Registration::indexes_from(const vok::dbf::Table& record, std::optional<int> (*rule)(std::string_view))
{
    for (int role = 0; role < 3; ++role) {
        if (auto index = rule(record.text(colour_fields[role])))
            m_indexes[role] = *index;
    }
}

void Registration::open_screen()
{
    m_chosen = m_state.UltAlumno;
    select_students();
    indexes_from(students(), ARTSUE1);
    set_layout_offset(m_state);
    int const q = m_state.Q;
    int const qq = clear_of_bottom_bar(m_state, frame_foot);
    add(ControlKind::SunkenBox, { q + 55, qq + 40, 530, 400 });

    // The name list starts at the current record, so the pointer goes to the top first to include
    // everyone.
    students().go_top();
    std::vector<std::string> items { m_aTa[texts::new_student] };
    for (std::string& name : active_student_names(students()))
        items.push_back(std::move(name));

    // The search also positions the table, and the colours read and stored later belong to that
    // record. If the current student is not found, the first active one in table order takes the
    // place.
    if (locate_student(students(), m_state.UltAlumno)) {
        m_no_current = false;
    } else {
        students().go_top();
        if (students().locate(vok::student_file::is_active)) {
            m_chosen = students().text("NOM");
            m_state.UltAlumno = m_chosen;
            m_no_current = false;
        }
    }

    // The bar stays for the screen that follows.
    lay_bottom_button_bar(m_engine);
    DESP_AYUD(m_engine, m_aTa[texts::opening_advice]);
    add(ControlKind::SunkenBox, { q + 236, 7, 168, 35 });
    m_name_box = add(ControlKind::Label, { q + 238, 14, 164, 20 },
        { .caption = std::string(vok::trim(m_state.UltAlumno)), .font = "10.Arial", .background = vok::palette::label_default,
            .options = vok::options::centre_lines });
    int const logo_y = m_state.TAMAN == 1 ? 375 : m_state.TAMAN == 2 ? 405 : 495;
    add(ControlKind::Picture, { q + 211, logo_y, 212, 100 }, { .face = logo_face });
    add(ControlKind::GroupFrame, { q + 82, qq + 276, 468, 54 });
    add(ControlKind::Label, { q + 103, qq + 286, 200, 24 },
        { .caption = m_aTa[texts::student], .font = "12.Arial", .background = vok::palette::label_default,
            .options = vok::options::left_vcentre });
    m_list = add(ControlKind::FixedList, { q + 310, qq + 160, 216, 150 }, { .tab_stop = true, .items = items });
    auto const shown = std::find_if(items.begin(), items.end(),
        [this](const std::string& item) { return vok::equals_exact(item, vok::trim(m_chosen)); });
    // A name missing from the list cannot be marked, so its text is set directly instead.
    if (shown != items.end())
        m_desktop.mark_item(m_list, static_cast<int>(shown - items.begin()));
    else
        m_desktop.set_text(m_list, vok::trim(m_chosen));
    m_desktop.set_focus(m_list);

    add(ControlKind::GroupFrame, { q + 82, qq + 57, 468, 204 });
    // Second reading, now from the record just located. Roles whose code has no known prefix keep
    // the index from the first reading.
    indexes_from(students(), index_by_prefix);
    lay_out_colours();
    m_accept = add(ControlKind::FaceButton, { q + 528, 11, 84, 27 }, { .face = vok::language_face(m_state.nLenguaAct, 10) });
    // FUNC31: the close sequence, then the wait sees CRT at once.
    m_desktop.on_activate(m_accept, [this] {
        close_sequence();
        m_state.CRT = "T";
    });
}

void Registration::lay_out_colours()
{
    int const q = m_state.Q;
    int const qq = clear_of_bottom_bar(m_state, frame_foot);
    // Rows for letters, background and highlight, 60 apart. The captions are 24 high beside
    // buttons of 48, hence the offset of 12 that centres them.
    int const rows[3] = { 189, 129, 69 };
    for (int role = 0; role < 3; ++role) {
        m_buttons[role] = add(ControlKind::FaceButton, { q + 238, qq + rows[role], 48, 48 }, { .face = colour_button_face });
        m_desktop.on_paint(m_buttons[role], [this, role](vok::Painter& painter) { paint_disc(role, painter); });
        m_desktop.on_activate(m_buttons[role], [this, role] { colour_clicked(role); });
        m_desktop.repaint(m_buttons[role]);
    }
    for (int role = 0; role < 3; ++role) {
        add(ControlKind::Label, { q + 106, qq + rows[role] + 12, 120, 24 },
            { .caption = m_aTa[texts::role_captions[role]], .font = "8.Arial", .background = vok::palette::label_default,
                .options = vok::options::left_vcentre });
    }
    add(ControlKind::GroupFrame, { q + 310, qq + 69, 216, 180 });
    MUESTRA();
}

// DRAWCIRCLE: a disc of the role's colour, half as wide as the button, on its ring.
void Registration::paint_disc(int role, vok::Painter& painter)
{
    std::optional<int> const colour = disc_colour(m_indexes[role]);
    if (!colour)
        return;
    constexpr int ring_width = 3;
    vok::Size const size = painter.size();
    vok::Point const centre { size.width / 2, size.height / 2 };
    // On a 48 by 48 button this gives 24 / 2 = 12, so the disc is 24 across and the ring reaches a
    // radius of 15.
    int const radius = std::min(size.width / 2, size.height / 2) / 2;
    painter.save();
    painter.set_area_colour(ring_colour(*colour));
    // The ring is a larger full disc, so it must be painted first or it would cover the colour.
    painter.disc(centre, radius + ring_width);
    painter.set_area_colour(*colour);
    painter.disc(centre, radius);
    painter.restore();
}

void Registration::colour_clicked(int role)
{
    // The role's own index is among the three passed, which does no harm as the search starts one
    // past it. No two roles end up sharing a colour through a click.
    m_indexes[role] = SGTCOLOR(m_indexes[role], m_indexes[0], m_indexes[1], m_indexes[2]);
    m_desktop.repaint(m_buttons[role]);
    // The old previews go first because MUESTRA overwrites their ids with those of a new pair.
    remove_previews();
    MUESTRA();
    m_desktop.set_focus(m_accept);
}

// Stores the three codes into the record under the pointer (none past the last record, where a
// new student's colours wait for the record to be written) and shows the previews.
void Registration::MUESTRA()
{
    // The codes are stored at each call, so a click on a colour changes an existing student's
    // record at once and not when the screen is accepted.
    if (!students().at_end()) {
        select_students();
        if (!lock_saying_busy_twice(m_engine))
            return;
        for (int role = 0; role < 3; ++role) {
            if (auto code = colour_code(m_indexes[role]))
                students().set_text(colour_fields[role], *code);
        }
        UNLOQUEA(m_engine);
    }
    int const q = m_state.Q;
    int const qq = clear_of_bottom_bar(m_state, frame_foot);
    // Both previews share the background role's colour, so a change to any role can alter them and
    // they are rebuilt as a pair.
    std::optional<int> const background = preview_colour(m_indexes[1]);
    auto preview = [&](int y, int role, int text) {
        return add(ControlKind::Label, { q + 334, qq + y, 168, 72 },
            { .caption = m_aTa[text], .font = "16.Arial", .text_colour = preview_colour(m_indexes[role]),
                .background = background, .options = vok::options::centre_both });
    };
    m_previews[0] = preview(155, 0, texts::letters_preview);
    m_previews[1] = preview(83, 2, texts::highlight_preview);
}

// Erasing the ids from `m_controls` keeps close_screen from destroying these controls again.
void Registration::remove_previews()
{
    for (vok::ControlId& preview : m_previews) {
        m_desktop.destroy(preview);
        std::erase(m_controls, preview);
        preview = vok::no_control;
    }
}

// Each group is guarded by its flag, which is cleared with it, so this can be called repeatedly.
// It is: by the accept button, between stages and when the screen closes.
void Registration::close_sequence()
{
    if (m_state.xayuda) {
        m_desktop.destroy(m_state.oXbp71);
        m_state.oXbp71 = vok::no_control;
        m_state.xayuda = false;
    }
    if (m_state.comesug) {
        m_desktop.destroy(m_state.oXbp75);
        m_desktop.destroy(m_state.oXbp76);
        m_state.oXbp75 = vok::no_control;
        m_state.oXbp76 = vok::no_control;
        m_state.comesug = false;
    }
}

// One wait of the screen: until a close request, the accept button (CRT "T"), Enter in the
// name entry or on the accept button (CRTT "2"), Enter in the list (CRTT "1"), or, when
// `ends_on_choice`, an entry chosen in the list. Returns the code of the last event.
int Registration::wait_stage(std::string_view enter_flag, bool ends_on_choice)
{
    // Both flags are cleared so that an answer to the previous stage cannot end this one. A caller
    // interested in CRT must read it before the next wait.
    m_state.CRT = " ";
    CRTT = " ";
    vok::Desktop::Loop loop(m_desktop);
    for (;;) {
        vok::Event const event = m_desktop.wait();
        // Dispatch comes before the tests because the accept button's handler sets CRT during it.
        m_desktop.dispatch(event);
        if (event.code == vok::key::enter) {
            // TECL1 in the list, TECL2 in the name entry and on the accept button.
            bool const in_list = m_list != vok::no_control && m_desktop.focused() == m_list;
            // Once the list is destroyed `m_list` is `no_control`, so Enter always counts as "2"
            // in the later stages. The check above keeps an absent focus from passing for the
            // list.
            CRTT = in_list ? "1" : "2";
            if (!in_list)
                m_desktop.set_focus(m_accept);
        }
        // In the first stage the flag is "1", so Enter outside the list only moves the focus to
        // the accept button and the wait goes on.
        if (event.code == vok::events::close || (ends_on_choice && event.code == vok::events::list_chosen)
            || m_state.CRT == "T" || CRTT == enter_flag)
            return event.code;
    }
}

void Registration::show_entered_name() { m_desktop.set_caption(m_name_box, vok::trim(m_entered)); }

// The entry is read-only here and only displays the name, in the same place where a new name would
// be typed.
void Registration::choose_existing(bool confirmed_with_accept)
{
    m_entered = std::string(vok::trim(m_chosen));
    m_entry = add(ControlKind::Entry, { m_state.Q + 310, clear_of_bottom_bar(m_state, frame_foot) + 286, 216, 24 }, { .read_only = true });
    m_desktop.set_text(m_entry, m_entered);
    // After an immediate accept the table is still on the student found by open_screen, and its
    // colours are already shown. Otherwise the table moves to the chosen name and its colours are
    // read again.
    if (!confirmed_with_accept && locate_student(students(), m_entered)) {
        indexes_from(students(), ARTSUE1);
        for (vok::ControlId button : m_buttons)
            m_desktop.repaint(button);
    }
    remove_previews();
    MUESTRA();
    show_entered_name();
    m_desktop.set_focus(m_accept);
}

void Registration::ask_new_name()
{
    m_new_mode = true;
    // Empty to start with: a name typed after a blank would be refused.
    m_entered.clear();
    m_entry = add(ControlKind::Entry, { m_state.Q + 310, clear_of_bottom_bar(m_state, frame_foot) + 286, 216, 24 },
        { .tab_stop = true, .max_length = name_length });
    m_desktop.set_focus(m_entry);
    show_entered_name();
}

// A typed name that is stored, on its record: that student, reactivated when removed. False
// when a lock was refused.
bool Registration::take_stored_name()
{
    // The caller must have left the table on the stored record, since the name search finds
    // removed students as well as active ones.
    if (!vok::student_file::is_active(students())) {
        select_students();
        if (!lock_saying_busy_twice(m_engine))
            return false;
        vok::Status const reactivated = students().set_text("STATUS", " ");
        // Unlocked before either message, so the record is not held while a box is open.
        UNLOQUEA(m_engine);
        if (!reactivated.is_ok()) {
            m_desktop.message_box(record_problem(m_engine, students(), reactivated));
            return false;
        }
        m_desktop.message_box(m_aTa[texts::reactivated_opening] + std::string(vok::trim(students().text("NOM")))
            + m_aTa[texts::reactivated_closing]);
    } else {
        m_desktop.message_box(m_aTa[texts::already_registered]);
    }
    // Both branches meet here: reactivated or already active, the stored student is accepted as if
    // picked from the list.
    accept_found();
    return true;
}

// A typed name: a stored one is that student; a new one waits for its colours, then is stored
// when the screen closes. False when a lock was refused.
bool Registration::register_new_name()
{
    if (locate_student(students(), m_entered))
        return take_stored_name();
    close_sequence();
    DESP_AYUD(m_engine, m_aTa[texts::colours_advice]);
    // No record yet: the colours chosen now are kept for it.
    students().go_to(students().record_count() + 1);
    // Only a flag is set for now; run stores the record after the screen has closed.
    m_new_record = true;
    remove_previews();
    // With the pointer past the last record this only draws the previews, so no other student's
    // colours are overwritten.
    MUESTRA();
    show_entered_name();
    m_desktop.set_focus(m_accept);
    // A further wait, so that the colours can be clicked before the new student is stored.
    wait_stage("2", false);
    return true;
}

// The buffer must be loaded first, because the preset passed to PCARGA comes from it. An empty
// hook simply skips that step.
void Registration::accept_found()
{
    ALUX_AW(m_engine);
    if (m_engine.hooks.PCARGA)
        m_engine.hooks.PCARGA(m_engine, m_state.W2_EDAD_Y);
    select_students();
}

// The new student's record, written whole under the append lock: the name, the colours
// chosen, the full course, and the preset chosen now with its starting period and width. A
// name another machine stored since it was typed is taken as a typed name already stored,
// and what was chosen here is dropped. False when nobody was accepted.
bool Registration::store_new_student()
{
    ALUX_AW(m_engine); // past the last record: a blank buffer
    m_state.W2_NOMY = m_entered;
    std::string* const codes[3] = { &m_state.W2_COL_LEY, &m_state.W2_COL_FOY, &m_state.W2_COL_REY };
    // The indexes come only from the defaults, the two reading rules and SGTCOLOR, all within 1 to
    // 6, so a code is found and the empty fallback is not reached.
    for (int role = 0; role < 3; ++role)
        *codes[role] = std::string(colour_code(m_indexes[role]).value_or(""));
    m_state.W2_ULT_CUY = m_aTa[texts::full_course];
    // Without a PPARA hook the preset is 2, the same number that is passed to the hook.
    double const preset = m_engine.hooks.PPARA ? m_engine.hooks.PPARA(m_engine, 2) : 2;
    if (m_engine.hooks.PCARGA)
        m_engine.hooks.PCARGA(m_engine, preset);
    // Buffer fields are filled in only after PCARGA has run for the chosen preset, so the two
    // parameters copied below are read after that call.
    m_state.W2_EDAD_Y = preset;
    m_state.W2_ULT_TIY = m_state.nPar5b;
    m_state.W2_ULT_BLY = m_state.nPar5a;
    select_students();
    NewStudent const added = append_new_student(m_engine, m_entered, [this](vok::dbf::Table& record) {
        vok::Status const written = write_student_buffer(record, m_state);
        // STATUS is written even if the buffer failed, but the buffer's failure is the one
        // returned.
        vok::Status const active = record.set_text("STATUS", " ");
        return written.is_ok() ? active : written;
    });
    // The other machine's record is now the student, so it takes the same path as a typed name
    // found in the table, including reactivation.
    if (added == NewStudent::stored_meanwhile)
        return take_stored_name();
    return added == NewStudent::added;
}

// After this the stored control ids are stale. Anything needed from a control, such as the typed
// name, must be read earlier.
void Registration::close_screen()
{
    close_sequence();
    for (vok::ControlId id : m_controls)
        m_desktop.destroy(id);
    m_controls.clear();
    m_previews = {};
}

bool Registration::run()
{
    m_students = m_engine.tables.alias(aliases::students);
    if (!m_students)
        return false;
    open_screen();

    // An entry chosen in the list ends only this stage. The later waits pass false because the
    // list no longer exists.
    int const ended_with = wait_stage("1", true);
    close_sequence();
    DESP_AYUD(m_engine, m_aTa[texts::choice_advice]);
    // Kept now because the next wait clears CRT.
    bool const accepted_at_once = m_state.CRT == "T";
    // With no current student there is nobody to fall back on, so the new-student entry is taken
    // whatever ended the wait.
    if (vok::begins_with(m_state.UltAlumno, " ") || m_no_current) {
        m_no_current = false;
        m_chosen = m_aTa[texts::new_student];
    } else if (ended_with != vok::events::list_chosen) {
        // Only an entry chosen in the list changes the student; Enter, accept or a close keeps the
        // current one.
        m_chosen = m_state.UltAlumno;
    } else {
        std::vector<std::string> const items = m_desktop.items(m_list);
        int const marked = m_desktop.marked_item(m_list);
        // A mark outside the list leaves `m_chosen` as open_screen set it.
        if (marked >= 0 && marked < static_cast<int>(items.size()))
            m_chosen = items[static_cast<std::size_t>(marked)];
    }
    m_desktop.destroy(m_list);
    // The list goes before the name entry appears. Its id is erased here and reset below, which
    // wait_stage relies on.
    std::erase(m_controls, m_list);
    m_list = vok::no_control;

    // An empty text could count as the beginning of any name and send every student down the
    // new-student path, so it is ruled out first.
    if (!m_aTa[texts::new_student].empty() && vok::begins_with(m_chosen, m_aTa[texts::new_student]))
        ask_new_name();
    else
        choose_existing(accepted_at_once);

    wait_stage("2", false);
    bool valid = true;
    if (m_new_mode) {
        // Read while the entry still exists, and upper-cased before the check and the search so
        // that both see the form that is stored.
        m_entered = vok::to_upper(m_desktop.text(m_entry));
        valid = is_valid_student_name(m_entered);
    }

    bool stored = true;
    // A refused name takes neither branch: nothing is registered or accepted, and the message
    // follows once the screen is closed.
    if (m_new_mode && valid)
        stored = register_new_name();
    else if (!m_new_mode)
        accept_found();

    close_screen();
    if (!stored)
        return false;
    // The append may ask for a preset through PPARA, so it runs with this screen's controls
    // already removed.
    if (m_new_record && !store_new_student())
        return false;
    if (!valid) {
        m_desktop.message_box(m_aTa[texts::refused_name]);
        return false;
    }
    select_students();
    // The name is taken from the record and not from the screen, so the file and `UltAlumno` match
    // what the table holds, whichever path led here.
    std::string const NOM = students().text("NOM");
    write_student_file(m_engine, StudentFileForm::plain, NOM);
    m_state.UltAlumno = NOM;
    // The log is left as the selected area on its last record; this comes last because the steps
    // before it work on the students table.
    m_engine.tables.select(areas::log);
    if (vok::dbf::Table* log = m_engine.tables.current())
        log->go_bottom();
    return true;
}

}

bool ALTA_ALUX(Engine& engine)
{
    Registration registration(engine);
    return registration.run();
}

}
