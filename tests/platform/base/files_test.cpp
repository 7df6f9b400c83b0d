/*
 * Exercises file access by backslash paths on a real temporary folder, then the same calls on
 * files held in memory. Paths on drive c: lead to the machine folder, while relative ones and
 * those under \kolvam lead to the install folder, with names matched in any case. The tests on
 * disk usually act through RealFileSystem and look at the outcome through the standard library, so
 * that one does not vouch for itself. Failures come back as a Status whose message has to name the
 * file. Between the two groups, the choice of the folders from environment variables is tested.
 */
#include "platform/base/files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vok {
namespace {

// A fresh pair of folders per test: the install folder exists, the machine folder does not yet.
class RealFiles : public testing::Test {
protected:
    // The install folder has to be made here, because a write creates no missing folder other than
    // the machine folder.
    void SetUp() override
    {
        m_folders.machine = m_root / "state" / "kolvam";
        m_folders.install = m_root / "install";
        fs::create_directories(m_folders.install);
    }

    // A test may have taken write permission from the root folder. It is given back before m_root
    // is destroyed, and the error code keeps a failure here from throwing.
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(m_root.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }

    // Takes a native path, not a backslash one. Missing parent folders are made, and a file
    // already there is overwritten.
    void make_file(const fs::path& path, std::string_view contents = "x")
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }

    // A file that cannot be opened reads as an empty string, the same as a file of length zero.
    std::string native_contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }

    test_support::TemporaryFolder m_root { "vok-base" };
    Folders m_folders;
};

TEST_F(RealFiles, ResolvesSystemPaths)
{
    const fs::path install = m_folders.install;
    make_file(install / "CTL" / "SECUEN.CIA");
    make_file(install / "LEN" / "Traduc1.TX");
    // These two names differ in case alone, so the test needs a file system that tells them apart.
    make_file(install / "resulta.tx");
    make_file(install / "RESULTA.TX");
    // The lookup for this file uses byte A5, the OEM capital Ñ, while the disk has the UTF-8 small
    // ñ. The match therefore has to convert the name and fold case beyond ASCII.
    make_file(install / "len2" / "a\xC3\xB1o.tx"); // "año.tx" on disk

    struct Case {
        std::string_view path;
        fs::path native;
    };
    // Names are matched folder by folder. In len\nuevo\Uno.tx the first part finds LEN on disk,
    // nuevo does not exist, and from there on the caller's spelling is kept. The install prefix
    // counts as a whole name, so \kolvamx is a different folder. In a native path, a lone byte A2
    // is not valid UTF-8 and is converted from OEM, whereas C3 B3 is valid and stays.
    const Case cases[] = {
        { "Ctl\\Secuen.cia", install / "CTL" / "SECUEN.CIA" },
        { "CTL\\SECUEN.CIA", install / "CTL" / "SECUEN.CIA" },
        { "\\kolvam\\Ctl\\Secuen.cia", install / "CTL" / "SECUEN.CIA" },
        { "\\KOLVAM\\ctl/secuen.cia", install / "CTL" / "SECUEN.CIA" },
        { "\\kolvam\\len\\traduc1.tx", install / "LEN" / "Traduc1.TX" },
        { "\\kolvam\\len\\traduc2.tx", install / "LEN" / "traduc2.tx" }, // new file: writer's spelling
        { "len\\nuevo\\Uno.tx", install / "LEN" / "nuevo" / "Uno.tx" },
        { "resulta.tx", install / "resulta.tx" },                      // as written wins
        { "RESULTA.TX", install / "RESULTA.TX" },
        { "len2\\A\xA5O.TX", install / "len2" / "a\xC3\xB1o.tx" },     // OEM name, any case
        { "c:\\UltAlumno.tx", m_folders.machine / "UltAlumno.tx" },
        { "\\kolvam\\LEN   \\traduc1.tx    ", install / "LEN" / "Traduc1.TX" }, // padded fields
        { "C:\\lengua.tx", m_folders.machine / "lengua.tx" },
        { "c:UltAlumno.tx", m_folders.machine / "UltAlumno.tx" },
        { "\\kolvam\\", install },
        { "\\kolvamx\\a.tx", "/kolvamx/a.tx" },                        // not the install folder
        { "/usr/Share/../x", "/usr/Share/../x" },                      // native: as it is
        { "/datos/lecci\xA2n.txt", "/datos/lecci\xC3\xB3n.txt" },      // chosen file, OEM
        { "/datos/lecci\xC3\xB3n.txt", "/datos/lecci\xC3\xB3n.txt" }, // a tool's, UTF-8
    };
    for (const auto& c : cases) {
        // Both sides are normalised as text, without looking at the disk, so /usr/Share/../x is
        // compared as /usr/x.
        EXPECT_EQ(resolve_path(c.path, m_folders).lexically_normal(), c.native.lexically_normal())
            << c.path;
    }
}

TEST_F(RealFiles, WriteCreatesTheMachineFolderOnly)
{
    RealFileSystem files(m_folders);
    // If the folder were already there, the write below would not show that it gets created.
    ASSERT_FALSE(fs::exists(m_folders.machine));
    Status status = files.write_file("c:\\UltAlumno.tx", "ANA@");
    ASSERT_TRUE(status.is_ok()) << status.message();
    EXPECT_EQ(native_contents(m_folders.machine / "UltAlumno.tx"), "ANA@");

    // Any other missing folder is an error that names the file; nothing is created.
    for (std::string_view path : { "c:\\sub\\x.tx", "\\kolvam\\missing\\x.tx" }) {
        status = files.write_file(path, "x");
        EXPECT_FALSE(status.is_ok()) << path;
        EXPECT_NE(status.message().find(files.resolve(path).string()), std::string::npos)
            << status.message();
        EXPECT_FALSE(fs::exists(files.resolve(path).parent_path())) << path;
    }

    // The folder as a user may set it, with a trailing slash.
    Folders slashed = m_folders;
    // Neither other nor kolvam exists yet, so both levels have to be made. A path ending in a
    // slash has an empty last name, and its parent_path is the same folder without the slash, so a
    // plain comparison of paths would not recognise the machine folder.
    slashed.machine = (m_root / "other" / "kolvam").string() + "/";
    RealFileSystem other(slashed);
    status = other.write_file("c:\\UltAlumno.tx", "BETO");
    ASSERT_TRUE(status.is_ok()) << status.message();
    EXPECT_EQ(native_contents(m_root / "other" / "kolvam" / "UltAlumno.tx"), "BETO");
}

TEST_F(RealFiles, WriteBelowARegularFileReportsTheFile)
{
    RealFileSystem files(m_folders);
    // A regular file stands where the path needs a folder. The message must still give the full
    // target, not just the part that blocked it.
    make_file(m_folders.install / "plain.tx");
    Status status = files.write_file("\\kolvam\\plain.tx\\x.tx", "x");
    EXPECT_FALSE(status.is_ok());
    EXPECT_NE(status.message().find("plain.tx/x.tx"), std::string::npos) << status.message();
}

TEST_F(RealFiles, WriteIntoReadOnlyFolderReportsTheFile)
{
    const auto read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
        | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::create_directories(m_folders.install / "locked");
    fs::permissions(m_folders.install / "locked", read_only);
    // Gives its verdict as a bool instead of using test macros, because it may run in a forked
    // child, whose recorded failures would never reach the parent. The three conditions are that
    // the write fails, that the message names the file and that no file appears.
    const auto refused = [&] {
        RealFileSystem files(m_folders);
        Status status = files.write_file("\\kolvam\\locked\\x.tx", "x");
        return !status.is_ok() && status.message().find("locked/x.tx") != std::string::npos
            && !fs::exists(m_folders.install / "locked" / "x.tx");
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(refused());
        return;
    }
    // Permissions do not bind root: the write is tried as an unprivileged user.
    fs::permissions(m_root.path(), read_only);
    // The unprivileged user needs to read and pass through the folders above locked, so that it is
    // the locked folder that stops the write.
    fs::permissions(m_folders.install, read_only);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        // _exit runs no destructors or exit handlers, so the child neither touches the fixture's
        // temporary folder nor repeats the test program's closing work. Its code carries the
        // result: 0 for refused as expected, 1 for not refused, 2 when the user could not be
        // changed.
        _exit(refused() ? 0 : 1);
    }
    int wait_status = 0;
    ASSERT_EQ(waitpid(child, &wait_status, 0), child);
    // A child ended by a signal has no exit code to read, so that case fails here.
    ASSERT_TRUE(WIFEXITED(wait_status));
    if (WEXITSTATUS(wait_status) == 2)
        GTEST_SKIP() << "cannot become an unprivileged user";
    EXPECT_EQ(WEXITSTATUS(wait_status), 0) << "the write was not refused with the file's name";
}

TEST_F(RealFiles, WriteReplacesWholeAndLeavesNoTemporaryFile)
{
    RealFileSystem files(m_folders);
    const fs::path target = m_folders.install / "CTL" / "SECUEN.CIA";
    // The old content is longer than the new, so a write over it without truncation would leave a
    // visible tail.
    make_file(target, "a much longer old content");
    // Sets mode 640 explicitly, to be compared after the write. A replacement made as a new file
    // would get default permissions unless the old ones were carried over.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
        fs::perm_options::replace);

    ASSERT_TRUE(files.write_file("Ctl\\Secuen.cia", "00000201").is_ok());
    EXPECT_EQ(native_contents(target), "00000201");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(target.parent_path()))
        ++entries;
    // One entry means that the target is alone in its folder, with no helper file left beside it.
    EXPECT_EQ(entries, 1);

    // Writing nothing is a real write: it must empty the file, not leave it as it was.
    ASSERT_TRUE(files.write_file("Ctl\\Secuen.cia", "").is_ok());
    EXPECT_EQ(native_contents(target), "");
}

TEST_F(RealFiles, ReadErrorsNameTheFile)
{
    RealFileSystem files(m_folders);
    // Starts with text in it to show that a failed read clears the caller's string instead of
    // leaving the old value.
    std::string contents = "stale";
    Status status = files.read_file("\\kolvam\\len\\traduc1.tx", &contents);
    EXPECT_TRUE(status.is_not_found());
    EXPECT_NE(status.message().find("traduc1.tx"), std::string::npos);
    EXPECT_EQ(contents, "");

    fs::create_directories(m_folders.install / "len");
    // The path now names an existing folder, which must be reported as an error too, not read as
    // an empty file.
    status = files.read_file("\\kolvam\\len", &contents);
    EXPECT_FALSE(status.is_ok());
    EXPECT_NE(status.message().find("len"), std::string::npos);

    // A huge file is refused, not loaded (sparse, so the test stays small).
    const fs::path huge = m_folders.install / "huge.tx";
    make_file(huge, "");
    fs::resize_file(huge, maximum_file_size + 1);
    status = files.read_file("huge.tx", &contents);
    EXPECT_FALSE(status.is_ok());
    // Too large must be told apart from missing, or a caller could take the file as absent and
    // start a new one.
    EXPECT_FALSE(status.is_not_found());
    EXPECT_NE(status.message().find("huge.tx"), std::string::npos);

    // Appending to it must not replace it with a short file.
    EXPECT_FALSE(files.append_file("huge.tx", "more").is_ok());
    EXPECT_EQ(fs::file_size(huge), maximum_file_size + 1);
}

TEST_F(RealFiles, ReadsBytesExactly)
{
    RealFileSystem files(m_folders);
    std::string bytes;
    // The pattern runs through all 256 byte values again and again, so a stop at a zero byte, a
    // changed line end or a block lost in a long transfer would show in the comparison.
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i % 256);
    ASSERT_TRUE(files.write_file("c:\\resulta.tx", bytes).is_ok());
    std::string contents;
    ASSERT_TRUE(files.read_file("C:\\RESULTA.TX", &contents).is_ok());
    EXPECT_EQ(contents, bytes);
}

TEST_F(RealFiles, AppendExistsRemoveCopy)
{
    RealFileSystem files(m_folders);
    ASSERT_TRUE(files.append_file("c:\\resulta.tx", "uno\r\n").is_ok());
    // The other spelling must find the file made by the first append. Otherwise a second file
    // would appear and the first would hold just "uno".
    ASSERT_TRUE(files.append_file("C:\\Resulta.TX", "dos\r\n").is_ok());
    EXPECT_EQ(native_contents(m_folders.machine / "resulta.tx"), "uno\r\ndos\r\n");

    EXPECT_TRUE(files.exists("c:\\RESULTA.tx"));
    EXPECT_FALSE(files.exists("c:\\lNivelB.tx"));

    ASSERT_TRUE(files.copy_file("c:\\resulta.tx", "\\kolvam\\copia.tx").is_ok());
    EXPECT_EQ(native_contents(m_folders.install / "copia.tx"), "uno\r\ndos\r\n");
    // The error must name the source, and the failed copy must not leave an empty target behind.
    Status status = files.copy_file("\\kolvam\\FRAZAR.DBF", "c:\\FRAZAR.DBF");
    EXPECT_TRUE(status.is_not_found());
    EXPECT_NE(status.message().find("FRAZAR.DBF"), std::string::npos);
    EXPECT_FALSE(files.exists("c:\\FRAZAR.DBF"));

    ASSERT_TRUE(files.remove_file("c:\\resulta.TX").is_ok());
    EXPECT_FALSE(files.exists("c:\\resulta.tx"));
    EXPECT_TRUE(files.remove_file("c:\\resulta.tx").is_ok()); // already gone
    // Removing asks for the file to be gone, so a path whose folders do not exist counts as
    // success as well.
    EXPECT_TRUE(files.remove_file("c:\\no\\such\\file").is_ok());
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // A null value removes the variable for the lifetime of the object, which differs from setting
    // it to an empty string.
    ScopedEnvironment(const char* name, const char* value)
        : m_name(name)
    {
        // The old value is copied, because the pointer from getenv may stop being valid once the
        // environment is changed.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // An empty optional means the variable was not set before, so it is removed again instead
        // of being left as an empty string.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // The pointer is kept without a copy, so the name must outlive the object; the tests pass
    // string literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(Folders, FromEnvironment)
{
    ScopedEnvironment home("HOME", "/home/ana");
    {
        // Variables are unset explicitly so that the settings of whoever runs the tests have no
        // influence. Each block restores them at its end, while HOME stays fixed for the whole
        // test.
        ScopedEnvironment machine("VOK_MACHINE_DIR", nullptr);
        ScopedEnvironment state("XDG_STATE_HOME", nullptr);
        ScopedEnvironment install("VOK_INSTALL_DIR", nullptr);
        Folders folders = Folders::from_environment("/opt/kolvam");
        EXPECT_EQ(folders.machine, fs::path("/home/ana/.local/state/kolvam"));
        EXPECT_EQ(folders.install, fs::path("/opt/kolvam"));
    }
    {
        ScopedEnvironment machine("VOK_MACHINE_DIR", nullptr);
        ScopedEnvironment state("XDG_STATE_HOME", "/var/state");
        ScopedEnvironment install("VOK_INSTALL_DIR", "/srv/kolvam");
        Folders folders = Folders::from_environment("/opt/kolvam");
        // XDG_STATE_HOME is a shared base, so kolvam is added to it, and it wins over HOME.
        // VOK_INSTALL_DIR wins over the folder passed in.
        EXPECT_EQ(folders.machine, fs::path("/var/state/kolvam"));
        EXPECT_EQ(folders.install, fs::path("/srv/kolvam"));
    }
    {
        ScopedEnvironment machine("VOK_MACHINE_DIR", "/tmp/m");
        Folders folders = Folders::from_environment("/opt/kolvam");
        // VOK_MACHINE_DIR names the folder itself and is taken as it is, with nothing added.
        EXPECT_EQ(folders.machine, fs::path("/tmp/m"));
    }
}

TEST(MemoryFiles, CaseAndSlashesDoNotMatter)
{
    MemoryFileSystem files;
    files.files["\\kolvam\\CTL\\SECUEN.CIA"] = "00000201";
    std::string contents;
    ASSERT_TRUE(files.read_file("\\kolvam\\Ctl/Secuen.cia", &contents).is_ok());
    EXPECT_EQ(contents, "00000201");
    EXPECT_TRUE(files.exists("\\KOLVAM\\ctl\\secuen.cia"));

    ASSERT_TRUE(files.write_file("\\kolvam\\ctl\\secuen.cia", "00000401").is_ok());
    // The write must reuse the existing entry; a second one under the new spelling would make the
    // size 2. The size is checked before the lookup below, since operator[] would add an entry for
    // a missing key.
    EXPECT_EQ(files.files.size(), 1u);
    EXPECT_EQ(files.files["\\kolvam\\CTL\\SECUEN.CIA"], "00000401");

    ASSERT_TRUE(files.append_file("c:\\resulta.tx", "a").is_ok());
    ASSERT_TRUE(files.append_file("C:\\RESULTA.TX", "b").is_ok());
    EXPECT_EQ(files.files["c:\\resulta.tx"], "ab");

    ASSERT_TRUE(files.copy_file("c:\\resulta.tx", "c:\\copia.tx").is_ok());
    EXPECT_TRUE(files.exists("c:\\COPIA.TX"));
    ASSERT_TRUE(files.remove_file("C:\\Copia.tx").is_ok());
    EXPECT_FALSE(files.exists("c:\\copia.tx"));

    Status status = files.read_file("c:\\nada.tx", &contents);
    EXPECT_TRUE(status.is_not_found());
    EXPECT_NE(status.message().find("c:\\nada.tx"), std::string::npos);
}

TEST(MemoryFiles, FailingWritesNameTheFileAndKeepTheOldContents)
{
    MemoryFileSystem files;
    files.files["c:\\resulta.tx"] = "old";
    // The failure is set up under another spelling than the append uses, so it has to be matched
    // without regard to case.
    files.failing_writes["C:\\RESULTA.TX"] = true;
    Status status = files.append_file("c:\\resulta.tx", "new");
    EXPECT_FALSE(status.is_ok());
    EXPECT_NE(status.message().find("resulta.tx"), std::string::npos);
    // The append must not have changed the stored text before failing: neither "oldnew" nor "new"
    // may be seen here.
    EXPECT_EQ(files.files["c:\\resulta.tx"], "old");

    files.failing_writes[MemoryFileSystem::key("c:\\resulta.tx")] = false;
    files.failing_writes.erase("C:\\RESULTA.TX");
    // With the failure switched off, the same file can be written again, so the earlier error
    // leaves no lasting effect.
    EXPECT_TRUE(files.write_file("c:\\resulta.tx", "new").is_ok());
}

}
}
