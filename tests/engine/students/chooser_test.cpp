// The student chooser list and the removal of a student, on a students table of their own.

#include "engine/shell/install_folder.h"
#include "engine/students/chooser.h"
#include "support/shipped_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell_test::Student;

// Expected boxes and list entries are looked up here by index, so the tests compare with the same
// texts that the engine is given in `state.aTa`.
vok::Translations const spanish = test_support::shipped_texts(1);

// A students table of its own with an engine on the headless desktop.
struct Students {
    Students()
        : files(folder.folders)
        , engine(desktop, files)
    {
        // The window and the texts have to be in place before a test calls into the engine, so the
        // constructor sets both.
        desktop.open_console_window("vok");
        engine.state.aTa = spanish;
    }

    // The table opened as the engine has it, selected, on record `record`.
    ::testing::AssertionResult open(int record = 1)
    {
        // An opening that fails comes back as an assertion failure carrying the status message, so
        // ASSERT_TRUE around this call prints the cause and ends the test before `table()` is
        // used.
        vok::Status const opened = engine.tables.use(engine::areas::students, folder.folders.install / "ALUMNOS.DBF",
            engine::aliases::students, vok::dbf::OpenMode::Exclusive);
        if (!opened.is_ok())
            return ::testing::AssertionFailure() << opened.message();
        // `current()` gives the table of the selected area, so the selection has to come before
        // the move to `record`.
        engine.tables.select(engine::areas::students);
        engine.tables.current()->go_to(record);
        return ::testing::AssertionSuccess();
    }

    // Dereferences the alias without a check, so it may be called only after `open()` has
    // succeeded.
    vok::dbf::Table& table() { return *engine.tables.alias(engine::aliases::students); }

    // Every record's trimmed name and status.
    std::vector<std::string> names()
    {
        // Walking the table moves its current record, so a test that also checks `record_number()`
        // must do that first. The status is appended untrimmed: an active ANA gives "ANA " and a
        // removed one "ANA*".
        std::vector<std::string> all;
        for (std::int64_t record = 1; record <= table().record_count(); ++record) {
            table().go_to(record);
            all.push_back(std::string(vok::trim(table().text("NOM"))) + table().text("STATUS"));
        }
        return all;
    }

    // Gives the first edit list on the desktop, or null while there is none. The pointer leads
    // into the desktop's own controls, so use it at once and copy what has to last.
    const vok::ControlState* shown_list() const
    {
        for (const vok::ControlState* state : desktop.controls().controls())
            if (state->kind == vok::ControlKind::EditList)
                return state;
        return nullptr;
    }

    // Members are initialised in this order and the constructor relies on it: `files` is built
    // from `folder`, and `engine` from `desktop` and `files`. Moving `engine` up would hand it
    // objects not yet constructed.
    shell_test::InstallFolder folder;
    vok::RealFileSystem files;
    vok::HeadlessDesktop desktop;
    engine::Engine engine;
};

// Starting on record 2 leaves ANABEL, record 1, out of the list, and the status "*" leaves OLGA
// out. That leaves the new-student entry, LUIS and ANA.
TEST(StudentChooser, ListsActiveStudentsFromTheCurrentRecordAndPositionsOnTheWholeName)
{
    Students students;
    for (const char* name : { "ANABEL", "LUIS", "ANA" })
        students.folder.add_student({ .NOM = name });
    students.folder.add_student({ .NOM = "OLGA", .STATUS = "*" });
    ASSERT_TRUE(students.open(2));
    // Filled by the script while the list is up, because the comparison comes after `MULTIPLE` has
    // returned.
    std::vector<std::string> listed;
    vok::ScriptOperator script;
    script.then([&](const vok::ScreenView&) -> std::optional<vok::Action> {
        if (const vok::ControlState* list = students.shown_list())
            listed = list->items;
        return vok::Action::nothing();
    });
    script.then(vok::steps::choose("ANA"));
    students.desktop.set_operator(std::move(script));
    engine::MULTIPLE(students.engine);
    EXPECT_EQ(listed, (std::vector<std::string> { spanish[117], "LUIS", "ANA" }));
    EXPECT_EQ(students.table().record_number(), 3); // ANA, not ANABEL before her
    // Choosing a stored name adds no record: the four added above are still four.
    EXPECT_EQ(students.table().record_count(), 4);
    EXPECT_EQ(students.engine.state.Q, 0);
    EXPECT_EQ(students.engine.state.QQ, 0);
}

TEST(StudentChooser, ClosingTheListChangesNothing)
{
    Students students;
    students.folder.add_student({ .NOM = "ANA" });
    students.folder.add_student({ .NOM = "LUIS" });
    ASSERT_TRUE(students.open(2));
    vok::ScriptOperator script;
    script.then(vok::steps::close());
    students.desktop.set_operator(std::move(script));
    engine::MULTIPLE(students.engine);
    // Read before `names()`, which would leave the table on another record.
    EXPECT_EQ(students.table().record_number(), 2);
    EXPECT_EQ(students.names(), (std::vector<std::string> { "ANA ", "LUIS " }));
}

// A typed name is stored in capitals and cut to 15 characters, so the 20 letters a to t end at O.
// A refused name leaves ANA as the sole record.
TEST(StudentChooser, ANewNameIsCheckedAsTheRegistrationChecksIt)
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
    // A fresh table for every case, so a name stored by one cannot turn up as already registered
    // in the next.
    for (const auto& c : cases) {
        Students students;
        students.folder.add_student({ .NOM = "ANA" });
        ASSERT_TRUE(students.open());
        vok::ScriptOperator script;
        script.whenever(vok::steps::answer_box());
        script.then(vok::steps::choose(spanish[117]));
        // Gives no action unless the focus is on an entry, so the text cannot go to the list that
        // was there before it.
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
        students.desktop.set_operator(std::move(script));
        engine::MULTIPLE(students.engine);
        EXPECT_EQ(students.names(), c.names) << c.typed;
        // A refusal shows exactly one box. The accepted names show none, not even "ana", which is
        // registered already.
        EXPECT_EQ(students.desktop.boxes(), c.refused ? std::vector<std::string> { spanish[135] } : std::vector<std::string> {})
            << c.typed;
    }
}

// With an initial evaluation of 0 the removal is turned down with one box, even though the
// operator answers yes. With 180 the answer decides, and a yes brings a second box that confirms
// the removal.
TEST(StudentRemoval, AsksAndMarksTheStudentRemoved)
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
        Students students;
        // LUIS is there to show that the record before the current one keeps its status.
        students.folder.add_student({ .NOM = "LUIS", .EV_INICIAL = 200 });
        students.folder.add_student({ .NOM = "ANA", .EV_INICIAL = c.EV_INICIAL });
        // Names ANA as the current student; the file must be gone after her removal and still be
        // there in the other cases.
        students.folder.write("machine/UltAlumno.tx", "ANA");
        ASSERT_TRUE(students.open(2));
        students.desktop.set_operator([&c](const vok::ScreenView& view) {
            return view.message_box ? vok::Action::answer(c.yes) : vok::Action::nothing();
        });
        EXPECT_EQ(engine::BORRA(students.engine), c.removed) << c.name;
        // Removal marks the record and does not take it out, so both names are still found, ANA
        // now with "*".
        EXPECT_EQ(students.names(), (std::vector<std::string> { "LUIS ", c.removed ? "ANA*" : "ANA " })) << c.name;
        EXPECT_EQ(std::filesystem::exists(students.folder.folders.machine / "UltAlumno.tx"), !c.removed) << c.name;
        std::vector<std::string> expected_boxes;
        if (c.EV_INICIAL == 0)
            expected_boxes = { spanish[138] };
        else
            expected_boxes.push_back(spanish[543] + "ANA" + spanish[544]);
        if (c.removed)
            expected_boxes.push_back(spanish[139] + "ANA" + spanish[140]);
        EXPECT_EQ(students.desktop.boxes(), expected_boxes) << c.name;
    }
}

}
