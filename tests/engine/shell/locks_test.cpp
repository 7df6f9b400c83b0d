/*
 * Checks how the engine's lock helpers behave while a second handle on the same students table
 * holds its first record. The desktop's operator callback stands in for the user and notes the
 * time, in hundredths of a second, of each pause and each message box. A test opens the table, has
 * the other handle take its lock, installs the operator and then calls RLOQUEA or FLOQUEA. The
 * lists of times show how often the lock was tried.
 */
#include "install_folder.h"

#include "platform/dbf/testing/file_layers.h"

#include <gtest/gtest.h>

namespace {

using namespace shell_test;

// The engine with its students table open, and another program holding the first record.
class Locks : public ::testing::Test {
protected:
    void SetUp() override
    {
        install.add_student({ .NOM = "ANA" });
        // These tests do not go through engine::run, so the message texts are put into the state
        // by hand.
        engine.state.aTa.set(395, "Registro ocupado");
        engine.state.aTa.set(396, "Tabla ocupada");
    }
    void open(bool network)
    {
        // Set before the table is opened, since the mode decides whether another handle can open
        // the same file.
        engine.state.lRed = network;
        engine::open_table(engine, engine::areas::students, "\\kolvam\\ALUMNOS.DBF", engine::aliases::students, "ALUMNOS");
        engine.tables.current()->go_top();
    }
    void hold_first_record()
    {
        // Kept in a member so that the lock lasts until unlock_all or the end of the test.
        other = install.open("kolvam/ALUMNOS.DBF", vok::dbf::OpenMode::Shared);
        other->go_top();
        ASSERT_TRUE(other->lock_record().is_ok());
    }
    // The operator: answers boxes, notes when each timed wait starts, and does `at_wait`.
    void operate(std::function<std::optional<vok::Action>(std::int64_t time)> at_wait = {})
    {
        desktop.set_operator([this, at_wait](const vok::ScreenView& view) {
            if (view.message_box) {
                box_times.push_back(view.time);
                return vok::Action::answer();
            }
            wait_times.push_back(view.time);
            // Without an action from at_wait the pause runs its full length.
            if (at_wait) {
                if (auto action = at_wait(view.time))
                    return *action;
            }
            return vok::Action::nothing();
        });
    }

    // `files` and `engine` are built from the members above them, and `other` is closed before the
    // folder is removed, so this order matters.
    InstallFolder install;
    vok::HeadlessDesktop desktop;
    vok::RealFileSystem files { install.folders };
    engine::Engine engine { desktop, files };
    std::unique_ptr<vok::dbf::Table> other;
    std::vector<std::int64_t> wait_times;
    std::vector<std::int64_t> box_times;
};

TEST_F(Locks, ElevenTriesOneSecondApartThenMessage)
{
    open(true);
    hold_first_record();
    operate();
    EXPECT_FALSE(engine::RLOQUEA(engine));
    // A pause of 100 follows each refused try, the eleventh included: tries at 0 to 1000, then the
    // box at 1100.
    EXPECT_EQ(wait_times, (std::vector<std::int64_t> { 0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000 }));
    EXPECT_EQ(box_times, std::vector<std::int64_t> { 1100 });
    EXPECT_EQ(desktop.boxes(), std::vector<std::string> { "Registro ocupado" });
    EXPECT_FALSE(engine.tables.current()->holds_lock(1));
}

TEST_F(Locks, KeyEndsOnePauseEarlyAndIsConsumed)
{
    open(true);
    hold_first_record();
    bool pressed = false;
    operate([&](std::int64_t time) -> std::optional<vok::Action> {
        // The callback is asked again within the same pause after 50 have passed, so 200 and the
        // first 250 in the list below belong to one pause.
        if (time == 200)
            return vok::Action::pass(50);
        // The fourth pause also starts at 250. Without the flag it would get a key as well.
        if (time == 250 && !pressed) {
            pressed = true;
            return vok::Action::key('x');
        }
        return std::nullopt;
    });
    // The other handle's lock on a single record is enough to refuse the lock on the whole table.
    EXPECT_FALSE(engine::FLOQUEA(engine));
    // The third pause ends at 2.5 s; the fourth try follows at once.
    EXPECT_EQ(wait_times, (std::vector<std::int64_t> { 0, 100, 200, 250, 250, 350, 450, 550, 650, 750, 850, 950 }));
    // Eleven pauses of 100, less the 50 cut from the third, give 1050.
    EXPECT_EQ(box_times, std::vector<std::int64_t> { 1050 });
    EXPECT_EQ(desktop.boxes(), std::vector<std::string> { "Tabla ocupada" });
    // The key was taken from the keyboard: a later wait does not see it.
    vok::Desktop::Loop loop(desktop);
    EXPECT_EQ(desktop.wait(1).code, vok::events::none);
}

TEST_F(Locks, SucceedsAsSoonAsTheRecordIsFree)
{
    open(true);
    hold_first_record();
    operate([&](std::int64_t time) -> std::optional<vok::Action> {
        // The record comes free as the fourth pause begins. That pause still runs out, and the try
        // at 400 succeeds.
        if (time == 300)
            other->unlock_all();
        return std::nullopt;
    });
    EXPECT_TRUE(engine::RLOQUEA(engine));
    EXPECT_EQ(wait_times, (std::vector<std::int64_t> { 0, 100, 200, 300 }));
    EXPECT_TRUE(desktop.boxes().empty());
    EXPECT_TRUE(engine.tables.current()->holds_lock(1));
    // A refusal to the other handle shows that the lock is really on the file and not just noted
    // by the engine.
    EXPECT_FALSE(other->lock_record().is_ok());
    engine::UNLOQUEA(engine);
    EXPECT_TRUE(other->lock_record().is_ok());
}

TEST_F(Locks, SingleUserModeLocksNothing)
{
    open(false);
    operate();
    // True here means that the caller may go on, not that a lock was taken: holds_lock stays false
    // below.
    EXPECT_TRUE(engine::RLOQUEA(engine));
    EXPECT_TRUE(engine::FLOQUEA(engine));
    EXPECT_TRUE(wait_times.empty());
    EXPECT_FALSE(engine.tables.current()->holds_lock(1));
    engine::UNLOQUEA(engine);
    EXPECT_TRUE(desktop.boxes().empty());
}

TEST_F(Locks, AFailureOtherThanAnotherProgramsLockIsSaidAtOnce)
{
    engine.state.aTa.set(engine::file_texts::not_locked, "No se pudo reservar el registro en la tabla");
    vok::dbf::RefusingLocksFileLayer refusing;
    // In place before open, so that the students table is opened through the refusing layer.
    vok::dbf::ScopedDefaultFileLayer const layer(refusing);
    open(true);
    operate();
    EXPECT_FALSE(engine::RLOQUEA(engine));
    EXPECT_FALSE(engine::FLOQUEA(engine));
    // No retries and no blame on another machine: the table and the reason, without a wait.
    EXPECT_TRUE(wait_times.empty());
    // One box for each of the two calls, both at time 0.
    EXPECT_EQ(box_times, (std::vector<std::int64_t> { 0, 0 }));
    std::string const said = "No se pudo reservar el registro en la tabla\r\nALUMNOS.DBF: locking failed: Bad file descriptor.";
    EXPECT_EQ(desktop.boxes(), (std::vector<std::string> { said, said }));
}

}
