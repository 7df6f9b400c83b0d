#pragma once

// Whole engine runs in-process through the real dispatcher, every subsystem joined as the
// program joins them, on an install folder built from the shipped data set, with a simulated
// student who goes through every screen of a lesson.

#include "engine/common/preset_line.h"
#include "engine/drills/phrase_fixture.h"
#include "engine/drills/span_fixture.h"
#include "engine/reading/check_fixture.h"
#include "engine/shell/shell.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "platform/dbf/table.h"
#include "platform/headless/headless.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace course_test {

namespace fs = std::filesystem;

struct LogRecord {
    std::string lesson;
    std::string section;
    double PPM { 0 };
    double PUNTAJE { 0 };
    std::string TEXTO;
    double PALABRAS { 0 };
    double LAPSO_INI { 0 };
    double LAPSO_FIN { 0 };
};

// The student: answers every drill target (digits of the visual-span drills, the highlighted
// lines of the phrase drills at level B), starts and finishes every run, reads every page and
// answers the comprehension check right; at each intro screen takes the next of `choices`
// ('+' Enter, '-' Skip; Enter when they run out).
class CourseStudent {
public:
    CourseStudent(const std::string& rows, bool level_b)
        : m_check(plan, rows)
        , m_level_b(level_b)
        , m_digits(engine::testing::answer_every_digit(level_b))
    {
        plan.page_seconds = 20;
    }

    check_test::Plan plan; // how the check and the tests are answered
    std::string choices;
    std::string chosen_file; // the answer to a file dialog; empty: cancelled
    std::vector<int> repeat_on;
    int intro_screens { 0 };
    std::vector<std::size_t> intro_controls; // the controls alive at each intro screen
    int result_panels { 0 };

    vok::Action operator()(const vok::ScreenView& view)
    {
        // The face in either language, so one student goes through the course in both.
        auto shown = [&view](int face) {
            const vok::ControlState* spanish = view.controls.visible_with_face(vok::language_face(1, face));
            return spanish ? spanish : view.controls.visible_with_face(vok::language_face(2, face));
        };
        if (view.message_box)
            return vok::Action::answer();
        if (view.dialog != vok::DialogKind::None) {
            vok::Action action;
            action.kind = chosen_file.empty() ? vok::Action::Kind::CancelFile : vok::Action::Kind::File;
            action.text = chosen_file;
            return action;
        }
        for (const char* file_choice : { "Un archivo de texto...", "A text file..." }) {
            if (const vok::ControlState* file = view.controls.visible_with_caption(vok::utf8_to_oem(file_choice)))
                return vok::Action::click(file->id);
        }
        if (shown(2)) {
            // A drill run: the answers the drill's targets call for.
            if (auto answer = m_digits(view))
                return *answer;
            if (m_level_b)
                if (auto press = highlighted_line(view))
                    return *press;
            return vok::Action::nothing();
        }
        if (const vok::ControlState* repeat = shown(7); repeat && shown(10)) {
            // A result panel: Repeat on those the plan names, counted from 1.
            ++result_panels;
            bool const again
                = std::find(repeat_on.begin(), repeat_on.end(), result_panels) != repeat_on.end();
            return vok::Action::click(again ? repeat->id : shown(10)->id);
        }
        if (const vok::ControlState* finish = shown(6); finish && shown(7))
            return vok::Action::click(finish->id);
        if (shown(8) && shown(9) && !shown(11)) {
            ++intro_screens;
            intro_controls.push_back(view.controls.controls().size());
            char const choice = choices.empty() ? '+' : choices.front();
            if (!choices.empty())
                choices.erase(0, 1);
            return vok::Action::click(shown(choice == '-' ? 9 : 8)->id);
        }
        return m_check(view);
    }

private:
    std::optional<vok::Action> highlighted_line(const vok::ScreenView& view)
    {
        const auto& entries = view.transcript.entries();
        for (; m_seen < entries.size(); ++m_seen) {
            auto const write = engine::testing::line_write(entries[m_seen]);
            if (write && !write->erase() && write->colour == "GR+/B")
                ++m_due;
        }
        if (m_due == 0)
            return std::nullopt;
        --m_due;
        return vok::Action::key(vok::key::enter);
    }

    check_test::Student m_check;
    bool m_level_b;
    vok::Step m_digits;
    std::size_t m_seen { 0 };
    int m_due { 0 };
};

class CourseRun : public ::testing::Test {
protected:
    // A fresh install folder: tests that try several cases call TearDown and SetUp between them.
    void SetUp() override
    {
        choices.clear();
        chosen_file.clear();
        repeat_on.clear();
        m_root.emplace("vok-course");
        folders = test_support::folders_below(m_root->path());
        ASSERT_TRUE(test_support::build_install_folder(folders));
        ASSERT_TRUE(test_support::add_lesson_student(folders));
    }

    void TearDown() override
    {
        // The engine holds the folder's tables until it goes.
        student.reset();
        engine.reset();
        files.reset();
        desktop.reset();
        m_root.reset();
    }

    // The student's preset (2) with level B off.
    void level_a() const
    {
        std::string line { vok::preset::factory_line(2) };
        line[vok::preset::level_column - 1] = '0';
        test_support::LessonFolders::write(folders.install / "len" / "para2.tx", line);
    }

    // The block width of ANA, the students table's last record.
    void widen_block(int characters) const
    {
        std::unique_ptr<vok::dbf::Table> table = test_support::open_table(folders.install / "ALUMNOS.DBF");
        ASSERT_TRUE(table);
        table->go_bottom();
        ASSERT_TRUE(table->set_number("ULT_BLOQUE", characters).is_ok());
    }

    // A section the student did before: five minutes logged.
    void add_log(const std::string& lesson, const std::string& section) const
    {
        test_support::append_record(folders.install / "BITACORA.DBF", [&](vok::dbf::Table& table) {
            table.set_text("ALUMNO", "ANA");
            table.set_text("LECCION", vok::utf8_to_oem(lesson));
            table.set_text("PARTE", section);
            table.set_text("HORA_INI", "10:00:00");
            table.set_text("HORA_FIN", "10:05:00");
            table.set_number("PPM", 150);
            table.set_number("PUNTAJE", 80);
        });
    }

    // A message box with translation text `index` came up in the last run.
    bool box_shown(int index) const
    {
        std::string const& text = engine->state.aTa[index];
        return std::any_of(desktop->boxes().begin(), desktop->boxes().end(),
            [&](const std::string& box) { return box.find(text) != std::string::npos; });
    }

    // The engine run of `action`; its exit code.
    int run(int action, bool level_b = true)
    {
        test_support::LessonFolders::write(
            folders.install / "CTL" / "SECUEN.CIA", "KOLVA" + std::to_string(action) + "000");
        vok::HeadlessOptions options = test_support::lesson_run_options();
        options.desktop = desktop_size;
        desktop = std::make_unique<vok::HeadlessDesktop>(options);
        files = std::make_unique<vok::RealFileSystem>(folders);
        engine = std::make_unique<engine::Engine>(*desktop, *files);
        engine->hooks = engine::subsystem_hooks();
        student = std::make_unique<CourseStudent>(engine->state.TodoEsp, level_b);
        student->choices = choices;
        student->chosen_file = chosen_file;
        student->repeat_on = repeat_on;
        desktop->set_operator([this](const vok::ScreenView& view) {
            if (observer)
                observer(view);
            return visitor ? visitor(view) : (*student)(view);
        });
        return engine::run(*engine);
    }

    std::vector<LogRecord> log_records() const
    {
        std::vector<LogRecord> records;
        std::unique_ptr<vok::dbf::Table> table = test_support::open_table(folders.install / "BITACORA.DBF");
        for (table->go_top(); !table->at_end(); table->skip())
            records.push_back({ vok::oem_to_utf8(vok::trim_right(table->text("LECCION"))),
                std::string(vok::trim_right(table->text("PARTE"))), table->number("PPM"),
                table->number("PUNTAJE"), std::string(vok::trim_right(table->text("TEXTO"))),
                table->number("PALABRAS"), table->number("LAPSO_INI"), table->number("LAPSO_FIN") });
        return records;
    }

    std::vector<std::string> logged_sections() const { return test_support::sections_of(log_records()); }

    vok::Folders folders;
    vok::Size desktop_size { 640, 480 };
    // Sees every screen before the student acts on it.
    std::function<void(const vok::ScreenView&)> observer;
    // Acts in the student's place, when set.
    vok::Operator visitor;
    std::string choices;
    std::string chosen_file;
    std::vector<int> repeat_on;
    std::unique_ptr<vok::HeadlessDesktop> desktop;
    std::unique_ptr<vok::RealFileSystem> files;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<CourseStudent> student;

private:
    std::optional<test_support::TemporaryFolder> m_root;
};

}
