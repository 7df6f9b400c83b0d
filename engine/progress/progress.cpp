#include "engine/progress/progress.h"

#include "engine/common/preset_line.h"
#include "engine/common/time_of_day.h"
#include "platform/base/text.h"

namespace engine {

int lesson_family(std::string_view name)
{
    switch (vok::preset::family_of(name)) {
    case vok::preset::Family::centre:
        return 1;
    case vok::preset::Family::column:
        return 2;
    case vok::preset::Family::page:
        return 3;
    case vok::preset::Family::none:
        break;
    }
    return 0;
}

bool CHECA_ESTADO(Engine& engine)
{
    EngineState& state = engine.state;
    engine.tables.select(areas::log);
    vok::dbf::Table* const log = engine.tables.current();
    if (!log) {
        state.EJ = {};
        state.EJ_SEGS = {};
        return true;
    }

    EngineState::LogCount& count = state.log_count;
    std::string_view const student = vok::trim(state.UltAlumno);
    if (count.student != student)
        count = { .student = std::string(student) };
    int const section_field = log->field_index("PARTE").value_or(-1);
    int const lesson_field = log->field_index("LECCION").value_or(-1);
    int const start_field = log->field_index("HORA_INI").value_or(-1);
    int const end_field = log->field_index("HORA_FIN").value_or(-1);
    if (!vok::resume_count(*log, count.looked_at))
        count = { .student = std::string(student) };
    for (; !log->at_end(); log->skip()) {
        count.any = true;
        count.last_section = log->text(section_field);
        count.last_lesson = log->text(lesson_field);
        // The initial evaluation counts in no part.
        if (vok::begins_with(count.last_section, "EV0"))
            continue;
        int const lesson = lesson_of(count.last_lesson);
        int const slot = part_slot(lesson, count.last_section);
        if (slot == 0)
            continue;
        count.EJ[lesson][slot] += 1;
        count.EJ_SEGS[lesson][slot] += vok::TIEMPO(log->text(start_field), log->text(end_field));
    }
    vok::note_counted(*log, &count.looked_at);

    state.EJ = count.EJ;
    state.EJ_SEGS = count.EJ_SEGS;
    // With no record the values are those of the end position: blank.
    state.ULT_EJ = count.any ? count.last_section : log->text(section_field);
    state.ULT_LEC = count.any ? count.last_lesson : log->text(lesson_field);
    return true;
}

}
