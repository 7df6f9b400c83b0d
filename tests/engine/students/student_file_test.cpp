/*
 * Writes the student file in two forms through an in-memory file system, then makes a write fail
 * and checks the return value, the contents left behind and the message box shown.
 */
#include "engine/students/student_file.h"

#include "platform/headless/headless.h"

#include <gtest/gtest.h>

namespace {

TEST(StudentFileWrites, BothFormsAndAFailedWrite)
{
    vok::MemoryFileSystem files;
    vok::HeadlessDesktop desktop;
    desktop.set_operator([](const vok::ScreenView& view) {
        return view.message_box ? vok::Action::answer() : vok::Action::nothing();
    });
    engine::Engine engine(desktop, files);
    // The failure box opens with this text, so the expected string below is text 516, a line break
    // and the reason.
    engine.state.aTa.set(516, "Student not recorded:");
    auto contents = [&files] {
        std::string text;
        EXPECT_TRUE(files.read_file("c:\\UltAlumno.tx", &text).is_ok());
        return text;
    };

    EXPECT_TRUE(engine::write_student_file(engine, engine::StudentFileForm::plain, "ANA                 "));
    EXPECT_EQ(contents(), "ANA                 ");
    EXPECT_TRUE(
        engine::write_student_file(engine, engine::StudentFileForm::exit_request, "ANA                 "));
    EXPECT_EQ(contents(), "@ANA                 ");

    files.failing_writes["c:\\UltAlumno.tx"] = true;
    EXPECT_FALSE(engine::write_student_file(engine, engine::StudentFileForm::plain, "LUIS"));
    // The refused write leaves the previous contents whole: neither LUIS nor an emptied file.
    EXPECT_EQ(contents(), "@ANA                 ");
    // The file by its place in the machine folder, then the reason.
    EXPECT_EQ(desktop.boxes(), std::vector<std::string> { "Student not recorded:\r\nUltAlumno.tx: write refused" });
}

}
