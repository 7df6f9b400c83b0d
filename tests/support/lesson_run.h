#pragma once

// Lesson runs on an install folder built from the shipped data set: the student who takes
// them, the course tables as a test sets them, the desktop's start, and an operator that
// answers the intro screens as a test chooses.

#include "platform/base/codepage.h"
#include "platform/base/files.h"
#include "platform/dbf/table.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// The table opened exclusively; a failure is reported and gives no table.
inline std::unique_ptr<vok::dbf::Table> open_table(const std::filesystem::path& file)
{
    std::unique_ptr<vok::dbf::Table> table;
    vok::Status const status = vok::dbf::Table::open(file, vok::dbf::OpenMode::Exclusive, &table);
    EXPECT_TRUE(status.is_ok()) << status.message();
    return table;
}

// A blank record appended to the table, then filled.
inline void append_record(
    const std::filesystem::path& file, const std::function<void(vok::dbf::Table&)>& fill)
{
    std::unique_ptr<vok::dbf::Table> table = open_table(file);
    ASSERT_TRUE(table);
    ASSERT_TRUE(table->append_blank().is_ok());
    fill(*table);
}

// The student of the lesson runs: ANA, appended to the students table and named the last
// student at this machine.
inline ::testing::AssertionResult add_lesson_student(const vok::Folders& folders)
{
    std::ofstream(folders.machine / "UltAlumno.tx", std::ios::binary) << "ANA";
    std::unique_ptr<vok::dbf::Table> students;
    vok::Status status
        = vok::dbf::Table::open(folders.install / "ALUMNOS.DBF", vok::dbf::OpenMode::Exclusive, &students);
    if (status.is_ok())
        status = students->append_blank();
    for (auto const& [field, value] : { std::pair { "NOM", "ANA" }, { "STATUS", " " }, { "COL_LETRAS", "W+" },
             { "COL_FONDO", "B" }, { "COL_RESAL", "GR+" }, { "ULT_CURSO", "Curso completo" } }) {
        if (status.is_ok())
            status = students->set_text(field, value);
    }
    for (auto const& [field, value] : { std::pair { "EDAD", 2.0 }, { "EV_INICIAL", 180.0 },
             { "ULT_TIEMPO", 9.0 }, { "ULT_BLOQUE", 20.0 } }) {
        if (status.is_ok())
            status = students->set_number(field, value);
    }
    if (!status.is_ok())
        return ::testing::AssertionFailure() << "cannot add the student ANA: " << status.message();
    return ::testing::AssertionSuccess();
}

// The folders of a lesson run, and the changes tests make in them.
struct LessonFolders {
    vok::Folders folders;

    static void write(const std::filesystem::path& file, const std::string& contents)
    {
        std::ofstream(file, std::ios::binary) << contents;
    }

    static std::unique_ptr<vok::dbf::Table> open(const std::filesystem::path& file)
    {
        return open_table(file);
    }

    // The sections table replaced by these rows (lesson, section; UTF-8).
    void set_sections(const std::vector<std::pair<std::string, std::string>>& rows) const
    {
        std::filesystem::path const file = folders.install / "len" / "AYUDAS1.DBF";
        ASSERT_TRUE(open(file)->zap().is_ok());
        for (const auto& [lesson, section] : rows) {
            append_record(file, [&](vok::dbf::Table& table) {
                table.set_text("LECCION", vok::utf8_to_oem(lesson));
                table.set_text("SECCION", section);
            });
        }
    }

    // Text fields of a lessons-table record (UTF-8).
    void set_lesson(int record, const std::map<std::string, std::string>& fields) const
    {
        std::unique_ptr<vok::dbf::Table> table = open(folders.install / "len" / "VOKIONES1.DBF");
        ASSERT_TRUE(table);
        table->go_to(record);
        for (const auto& [field, value] : fields)
            ASSERT_TRUE(table->set_text(field, vok::utf8_to_oem(value)).is_ok());
    }
};

// The section codes of study log records, in their order.
template<typename Records>
std::vector<std::string> sections_of(const Records& records)
{
    std::vector<std::string> sections;
    for (const auto& record : records)
        sections.push_back(record.section);
    return sections;
}

// The desktop's clock starts on 5 March 2024 at 15:00.
inline vok::HeadlessOptions lesson_run_options()
{
    vok::HeadlessOptions options;
    options.start_date = { 5, 3, 2024 };
    options.start_time = 15 * 360000;
    return options;
}

// Each intro screen takes the next of `choices` ('+' Enter, '-' Skip); when they run out every
// section is entered. Text information screens are entered, message boxes answered. `choices`
// must outlive the operator.
inline vok::Operator intro_operator(std::string& choices)
{
    return [&choices](const vok::ScreenView& view) {
        if (view.message_box)
            return vok::Action::answer();
        const vok::ControlState* enter = view.controls.visible_with_face(vok::language_face(1, 8));
        const vok::ControlState* skip = view.controls.visible_with_face(vok::language_face(1, 9));
        if (enter && skip) {
            char const choice = choices.empty() ? '+' : choices.front();
            if (!choices.empty())
                choices.erase(0, 1);
            return vok::Action::click(choice == '-' ? skip->id : enter->id);
        }
        if (enter)
            return vok::Action::click(enter->id);
        return vok::Action::nothing();
    };
}

}
