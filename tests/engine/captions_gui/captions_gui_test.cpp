// No caption of a lesson's screens is cut and none is hidden by another control: every lesson
// at both levels, in both languages, at 640x480, 800x600 and 1024x768, run on the headless
// desktop by the simulated student; at every screen each shown caption is laid out as the FLTK
// backend draws it, in its real faces.

#include "platform/fltk/fltk_headers.h"

#include "end_to_end/course_fixture.h"
#include "launcher/shell/launcher_fixture.h"
#include "platform/fltk/look.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <sstream>

namespace course_test {
namespace {

bool shows_a_caption(const vok::ControlState& state)
{
    switch (state.kind) {
    case vok::ControlKind::Label:
    case vok::ControlKind::TextButton:
    case vok::ControlKind::Radio:
    case vok::ControlKind::CheckBox:
        return state.caption.find_first_not_of(' ') != std::string::npos;
    case vok::ControlKind::FixedList:
    case vok::ControlKind::EditList:
        return !state.items.empty() || !state.text.empty();
    default:
        return false;
    }
}

// What the student sees of a control: its caption, or what it is.
std::string described(const vok::ControlState& state)
{
    std::ostringstream text;
    text << vok::kind_name(state.kind) << " \"" << vok::screen_text(state.caption) << "\" " << state.rect.width << "x"
         << state.rect.height << " at " << state.rect.x << "," << state.rect.y;
    return text.str();
}

// Looks at every screen: a caption drawn wider or taller than its control (cut with an
// ellipsis), and a control with a caption covered by another one.
class CaptionCheck {
public:
    std::string run;
    // Each fault once, with the first screen it was seen on.
    std::map<std::string, std::string> faults;
    int screens { 0 };

    void look(const vok::ScreenView& view)
    {
        // A screen is looked at again only once something was drawn or removed.
        if (&view.transcript == m_transcript && view.transcript.entries().size() == m_drawn)
            return;
        m_transcript = &view.transcript;
        m_drawn = view.transcript.entries().size();
        ++screens;
        std::optional<vok::Rect> const bar = bottom_bar(view.controls);
        for (const vok::ControlState* state : view.controls.controls()) {
            if (!shows_a_caption(*state) || !view.controls.is_shown(state->id))
                continue;
            const Layout layout = laid_out(view.controls, *state);
            if (!layout.whole)
                faults.try_emplace(described(*state) + " is cut", where(view));
            if (layout.size < smallest_read_at_a_glance)
                faults.try_emplace(described(*state) + " is drawn at " + std::to_string(layout.size) + " pixels", where(view));
            // The caption as drawn, from the window's lower-left corner.
            const vok::Rect control = in_window(view.controls, *state);
            const vok::Rect caption { control.x + layout.box.x, control.y + control.height - layout.box.y - layout.box.height,
                layout.box.width, layout.box.height };
            // A line of the bottom bar is hidden by anything laid over part of it, a panel too.
            bool const on_bar = bar && contains(*bar, control);
            for (vok::ControlId other : view.controls.covering(state->id)) {
                const vok::ControlState* over = view.controls.find(other);
                if (!over || (!shows_a_caption(*over) && !on_bar))
                    continue;
                const vok::Rect cover = in_window(view.controls, *over);
                // A control laid over the whole of another replaces it.
                if (overlap(cover, caption) && !contains(cover, control))
                    faults.try_emplace(described(*state) + " is covered by " + described(*over), where(view));
            }
        }
    }

private:
    // Smaller type is read only by peering at it.
    static constexpr int smallest_read_at_a_glance = 9;

    struct Layout {
        bool whole { true };
        vok::Rect box; // the caption's, from the control's top-left corner
        int size { 0 };
    };

    // The control's rectangle from its window's lower-left corner; a drop-down list's closed field.
    static vok::Rect in_window(const vok::ControlModel& controls, const vok::ControlState& state)
    {
        vok::Rect rect = state.rect;
        if (state.kind == vok::ControlKind::FixedList || state.kind == vok::ControlKind::EditList) {
            const int field = std::min(rect.height, vok::drop_down_row_height);
            rect.y += rect.height - field;
            rect.height = field;
        }
        for (const vok::ControlState* parent = controls.find(state.parent); parent && !parent->is_window()
             && parent->id != vok::desktop_control;
             parent = controls.find(parent->parent)) {
            rect.x += parent->rect.x;
            rect.y += parent->rect.y;
        }
        return rect;
    }

    // The engine's bottom button bar: the dark grey raised box along the window's foot.
    static std::optional<vok::Rect> bottom_bar(const vok::ControlModel& controls)
    {
        for (const vok::ControlState* state : controls.controls()) {
            if (state->kind == vok::ControlKind::RaisedBox && state->background == vok::palette::dark_grey && state->rect.y <= 3
                && state->rect.height == 78 && controls.is_shown(state->id))
                return in_window(controls, *state);
        }
        return std::nullopt;
    }

    static bool contains(const vok::Rect& a, const vok::Rect& b)
    {
        return a.x <= b.x && a.y <= b.y && a.x + a.width >= b.x + b.width && a.y + a.height >= b.y + b.height;
    }

    static bool overlap(const vok::Rect& a, const vok::Rect& b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    Layout laid_out(const vok::ControlModel& controls, const vok::ControlState& state)
    {
        // A caption of a fit group is drawn at the size its siblings leave it.
        if (state.fit_group != 0) {
            const vok::FittedCaption fitted = vok::fit_control(controls, state);
            return { fitted.whole, vok::caption_box(state, fitted), fitted.font.size };
        }
        std::ostringstream key;
        key << static_cast<int>(state.kind) << '|' << state.options << '|' << state.font << '|' << state.caption << '|'
            << state.rect.width << 'x' << state.rect.height << '|' << state.text;
        for (const std::string& item : state.items)
            key << '|' << item;
        auto [known, added] = m_fitted.try_emplace(key.str());
        if (added) {
            const vok::FittedCaption fitted = vok::fit_control(controls, state);
            known->second = { fitted.whole, vok::caption_box(state, fitted), fitted.font.size };
        }
        return known->second;
    }

    // The run and the screen: its virtual time.
    std::string where(const vok::ScreenView& view) const
    {
        return run + ", the screen at " + std::to_string(view.time / 100) + " s";
    }

    std::map<std::string, Layout> m_fitted;
    const vok::Transcript* m_transcript { nullptr };
    std::size_t m_drawn { 0 };
};

// A text of capitals, as a student may paste one: every row of it is as wide as a row gets.
std::string capitals_text()
{
    const char* const sentences[] = {
        "EL RIO GUADALQUIVIR NACE EN LA SIERRA DE CAZORLA, CRUZA JAEN, CORDOBA Y SEVILLA Y LLEGA AL MAR EN SANLUCAR.",
        "SUS AGUAS MUEVEN MOLINOS, RIEGAN OLIVARES Y HUERTAS, Y DURANTE SIGLOS LLEVARON BARCOS HASTA EL PUERTO DE SEVILLA.",
        "EN SU DESEMBOCADURA SE EXTIENDEN LAS MARISMAS DE DONANA, DONDE PASAN EL INVIERNO MILES DE AVES VENIDAS DEL NORTE.",
        "LOS ROMANOS LO LLAMARON BAETIS Y DIERON SU NOMBRE A TODA LA PROVINCIA, QUE FUE UNA DE LAS MAS RICAS DEL IMPERIO.",
        "MAS TARDE LOS ARABES LE DIERON EL NOMBRE DE RIO GRANDE, DEL QUE VIENE EL QUE LLEVA HOY EN DIA.",
        "EN LAS CRECIDAS DE PRIMAVERA EL RIO SALIA DE SU CAUCE Y CUBRIA LOS CAMPOS, QUE QUEDABAN FERTILES PARA LA SIEMBRA.",
    };
    std::string text;
    for (int round = 1; round <= 3; ++round) {
        for (const char* sentence : sentences) {
            text += "PARTE " + std::to_string(round) + ": ";
            text += sentence;
            text += "\r\n\r\n";
        }
    }
    return text;
}

struct Screen {
    vok::Size size;
    int language;
};

std::string name_of(const Screen& screen)
{
    return std::to_string(screen.size.width) + "x" + std::to_string(screen.size.height) + (screen.language == 1 ? " Spanish" : " English");
}

class EveryLessonScreen : public CourseRun, public ::testing::WithParamInterface<Screen> {
protected:
    static void SetUpTestSuite()
    {
        // The faces the backend draws in, on the display the test runs on.
        if (!fl_display)
            fl_open_display();
        vok::use_metric_compatible_faces();
    }
};

TEST_P(EveryLessonScreen, ShowsEveryCaptionWholeAndUncovered)
{
    ASSERT_NE(fl_display, nullptr) << "run under xvfb-run";
    CaptionCheck check;
    for (int action : { 201, 202, 203, 204, 205 }) {
        for (bool level_b : { true, false }) {
            SetUp();
            desktop_size = GetParam().size;
            std::ofstream(folders.machine / "lengua.tx", std::ios::binary) << GetParam().language;
            if (!level_b) {
                level_a();
                choices = "+-";
            }
            check.run = name_of(GetParam()) + ", lesson " + std::to_string(action - 200) + (level_b ? " level B" : " level A");
            observer = [&check](const vok::ScreenView& view) { check.look(view); };
            EXPECT_EQ(run(action, level_b), 0) << check.run;
            TearDown();
        }
    }
    // The practices on a chosen text and the evaluation on the student's own text, with a text
    // in capitals read at a wide block: its lines are the widest answer lines there are.
    for (auto [action, level_b] : { std::pair { 311, true }, { 321, true }, { 331, true }, { 322, false }, { 332, false }, { 402, false } }) {
        SetUp();
        desktop_size = GetParam().size;
        std::ofstream(folders.machine / "lengua.tx", std::ios::binary) << GetParam().language;
        if (!level_b)
            level_a();
        widen_block(36);
        chosen_file = (folders.install / "len" / "capitals.txt").string();
        for (const std::string& file : { chosen_file, (folders.install / "len" / "evapro1.tx").string(), (folders.install / "len" / "evapro2.tx").string() })
            std::ofstream(file, std::ios::binary) << capitals_text();
        check.run = name_of(GetParam()) + ", action " + std::to_string(action) + " on a text in capitals";
        observer = [&check](const vok::ScreenView& view) { check.look(view); };
        EXPECT_EQ(run(action, level_b), 0) << check.run;
        EXPECT_GT(student->result_panels, 0) << check.run;
        TearDown();
    }
    // Registration, presets, results and help: each screen looked at, then left.
    for (int action : { 101, 102, 401, 601 }) {
        SetUp();
        desktop_size = GetParam().size;
        std::ofstream(folders.machine / "lengua.tx", std::ios::binary) << GetParam().language;
        check.run = name_of(GetParam()) + ", action " + std::to_string(action);
        observer = [&check](const vok::ScreenView& view) { check.look(view); };
        // Presets end with Continue (face 10), results with Exit (face 6) after the second view
        // (face 12); the others with a close.
        int const language = GetParam().language;
        auto leave = std::make_shared<vok::ScriptOperator>();
        leave->whenever(vok::steps::answer_box());
        if (action == 102)
            leave->then(vok::steps::click_face(vok::language_face(language, 10)));
        if (action == 401)
            leave->then(vok::steps::click_face(vok::language_face(language, 12)))
                .then(vok::steps::click_face(vok::language_face(language, 6)));
        leave->close_when_done();
        visitor = [leave](const vok::ScreenView& view) { return (*leave)(view); };
        EXPECT_NO_THROW(run(action)) << check.run;
        visitor = nullptr;
        TearDown();
    }
    // The launcher: the language chooser, the main window, each practice button's pop-up menu
    // opened and left, and the tips of the toolbar's buttons.
    {
        launcher_test::Folder folder;
        folder.add_current_student();
        folder.write_machine("lengua.tx", std::to_string(GetParam().language));
        launcher_test::FakeEngine engine(folder);
        launcher_test::LauncherRun launcher(folder, std::ref(engine), {}, GetParam().size);
        check.run = name_of(GetParam()) + ", the launcher";
        int const before = check.screens;
        using State = launcher::LauncherState;
        vok::ScriptOperator script;
        for (vok::ControlId State::*button : { &State::oXbp47, &State::oXbp48, &State::oXbp49 })
            script.then(launcher_test::click(launcher, button)).then(launcher_test::popup_item(0));
        for (vok::ControlId State::*button : { &State::oXbp41, &State::oXbp47, &State::oXbp50 }) {
            script.then([&launcher, button](const vok::ScreenView&) -> std::optional<vok::Action> {
                return vok::Action::motion(launcher.state().*button, { 10, 12 });
            }).then(vok::steps::pass_seconds(1.5));
        }
        script.whenever(vok::steps::click_caption("Ok")).close_when_done();
        launcher.desktop.set_operator([&check, operate = std::move(script)](const vok::ScreenView& view) mutable {
            check.look(view);
            return operate(view);
        });
        EXPECT_NO_THROW(launcher::run(launcher.launcher)) << check.run;
        EXPECT_GT(check.screens, before + 5) << check.run;
        EXPECT_NE(launcher.desktop.transcript().text().find("popup #"), std::string::npos) << check.run;
    }
    EXPECT_GT(check.screens, 100);
    std::cout << check.screens << " screens looked at in " << name_of(GetParam()) << "\n";
    std::string faults;
    for (const auto& [fault, where] : check.faults)
        faults += where + ": " + fault + "\n";
    EXPECT_TRUE(check.faults.empty()) << check.faults.size() << " faults:\n" << faults;
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryLessonScreen,
    ::testing::Values(Screen { { 640, 480 }, 1 }, Screen { { 640, 480 }, 2 }, Screen { { 800, 600 }, 1 },
        Screen { { 800, 600 }, 2 }, Screen { { 1024, 768 }, 1 }, Screen { { 1024, 768 }, 2 }),
    [](const ::testing::TestParamInfo<Screen>& info) {
        std::string name = name_of(info.param);
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

}
}
