// An engine killed with SIGKILL in the middle of its writes: the tables still open, every
// record written before the kill is intact, and only the one in flight may be missing or part
// written.

#include "engine/progress/study_log.h"
#include "engine/shell/shell.h"

#include "engine/students/students.h"
#include "support.h"
#include "support/write_points.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace engine::testing {
namespace {

// Each test lets a forked child do the writing and die, then reads the tables from the parent,
// whose own engine has not taken part in those writes.
class CrashTest : public ProgressTest {
protected:
    // Runs `write(1)`, `write(2)` ... in a child process that reports each finished write on a
    // pipe, and kills it with SIGKILL `delay` microseconds after the report of write `writes`,
    // while a later write is under way. Gives the last write reported before the kill.
    static int kill_during(int writes, int delay, const std::function<void(int)>& write)
    {
        int ends[2];
        // The -1 fails the callers' check that at least the requested number of writes was
        // reported, so a pipe that cannot be made fails the test.
        if (pipe(ends) != 0)
            return -1;
        pid_t const child = fork();
        if (child == 0) {
            close(ends[0]);
            // The loop has no end of its own: the child leaves it when it is killed or when a
            // report cannot be sent.
            for (int index = 1;; ++index) {
                write(index);
                // The leading colons reach the system call, since the parameter has the same name.
                // The report goes out only after the write has returned, so a number read by the
                // parent stands for a finished write. On failure _exit leaves without running the
                // parent's cleanup in the child.
                if (::write(ends[1], &index, sizeof index) != sizeof index)
                    _exit(1);
            }
        }
        // The parent must give up its copy of the writing end. Otherwise the last read loop would
        // never see the end of the pipe and would hang.
        close(ends[1]);
        int last = 0;
        int reported = 0;
        while (last < writes && read(ends[0], &reported, sizeof reported) == sizeof reported)
            last = reported;
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        // SIGKILL cannot be caught, so the child gets no chance to flush or close its tables.
        kill(child, SIGKILL);
        // After this the child is gone and its files are closed, so the tables no longer change
        // and can be opened exclusively.
        waitpid(child, nullptr, 0);
        // Reports sent during the delay are still in the pipe after the child's death. With 40
        // writes asked for, last may end at 43, and the callers' bounds need this later number.
        while (read(ends[0], &reported, sizeof reported) == sizeof reported)
            last = reported;
        close(ends[0]);
        return last;
    }

    // Gives each write a speed that can be worked out again from its record number: write 1 gives
    // 101 and write 399 gives 499, after which the values start over at 100.
    static double speed_of(int write) { return 100 + write % 400; }

    // A failed open is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value. Callers check the pointer themselves.
    std::unique_ptr<vok::dbf::Table> open_alone(std::string_view table)
    {
        std::unique_ptr<vok::dbf::Table> opened;
        vok::Status const status = vok::dbf::Table::open(path_of(table), vok::dbf::OpenMode::Exclusive, &opened);
        EXPECT_TRUE(status.is_ok()) << status.message();
        return opened;
    }
};

struct Moment {
    int writes;
    int delay; // microseconds after the last report
};
// Kills right after a report and a little later land at different points of the next write, both
// early and after some hundred records.
constexpr Moment moments[] = { { 1, 0 }, { 40, 30 }, { 150, 0 }, { 320, 200 } };

TEST_F(CrashTest, KilledDuringLogAppendsLosesAtMostTheRecordInFlight)
{
    for (bool const network : { false, true }) {
        for (Moment const moment : moments) {
            SCOPED_TRACE(std::to_string(moment.writes) + (network ? " network" : " single"));
            // Each round starts from an empty table, so record n comes from write n and its speed
            // can be checked by number.
            std::filesystem::remove(path_of("BITACORA"));
            ASSERT_TRUE(vok::dbf::create_table(path_of("BITACORA"), vok::schemas::BITACORA()).is_ok());
            int const last = kill_during(moment.writes, moment.delay, [&](int write) {
                // The tables are opened in the child, as part of its first write, so the parent
                // holds no handle to them when the kill comes.
                if (write == 1)
                    open_tables(network);
                BITACOR(engine, "14:17:30", 0.9, engine.state.W2_NOMY, text(129), oem("Lección 4"), "EJ2", speed_of(write), 80);
            });
            ASSERT_GE(last, moment.writes);

            std::unique_ptr<vok::dbf::Table> log = open_alone("BITACORA");
            ASSERT_TRUE(log);
            // If write 41 was the last reported, the table must count 41 records, or 42 when the
            // next append had already been counted.
            EXPECT_GE(log->record_count(), last);
            EXPECT_LE(log->record_count(), last + 1);
            for (int number = 1; number <= log->record_count(); ++number) {
                log->go_to(number);
                // The record in flight too, once counted, is whole.
                std::string const student { vok::trim_right(log->text("ALUMNO")) };
                ASSERT_EQ(student, "ANA") << number;
                EXPECT_EQ(log->text("PARTE"), "EJ2") << number;
                EXPECT_EQ(log->number("PPM"), speed_of(number)) << number;
                EXPECT_EQ(log->number("PUNTAJE"), 80) << number;
            }
        }
    }
}

TEST_F(CrashTest, KilledDuringStudentUpdatesLeavesTheOtherRecordsAsTheyWere)
{
    // Three students; the engine keeps rewriting the second one's record.
    {
        // The inner block closes this exclusive table before any child tries to open it.
        std::unique_ptr<vok::dbf::Table> students = open_alone("ALUMNOS");
        ASSERT_TRUE(students && students->zap().is_ok());
        for (auto const& [name, period] : { std::pair { "ANA", 7.0 }, { "BEA", 8.0 }, { "CARLOS", 9.0 } }) {
            ASSERT_TRUE(students->append_blank().is_ok());
            ASSERT_TRUE(students->set_text("NOM", name).is_ok());
            ASSERT_TRUE(students->set_number("ULT_TIEMPO", period).is_ok());
            ASSERT_TRUE(students->set_number("ULT_BLOQUE", 20).is_ok());
        }
    }
    // Runs from 1 to 90: write 89 gives 90, and write 90 starts again at 1.
    auto period_of = [](int write) { return 1 + write % 90; };
    for (bool const network : { false, true }) {
        for (Moment const moment : moments) {
            SCOPED_TRACE(std::to_string(moment.writes) + (network ? " network" : " single"));
            int const last = kill_during(moment.writes, moment.delay, [&](int write) {
                // The buffer is loaded from record 2 before the first rewrite. The loop changes
                // only three of its fields, and the name and the block size must come back
                // unchanged.
                if (write == 1) {
                    open_tables(network);
                    engine.tables.select(areas::students);
                    engine.tables.current()->go_to(2);
                    ALUX_AW(engine);
                }
                // All three values derive from the same write number, so a record mixed from two
                // writes would contradict itself.
                engine.state.W2_EV_INIY = write;
                engine.state.W2_ULT_TIY = period_of(write);
                engine.state.W2_ULT_LEY = "L" + std::to_string(write);
                engine.tables.current()->go_to(2);
                WA_ALUX(engine);
            });
            ASSERT_GE(last, moment.writes);

            std::unique_ptr<vok::dbf::Table> students = open_alone("ALUMNOS");
            ASSERT_TRUE(students);
            ASSERT_EQ(students->record_count(), 3);
            for (auto const& [number, name, period] : { std::tuple { 1, "ANA", 7.0 }, { 3, "CARLOS", 9.0 } }) {
                students->go_to(number);
                EXPECT_EQ(vok::trim_right(students->text("NOM")), name);
                EXPECT_EQ(students->number("ULT_TIEMPO"), period);
                EXPECT_EQ(students->number("ULT_BLOQUE"), 20);
            }
            // The updated record holds the last reported write, or the whole one in flight.
            students->go_to(2);
            EXPECT_EQ(vok::trim_right(students->text("NOM")), "BEA");
            EXPECT_EQ(students->number("ULT_BLOQUE"), 20);
            // This field tells which write the record holds, and the other two must agree with it:
            // 40 goes with a period of 41 and the lesson L40.
            auto const initial = static_cast<int>(students->number("EV_INICIAL"));
            EXPECT_TRUE(initial == last || initial == last + 1) << initial << " after " << last;
            EXPECT_EQ(students->number("ULT_TIEMPO"), period_of(initial));
            EXPECT_EQ(vok::trim_right(students->text("ULT_LEC")), "L" + std::to_string(initial));
        }
    }
}

// Every write a log append and a registration make, through the file layer: a crash after any
// of them leaves every table whole in our reader and in dbfdump.
TEST_F(CrashTest, ACrashAfterAnyWriteOfALogAppendOrARegistrationLeavesWholeRecords)
{
    // One operation that adds a record: the table it touches and a function that does it and tells
    // whether it succeeded.
    struct Case {
        std::string_view name;
        std::string_view table;
        std::function<bool(Engine&)> append;
    } const cases[] = {
        { "log append", "BITACORA",
            [](Engine& engine) {
                return BITACOR(engine, "14:17:30", 0.9, engine.state.W2_NOMY, "CURSO", "LECCION 4", "EJ2", 238, 80);
            } },
        { "registration", "ALUMNOS",
            [](Engine& engine) {
                engine.tables.select(areas::students);
                engine.state.W2_NOMY = "BEA";
                engine.state.W2_EDAD_Y = 2;
                engine.state.W2_EV_INIY = 215;
                engine.state.W2_ULT_TIY = 12;
                engine.state.W2_ULT_BLY = 24;
                engine.state.W2_FEC_INY = { 5, 3, 2024 };
                return append_locked(engine, [&engine](vok::dbf::Table& record) {
                    vok::Status const written = write_student_buffer(record, engine.state);
                    vok::Status const active = record.set_text("STATUS", " ");
                    // The first failure is the one reported; the result of setting STATUS counts
                    // only if the buffer was written.
                    return written.is_ok() ? active : written;
                });
            } },
    };
    for (auto const& item : cases) {
        for (bool const network : { false, true }) {
            SCOPED_TRACE(std::string(item.name) + (network ? ", network" : ", single"));
            // One record already there.
            add_log({ { .student = "ANA", .lesson = "LECCION 1", .section = "EJ1" } });
            vok::dbf::RecordingFileLayer recording;
            std::string before;
            std::vector<vok::dbf::FileChange> changes;
            {
                // Installed before the tables are opened, so that their writes pass through the
                // recording. The block's end removes it again.
                vok::dbf::ScopedDefaultFileLayer const installed(recording);
                open_tables(network);
                before = test_support::file_bytes(path_of(item.table));
                // Taken together with the bytes before the append, this count leaves out what
                // opening the tables wrote, so the changes start exactly from those bytes.
                size_t const earlier = recording.changes_to(path_of(item.table)).size();
                ASSERT_TRUE(item.append(engine));
                changes = test_support::changes_after(recording, path_of(item.table), earlier);
                engine.tables.close_all();
            }
            // The streamed text is evaluated only when the check fails, so front is not called on
            // an empty list.
            EXPECT_TRUE(boxes().empty()) << boxes().front();
            std::string const after = test_support::file_bytes(path_of(item.table));
            test_support::check_every_write_point(folder.path(), before, after, changes);
        }
    }
}

}
}
