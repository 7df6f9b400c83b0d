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
#include "platform/base/codepage.h"
#include "platform/dbf/testing/file_layers.h"
#include "platform/headless/headless.h"
#include "engine/common/schemas.h"
#include "support/file_bytes.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/shipped_texts.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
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

// Refuses, for one file only, its writes (a full disk) or its write locks: taken on a read-only
// open of the file, as for a table this machine may only read, or refused for want of locks on
// the system. The other files as they are.
class RefusingLayer : public vok::dbf::ForwardingFileLayer {
public:
    // Writes fails write_at and leaves locks alone. Locks sends each lock request for the file
    // through a read-only descriptor. AllLocks refuses write locks outright, while other kinds of
    // lock still take the read-only path.
    enum class Refused { Writes, Locks, AllLocks };
    RefusingLayer(std::string name, Refused refused)
        : m_name(std::move(name))
        , m_refused(refused)
    {
    }
    vok::Status write_at(int descriptor, int64_t offset, std::string_view bytes) override
    {
        // ENOSPC goes through write_failure, so the status is built by the platform's own helper.
        // In the two lock modes writes to the file reach the inner layer.
        if (m_refused == Refused::Writes && is_the_file(descriptor))
            return vok::dbf::write_failure(ENOSPC);
        return m_inner.write_at(descriptor, offset, bytes);
    }
    vok::Status lock(int descriptor, vok::dbf::LockKind kind, int64_t offset) override
    {
        // With Writes the locks must succeed as usual, otherwise a test of a full disk could stop
        // at the lock and be told with the wrong reason.
        if (m_refused == Refused::Writes || !is_the_file(descriptor))
            return m_inner.lock(descriptor, kind, offset);
        // The status is made by hand because a system without locks cannot be produced on demand.
        // The number ENOLCK is what the translated reason is chosen from; the English words must
        // not reach the box.
        if (m_refused == Refused::AllLocks && kind == vok::dbf::LockKind::Write)
            return vok::Status::io_error("locking failed").with_error_number(ENOLCK);
        // Opening the /proc entry gives a new descriptor on the same file without write access,
        // whatever access the caller's descriptor has. The refusal then comes from the inner
        // layer's real lock call, with its own error number, and not from an invented status.
        int const read_only = ::open(own(descriptor).c_str(), O_RDONLY | O_CLOEXEC);
        vok::Status const locked = m_inner.lock(read_only, kind, offset);
        ::close(read_only);
        // The status was stored before the close, so closing the extra descriptor cannot alter the
        // error that is reported.
        return locked;
    }

private:
    // On Linux each entry here is a link to the file that the descriptor has open. The same path
    // serves to read the file's name and to open it again.
    static fs::path own(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }
    bool is_the_file(int descriptor) const
    {
        // With the error_code overload a link that cannot be read gives an empty path instead of
        // an exception. Its file name then differs from m_name, so the call goes to the inner
        // layer unchanged. Only the last part of the path is compared, not the folder.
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
        // engine::run is given the folders and not this struct's engine, so the language has to be
        // on disk for it. The tests that call run rely on this file; the others use the texts set
        // on engine.state below.
        std::ofstream(folders.machine / "lengua.tx", std::ios::binary) << language;
        desktop.open_console_window("vok");
        // Each message box is answered at once, so code that waits for an answer goes on and the
        // box stays in desktop.boxes(). Other screens get no action.
        desktop.set_operator([](const vok::ScreenView& view) { return view.message_box ? vok::Action::answer() : vok::Action::nothing(); });
        engine.state.aTa = test_support::shipped_texts(language);
    }
    // Opens the table through the file layer that is the default at this moment, so a
    // RefusingLayer must be installed before the call. Afterwards the students area is selected
    // and stands on its first record, ready for a removal, a lock or an append.
    void open_students(vok::dbf::OpenMode mode)
    {
        EXPECT_TRUE(engine.tables.use(engine::areas::students, folders.install / "ALUMNOS.DBF", engine::aliases::students, mode).is_ok());
        engine.tables.select(engine::areas::students);
        engine.tables.current()->go_top();
    }

    // The order of these members matters: folders is computed from root, files from folders, and
    // engine from desktop and files. They are destroyed in reverse, so the temporary folder goes
    // last, after the engine that has files open in it.
    test_support::TemporaryFolder root { "vok-messages" };
    vok::Folders folders { test_support::folders_below(root.path()) };
    vok::RealFileSystem files { folders };
    vok::HeadlessDesktop desktop;
    engine::Engine engine { desktop, files };
};

// The comprehension check's own set-up, run as it is.
struct Check : check_test::CheckTest {
    explicit Check(int language) { engine.state.aTa = test_support::shipped_texts(language); }
    // TestBody is pure virtual in a gtest fixture. An empty body lets a Check be built as a plain
    // local object inside another test, once for each case and language.
    void TestBody() override { }
    using CheckTest::folders;
    // Runs the check to its end and returns the boxes by value, so they outlive the Check and its
    // desktop.
    std::vector<std::string> boxes_of_check()
    {
        check();
        return desktop.boxes();
    }
};

// Table-driven: each case pairs a function that provokes one failure and returns the boxes shown
// with a function that builds the text expected. The helper lambdas below make those functions.
// Each call builds its own folders and engine, so damage done by one case or language cannot reach
// the next.
TEST(FileMessages, EachFailureIsToldInTheChosenLanguageByTheFilesShortName)
{
    using Refused = RefusingLayer::Refused;
    struct Case {
        const char* name;
        // The message boxes of the failure in `language`; the root of its folders in `root`.
        std::function<std::vector<std::string>(int language, fs::path* root)> boxes;
        // The text, then the file's place and the reason, in the chosen language.
        std::function<std::string(const vok::Translations&, int language)> expected;
    };
    // Gives the expected text for a failure on the students table from two text numbers: the
    // message, a line break, the short name with its place, then the reason after a colon. The
    // inner lambda copies both numbers, as it is called long after this one has returned.
    auto students_problem = [](int text, int reason) {
        return [=](const vok::Translations& aTa, int) {
            return aTa[text] + "\r\nALUMNOS.DBF, " + aTa[reasons::in_install_folder] + ": " + aTa[reason];
        };
    };
    // The comprehension check with its candidates table made by `damage`.
    auto with_candidates = [](std::function<void(const fs::path&)> damage) {
        // The root is the parent of the machine folder, which is wider than the folder itself. A
        // box that names a path beside the machine folder is then caught too.
        return [=](int language, fs::path* root) {
            Check check(language);
            *root = check.folders.machine.parent_path();
            // The damage comes after the fixture's set-up and just before the check, so nothing in
            // the set-up can replace the bad TEMP.DBF.
            damage(check.folders.machine / "TEMP.DBF");
            return check.boxes_of_check();
        };
    };
    // The field name follows the reason directly, with no separator added here. It stays empty
    // except for the missing field, where "LINEA" ends the box.
    auto candidates_problem = [](int reason, std::string_view field = {}) {
        return [=](const vok::Translations& aTa, int) {
            return aTa[engine::comprehension_texts::no_candidates] + "\r\nTEMP.DBF, " + aTa[reasons::in_machine_folder] + ": "
                + aTa[reason] + std::string(field);
        };
    };
    // Starts from a valid table written by the real writer and changes only its bytes, so the
    // reader meets just the intended damage. The ASSERT works here because the lambda returns
    // void; it ends this lambda only, not the whole test.
    auto table_bytes = [](const vok::dbf::Schema& schema, const fs::path& file, std::function<void(std::string&)> change) {
        ASSERT_TRUE(vok::dbf::create_table(file, schema).is_ok());
        std::string bytes = test_support::file_bytes(file);
        change(bytes);
        test_support::put_file_bytes(file, bytes);
    };
    // The students table opened under a layer that refuses `refused`, shared (in network mode)
    // where locks are refused; then `act`.
    auto on_students = [](Refused refused, std::function<void(engine::Engine&)> act) {
        return [=](int language, fs::path* root) {
            Course course(language);
            *root = course.root.path();
            // The layer is put in after Course has built its folders and added the student, whose
            // writes must succeed, and before the table is opened, so that the open table works
            // through it.
            RefusingLayer layer("ALUMNOS.DBF", refused);
            vok::dbf::ScopedDefaultFileLayer const installed(layer);
            // Writes gives lRed false and an exclusive open; Locks and AllLocks give lRed true and
            // a shared open. The flag and the open mode must agree, so the mode is derived from
            // the flag.
            course.engine.state.lRed = refused != Refused::Writes;
            course.open_students(course.engine.state.lRed ? vok::dbf::OpenMode::Shared : vok::dbf::OpenMode::Exclusive);
            act(course.engine);
            return course.desktop.boxes();
        };
    };
    // The real engine reactivating the removed student ANA, typed at registration, under a
    // layer that refuses `refused` (in network mode where locks are refused).
    auto reactivating = [](Refused refused) {
        // Unlike on_students, this drives the whole program: it prepares the files on disk, then
        // plays a registration through a scripted operator. The Course supplies folders and texts,
        // while engine::run works with a separate desktop.
        return [=](int language, fs::path* root) {
            Course course(language);
            *root = course.root.path();
            {
                // The inner scope closes the table before engine::run opens it. The mark in STATUS
                // is written before the refusing layer exists, or this preparation would itself be
                // refused.
                auto students = test_support::open_table(course.folders.install / "ALUMNOS.DBF");
                students->go_top();
                students->set_text("STATUS", "*");
            }
            std::ofstream(course.folders.install / "CTL" / "SECUEN.CIA", std::ios::binary) << "KOLVA101000";
            // The network mode cannot be set through state.lRed here, since the engine that runs
            // is not course.engine. The file in the install folder takes its place and is written
            // only for the lock case.
            if (refused == Refused::Locks)
                std::ofstream(course.folders.install / "red.tx", std::ios::binary) << "0";
            RefusingLayer layer("ALUMNOS.DBF", refused);
            vok::dbf::ScopedDefaultFileLayer const installed(layer);
            vok::HeadlessDesktop own;
            vok::ScriptOperator script;
            // The standing rule answers a box whenever one appears, and the steps added with then
            // run in order. The failure box can therefore come up between two steps without
            // upsetting the script.
            script.whenever(vok::steps::answer_box());
            // The menu entry is found by its text in the chosen language, so the same script
            // serves both. The name is typed in small letters although the student is ANA.
            script.then(vok::steps::choose(course.engine.state.aTa[117])).then(vok::steps::type("ana")).then(vok::steps::press(vok::key::enter));
            script.then(vok::steps::click_face(110)).then(vok::steps::click_face(110));
            // The operator keeps a reference to script, which holds the progress through the
            // steps. A copy would not share that progress, and script must live until run returns.
            own.set_operator([&script](const vok::ScreenView& view) { return script(view); });
            engine::run(own, course.folders, engine::subsystem_hooks());
            return own.boxes();
        };
    };
    // The real engine on lesson 4 with its files made by `damage`, every box answered, left at
    // the first screen that waits for the student.
    auto in_lesson = [](std::function<void(const vok::Folders&, int language)> damage) {
        // Leaves the engine by an exception, since a lesson would otherwise wait for a student who
        // is not there. Boxes shown before the first other screen are answered and kept.
        return [=](int language, fs::path* root) {
            Course course(language);
            *root = course.root.path();
            std::ofstream(course.folders.install / "CTL" / "SECUEN.CIA", std::ios::binary) << "KOLVA204000";
            damage(course.folders, language);
            // A type local to this function cannot be confused with an exception that the engine
            // throws or handles by type.
            struct Left { };
            vok::HeadlessDesktop own;
            own.set_operator([](const vok::ScreenView& view) {
                if (!view.message_box)
                    throw Left {};
                return vok::Action::answer();
            });
            // EXPECT_THROW also fails if run returns by itself or ends with another exception, so
            // the case proves that the engine got past the damaged file to a screen. The desktop
            // lives outside the call and still holds its boxes afterwards.
            EXPECT_THROW(engine::run(own, course.folders, engine::subsystem_hooks()), Left);
            return own.boxes();
        };
    };
    const Case cases[] = {
        { "section descriptions that are a folder",
            in_lesson([](const vok::Folders& folders, int language) {
                // The file must be removed first, because a folder cannot be created over a file
                // of the same name. For language 2 this turns len/memo2.tx into a folder.
                fs::path const memo = folders.install / "len" / ("memo" + std::to_string(language) + ".tx");
                fs::remove(memo);
                fs::create_directories(memo);
            }),
            [](const vok::Translations& aTa, int language) {
                return aTa[engine::file_texts::unreadable] + "\r\nlen/memo" + std::to_string(language) + ".tx, "
                    + aTa[reasons::in_install_folder] + ": " + aTa[reasons::is_folder];
            } },
        { "a damaged preset file",
            in_lesson([](const vok::Folders& folders, int) { std::ofstream(folders.install / "len" / "para2.tx", std::ios::binary) << "damaged"; }),
            [](const vok::Translations& aTa, int) { return aTa[513] + "\r\nlen/para2.tx, " + aTa[reasons::in_install_folder]; } },
        { "a removal the disk refuses",
            on_students(Refused::Writes, [](engine::Engine& engine) { EXPECT_FALSE(engine::BORRA(engine)); }),
            students_problem(engine::file_texts::record_not_written, reasons::disk_full) },
        { "a registration the disk refuses",
            on_students(Refused::Writes,
                [](engine::Engine& engine) {
                    // The message expected is record_not_added, not the record_not_written of a
                    // removal, although the disk refuses both in the same way. The return value
                    // must be false as well, so that a caller does not take BEA as registered.
                    EXPECT_FALSE(engine::append_locked(engine, [](vok::dbf::Table& record) { return record.set_text("NOM", "BEA"); }));
                }),
            students_problem(engine::file_texts::record_not_added, reasons::disk_full) },
        { "a reactivation the disk refuses", reactivating(Refused::Writes),
            students_problem(engine::file_texts::record_not_written, reasons::disk_full) },
        { "a reactivation on a table this machine may only read", reactivating(Refused::Locks),
            students_problem(engine::file_texts::not_locked, reasons::read_only_here) },
        { "a lock on a table this machine may only read",
            on_students(Refused::Locks, [](engine::Engine& engine) { EXPECT_FALSE(engine::RLOQUEA(engine)); }),
            students_problem(engine::file_texts::not_locked, reasons::read_only_here) },
        { "a lock the system has none left for",
            on_students(Refused::AllLocks, [](engine::Engine& engine) { EXPECT_FALSE(engine::RLOQUEA(engine)); }),
            students_problem(engine::file_texts::not_locked, reasons::no_locks) },
        { "a candidates table too short to be one",
            with_candidates([](const fs::path& file) { test_support::put_file_bytes(file, "\x03\x7a\x01"); }),
            candidates_problem(reasons::table_too_short) },
        { "a candidates table that is not a dBASE table",
            with_candidates([](const fs::path& file) { test_support::put_file_bytes(file, std::string(200, 'x')); }),
            candidates_problem(reasons::not_a_table) },
        { "a candidates table whose header is cut",
            with_candidates([=](const fs::path& file) {
                // A dBASE header has 32 fixed bytes and then 32 for each field. Cutting at 40
                // leaves the fixed part whole and ends 8 bytes into the first field, so the file
                // passes for a table but its header is incomplete.
                table_bytes(vok::schemas::TEMP(), file, [](std::string& bytes) { bytes.resize(40); });
            }),
            candidates_problem(reasons::header_cut) },
        { "a candidates table without its field",
            with_candidates([=](const fs::path& file) { table_bytes(vok::schemas::FRAZAR(), file, [](std::string&) { }); }),
            candidates_problem(reasons::no_such_field, "LINEA") },
        { "a candidates table that is a folder",
            [](int language, fs::path* root) {
                Check check(language);
                *root = check.folders.machine.parent_path();
                // The name exists but is a folder, so the reason must be is_folder and not that
                // the table is missing.
                fs::create_directories(check.folders.machine / "TEMP.DBF");
                return check.boxes_of_check();
            },
            [](const vok::Translations& aTa, int) {
                return aTa[engine::comprehension_texts::no_candidates] + "\r\nTEMP.DBF, " + aTa[reasons::in_machine_folder] + ": "
                    + aTa[reasons::is_folder];
            } },
        { "a current-student file the launcher cannot read",
            [](int language, fs::path* root) {
                Course course(language);
                *root = course.root.path();
                // The plain file gives way to a folder of the same name. If there is no such file,
                // remove just returns false and the case still works.
                fs::remove(course.folders.machine / "UltAlumno.tx");
                fs::create_directories(course.folders.machine / "UltAlumno.tx");
                // The launcher shares the course's desktop, so its box is answered by the same
                // operator and is found in course.desktop. It has its own state, which is why the
                // texts are handed over on the next line.
                launcher::Launcher launcher(course.desktop, course.files);
                launcher.state.aTa = course.engine.state.aTa;
                // The launcher must tell the failure and then stop with ProgramExit instead of
                // going on without a current student. Catching it here keeps the test process
                // alive to read the boxes.
                EXPECT_THROW(launcher::CHECA_ESTADO(launcher), vok::ProgramExit);
                return course.desktop.boxes();
            },
            [](const vok::Translations& aTa, int) {
                return aTa[789] + "\r\nUltAlumno.tx, " + aTa[reasons::in_machine_folder] + ": " + aTa[reasons::is_folder];
            } },
    };
    for (const Case& c : cases) {
        for (int language : { 1, 2 }) {
            SCOPED_TRACE(std::string(c.name) + (language == 1 ? ", Spanish" : ", English"));
            vok::Translations const aTa = test_support::shipped_texts(language);
            fs::path root;
            // The call fills root as well as returning the boxes, so it must come before the
            // checks below. The folders are gone by then; only the text of their path is compared.
            std::vector<std::string> const boxes = c.boxes(language, &root);
            // The reason ends its box: nothing of the system's own words after it.
            EXPECT_THAT(boxes, Contains(EndsWith(c.expected(aTa, language))));
            // A case that forgot to set root would fail here, because every box contains the empty
            // string. An empty list of boxes would pass this line but not the Contains above.
            EXPECT_THAT(boxes, Each(Not(HasSubstr(root.string()))));
            // No other machine was involved: nothing blames one.
            EXPECT_THAT(boxes, Not(Contains(aTa[395])));
        }
    }
}


// Every error the course's file and lock calls can meet has its reason in the chosen language;
// any other is given by its number, never in the system's English words.
TEST(FileMessages, EveryErrorOfTheSystemIsSaidInTheChosenLanguage)
{
    // EAGAIN and EWOULDBLOCK are the same number on Linux; listing both only repeats a check
    // there. An error added to the reasons belongs in this list too.
    int const errors[] = { ENOENT, EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EFBIG, EIO, ENOLCK, EAGAIN, EWOULDBLOCK, EISDIR,
        ENOTDIR, ELOOP, ENAMETOOLONG, EMFILE, ENFILE, ENOMEM, EBUSY, ETXTBSY, ESTALE, EINVAL, EBADF };
    vok::Translations const spanish = test_support::shipped_texts(1);
    vok::Translations const english = test_support::shipped_texts(2);
    for (int error : errors) {
        SCOPED_TRACE(std::strerror(error));
        // The status carries the system's words as well as the number, so the checks below show
        // that the reason is chosen by number and the words are dropped.
        vok::Status const failed = vok::Status::io_error(std::strerror(error)).with_error_number(error);
        std::string const said = vok::file_messages::reason(spanish, failed);
        EXPECT_FALSE(said.empty());
        EXPECT_THAT(said, Not(HasSubstr(std::strerror(error))));
        // The general text for unknown errors must not appear, or an error without a reason of its
        // own would pass as translated. The comparison with English then catches a text left the
        // same in both languages.
        EXPECT_THAT(said, Not(HasSubstr(spanish[reasons::system_error_number])));
        EXPECT_NE(said, vok::file_messages::reason(english, failed));
    }
    // EXDEV is not in the list above, so it takes the general text with the number joined directly
    // to it. On Linux the number is 18, so the text ends in "18".
    vok::Status const other = vok::Status::io_error(std::strerror(EXDEV)).with_error_number(EXDEV);
    EXPECT_EQ(vok::file_messages::reason(spanish, other), spanish[reasons::system_error_number] + std::to_string(EXDEV));
    EXPECT_EQ(vok::file_messages::reason(english, other), english[reasons::system_error_number] + std::to_string(EXDEV));
}

// Files read as the programs read them: the reason comes from the system call that failed or
// from the reader's own check.
TEST(FileMessages, AFileThatCannotBeReadGetsItsOwnReason)
{
    test_support::TemporaryFolder root { "vok-reasons" };
    // The install folder is named kolvam because the paths below begin with \kolvam\, the form in
    // which the programs name their files.
    vok::Folders const folders { .machine = root.path() / "machine", .install = root.path() / "kolvam" };
    fs::create_directories(folders.machine);
    fs::create_directories(folders.install / "len");
    std::ofstream(folders.install / "len" / "plain.tx") << "text";
    // The link points to itself, so following it never reaches a file and the system gives up with
    // ELOOP.
    fs::create_symlink(folders.install / "len" / "loop.tx", folders.install / "len" / "loop.tx");
    {
        std::ofstream(folders.install / "len" / "large.tx") << "text";
        // One byte over the limit is the smallest size that must be refused. Resizing sets the
        // length without writing that much content.
        fs::resize_file(folders.install / "len" / "large.tx", vok::maximum_file_size + 1);
    }
    vok::RealFileSystem files { folders };
    // The reasons come from different places: a missing name or a link loop is reported by the
    // system, while the size limit is the reader's own. In the third path plain.tx is a file used
    // as if it were a folder.
    struct Case {
        const char* path;
        int reason;
    } const cases[] = {
        { "\\kolvam\\len\\missing.tx", reasons::does_not_exist },
        { "\\kolvam\\len", reasons::is_folder },
        { "\\kolvam\\len\\plain.tx\\inside.tx", reasons::not_a_folder },
        { "\\kolvam\\len\\loop.tx", reasons::link_loop },
        { "\\kolvam\\len\\large.tx", reasons::larger_than_read },
        { "/dev/null", reasons::not_a_file },
    };
    for (int language : { 1, 2 }) {
        vok::Translations const aTa = test_support::shipped_texts(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.path) + " " + std::to_string(language));
            std::string contents;
            vok::Status const read = files.read_file(c.path, &contents);
            EXPECT_EQ(vok::file_messages::reason(aTa, read), aTa[c.reason]);
        }
        // The name has 303 characters, 300 plus ".tx", above the 255 that usual Linux file systems
        // allow for one name.
        std::string const long_name = "\\kolvam\\" + std::string(300, 'a') + ".tx";
        std::string contents;
        EXPECT_EQ(vok::file_messages::reason(aTa, files.read_file(long_name, &contents)), aTa[reasons::name_too_long]);
        // Writing must give the same reason as reading when a part of the path is a file, so both
        // directions use one set of reasons.
        EXPECT_EQ(vok::file_messages::reason(aTa, files.write_file("\\kolvam\\len\\plain.tx\\inside.tx", "x")), aTa[reasons::not_a_folder]);
    }
}

}
