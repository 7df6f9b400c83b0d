// The launcher's start-up against a built install folder, with a fake engine.

#include "launcher_fixture.h"

#include "engine/common/file_messages.h"

namespace {

using namespace launcher_test;

// Compared with the request as a whole, so the line end counts as part of it.
constexpr const char* registration_request = "KOLVA101\r\n";

// Tests that walk a table of cases build a new Folder and FakeEngine for each case instead of
// using these members, so that files left by one case cannot decide the next.
class StartUp : public ::testing::Test {
protected:
    // Stands before the engine, which is built from it: members are initialised in the order of
    // their declaration.
    Folder folder;
    FakeEngine engine { folder };
    // Stays empty unless a test passes it to the launcher through noting_hooks.
    std::vector<std::string> calls;
};

TEST_F(StartUp, FirstRunRegistersAndEndsWithoutAStudent)
{
    struct Case {
        const char* name;
        std::function<void(const Folder&)> registration;
        bool main_window;
    };
    // Builds the effect of a registration. The student is added without the leading "@" while the
    // file keeps it: "@ANA" adds ANA and writes "@ANA". "ANA@HOME" has no leading sign and is
    // added whole. The inner lambda copies both arguments because it runs after this one has
    // returned.
    auto const leaves = [](std::string name, bool active = true) {
        return [name, active](const Folder& f) {
            f.add_student({ name.substr(name.find_first_not_of('@')), 0, active ? " " : "*" });
            f.write_machine("UltAlumno.tx", name);
        };
    };
    const Case cases[] = {
        { "no student registered", [](const Folder&) {}, false },
        { "the new student declined the evaluation", leaves("@ANA"), false },
        { "a blank current-student file", [](const Folder& f) { f.write_machine("UltAlumno.tx", "  \r\n"); }, false },
        { "only a removed student", leaves("ANA", false), false },
        { "a student chosen", leaves("ANA"), true },
        // Only a leading "@" asks the launcher to end.
        { "a name holding an @", leaves("ANA@HOME"), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder fresh;
        FakeEngine fake(fresh);
        // Keyed by the action code, the same "101" that the engine is then expected to have been
        // given.
        fake.effects["101"] = c.registration;
        std::vector<std::string> noted;
        LauncherRun run(fresh, std::ref(fake), noting_hooks(&noted));
        // Ending without a student is no failure: the exit code is 0 whether or not the toolbar
        // came up.
        EXPECT_EQ(run.run({}), 0);
        EXPECT_EQ(fake.codes, std::vector<std::string> { "101" });
        EXPECT_EQ(fresh.request(), registration_request);
        // The main window stands before the registration; the toolbar only after it.
        EXPECT_NE(run.state().oWin, vok::no_control);
        EXPECT_EQ(run.state().oXbp41 != vok::no_control, c.main_window);
        // The hooks serve as a second sign of how far the start got: none is called when it ends
        // at the registration.
        EXPECT_EQ(noted.empty(), !c.main_window);
        EXPECT_TRUE(run.desktop.boxes().empty());
    }
}

TEST_F(StartUp, CurrentStudentFileDecidesTheRegistration)
{
    struct Case {
        const char* file;
        std::vector<Student> students;
        bool registers;
    };
    // A line end after the name is dropped but a blank before it is not: "ANA\r\n" finds ANA, "
    // ANA" finds nobody and registers.
    const Case cases[] = {
        { "ANA", { { "ANA", 300 } }, false },
        { "ANA\r\n", { { "ANA", 300 } }, false },
        // Names compare exactly: ANA is not ANABEL.
        { "ANA", { { "ANABEL", 300 }, { "ANA", 0 } }, true },
        { "ANA", { { "ANABEL", 300 } }, true },
        // A student without an initial evaluation is asked again at every start.
        { "ANA", { { "ANA", 0 } }, true },
        { "", { { "ANA", 300 } }, true },
        { " ANA", { { "ANA", 300 } }, true },
        // A removed student is no current student: the registration comes first, as for an
        // unknown name (the engine would not work for that student either).
        { "ANA", { { "ANA", 300, "*" } }, true },
        { "ANA", { { "ANA", 300, "*" }, { "BEA", 300 } }, true },
    };
    for (const auto& c : cases) {
        // Takes the first student for the label, so each case needs at least one.
        SCOPED_TRACE(std::string("file \"") + c.file + "\", first student " + c.students.front().NOM);
        Folder fresh;
        for (const auto& student : c.students)
            fresh.add_student(student);
        fresh.write_machine("UltAlumno.tx", c.file);
        FakeEngine fake(fresh);
        LauncherRun run(fresh, std::ref(fake));
        run.run({});
        // No effect is set for "101", so the registration changes nothing and just the number of
        // engine runs tells the cases apart.
        EXPECT_EQ(fake.codes.size(), c.registers ? 1u : 0u);
    }
}

TEST_F(StartUp, PreparesTheMachineFolderAndReadsThePracticeCourses)
{
    folder.add_current_student();
    // Differs from the installed table, so the comparison below fails if an existing copy is kept
    // rather than replaced.
    folder.write(folder.folders.machine / "FRAZAR.DBF", "an old copy");
    // The file is empty: its presence alone turns lNivelB on.
    folder.write_machine("lNivelB.tx", "");
    folder.write_machine("lengua.tx", "2");
    LauncherRun run(folder, std::ref(engine), noting_hooks(&calls));
    EXPECT_EQ(run.run({}), 0);

    for (const char* table : { "FRAZAR.DBF", "TEMP.DBF" })
        EXPECT_EQ(Folder::read(folder.folders.machine / table), Folder::read(folder.folders.install / table)) << table;
    EXPECT_TRUE(run.state().lNivelB);
    EXPECT_EQ(run.state().nLenguaAct, 2);
    EXPECT_EQ(run.state().cLenguaAct, 'I');
    // The English lessons table, in record order; entries without a record stay empty.
    auto const name = [](const std::string& entry) { return std::string(vok::trim(entry)); };
    EXPECT_EQ(name(run.state().Centr[1]), "Centre");
    EXPECT_EQ(run.state().Centr[3], "");
    EXPECT_EQ(name(run.state().Colum[3]), "Col. test, own");
    EXPECT_EQ(name(run.state().Pagin[2]), "Page own text");
    EXPECT_EQ(run.state().Pagin[4], "");
    EXPECT_EQ(run.state().ULT_REGI, 0);
    EXPECT_EQ(run.state().TIEMPO_PR, 1800);
    EXPECT_EQ(run.state().TTT, "12:00:00");
    // The order is part of the expectation, not just the set of calls.
    EXPECT_EQ(calls, (std::vector<std::string> { "CHECA_ESTADO", "CONFITEC", "QUE_HACER" }));
    EXPECT_TRUE(engine.codes.empty());
}

TEST_F(StartUp, PracticeListsTakeNoMoreThanTheyHold)
{
    folder.add_current_student();
    {
        // The inner block closes the exclusively held table before the launcher starts, which
        // would otherwise end with the table in use.
        auto lessons = folder.hold("len/VOKIONES1.DBF", vok::dbf::OpenMode::Exclusive);
        ASSERT_TRUE(lessons);
        for (int extra = 1; extra <= 4; ++extra) {
            ASSERT_TRUE(lessons->append_blank().is_ok());
            lessons->set_text("CURSO", "Curso de centro");
            lessons->set_text("LECCION", "Extra " + std::to_string(extra));
        }
    }
    LauncherRun run(folder, std::ref(engine));
    run.run({});
    // The shipped entries keep their places 1 and 2, so the extras begin at 3.
    EXPECT_EQ(vok::trim(run.state().Centr[2]), "Centro libre");
    // Extra 1, 2 and 3 take places 3, 4 and 5; the fourth record finds the list full and is left
    // out.
    EXPECT_EQ(vok::trim(run.state().Centr[5]), "Extra 3");
}

TEST_F(StartUp, TablesInUseEndTheLauncherWithTheirMessage)
{
    // An empty message stands for text 34 of the translations the run itself has loaded.
    struct Case {
        const char* table;
        std::string message;
    };
    const Case cases[] = {
        { "len/VOKIONES1.DBF", "" }, // text 34, from the translation file
        { "ALUMNOS.DBF", "** PROBLEMAS CON EL ARCHIVO DE ALUMNOS INICIAL 1. REPORTAR AL SUPERVISOR. **" },
        { "BITACORA.DBF", "** PROBLEMAS CON EL ARCHIVO DE BITACORA INICIAL. REPORTAR AL SUPERVISOR. **" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Folder fresh;
        fresh.add_current_student();
        // Has to live until the run is over, as the table is in use just as long as this holds it.
        auto holder = fresh.hold(c.table, vok::dbf::OpenMode::Exclusive);
        FakeEngine fake(fresh);
        LauncherRun run(fresh, std::ref(fake));
        EXPECT_EQ(run.run(vok::ScriptOperator().whenever(vok::steps::answer_box())), 1);
        ASSERT_EQ(run.desktop.boxes().size(), 1u);
        EXPECT_EQ(run.desktop.boxes()[0], c.message.empty() ? run.state().aTa[34] : c.message);
        // The start stops before the toolbar is created.
        EXPECT_EQ(run.state().oXbp41, vok::no_control);
    }
}

TEST_F(StartUp, StudentsTableInUseAfterTheRegistration)
{
    // Declared outside the effect, which fills it by reference, so the table stays held after the
    // registration returns and the launcher goes on to open it.
    std::unique_ptr<vok::dbf::Table> holder;
    engine.effects["101"] = [&holder](const Folder& f) {
        f.add_student({ "ANA", 300 });
        f.write_machine("UltAlumno.tx", "ANA");
        holder = f.hold("ALUMNOS.DBF", vok::dbf::OpenMode::Exclusive);
    };
    LauncherRun run(folder, std::ref(engine));
    EXPECT_EQ(run.run(vok::ScriptOperator().whenever(vok::steps::answer_box())), 1);
    // This message differs from the one for the first opening, which shows that the table opened
    // before the registration and failed only after it.
    EXPECT_EQ(run.desktop.boxes(), std::vector<std::string> { "** PROBLEMAS CON EL ARCHIVO DE ALUMNOS 2. REPORTAR AL SUPERVISOR. **" });
}

TEST_F(StartUp, MissingTranslationFileEndsAfterTheCopies)
{
    folder.add_current_student();
    fs::remove(folder.folders.install / "len" / "traduc1.tx");
    LauncherRun run(folder, std::ref(engine));
    // A fatal message ends the launcher with a failure code, as it does the engine.
    EXPECT_EQ(run.run(vok::ScriptOperator().whenever(vok::steps::answer_box())), 1);
    EXPECT_EQ(run.desktop.boxes(), std::vector<std::string> { vok::file_messages::translations_unusable(1) });
    // The copy is there although the start failed, so the tables are copied before the
    // translations are read.
    EXPECT_TRUE(fs::exists(folder.folders.machine / "FRAZAR.DBF"));
    EXPECT_TRUE(engine.codes.empty());
}

}
