// The launcher and engine programs run as separate processes, headless, the launcher's user
// script naming the script each engine run follows.

#include "launcher/advisor/log_records.h"
#include "launcher_fixture.h"
#include "support/program.h"

#include <regex>

namespace {

using namespace launcher_test;

class LauncherProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(VOK_ENGINE_PROGRAM, folder.folders.install / "vok");
        folder.add_current_student();
    }

    fs::path file(const std::string& name) const { return folder.folders.machine.parent_path() / name; }

    // Runs the launcher with `script` after the language chooser's Ok; its exit code.
    int run_launcher(const std::string& script)
    {
        folder.write(file("launcher-script.txt"), "click caption Ok\n" + script);
        test_support::ProgramRun const launcher = test_support::run_program({ { VOK_LAUNCHER_PROGRAM },
            test_support::folder_variables(folder.folders,
                { "VOK_DESKTOP=headless", "VOK_OPERATOR=" + file("launcher-script.txt").string(),
                    "VOK_TRANSCRIPT=" + file("launcher.txt").string() }) });
        errors = launcher.errors;
        return launcher.exit_code;
    }

    Folder folder;
    // What the launcher wrote to standard error.
    std::string errors;
};

TEST_F(LauncherProgram, EachEngineRunFollowsTheScriptNamedForItAndWritesItsTranscriptBeside)
{
    // The first run's script cannot be read, which only that engine run reports; the second
    // run follows none, although the launcher's own script is in its environment.
    ASSERT_EQ(
        run_launcher("engine " + file("missing.txt").string() + "\nclick face 130\nclick face 132\n"), 0)
        << errors;
    std::string const transcript = Folder::read(file("launcher.txt"));
    EXPECT_NE(transcript.find("next program follows " + file("missing.txt").string()), std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("ended 2"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("ended 0"), std::string::npos) << transcript;
    EXPECT_NE(errors.find("Cannot read the operator script"), std::string::npos);
    EXPECT_FALSE(fs::exists(file("launcher-1.txt")));
    std::string const second = Folder::read(file("launcher-2.txt"));
    EXPECT_NE(second.find("window"), std::string::npos) << second;
    EXPECT_EQ(folder.request(), "KOLVA601\r\n");
}

TEST_F(LauncherProgram, PracticePopUpRunsTheEngineWhichFollowsItsOwnScript)
{
    folder.write(file("cancel.txt"), "click caption Cancelar\n");
    ASSERT_EQ(run_launcher("engine " + file("cancel.txt").string() + "\nclick face 128\nmenu Centro libre\n"), 0)
        << errors;
    EXPECT_EQ(folder.request(), "KOLVA311\r\n");
    std::string const engine = Folder::read(file("launcher-1.txt"));
    // The engine asked for a text of the student's own, and its user cancelled.
    EXPECT_NE(engine.find("click #"), std::string::npos) << engine;
    EXPECT_NE(engine.find("\"Cancelar\""), std::string::npos) << engine;
    EXPECT_NE(engine.find("\"\xc2\xbf" "Con qu\xc3\xa9 texto quieres practicar?\""), std::string::npos) << engine;
}

// The advice panel's text each time the transcript shows it, in order: the labels of three
// lines.
std::vector<std::string> advice_shown(const std::string& transcript)
{
    std::vector<std::string> shown;
    std::regex const label("create #[0-9]+ label at [0-9,]+ [0-9x]+ \"([^\"]*\n[^\"]*)\"");
    for (auto found = std::sregex_iterator(transcript.begin(), transcript.end(), label); found != std::sregex_iterator(); ++found)
        shown.push_back((*found)[1]);
    return shown;
}

TEST_F(LauncherProgram, AdviceAfterALogPackedAndGrownAgainBetweenRunsIsAFreshLaunchers)
{
    using advisor_test::part;
    fs::path const log = folder.folders.install / "BITACORA.DBF";
    advisor_test::append_records(log, { { "ANA", "Evaluación inicial", "EV0", 250 }, part("Lección 1", "EJ4"), part("Lección 1", "PR3"),
        { "BETO", "Evaluación inicial", "EV0", 280 } });
    // The supervisor packs ANA's records away, and another machine's student logs as many again.
    fs::path const packed = file("packed.dbf");
    advisor_test::append_records(packed, { { "BETO", "Evaluación inicial", "EV0", 280 }, { "BETO", "Lección 1", "EJ4" },
        { "BETO", "Lección 1", "EJ5" }, { "BETO", "Lección 1", "PR3" } }, true);
    // The engine, started twice, leaves the packed log in place just before its second run.
    fs::path const engine = folder.folders.install / "vok";
    fs::rename(engine, folder.folders.install / "vok-engine");
    folder.write(engine, "#!/bin/sh\nif [ -e '" + file("ran").string() + "' ]; then cp '" + packed.string() + "' '" + log.string() + "'; fi\n"
        "touch '" + file("ran").string() + "'\nexec '" + (folder.folders.install / "vok-engine").string() + "' \"$@\"\n");
    fs::permissions(engine, fs::perms::owner_all);

    // Help twice, then the advice opened and the launcher ended.
    ASSERT_EQ(run_launcher("click face 132\nclick face 132\nwait 1\nclick face 164\nclick face 131\n"), 0) << Folder::read(file("errors.txt"));
    std::string const open = Folder::read(file("launcher.txt"));
    ASSERT_EQ(Folder::read(log), Folder::read(packed));
    ASSERT_EQ(run_launcher("click face 164\nclick face 131\n"), 0) << Folder::read(file("errors.txt"));
    std::string const fresh = Folder::read(file("launcher.txt"));

    std::vector<std::string> const after_runs = advice_shown(open);
    std::vector<std::string> const fresh_advice = advice_shown(fresh);
    ASSERT_FALSE(fresh_advice.empty()) << fresh;
    ASSERT_FALSE(after_runs.empty()) << open;
    EXPECT_EQ(after_runs.back(), fresh_advice.back()) << open;
}

TEST_F(LauncherProgram, TranscriptThatCannotBeWrittenIsSaid)
{
    fs::create_directories(file("launcher.txt")); // a folder where the file goes
    EXPECT_EQ(run_launcher(""), 1);
    EXPECT_NE(errors.find("Cannot write the transcript"), std::string::npos);
}

TEST_F(LauncherProgram, TranscriptIsWrittenAsUtf8)
{
    auto holder = folder.hold("len/VOKIONES1.DBF", vok::dbf::OpenMode::Exclusive);
    EXPECT_EQ(run_launcher("answer ok\n"), 1);
    std::string const transcript = Folder::read(file("launcher.txt"));
    // Text 34 of the Spanish translation file holds an accented letter.
    EXPECT_NE(transcript.find("est\xc3\xa1"), std::string::npos) << transcript;
    EXPECT_NE(errors.find("est\xc3\xa1"), std::string::npos);
}

}
