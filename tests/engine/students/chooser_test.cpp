// The student chooser list and the removal of a student, on a students table of their own.

#include "engine/shell/install_folder.h"
#include "engine/students/chooser.h"
#include "support/shipped_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell_test::Student;

vok::Translations const spanish = test_support::shipped_texts(1);

class StudentChooser : public ::testing::Test {
protected:
    StudentChooser()
        : files(folder.folders)
        , engine(desktop, files)
    {
        desktop.open_console_window("vok");
        engine.state.aTa = spanish;
    }

    // The students table opened as the engine has it, selected, on record `record`.
    void open_students(int record = 1)
    {
        vok::Status const opened = engine.tables.use(engine::areas::students, folder.folders.install / "ALUMNOS.DBF",
            engine::aliases::students, vok::dbf::OpenMode::Exclusive);
        ASSERT_TRUE(opened.is_ok()) << opened.message();
        engine.tables.select(engine::areas::students);
        engine.tables.current()->go_to(record);
    }

    vok::dbf::Table& students() { return *engine.tables.alias(engine::aliases::students); }

    std::vector<std::string> names()
    {
        std::vector<std::string> all;
        for (std::int64_t record = 1; record <= students().record_count(); ++record) {
            students().go_to(record);
            all.push_back(std::string(vok::trim(students().text("NOM"))) + students().text("STATUS"));
        }
        return all;
    }

    void run(vok::ScriptOperator script)
    {
        m_script = std::move(script);
        desktop.set_operator([this](const vok::ScreenView& view) { return m_script(view); });
    }

    const vok::ControlState* shown_list() const
    {
        for (const vok::ControlState* state : desktop.controls().controls())
            if (state->kind == vok::ControlKind::EditList)
                return state;
        return nullptr;
    }

    shell_test::InstallFolder folder;
    vok::RealFileSystem files;
    vok::HeadlessDesktop desktop;
    engine::Engine engine;

private:
    vok::ScriptOperator m_script;
};

TEST_F(StudentChooser, ListsActiveStudentsFromTheCurrentRecordAndPositionsOnTheWholeName)
{
    for (const char* name : { "ANABEL", "LUIS", "ANA" })
        folder.add_student({ .NOM = name });
    folder.add_student({ .NOM = "OLGA", .STATUS = "*" });
    open_students(2);
    std::vector<std::string> listed;
    vok::ScriptOperator script;
    script.then([&](const vok::ScreenView&) -> std::optional<vok::Action> {
        if (const vok::ControlState* list = shown_list())
            listed = list->items;
        return vok::Action::nothing();
    });
    script.then(vok::steps::choose("ANA"));
    run(std::move(script));
    engine::MULTIPLE(engine);
    EXPECT_EQ(listed, (std::vector<std::string> { spanish[117], "LUIS", "ANA" }));
    EXPECT_EQ(students().record_number(), 3); // ANA, not ANABEL before her
    EXPECT_EQ(students().record_count(), 4);
    EXPECT_EQ(engine.state.Q, 0);
    EXPECT_EQ(engine.state.QQ, 0);
}

TEST_F(StudentChooser, ClosingTheListChangesNothing)
{
    folder.add_student({ .NOM = "ANA" });
    folder.add_student({ .NOM = "LUIS" });
    open_students(2);
    vok::ScriptOperator script;
    script.then(vok::steps::close());
    run(std::move(script));
    engine::MULTIPLE(engine);
    EXPECT_EQ(students().record_number(), 2);
    EXPECT_EQ(names(), (std::vector<std::string> { "ANA ", "LUIS " }));
}

TEST_F(StudentChooser, ANewNameIsCheckedAsTheRegistrationChecksIt)
{
    struct Case {
        std::string typed;
        std::vector<std::string> names;
        bool refused;
    } const cases[] {
        { "luis", { "ANA ", "LUIS " }, false },
        { "ana", { "ANA " }, false }, // registered already: that student, no second record
        { "abcdefghijklmnopqrst", { "ANA ", "ABCDEFGHIJKLMNO " }, false }, // 15 characters at most
        { "", { "ANA " }, true },
        { " luis", { "ANA " }, true },
        { "a@b", { "ANA " }, true },
        { "a\tb", { "ANA " }, true },
    };
    for (const auto& c : cases) {
        shell_test::InstallFolder own;
        vok::RealFileSystem own_files(own.folders);
        vok::HeadlessDesktop own_desktop;
        own_desktop.open_console_window("vok");
        engine::Engine own_engine(own_desktop, own_files);
        own_engine.state.aTa = spanish;
        own.add_student({ .NOM = "ANA" });
        ASSERT_TRUE(own_engine.tables.use(engine::areas::students, own.folders.install / "ALUMNOS.DBF",
            engine::aliases::students, vok::dbf::OpenMode::Exclusive).is_ok());
        own_engine.tables.select(engine::areas::students);
        own_engine.tables.current()->go_top();
        vok::ScriptOperator script;
        script.whenever(vok::steps::answer_box());
        script.then(vok::steps::choose(spanish[117]));
        script.then([&c](const vok::ScreenView& view) -> std::optional<vok::Action> {
            const vok::ControlState* entry = view.controls.find(view.focus);
            if (!entry || entry->kind != vok::ControlKind::Entry)
                return {};
            // A pasted text: a tab cannot be typed into an entry.
            vok::Action paste;
            paste.kind = vok::Action::Kind::Text;
            paste.target = entry->id;
            paste.text = c.typed;
            return paste;
        });
        script.then(vok::steps::press(vok::key::enter));
        own_desktop.set_operator(std::move(script));
        engine::MULTIPLE(own_engine);

        vok::dbf::Table& table = *own_engine.tables.current();
        std::vector<std::string> stored;
        for (std::int64_t record = 1; record <= table.record_count(); ++record) {
            table.go_to(record);
            stored.push_back(std::string(vok::trim(table.text("NOM"))) + table.text("STATUS"));
        }
        EXPECT_EQ(stored, c.names) << c.typed;
        EXPECT_EQ(own_desktop.boxes(), c.refused ? std::vector<std::string> { spanish[135] } : std::vector<std::string> {})
            << c.typed;
    }
}

TEST_F(StudentChooser, RemovalAsksAndMarksTheStudentRemoved)
{
    struct Case {
        const char* name;
        double EV_INICIAL;
        bool yes;
        bool removed;
    } const cases[] {
        { "without an initial evaluation", 0, true, false },
        { "answered no", 180, false, false },
        { "answered yes", 180, true, true },
    };
    for (const auto& c : cases) {
        shell_test::InstallFolder own;
        vok::RealFileSystem own_files(own.folders);
        vok::HeadlessDesktop own_desktop;
        own_desktop.open_console_window("vok");
        engine::Engine own_engine(own_desktop, own_files);
        own_engine.state.aTa = spanish;
        own.add_student({ .NOM = "LUIS", .EV_INICIAL = 200 });
        own.add_student({ .NOM = "ANA", .EV_INICIAL = c.EV_INICIAL });
        own.write("machine/UltAlumno.tx", "ANA");
        ASSERT_TRUE(own_engine.tables.use(engine::areas::students, own.folders.install / "ALUMNOS.DBF",
            engine::aliases::students, vok::dbf::OpenMode::Exclusive).is_ok());
        own_engine.tables.alias(engine::aliases::students)->go_to(2);
        own_desktop.set_operator([&c](const vok::ScreenView& view) {
            return view.message_box ? vok::Action::answer(c.yes) : vok::Action::nothing();
        });
        EXPECT_EQ(engine::BORRA(own_engine), c.removed) << c.name;

        vok::dbf::Table& table = *own_engine.tables.alias(engine::aliases::students);
        table.go_to(2);
        EXPECT_EQ(table.text("STATUS"), c.removed ? "*" : " ") << c.name;
        table.go_to(1);
        EXPECT_EQ(table.text("STATUS"), " ") << c.name;
        EXPECT_EQ(std::filesystem::exists(own.folders.machine / "UltAlumno.tx"), !c.removed) << c.name;
        std::vector<std::string> expected_boxes;
        if (c.EV_INICIAL == 0)
            expected_boxes = { spanish[138] };
        else
            expected_boxes.push_back(spanish[543] + "ANA" + spanish[544]);
        if (c.removed)
            expected_boxes.push_back(spanish[139] + "ANA" + spanish[140]);
        EXPECT_EQ(own_desktop.boxes(), expected_boxes) << c.name;
    }
}

}
