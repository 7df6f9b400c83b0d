// Failures of the students table, the candidates table and the current-student file, in this
// process: each is told in the chosen language, naming the file by its short name, with the
// system's reason translated and no path of this machine.

#include "engine/common/file_messages.h"
#include "engine/reading/check_fixture.h"
#include "engine/shell/shell.h"
#include "engine/students/chooser.h"
#include "engine/students/students.h"
#include "launcher/advisor/advisor.h"
#include "launcher/shell/shell.h"
#include "platform/base/program_exit.h"
#include "platform/dbf/testing/file_layers.h"
#include "platform/headless/headless.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/shipped_texts.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace reasons = vok::file_messages::texts;
using ::testing::Contains;
using ::testing::Each;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// Refuses, for one file only, its writes (a full disk) or its write locks (taken on a read-only
// open of the file, as for a table this machine may only read); the other files as they are.
class RefusingLayer : public vok::dbf::ForwardingFileLayer {
public:
    enum class Refused { Writes, Locks };
    RefusingLayer(std::string name, Refused refused)
        : m_name(std::move(name))
        , m_refused(refused)
    {
    }
    vok::Status write_at(int descriptor, int64_t offset, std::string_view bytes) override
    {
        if (m_refused == Refused::Writes && is_the_file(descriptor))
            return vok::dbf::write_failure(ENOSPC);
        return m_inner.write_at(descriptor, offset, bytes);
    }
    vok::Status lock(int descriptor, vok::dbf::LockKind kind, int64_t offset) override
    {
        if (m_refused != Refused::Locks || !is_the_file(descriptor))
            return m_inner.lock(descriptor, kind, offset);
        int const read_only = ::open(own(descriptor).c_str(), O_RDONLY | O_CLOEXEC);
        vok::Status const locked = m_inner.lock(read_only, kind, offset);
        ::close(read_only);
        return locked;
    }

private:
    static fs::path own(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }
    bool is_the_file(int descriptor) const
    {
        std::error_code error;
        return fs::read_symlink(own(descriptor), error).filename() == m_name;
    }
    std::string m_name;
    Refused m_refused;
};

// An install folder with the student ANA, and an engine on it in the chosen language.
struct Course {
    explicit Course(int language)
    {
        EXPECT_TRUE(test_support::build_install_folder(folders));
        EXPECT_TRUE(test_support::add_lesson_student(folders));
        std::ofstream(folders.machine / "lengua.tx", std::ios::binary) << language;
        desktop.open_console_window("vok");
        desktop.set_operator([](const vok::ScreenView& view) { return view.message_box ? vok::Action::answer() : vok::Action::nothing(); });
        engine.state.aTa = test_support::shipped_texts(language);
    }
    void open_students(vok::dbf::OpenMode mode)
    {
        EXPECT_TRUE(engine.tables.use(engine::areas::students, folders.install / "ALUMNOS.DBF", engine::aliases::students, mode).is_ok());
        engine.tables.select(engine::areas::students);
        engine.tables.current()->go_top();
    }

    test_support::TemporaryFolder root { "vok-messages" };
    vok::Folders folders { test_support::folders_below(root.path()) };
    vok::RealFileSystem files { folders };
    vok::HeadlessDesktop desktop;
    engine::Engine engine { desktop, files };
};

// The comprehension check's own set-up, run as it is.
struct Check : check_test::CheckTest {
    explicit Check(int language) { engine.state.aTa = test_support::shipped_texts(language); }
    void TestBody() override { }
    using CheckTest::folders;
    std::vector<std::string> boxes_of_check()
    {
        check();
        return desktop.boxes();
    }
};

TEST(FileMessages, EachFailureIsToldInTheChosenLanguageByTheFilesShortName)
{
    using Refused = RefusingLayer::Refused;
    struct Case {
        const char* name;
        // The message boxes of the failure in `language`; the root of its folders in `root`.
        std::function<std::vector<std::string>(int language, fs::path* root)> boxes;
        // The text, the short name after it and the reason, in the chosen language.
        std::function<std::string(const vok::Translations&)> expected;
    };
    auto students_problem = [](int text, int reason) {
        return [=](const vok::Translations& aTa) { return aTa[text] + " ALUMNOS.DBF\r\n" + aTa[reason]; };
    };
    // The students table opened under a layer that refuses `refused`, shared (in network mode)
    // where locks are refused; then `act`.
    auto on_students = [](Refused refused, std::function<void(engine::Engine&)> act) {
        return [=](int language, fs::path* root) {
            Course course(language);
            *root = course.root.path();
            RefusingLayer layer("ALUMNOS.DBF", refused);
            vok::dbf::ScopedDefaultFileLayer const installed(layer);
            course.engine.state.lRed = refused == Refused::Locks;
            course.open_students(course.engine.state.lRed ? vok::dbf::OpenMode::Shared : vok::dbf::OpenMode::Exclusive);
            act(course.engine);
            return course.desktop.boxes();
        };
    };
    const Case cases[] = {
        { "a removal the disk refuses",
            on_students(Refused::Writes, [](engine::Engine& engine) { EXPECT_FALSE(engine::BORRA(engine)); }),
            students_problem(engine::file_texts::record_not_written, reasons::disk_full) },
        { "a registration the disk refuses",
            on_students(Refused::Writes,
                [](engine::Engine& engine) {
                    EXPECT_FALSE(engine::append_locked(engine, [](vok::dbf::Table& record) { return record.set_text("NOM", "BEA"); }));
                }),
            students_problem(engine::file_texts::record_not_added, reasons::disk_full) },
        { "a reactivation the disk refuses",
            [](int language, fs::path* root) {
                Course course(language);
                *root = course.root.path();
                {
                    auto students = test_support::open_table(course.folders.install / "ALUMNOS.DBF");
                    students->go_top();
                    students->set_text("STATUS", "*");
                }
                std::ofstream(course.folders.install / "CTL" / "SECUEN.CIA", std::ios::binary) << "KOLVA101000";
                RefusingLayer layer("ALUMNOS.DBF", Refused::Writes);
                vok::dbf::ScopedDefaultFileLayer const installed(layer);
                vok::HeadlessDesktop own;
                vok::ScriptOperator script;
                script.whenever(vok::steps::answer_box());
                script.then(vok::steps::choose(course.engine.state.aTa[117])).then(vok::steps::type("ana")).then(vok::steps::press(vok::key::enter));
                script.then(vok::steps::click_face(110)).then(vok::steps::click_face(110));
                own.set_operator([&script](const vok::ScreenView& view) { return script(view); });
                engine::run(own, course.folders, engine::subsystem_hooks());
                return own.boxes();
            },
            students_problem(engine::file_texts::record_not_written, reasons::disk_full) },
        { "a lock on a table this machine may only read",
            on_students(Refused::Locks, [](engine::Engine& engine) { EXPECT_FALSE(engine::RLOQUEA(engine)); }),
            students_problem(engine::file_texts::not_locked, reasons::read_only_here) },
        { "a candidates table that is a folder",
            [](int language, fs::path* root) {
                Check check(language);
                *root = check.folders.machine.parent_path();
                fs::create_directories(check.folders.machine / "TEMP.DBF");
                return check.boxes_of_check();
            },
            [](const vok::Translations& aTa) {
                return aTa[engine::comprehension_texts::no_candidates] + "\r\nTEMP.DBF, " + aTa[reasons::in_machine_folder] + ": "
                    + aTa[reasons::is_folder];
            } },
        { "a current-student file the launcher cannot read",
            [](int language, fs::path* root) {
                Course course(language);
                *root = course.root.path();
                fs::remove(course.folders.machine / "UltAlumno.tx");
                fs::create_directories(course.folders.machine / "UltAlumno.tx");
                launcher::Launcher launcher(course.desktop, course.files);
                launcher.state.aTa = course.engine.state.aTa;
                EXPECT_THROW(launcher::CHECA_ESTADO(launcher), vok::ProgramExit);
                return course.desktop.boxes();
            },
            [](const vok::Translations& aTa) {
                return aTa[789] + "\r\nUltAlumno.tx, " + aTa[reasons::in_machine_folder] + ": " + aTa[reasons::is_folder];
            } },
    };
    for (const Case& c : cases) {
        for (int language : { 1, 2 }) {
            SCOPED_TRACE(std::string(c.name) + (language == 1 ? ", Spanish" : ", English"));
            vok::Translations const aTa = test_support::shipped_texts(language);
            fs::path root;
            std::vector<std::string> const boxes = c.boxes(language, &root);
            // The reason ends its box: nothing of the system's own words after it.
            EXPECT_THAT(boxes, Contains(EndsWith(c.expected(aTa))));
            EXPECT_THAT(boxes, Each(Not(HasSubstr(root.string()))));
        }
    }
}

}
