// The registration screen in the engine, headless and in this process: the colour buttons'
// discs and the previews, the preset chosen for a new student, the initial evaluation only for
// an accepted student without one, a refused append lock, and a name other machines store.

#include "engine/shell/shell.h"
#include "platform/dbf/locks.h"
#include "platform/dbf/table.h"
#include "platform/dbf/testing/file_layers.h"
#include "platform/headless/headless.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/shipped_texts.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the whole engine in this process on an install folder built anew for each test. A test adds
// students, changes hooks if it needs to, passes a script to `run()`, and then reads the table,
// the files, the boxes and `evaluated` to see what the run did.
class Registration : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders = test_support::folders_below(m_root.path());
        ASSERT_TRUE(test_support::build_install_folder(folders));
        std::ofstream(folders.install / "CTL" / "SECUEN.CIA", std::ios::binary) << "KOLVA101000";
        // Starting from the engine's own hooks keeps everything real except the initial
        // evaluation. Its replacement notes the name on the current students record, so
        // `evaluated` shows both whether it was called and for whom.
        hooks = engine::subsystem_hooks();
        hooks.EV_INICIAL = [this](engine::Engine& running) {
            evaluated.push_back(std::string(vok::trim(running.tables.alias("alumnos")->text("NOM"))));
        };
    }

    // The colours stored are pale grey letters on black with a yellow highlight, indexes 6, 2 and
    // 5, from which the colour test counts its clicks. An `EV_INICIAL` of 0 would make the student
    // one without an evaluation.
    void add(const std::string& NOM, double EV_INICIAL)
    {
        test_support::append_record(folders.install / "ALUMNOS.DBF", [&](vok::dbf::Table& table) {
            table.set_text("NOM", NOM);
            table.set_text("STATUS", " ");
            table.set_number("EDAD", 2);
            table.set_number("EV_INICIAL", EV_INICIAL);
            table.set_text("COL_LETRAS", "W");
            table.set_text("COL_FONDO", "N");
            table.set_text("COL_RESAL", "GR+");
        });
    }

    // The operator refers to this function's own `script`, which is gone once the run returns. A
    // further run must therefore set its operator again, as a call of this function does.
    int run(vok::ScriptOperator script)
    {
        desktop.set_operator([&script](const vok::ScreenView& view) { return script(view); });
        return engine::run(desktop, folders, hooks);
    }

    // The colour buttons (face 4) in creation order.
    std::vector<const vok::ControlState*> colour_buttons(const vok::ScreenView& view) const
    {
        // The position in the result is the role: 0 letters, 1 background, 2 highlight. Buttons
        // that exist but are not shown are left out, as they would shift these positions.
        std::vector<const vok::ControlState*> buttons;
        for (const vok::ControlState* state : view.controls.controls())
            if (state->face == 4 && view.controls.is_shown(state->id))
                buttons.push_back(state);
        return buttons;
    }

    vok::Folders folders;
    engine::Hooks hooks;
    vok::HeadlessDesktop desktop;
    std::vector<std::string> evaluated;

private:
    test_support::TemporaryFolder m_root { "vok-registration" };
};

// What the screen shows at one moment, so that a whole sequence of clicks can be compared in one
// go.
struct Look {
    std::vector<int> discs;
    std::vector<std::pair<int, int>> previews; // text colour, background
    friend bool operator==(const Look&, const Look&) = default;
    // GoogleTest finds this by argument-dependent lookup and prints colours instead of raw bytes
    // when a comparison fails.
    friend void PrintTo(const Look& look, std::ostream* out)
    {
        *out << "discs";
        for (int disc : look.discs)
            *out << " " << disc;
        *out << " previews";
        for (auto [text, background] : look.previews)
            *out << " " << text << "/" << background;
    }
};

// Four looks are taken, one before the clicks and one after each. With letters 6, background 2 and
// highlight 5, the background goes to 3, the letters wrap round to 1, and the highlight goes to 6.
// The order matters: 6 is free for the highlight because the letters have just left it; clicked
// before them, it would have gone on to 1.
TEST_F(Registration, ColourButtonsPaintTheirDiscsAndThePreviewsShowThePairs)
{
    add("ANA", 180);
    std::vector<Look> looks;
    auto note = [&](const vok::ScreenView& view) -> std::optional<vok::Action> {
        Look look;
        for (const vok::ControlState* button : colour_buttons(view)) {
            // A button without a disc is noted as -1, and a preview without a colour as -9 below.
            // Neither is in the expected looks, so a missing colour fails the comparison instead
            // of passing for a real one.
            look.discs.push_back(button->disc ? button->disc->colour : -1);
            if (button->disc) {
                EXPECT_EQ(button->disc->centre, (vok::Point { 24, 24 }));
                EXPECT_EQ(button->disc->radius, 12);
            }
        }
        // The previews are told from the other controls by their font. The letters pair is
        // expected before the highlight pair.
        for (const vok::ControlState* state : view.controls.controls())
            if (state->font == "16.Arial")
                look.previews.emplace_back(state->text_colour.value_or(-9), state->background.value_or(-9));
        looks.push_back(look);
        return vok::Action::nothing();
    };
    auto click_button = [&](int role) {
        // `role` is captured by value because the step runs after `click_button` has returned,
        // when the parameter is gone. The button is looked up at the moment of the click, and `at`
        // throws if there are too few.
        return [&, role](const vok::ScreenView& view) -> std::optional<vok::Action> {
            return vok::Action::click(colour_buttons(view).at(static_cast<std::size_t>(role))->id);
        };
    };
    vok::ScriptOperator script;
    script.then(note).then(click_button(1)).then(note).then(click_button(0)).then(note).then(click_button(2)).then(note);
    // The first Continue confirms the current student and the second ends the confirmation.
    script.then(vok::steps::click_face(110)).then(vok::steps::click_face(110));
    EXPECT_EQ(run(std::move(script)), 0);

    using namespace vok::palette;
    std::vector<Look> const expected {
        // Letters pale grey, background black, highlight yellow.
        { { pale_grey, black, yellow }, { { pale_grey, black }, { yellow, black } } },
        // The background goes to blue: a blue disc, a dark blue background behind both previews.
        { { pale_grey, blue, yellow }, { { pale_grey, dark_blue }, { yellow, dark_blue } } },
        // The letters skip the colours taken (blue, yellow) and come round to white.
        { { white, blue, yellow }, { { white, dark_blue }, { yellow, dark_blue } } },
        // The highlight goes on from yellow to pale grey.
        { { white, blue, pale_grey }, { { white, dark_blue }, { pale_grey, dark_blue } } },
    };
    EXPECT_EQ(looks, expected);
    // Each disc is painted on a ring three pixels wider, black around a light colour and
    // white around a dark one, so a pale grey disc shows on the pale grey button.
    std::optional<std::pair<int, int>> ring;
    int discs = 0;
    for (const vok::TranscriptEntry& entry : desktop.transcript().entries()) {
        int id = 0;
        int colour = 0;
        int radius = 0;
        // Entries that do not give all three numbers are not discs centred on a button, and are
        // skipped.
        if (std::sscanf(entry.text.c_str(), "disc #%d colour %d at 24,24 radius %d", &id, &colour, &radius) != 3)
            continue;
        // A radius of 15 is the ring, 12 plus the three pixels. It is kept until its disc comes.
        if (radius == 15) {
            ring = std::pair { id, colour };
            continue;
        }
        ASSERT_EQ(radius, 12);
        // The ring has to be painted first, since painted later it would cover the disc.
        ASSERT_TRUE(ring) << entry.text;
        EXPECT_EQ(ring->first, id);
        EXPECT_EQ(ring->second, vok::palette::lightness(colour) > 127 ? vok::palette::black : vok::palette::white) << entry.text;
        // Forgetting the ring makes the next disc bring one of its own; a disc repainted alone
        // would fail the check above.
        ring.reset();
        ++discs;
    }
    // Three buttons painted at the start and one repainted by each of three clicks make six. More
    // repaints are allowed.
    EXPECT_GE(discs, 6);
    // Each click stored the colours at once into the current student's record.
    auto table = test_support::open_table(folders.install / "ALUMNOS.DBF");
    table->go_to(1);
    // The colour fields are three characters wide, so the codes read back padded with spaces.
    EXPECT_EQ(table->text("COL_LETRAS"), "W+ ");
    EXPECT_EQ(table->text("COL_FONDO"), "B  ");
    EXPECT_EQ(table->text("COL_RESAL"), "W  ");
    // The screen left nothing behind but the bottom bar.
    for (const vok::ControlState* state : desktop.controls().controls())
        EXPECT_TRUE(state->kind == vok::ControlKind::Desktop || state->kind == vok::ControlKind::Window
            || state->kind == vok::ControlKind::RaisedBox)
            << vok::kind_name(state->kind) << " " << state->caption;
    EXPECT_TRUE(evaluated.empty()); // ANA has her initial evaluation
}

// The hook is asked with preset 2 and answers 3. The different answer shows that the stored age,
// period and width come from what was chosen and not from what was proposed.
TEST_F(Registration, ANewStudentStartsAtThePaceOfThePresetChosenAndIsEvaluated)
{
    add("ANA", 180);
    std::vector<double> asked;
    hooks.PPARA = [&asked](engine::Engine&, double preset) {
        asked.push_back(preset);
        return 3.0;
    };
    vok::ScriptOperator script;
    script.then(vok::steps::choose("(alumno nuevo)")).then(vok::steps::type("luis")).then(vok::steps::press(vok::key::enter));
    // One Continue is enough here, for the colour stage: the replaced `PPARA` answers at once, so
    // no presets dialog waits for a second.
    script.then(vok::steps::click_face(110));
    EXPECT_EQ(run(std::move(script)), 0);
    EXPECT_EQ(asked, std::vector<double> { 2 });
    auto table = test_support::open_table(folders.install / "ALUMNOS.DBF");
    ASSERT_EQ(table->record_count(), 2);
    table->go_to(2);
    // The name field is 20 characters wide, so LUIS is followed by 16 spaces.
    EXPECT_EQ(table->text("NOM"), "LUIS                ");
    EXPECT_EQ(table->number("EDAD"), 3);
    // Preset 3's centre period and width, as it stands once applied.
    EXPECT_EQ(table->number("ULT_TIEMPO"), 15);
    EXPECT_EQ(table->number("ULT_BLOQUE"), 20);
    EXPECT_EQ(evaluated, std::vector<std::string> { "LUIS" });
}

// Another opening of the table holds the lock that the registration needs. With two students
// stored, a new one would become record 3, while reactivating OLGA has to write record 2.
TEST_F(Registration, ARefusedLockStoresNothingAndRunsNoEvaluation)
{
    add("ANA", 180);
    add("OLGA", 180);
    {
        // The inner scope ends this table before the cases open theirs.
        auto table = test_support::open_table(folders.install / "ALUMNOS.DBF");
        table->go_to(2);
        table->set_text("STATUS", "*");
    }
    std::ofstream(folders.install / "red.tx", std::ios::binary) << "0";
    // ANA is the current student beforehand and must still be so after both refusals.
    std::ofstream(folders.machine / "UltAlumno.tx", std::ios::binary) << "ANA";
    vok::Translations const spanish = test_support::shipped_texts(1);
    struct Case {
        const char* typed;
        int locked; // the record another machine holds
        std::string last_box;
    } const cases[] {
        { "luis", 3, spanish[396] }, // the record an append would write
        { "olga", 2, spanish[395] }, // the removed student to reactivate
    };
    for (const auto& c : cases) {
        // Declared ahead of the run and destroyed at the end of the case, so the lock is held for
        // as long as the engine is running.
        std::unique_ptr<vok::dbf::Table> other;
        ASSERT_TRUE(vok::dbf::Table::open(folders.install / "ALUMNOS.DBF", vok::dbf::OpenMode::Shared, &other).is_ok());
        ASSERT_TRUE(other->lock_record(c.locked).is_ok());
        // A desktop for each case, so that the boxes and controls checked below come from this run
        // alone.
        vok::HeadlessDesktop own;
        vok::ScriptOperator script;
        script.whenever(vok::steps::answer_box());
        script.then(vok::steps::choose("(alumno nuevo)")).then(vok::steps::type(c.typed)).then(vok::steps::press(vok::key::enter));
        // Continue ends the colour stage, and then the presets dialog a new student meets.
        script.then(vok::steps::click_face(110)).then(vok::steps::click_face(110));
        own.set_operator([&script](const vok::ScreenView& view) { return script(view); });
        EXPECT_EQ(engine::run(own, folders, hooks), 0);

        // Read through the other opening: no third record was appended, and OLGA is still marked
        // removed.
        EXPECT_EQ(other->record_count(), 2) << c.typed;
        other->go_to(2);
        EXPECT_EQ(other->text("STATUS"), "*") << c.typed;
        // Just the last box is compared; what may have been shown before it is left open.
        EXPECT_EQ(own.boxes().back(), c.last_box) << c.typed;
        EXPECT_TRUE(evaluated.empty()) << c.typed;
        std::ifstream file(folders.machine / "UltAlumno.tx", std::ios::binary);
        // The file must hold the three bytes written above. A selection by the engine would have
        // left the name padded to 20 characters.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "ANA") << c.typed;
        // A refusal must clear the screen as well as a finished registration does.
        for (const vok::ControlState* state : own.controls().controls())
            EXPECT_TRUE(state->kind == vok::ControlKind::Desktop || state->kind == vok::ControlKind::Window
                || state->kind == vok::ControlKind::RaisedBox)
                << c.typed << ": " << vok::kind_name(state->kind) << " " << state->caption;
    }
}

// Two other machines on the students table, acting while this one asks for the lock of the
// record after the last: one appends LUIS and goes; the other, which has looked ZOE up and
// found nothing, takes the lock after that one, and stores ZOE once this machine asks for it
// (or when `finish` says it is done).
class OtherMachines : public vok::dbf::ForwardingFileLayer {
public:
    explicit OtherMachines(fs::path students)
        : m_students(std::move(students))
    {
    }

    // Acts before the request is passed on. At the first request for record 2, LUIS is appended
    // there and record 3 is locked for ZOE. At a request for record 3, ZOE is stored and her lock
    // given up first, so the request that follows finds the record free and the name already in
    // the table.
    vok::Status lock(int descriptor, vok::dbf::LockKind kind, int64_t offset) override
    {
        if (on_students(descriptor) && offset == vok::dbf::record_lock_offset(2) && !m_acted) {
            // Set first, so the two machines act once however often the lock of record 2 is asked
            // for.
            m_acted = true;
            std::unique_ptr<vok::dbf::Table> luis = open();
            EXPECT_TRUE(luis->lock_record(2).is_ok());
            EXPECT_TRUE(luis->append(named("LUIS")).is_ok());
            m_zoe = open();
            EXPECT_TRUE(m_zoe->lock_record(3).is_ok());
        }
        // Has to come before the forwarding below, which would otherwise meet the lock that
        // `m_zoe` still holds.
        if (on_students(descriptor) && offset == vok::dbf::record_lock_offset(3))
            finish();
        return ForwardingFileLayer::lock(descriptor, kind, offset);
    }

    void finish()
    {
        // Nothing is pending before the machines have acted or once ZOE is stored, so further
        // calls do nothing and she is appended once.
        if (!m_zoe)
            return;
        EXPECT_TRUE(m_zoe->append(named("ZOE")).is_ok());
        // Closing the table gives up the lock of record 3.
        m_zoe.reset();
    }

private:
    // A lock request brings a descriptor and no path, so the file is recognised by its device and
    // inode. Without this, a lock at the same offset in another table would set the machines off.
    // If either lookup fails, the answer is no.
    bool on_students(int descriptor) const
    {
        struct stat open_file {};
        struct stat named_file {};
        return ::fstat(descriptor, &open_file) == 0 && ::stat(m_students.c_str(), &named_file) == 0
            && open_file.st_ino == named_file.st_ino && open_file.st_dev == named_file.st_dev;
    }
    std::unique_ptr<vok::dbf::Table> open() const
    {
        std::unique_ptr<vok::dbf::Table> table;
        // The real layer is named explicitly because this object is the default one during the
        // run. Through the default, the other machines' own locks would come back into `lock()`.
        EXPECT_TRUE(vok::dbf::Table::open(m_students, vok::dbf::OpenMode::Shared, &table, vok::dbf::FileLayer::real()).is_ok());
        return table;
    }
    // The name is copied into the function returned, which is called after this one has ended. The
    // status is written only if the name was, and the first failure is the one returned.
    static vok::dbf::Table::Fill named(std::string name)
    {
        return [name](vok::dbf::Table& record) {
            vok::Status const status = record.set_text("NOM", name);
            return status.is_ok() ? record.set_text("STATUS", " ") : status;
        };
    }

    fs::path m_students;
    bool m_acted { false };
    std::unique_ptr<vok::dbf::Table> m_zoe; // holding the lock of record 3
};

// This machine sees one student and asks for record 2, but by the time it is served LUIS is there
// and ZOE is on her way to record 3. It must end up with the ZOE stored by the other machine and
// not add a second one.
TEST_F(Registration, ANameAnotherMachineIsAboutToStoreUnderTheNextLockIsWaitedForAndTaken)
{
    add("ANA", 180);
    std::ofstream(folders.install / "red.tx", std::ios::binary) << "0";
    std::ofstream(folders.machine / "UltAlumno.tx", std::ios::binary) << "ANA";
    // Declared outside the block so that it outlives the layer that refers to it and can still be
    // finished afterwards.
    OtherMachines others(folders.install / "ALUMNOS.DBF");
    {
        // Puts the machines in the path of the engine's file calls for this block alone; the table
        // read at the end goes through the usual layer again.
        vok::dbf::ScopedDefaultFileLayer const layer(others);
        vok::ScriptOperator script;
        script.whenever(vok::steps::answer_box());
        script.then(vok::steps::choose("(alumno nuevo)")).then(vok::steps::type("zoe")).then(vok::steps::press(vok::key::enter));
        script.then(vok::steps::click_face(110)).then(vok::steps::click_face(110));
        EXPECT_EQ(run(std::move(script)), 0);
    }
    // Does nothing if the run asked for record 3. If it never did, this stores ZOE and frees the
    // lock, so the names below can be read either way.
    others.finish();

    std::vector<std::string> names;
    auto table = test_support::open_table(folders.install / "ALUMNOS.DBF");
    for (table->go_top(); !table->at_end(); table->skip())
        names.emplace_back(vok::trim(table->text("NOM")));
    // One ZOE, not two, and LUIS kept in the record that this machine had first asked for.
    EXPECT_EQ(names, (std::vector<std::string> { "ANA", "LUIS", "ZOE" }));
    vok::Translations const spanish = test_support::shipped_texts(1);
    EXPECT_EQ(desktop.boxes(), std::vector<std::string> { spanish[132] });
    // The other machine stored no initial evaluation for ZOE, so she is evaluated once she has
    // been taken as the student.
    EXPECT_EQ(evaluated, std::vector<std::string> { "ZOE" });
}

TEST_F(Registration, TheListHoldsEveryActiveStudent)
{
    {
        auto table = test_support::open_table(folders.install / "ALUMNOS.DBF");
        ASSERT_TRUE(table);
        // Numbers 0 to 119 make 120 records. Number 5 is removed, leaving 119 students, and the
        // new-student entry brings the list back to 120.
        for (int index = 0; index < 120; ++index) {
            ASSERT_TRUE(table->append_blank().is_ok());
            table->set_text("NOM", "ALUMNO " + std::to_string(index));
            table->set_text("STATUS", index == 5 ? "*" : " ");
            // With an evaluation stored, choosing the last student goes straight on, and one
            // Continue ends the screen.
            table->set_number("EV_INICIAL", 180);
        }
    }
    std::vector<std::string> listed;
    vok::ScriptOperator script;
    script.then([&](const vok::ScreenView& view) -> std::optional<vok::Action> {
        for (const vok::ControlState* state : view.controls.controls())
            if (state->kind == vok::ControlKind::FixedList)
                listed = state->items;
        return vok::Action::nothing();
    });
    script.then(vok::steps::choose("ALUMNO 119")).then(vok::steps::click_face(110));
    EXPECT_EQ(run(std::move(script)), 0);
    // An assertion and not an expectation, because `back()` on an empty list would be undefined.
    ASSERT_EQ(listed.size(), 120u); // the new-student entry and 119 active students
    EXPECT_EQ(listed.back(), "ALUMNO 119");
    // Whole entries are compared, so ALUMNO 50 to 59 do not count as ALUMNO 5.
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "ALUMNO 5"), listed.end());
    std::ifstream file(folders.machine / "UltAlumno.tx", std::ios::binary);
    // Ten characters of name and ten spaces: the file holds the name at its full width of 20.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "ALUMNO 119          ");
}

// At 640x480 the bottom bar covers none of the frames, colour buttons and previews, as at the
// larger screens.
TEST_F(Registration, EveryFrameAndButtonIsInSightOnTheSmallestScreen)
{
    add("ANA", 180);
    std::vector<std::string> hidden;
    // Counts the controls examined, so that the test cannot pass just because none matched; at
    // least eight are required below.
    int looked_at = 0;
    vok::ScriptOperator script;
    script.then([&](const vok::ScreenView& view) -> std::optional<vok::Action> {
        for (const vok::ControlState* state : view.controls.controls()) {
            bool const framed = state->kind == vok::ControlKind::GroupFrame || state->kind == vok::ControlKind::SunkenBox;
            // Of the controls in sight, the frames, sunken boxes, colour buttons and previews are
            // examined, the last two by face and font.
            if (!view.controls.is_shown(state->id) || !(framed || state->face == 4 || state->font == "16.Arial"))
                continue;
            ++looked_at;
            auto const covering = view.controls.covering(state->id);
            // Other controls may lie over a frame without harm. The bar is told from them as a
            // raised box whose `y` is at most 3.
            bool const under_bar = std::any_of(covering.begin(), covering.end(), [&](vok::ControlId over) {
                const vok::ControlState* bar = view.controls.find(over);
                return bar->kind == vok::ControlKind::RaisedBox && bar->rect.y <= 3;
            });
            if (under_bar)
                hidden.push_back(std::string(vok::kind_name(state->kind)) + " at y " + std::to_string(state->rect.y));
        }
        return vok::Action::nothing();
    });
    script.then(vok::steps::click_face(110)).then(vok::steps::click_face(110));
    EXPECT_EQ(run(std::move(script)), 0);
    EXPECT_GE(looked_at, 8);
    EXPECT_EQ(hidden, std::vector<std::string> {});
}

}
