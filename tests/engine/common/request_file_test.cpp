/*
 * Exercises the file through which a launcher hands the engine a three-character action code.
 * with_action_code builds the new contents, write_request writes them and leaves the file locked
 * through a RequestLock, and release_request_lock frees it from the engine's side, finding the
 * inherited descriptor by an environment variable. Files, descriptors and locks are real, in a
 * temporary folder, while waiting runs on a virtual clock.
 */
#include "engine/common/request_file.h"

#include "platform/desktop/desktop.h"
#include "platform/headless/headless.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty string.
std::string contents_of(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::stringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

TEST(RequestFile, CodeStandsAtCharactersSixToEight)
{
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        { "KOLVA301000", "KOLVA201000" }, // the rest of the installation's content stays
        { "KOLVA", "KOLVA201" },
        { "KOLVA30", "KOLVA201" },
        { "", "     201" }, // a missing or short file is padded, so the engine finds the code
        { "KO", "KO   201" },
        { "KOLVA301\r\n", "KOLVA201\r\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vok::with_action_code(c.before, "201"), c.after) << '"' << c.before << '"';
}

class RequestWrite : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a test goes on.
    void write(const std::string& contents) { std::ofstream(file, std::ios::binary) << contents; }

    test_support::TemporaryFolder folder { "vok-request" };
    // Built from the folder, so it must stay declared after it: members are initialised in the
    // order of declaration.
    fs::path const file = folder / "SECUEN.CIA";
    vok::VirtualClock clock { { 1, 1, 2024 }, 0 };
};

TEST_F(RequestWrite, WritesTheWholeFileAndKeepsItsMode)
{
    vok::RequestLock lock;
    ASSERT_TRUE(vok::write_request(file, "101", clock, 0, &lock).is_ok());
    EXPECT_EQ(contents_of(file), "     101");
    EXPECT_TRUE(lock.held());

    write("KOLVA999ABC");
    ::chmod(file.c_str(), 0640);
    // The lock object still holds the file from the first write and a patience of 0 allows no
    // waiting, so a launcher must not be shut out by its own lock.
    ASSERT_TRUE(vok::write_request(file, "401", clock, 0, &lock).is_ok());
    EXPECT_EQ(contents_of(file), "KOLVA401ABC");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(RequestWrite, AnotherLauncherWaitsUntilTheEngineHasReadTheCode)
{
    write("KOLVA000");
    vok::RequestLock first;
    ASSERT_TRUE(vok::write_request(file, "201", clock, 0, &first).is_ok());

    // Another launcher (another open of the file) waits its patience out, and leaves the file.
    vok::RequestLock second;
    std::int64_t const before = clock.now();
    // The clock counts hundredths, so a patience of 300 is three seconds of virtual time.
    vok::Status const refused = vok::write_request(file, "601", clock, 300, &second);
    EXPECT_TRUE(refused.is_locked()) << refused.message();
    EXPECT_GE(clock.now() - before, 300);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(contents_of(file), "KOLVA201");

    // The engine's copy of the descriptor releases it once the code is read.
    int const inherited = ::dup(first.descriptor());
    ASSERT_GE(inherited, 0);
    ::setenv(vok::request_lock_variable, std::to_string(inherited).c_str(), 1);
    // The copy made by dup shares one open file with the first lock, whose own descriptor stays
    // open. Closing the copy alone would therefore not free the lock; it has to be released
    // explicitly, or the write by the second launcher below would be refused.
    vok::release_request_lock(file);
    ::unsetenv(vok::request_lock_variable);
    EXPECT_EQ(::fcntl(inherited, F_GETFD), -1) << "the engine closes its copy";
    EXPECT_TRUE(vok::write_request(file, "601", clock, 0, &second).is_ok());
    EXPECT_EQ(contents_of(file), "KOLVA601");
}

TEST_F(RequestWrite, ReleaseLeavesDescriptorsOfOtherFilesAlone)
{
    vok::RequestLock lock;
    ASSERT_TRUE(vok::write_request(file, "101", clock, 0, &lock).is_ok());
    for (const char* value : { "", "x", "-1", "99999" }) {
        ::setenv(vok::request_lock_variable, value, 1);
        vok::release_request_lock(file);
    }
    // A descriptor of another file keeps its lock and stays open.
    ::setenv(vok::request_lock_variable, std::to_string(lock.descriptor()).c_str(), 1);
    vok::release_request_lock(folder / "other");
    ::unsetenv(vok::request_lock_variable);
    EXPECT_NE(::fcntl(lock.descriptor(), F_GETFD), -1);
    vok::RequestLock second;
    // Being refused here proves that none of the release calls above dropped the first lock.
    EXPECT_TRUE(vok::write_request(file, "102", clock, 0, &second).is_locked());
}

TEST_F(RequestWrite, TheEngineInheritsTheLockedFile)
{
    vok::RequestLock lock;
    ASSERT_TRUE(vok::write_request(file, "101", clock, 0, &lock).is_ok());
    // A started program sees the descriptor as the launcher has it.
    auto const result = vok::spawn_and_wait("/bin/ls", "/proc/self/fd/" + std::to_string(lock.descriptor()));
    ASSERT_TRUE(result.started) << result.message;
    // The path /proc/self/fd is looked up by ls in its own process, so it exits with 0 only if the
    // descriptor stayed open across the start of the program.
    EXPECT_EQ(result.exit_code, 0);
}

TEST_F(RequestWrite, MissingFolderIsAnError)
{
    vok::RequestLock lock;
    vok::Status const status = vok::write_request(folder / "CTL" / "SECUEN.CIA", "101", clock, 0, &lock);
    EXPECT_FALSE(status.is_ok());
    EXPECT_NE(status.message().find("SECUEN.CIA"), std::string::npos) << status.message();
    EXPECT_FALSE(lock.held());
}

}
