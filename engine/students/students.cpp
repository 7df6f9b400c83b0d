#include "engine/students/students.h"

#include "engine/common/student_file.h"
#include "engine/shell/shell.h"
#include "platform/base/text.h"

#include <algorithm>

namespace engine {

bool is_valid_student_name(std::string_view name)
{
    if (name.empty() || name.front() == ' ')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        auto const byte = static_cast<unsigned char>(c);
        return c == '@' || byte < 32 || byte == 127;
    });
}

bool locate_student(vok::dbf::Table& students, std::string_view name)
{
    std::string const wanted(vok::trim(name));
    students.go_top();
    return students.locate([&wanted](const vok::dbf::Table& record) {
        return vok::equals_exact(vok::trim(record.text("NOM")), wanted);
    });
}

std::vector<std::string> active_student_names(vok::dbf::Table& students)
{
    std::vector<std::string> names;
    for (; !students.at_end(); students.skip()) {
        if (vok::student_file::is_active(students))
            names.emplace_back(vok::trim(students.text("NOM")));
    }
    return names;
}

NewStudent append_new_student(Engine& engine, std::string_view name, const std::function<vok::Status(vok::dbf::Table&)>& fill)
{
    vok::dbf::Table* table = engine.tables.current();
    if (!table)
        return NewStudent::not_added;
    // The lock is taken on the record the append will write, so that a look-up under it sees
    // every record appended under these locks. When another machine appended while it was
    // asked for, a third may hold the next record's lock for a record not yet written: the
    // lock goes on to that record.
    for (;;) {
        table->go_to(table->record_count() + 1);
        if (!FLOQUEA(engine))
            return NewStudent::not_added;
        if (table->record_number() == table->record_count() + 1)
            break;
        UNLOQUEA(engine);
    }
    if (!name.empty() && locate_student(*table, name)) {
        UNLOQUEA(engine);
        return NewStudent::stored_meanwhile;
    }
    // The record reaches the file whole, with every field the fill set, or not at all. A value
    // the fill could not store as given (a number too wide) is reported, the record kept.
    vok::Status refused;
    vok::Status const status = engine.tables.append([&](vok::dbf::Table& record) {
        refused = fill(record);
        return vok::Status::ok();
    });
    UNLOQUEA(engine);
    if (!status.is_ok())
        engine.desktop.message_box(file_problem(engine, file_texts::record_not_added, *table, status));
    else if (!refused.is_ok())
        engine.desktop.message_box(record_problem(engine, *table, refused));
    return status.is_ok() ? NewStudent::added : NewStudent::not_added;
}

bool append_locked(Engine& engine, const std::function<vok::Status(vok::dbf::Table&)>& fill)
{
    return append_new_student(engine, {}, fill) == NewStudent::added;
}

}
