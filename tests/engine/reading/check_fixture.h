#pragma once

// The comprehension check on the headless desktop: an engine with the students, sections and
// log tables in a fresh folder, the shipped translation texts, a text just read and a
// distractor text written by the test, and a simulated student who answers the screens as the
// test plans.

#include "engine/common/schemas.h"
#include "engine/reading/comprehension.h"
#include "engine/text/rows.h"
#include "platform/base/codepage.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/dbf/table.h"
#include "platform/headless/headless.h"
#include "support/shipped_texts.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace check_test {

inline std::string oem(std::string_view utf8) { return vok::utf8_to_oem(utf8); }

// `count` paragraphs of one short line each: "<word> 1 ...", "<word> 2 ...", so every line is
// told apart from the others and from another text's.
inline std::string numbered_lines(std::string_view word, int count)
{
    std::string text;
    for (int n = 1; n <= count; ++n) {
        if (n > 1)
            text += "\r\n\r\n";
        text += std::string(word) + " " + std::to_string(n) + " linea";
    }
    return text;
}

// What the simulated student does on each screen.
struct Plan {
    bool take_check { true };       // Enter on the intro screen, else Skip
    bool start { true };            // Start on the question start panel, else Skip
    // Whether question q (from 1) is answered right; the student stops answering after
    // `answers` questions (-1: all).
    std::function<bool(int question)> right = [](int) { return true; };
    int answers { -1 };
    int seconds_per_answer { 2 };
    bool repeat { false };          // Repeat on the result screen, else Continue
    bool enter { false };           // Enter typed on the result screen, no button focused
    bool decline { false };         // Finish on the initial evaluation's intro screen
    // Reading-speed tests: each page is read this long, then ended with Enter (or a click on
    // Time); Esc typed first on every page, when asked.
    int page_seconds { 30 };
    bool click_time { false };
    bool escape_on_pages { false };
    std::function<void(const vok::ScreenView&)> on_page;
};

// The simulated student: answers the check's screens (and Enter on any other screen with an
// Enter button) as `plan` says, judging a candidate by whether the text read holds it.
class Student {
public:
    Student(const Plan& plan, const std::string& rows)
        : m_plan(plan)
        , m_rows(rows)
    {
    }

    int answered() const { return m_answered; }
    int pages() const { return m_pages; }

    vok::Action operator()(const vok::ScreenView& view)
    {
        // The face in either language, so one student takes the check in both.
        auto shown = [&view](int face) {
            const vok::ControlState* spanish = view.controls.visible_with_face(vok::language_face(1, face));
            return spanish ? spanish : view.controls.visible_with_face(vok::language_face(2, face));
        };
        if (view.message_box)
            return vok::Action::answer();
        if (const vok::ControlState* time = shown(3))
            return read_page(view, time->id);
        if (shown(94)) {
            if (m_plan.enter)
                return vok::Action::key(vok::key::enter);
            const vok::ControlState* repeat = shown(7);
            return vok::Action::click(m_plan.repeat && repeat ? repeat->id : shown(10)->id);
        }
        if (const vok::ControlState* start = shown(11))
            return vok::Action::click(m_plan.start ? start->id : shown(9)->id);
        if (shown(8) && shown(9))
            return vok::Action::click(m_plan.take_check ? shown(8)->id : shown(9)->id);
        if (std::vector<const vok::ControlState*> const buttons = candidates(view); !buttons.empty())
            return answer(buttons);
        if (const vok::ControlState* enter = shown(8)) {
            const vok::ControlState* finish = shown(6);
            return vok::Action::click(m_plan.decline && finish ? finish->id : enter->id);
        }
        if (const vok::ControlState* next = shown(10))
            return vok::Action::click(next->id);
        return vok::Action::nothing();
    }

private:
    vok::Action read_page(const vok::ScreenView& view, vok::ControlId time)
    {
        if (m_page_actions.empty()) {
            ++m_pages;
            if (m_plan.on_page)
                m_plan.on_page(view);
            if (m_plan.escape_on_pages)
                m_page_actions.push_back(vok::Action::key(vok::key::escape));
            if (m_plan.page_seconds > 0)
                m_page_actions.push_back(vok::Action::pass(m_plan.page_seconds * 100));
            m_page_actions.push_back(m_plan.click_time ? vok::Action::click(time) : vok::Action::key(vok::key::enter));
        }
        vok::Action const action = m_page_actions.front();
        m_page_actions.erase(m_page_actions.begin());
        return action;
    }

    vok::Action answer(const std::vector<const vok::ControlState*>& buttons)
    {
        if (m_plan.answers >= 0 && m_answered >= m_plan.answers)
            return vok::Action::pass(100);
        if (!m_thought) {
            m_thought = true;
            return vok::Action::pass(m_plan.seconds_per_answer * 100);
        }
        m_thought = false;
        bool const right = m_plan.right(++m_answered);
        for (const vok::ControlState* button : buttons) {
            if (!button->caption.empty() && (m_rows.find(button->caption) != std::string::npos) == right)
                return vok::Action::click(button->id);
        }
        ADD_FAILURE() << "no " << (right ? "right" : "wrong") << " candidate for question " << m_answered;
        return vok::Action::click(buttons.front()->id);
    }

    static std::vector<const vok::ControlState*> candidates(const vok::ScreenView& view)
    {
        std::vector<const vok::ControlState*> buttons;
        for (const vok::ControlState* control : view.controls.controls()) {
            if (control->kind == vok::ControlKind::TextButton && view.controls.is_shown(control->id))
                buttons.push_back(control);
        }
        return buttons;
    }

    const Plan& m_plan;
    const std::string& m_rows;
    int m_answered { 0 };
    bool m_thought { false };
    int m_pages { 0 };
    std::vector<vok::Action> m_page_actions;
};

class CheckTest : public ::testing::Test {
protected:
    // `start` moves the desktop's clock by that many hundredths, so the clock's choices differ.
    explicit CheckTest(int start = 0)
        : desktop(options(start))
        , engine(desktop, files)
    {
        desktop.open_console_window("vok");
        std::filesystem::create_directories(folders.machine);
        std::filesystem::create_directories(folders.install / "len");
        engine.state.aTa = test_support::shipped_texts(1);
        engine.state.W1_LECCIOY = vok::pad_right(oem("Lección 4"), 15);
        engine.state.W2_ULT_BLY = 20;
        engine.state.cMemoA = "{" + vok::pad_right(engine.state.aTa[347], 18) + ",AS0}Lines of the text.{/"
            + vok::pad_right(engine.state.aTa[347], 18) + ",AS0}";
        for (auto const& schema : { vok::schemas::ALUMNOS(), vok::schemas::BITACORA(), vok::schemas::AYUDAS(1) })
            EXPECT_TRUE(vok::dbf::create_table(folders.install / (schema.name + ".DBF"), schema).is_ok());
        append(folders.install / "ALUMNOS.DBF", [](vok::dbf::Table& table) { table.set_text("NOM", "ANA"); });
        append(folders.install / "AYUDAS1.DBF", [](vok::dbf::Table& table) {
            table.set_text("LECCION", oem("Lección 4"));
            table.set_text("SECCION", "PR1");
        });
        open(engine::areas::students, "ALUMNOS", engine::aliases::students);
        open(engine::areas::log, "BITACORA", engine::aliases::log);
        open(engine::areas::sections, "AYUDAS1", engine::aliases::sections);
        read(numbered_lines("alfa", 30));
        write_distractor(numbered_lines("beta", 60));
        desktop.set_operator([this](const vok::ScreenView& view) { return student(view); });
    }

    static vok::HeadlessOptions options(int start)
    {
        vok::HeadlessOptions options;
        options.start_date = { 5, 3, 2024 };
        options.start_time = (15 * 3600 + 7) * 100 + 3 + start;
        return options;
    }

    static void append(const std::filesystem::path& file, const std::function<void(vok::dbf::Table&)>& fill)
    {
        std::unique_ptr<vok::dbf::Table> table;
        ASSERT_TRUE(vok::dbf::Table::open(file, vok::dbf::OpenMode::Exclusive, &table).is_ok());
        ASSERT_TRUE(table->append_blank().is_ok());
        fill(*table);
    }

    void open(int area, const std::string& name, const char* alias)
    {
        ASSERT_TRUE(engine.tables.use(area, folders.install / (name + ".DBF"), alias, vok::dbf::OpenMode::Exclusive).is_ok());
        engine.tables.current()->go_top();
    }

    // The text just read, laid out as single-block rows at the student's width.
    void read(const std::string& text, double seconds = 90)
    {
        engine.state.TodoEsp = engine::lay_out_text(oem(text), 20, false);
        engine.state.TOT_SEG = seconds;
    }

    void write_distractor(const std::string& text) const
    {
        std::ofstream(folders.install / "len" / "azar1.tx", std::ios::binary) << oem(text);
    }

    double check(std::string_view section = " ", double wpm = 250)
    {
        return engine::RDATA(engine, section, "\\kolvam\\len\\azar1.tx", engine.state.W2_ULT_BLY, false,
            engine.state.TOT_SEG, wpm, left_up);
    }

    bool in_text(std::string_view line) const { return engine.state.TodoEsp.find(line) != std::string::npos; }

    // The LINEA fields of the candidates table, trimmed.
    std::vector<std::string> candidate_table()
    {
        engine.tables.close(engine::areas::candidates);
        std::vector<std::string> lines;
        std::unique_ptr<vok::dbf::Table> table;
        if (!vok::dbf::Table::open(folders.machine / "TEMP.DBF", vok::dbf::OpenMode::Shared, &table).is_ok())
            return lines;
        for (table->go_top(); !table->at_end(); table->skip())
            lines.emplace_back(vok::trim_right(table->text("LINEA")));
        return lines;
    }

    bool box_shown(int index) const
    {
        for (const std::string& box : desktop.boxes())
            if (vok::contains(box, engine.state.aTa[index]))
                return true;
        return false;
    }

    // The virtual time of the first transcript entry holding `text`, in hundredths.
    std::int64_t time_of(std::string_view text) const { return desktop.transcript().time_of(text).value_or(-1); }

    test_support::TemporaryFolder root { "vok-check" };
    vok::Folders folders { root / "machine", root / "kolvam" };
    vok::RealFileSystem files { folders };
    vok::HeadlessDesktop desktop;
    engine::Engine engine;
    std::vector<vok::ControlId> left_up;
    Plan plan;
    Student student { plan, engine.state.TodoEsp };
    int answered() const { return student.answered(); }
};

}
