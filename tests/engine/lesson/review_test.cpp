// Where the lesson run's screens and steps meet: keys on focused buttons, the text an
// evaluation is titled with, and what a whole run with the real steps leaves on the window.

#include "engine/lesson/steps.h"
#include "engine/text/rows.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "platform/headless/headless.h"
#include "steps_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Step = std::function<vok::Action(const vok::ScreenView&)>;

std::string oem(std::string_view utf8) { return vok::utf8_to_oem(utf8); }

engine::Section section(std::string_view code, std::string_view lesson = "Lecci\xc3\xb3n 4")
{
    engine::Section found = *engine::section_of(code);
    found.LECCION = vok::pad_right(oem(lesson), 15);
    found.SECCION = std::string(code);
    return found;
}

// One screen at a time on a headless desktop with files in memory; the operator takes the
// given steps in order and then has nothing more to do (a wait left open fails the test).
class ReviewScreens : public ::testing::Test {
protected:
    ReviewScreens()
        : engine(desktop, files)
        , run(engine, 4, {}, {})
    {
        desktop.open_console_window("vok");
        state.TAMAN = desktop.screen_class();
        // The markers as the shipped texts have them; an empty one would be in every name.
        state.aTa.set(engine::lesson_texts::own_text_marker, "libre");
        state.aTa.set(engine::lesson_texts::lesson_marker, "Lecci");
        state.W1_LECCIOY = vok::pad_right(oem("Lecci\xc3\xb3n 4"), 15);
        state.W1_CURSOY = oem("Curso completo");
        state.W2_ULT_BLY = 20;
        files.files["\\kolvam\\len\\textos1.tx"]
            = "\\kolvam\\len\\lectura.txt La lectura del curso\r\n\\kolvam\\len\\medida.txt El texto medido\r\n";
        files.files["\\kolvam\\len\\lectura.txt"] = "Una lectura corta.\r\n";
        files.files["\\kolvam\\len\\medida.txt"] = "Otro texto para medir la velocidad.\r\n";
    }

    void act(std::vector<Step> steps)
    {
        m_steps = std::move(steps);
        m_done = 0;
        desktop.set_operator([this](const vok::ScreenView& view) {
            for (const vok::ControlState* control : view.controls.controls()) {
                if (control->kind == vok::ControlKind::MultiLineText && view.controls.is_shown(control->id))
                    shown_panel = control->caption;
            }
            if (m_done >= m_steps.size())
                return vok::Action::nothing();
            return m_steps[m_done++](view);
        });
    }
    std::size_t steps_done() const { return m_done; }

    static Step key(int code)
    {
        return [code](const vok::ScreenView&) { return vok::Action::key(code); };
    }
    static Step focus(int face)
    {
        return [face](const vok::ScreenView& view) {
            vok::Action action;
            action.kind = vok::Action::Kind::Focus;
            const vok::ControlState* control = view.controls.visible_with_face(vok::language_face(1, face));
            EXPECT_TRUE(control) << "face " << face;
            action.target = control ? control->id : vok::no_control;
            return action;
        };
    }

    vok::MemoryFileSystem files;
    vok::HeadlessDesktop desktop;
    engine::Engine engine;
    engine::EngineState& state { engine.state };
    engine::LessonRun run;
    std::string shown_panel;

private:
    std::vector<Step> m_steps;
    std::size_t m_done { 0 };
};

TEST_F(ReviewScreens, EnterEndsTheChoiceWaitAlsoWithAButtonFocused)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* ZXC;
    };
    const Case cases[] = {
        // Enter ends the wait whatever has the focus; ZXC keeps its value.
        { "Enter on the focused Enter button", { focus(8), key(vok::key::enter) }, " " },
        { "Enter on the focused Skip button", { focus(9), key(vok::key::enter) }, " " },
    };
    for (const Case& choice : cases) {
        SCOPED_TRACE(choice.name);
        act(choice.steps);
        engine::section_intro(run, section("PR1"));
        EXPECT_EQ(state.ZXC, choice.ZXC);
        EXPECT_EQ(steps_done(), choice.steps.size());
    }

    // t on a focused button ends the wait and posts an Enter as well; that Enter does not end
    // the next screen's wait.
    act({ focus(8), key('t') });
    engine::section_intro(run, section("EJ2"));
    EXPECT_EQ(steps_done(), 2u);
    act({ key('n'), key(vok::key::enter) });
    engine::section_intro(run, section("EJ3"));
    EXPECT_EQ(steps_done(), 2u);
    EXPECT_EQ(state.ZXC, "N");

    // The text information screen of its own, likewise.
    act({ focus(8), key(vok::key::enter) });
    state.W1_TEXTOY = "\\kolvam\\len\\lectura.txt";
    engine::show_text_information(run, section("PR2"));
    EXPECT_EQ(steps_done(), 2u);
}

TEST_F(ReviewScreens, ACourseEvaluationIsTitledWithTheTextItMeasures)
{
    state.W1_TEXTOY = vok::pad_right("\\kolvam\\len\\lectura.txt", 40);
    state.W1_TEXTO_Y = vok::pad_right("\\kolvam\\len\\medida.txt", 40);
    act({ key(vok::key::enter) });
    engine::show_text_information(run, section("EV1"));
    EXPECT_THAT(shown_panel, HasSubstr("\r\nEl texto medido\r\n"));
    EXPECT_THAT(shown_panel, Not(HasSubstr("La lectura del curso")));
    EXPECT_THAT(shown_panel, HasSubstr(state.aTa[273] + "    6"));
    EXPECT_EQ(engine::CUENTA_PAL(state.TodoEsp), 6);
}

}

namespace {

// A whole lesson with the real frame, screens and steps, and runners that leave on the window
// what the real ones leave: each drill a bottom bar and a status line of its own, each
// comprehension check a student box handed to the frame.
TEST(ReviewLessonRun, NothingPilesUpOnTheWindowOverRestartedPasses)
{
    steps_test::Scenario s;
    ASSERT_TRUE(s.ready);
    // Repeat on the practice's check restarts the phase; Repeat on the evaluation's check the
    // lesson; then the second pass runs to its end.
    s.check_plans = { { .crt = "X" }, { .crt = "T" }, { .crt = "H" }, { .crt = "T" }, { .crt = "T" } };
    engine::SectionRunners runners = s.stand_in_runners();
    auto leave_drill_controls = [](engine::LessonRun& run) {
        engine::lay_bottom_button_bar(run.engine);
        run.engine.desktop.create(vok::ControlKind::SunkenBox, vok::no_control, { run.state.Q + 101, 49, 438, 25 });
    };
    auto const drill = runners.EJERCICIO;
    runners.EJERCICIO = [=](engine::LessonRun& run, bool show) {
        double const wpm = drill(run, show);
        leave_drill_controls(run);
        return wpm;
    };
    auto const phrases = runners.EJERCI7;
    runners.EJERCI7 = [=](engine::LessonRun& run) {
        double const wpm = phrases(run);
        leave_drill_controls(run);
        return wpm;
    };
    std::vector<std::size_t> at_checks;
    auto const check = runners.RDATA;
    runners.RDATA = [&, check](engine::LessonRun& run, std::string_view secci, std::string_view distractor, double width,
                        bool paired, double seconds, double wpm) {
        at_checks.push_back(s.desktop.controls().controls().size());
        run.section_controls.push_back(run.engine.desktop.create(vok::ControlKind::SunkenBox, vok::no_control,
            { run.state.Q + 236, 7, 168, 35 }));
        return check(run, secci, distractor, width, paired, seconds, wpm);
    };

    std::size_t before = 0;
    std::size_t after = 0;
    steps_test::Scenario::write(s.folders.install / "CTL" / "SECUEN.CIA", "KOLVA204000");
    engine::Hooks hooks;
    hooks.CHECA_ESTADO = engine::CHECA_ESTADO;
    hooks.LERAP = [&](engine::Engine& engine, int record) {
        engine.state.lNivelB = false;
        before = s.desktop.controls().controls().size();
        bool const result = engine::LERAP(engine, record, engine::section_steps(), runners);
        after = s.desktop.controls().controls().size();
        return result;
    };
    ASSERT_EQ(engine::run(s.desktop, s.folders, hooks), 0);

    EXPECT_THAT(s.logged_sections(), ::testing::ElementsAre("EJ2", "EJ7", "PR1", "PR1", "EV1", "EJ2", "EJ7", "PR1", "EV1"));
    ASSERT_EQ(at_checks.size(), 5u);
    for (std::size_t const count : at_checks)
        EXPECT_EQ(count, at_checks.front());
    EXPECT_EQ(after, before);
}

}
