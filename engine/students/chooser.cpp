/*
 * Runs the student chooser and the removal of a student, both directly on the students table. The
 * chooser builds its list from the table, runs a wait loop of its own on a temporary control, and
 * turns the returned text into a table position or a new record. Removal only marks the record, so
 * the name stays stored and the registration screen can reactivate it. Both leave their result in
 * the table's record pointer or fields, and messages come from the translation table by number.
 */
#include "engine/students/chooser.h"

#include "engine/common/file_messages.h"
#include "engine/common/student_file.h"
#include "engine/shell/shell.h"
#include "engine/students/students.h"

namespace engine {

namespace {

namespace texts {
// These are indexes into the translation table `aTa`. The removal texts work in pairs around the
// name: 543 + name + 544 for the question, 139 + name + 140 for the confirmation.
constexpr int new_student = 117;
constexpr int refused_name = 135;
constexpr int not_evaluated = 138;
constexpr int removed_opening = 139;
constexpr int removed_closing = 140;
constexpr int remove_question = 543;
constexpr int remove_question_end = 544;
constexpr int current_not_recorded = 516;
constexpr int yes = 545;
constexpr int no = 546;
}

constexpr int chooser_name_length = 15;

// The list's choice: its entry's text when an entry was picked, nothing after a close.
std::optional<std::string> choose_from_list(Engine& engine, const std::vector<std::string>& items)
{
    // The caller must pass at least one item, because the first one becomes the initial text.
    // MULTIPLE guarantees this by putting the new-student entry in front.
    vok::Desktop& desktop = engine.desktop;
    vok::ControlId const list = desktop.create(vok::ControlKind::EditList, vok::no_control, { 238, 321, 204, 150 },
        { .tab_stop = true, .items = items });
    desktop.set_text(list, items.front());
    desktop.set_focus(list);
    std::optional<std::string> choice;
    {
        // The inner block ends the loop object before the control it served is destroyed.
        vok::Desktop::Loop loop(desktop);
        for (;;) {
            vok::Event const event = desktop.wait();
            // The event is dispatched before it is examined, so the list has handled it by the
            // time its text is read below.
            desktop.dispatch(event);
            if (event.code == vok::events::close)
                break;
            if (event.code == vok::events::item_picked || event.code == vok::events::list_chosen
                || event.code == vok::key::enter) {
                // The text is read from the control and not from `items`, so it may be something
                // typed that matches no entry. It must be taken before the list is destroyed.
                choice = desktop.text(list);
                break;
            }
        }
    }
    desktop.destroy(list);
    return choice;
}

// The name typed for a new student, upper-cased; ends on Enter or a close request.
std::string ask_new_name(Engine& engine)
{
    vok::Desktop& desktop = engine.desktop;
    vok::ControlId const entry = desktop.create(vok::ControlKind::Entry, vok::no_control, { 238, 321, 204, 24 },
        { .tab_stop = true, .max_length = chooser_name_length });
    desktop.set_focus(entry);
    {
        vok::Desktop::Loop loop(desktop);
        for (;;) {
            vok::Event const event = desktop.wait();
            desktop.dispatch(event);
            // Enter and a close request are not told apart: either way the text typed so far goes
            // back, and the caller's name check decides whether it is used.
            if (event.code == vok::events::close || event.code == vok::key::enter)
                break;
        }
    }
    std::string name = vok::to_upper(desktop.text(entry));
    desktop.destroy(entry);
    return name;
}

// Checks run from cheapest to most binding: the form of the name, then a search that also leaves
// the table on a student already holding it, and only then the append.
void add_new_student(Engine& engine, vok::dbf::Table& students)
{
    const vok::Translations& aTa = engine.state.aTa;
    std::string const name = ask_new_name(engine);
    if (!is_valid_student_name(name)) {
        engine.desktop.message_box(aTa[texts::refused_name]);
        return;
    }
    // A registered name is that student: two records of one name could not be told apart.
    if (locate_student(students, name))
        return;
    append_new_student(engine, name, [&name](vok::dbf::Table& record) {
        vok::Status const status = record.set_text("NOM", name);
        // STATUS is written only if the name was, so the status handed back is that of the first
        // write that failed.
        return status.is_ok() ? record.set_text("STATUS", " ") : status;
    });
}

}

void MULTIPLE(Engine& engine)
{
    EngineState& state = engine.state;
    state.Q = 0;
    state.QQ = 0;
    // This works on whichever area is selected, so the caller must have selected the students
    // table. BORRA looks its table up by alias instead.
    vok::dbf::Table* students = engine.tables.current();
    if (!students)
        return;
    // Collecting the names moves the record pointer, so the position is kept here and restored
    // before the list opens. A close without a choice then leaves the table where it was.
    std::int64_t const start = students->record_number();
    std::vector<std::string> items { state.aTa[texts::new_student] };
    for (std::string& name : active_student_names(*students))
        items.push_back(std::move(name));
    students->go_to(start);

    std::optional<std::string> const choice = choose_from_list(engine, items);
    if (!choice)
        return;
    if (vok::begins_with(*choice, state.aTa[texts::new_student]))
        add_new_student(engine, *students);
    else
        locate_student(*students, *choice);
}

bool BORRA(Engine& engine)
{
    const vok::Translations& aTa = engine.state.aTa;
    vok::dbf::TableSet& tables = engine.tables;
    vok::dbf::Table* students = tables.alias(aliases::students);
    if (!students || students->at_end())
        return false;
    if (students->number("EV_INICIAL") == 0) {
        engine.desktop.message_box(aTa[texts::not_evaluated]);
        return false;
    }
    // The name is copied before anything changes, since both the question and the closing message
    // need it.
    std::string const name(vok::trim(students->text("NOM")));
    if (!engine.desktop.question_box(aTa[texts::remove_question] + name + aTa[texts::remove_question_end], aTa[texts::yes], aTa[texts::no]))
        return false;
    // The lock routines work on the selected area.
    int const selected = tables.selected();
    tables.select(aliases::students);
    bool removed = false;
    if (RLOQUEA(engine)) {
        vok::Status const status = students->set_text("STATUS", "*");
        // The lock is released before any message box opens, so other machines do not wait on the
        // record while the user reads.
        UNLOQUEA(engine);
        removed = status.is_ok();
        if (!removed)
            engine.desktop.message_box(record_problem(engine, *students, status));
    }
    // The caller's area is restored on success and failure alike, before the early return below.
    tables.select(selected);
    if (!removed)
        return false;
    engine.desktop.message_box(aTa[texts::removed_opening] + name + aTa[texts::removed_closing]);
    std::string const current = engine.state.cDirAct + std::string(vok::student_file::name);
    // The student is already marked removed at this point, so a file that cannot be deleted is
    // reported but does not change the result.
    if (vok::Status const erased = engine.files.remove_file(current); !erased.is_ok())
        engine.desktop.message_box(vok::file_messages::problem(aTa, aTa[texts::current_not_recorded], current, erased));
    return true;
}

}
