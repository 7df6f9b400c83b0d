/*
 * Turns study log records into counts and seconds per lesson and part, in two stages. count_log
 * brings a tally held in the engine state up to date, and CHECA_ESTADO copies that tally over the
 * published fields. The log's record position is shared by both: the walk moves it, and the tally
 * remembers how far it has looked.
 */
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

const EngineState::LogCount* count_log(Engine& engine)
{
    vok::dbf::Table* const log = engine.tables.area(areas::log);
    if (!log)
        return nullptr;
    EngineState::LogCount& count = engine.state.log_count;
    std::string_view const student = vok::trim(engine.state.UltAlumno);
    // A change of student empties the whole tally, its resume mark included, so the figures of two
    // students cannot mix.
    if (count.student != student)
        count = { .student = std::string(student) };
    int const section_field = log->field_index("PARTE").value_or(-1);
    int const lesson_field = log->field_index("LECCION").value_or(-1);
    int const start_field = log->field_index("HORA_INI").value_or(-1);
    int const end_field = log->field_index("HORA_FIN").value_or(-1);
    int const speed_field = log->field_index("PPM").value_or(-1);
    // This has to come before the loop, which starts from wherever the log then stands. On false
    // the old counts go, since the walk would add the same records to them again.
    if (!vok::resume_count(*log, count.looked_at))
        count = { .student = std::string(student) };
    for (; !log->at_end(); log->skip()) {
        count.any = true;
        count.last_record = log->record_number();
        count.last_section = log->text(section_field);
        count.last_lesson = log->text(lesson_field);
        // Every evaluation, the initial one too, is one to compare a check's speed with.
        if (vok::begins_with(count.last_section, "EV"))
            count.last_evaluation = log->number(speed_field);
        // The initial evaluation counts in no part.
        if (vok::begins_with(count.last_section, "EV0"))
            continue;
        int const lesson = lesson_of(count.last_lesson);
        int const slot = part_slot(lesson, count.last_section);
        // A record of no counted part has still updated the last section and lesson above.
        if (slot == 0)
            continue;
        count.EJ[lesson][slot] += 1;
        count.EJ_SEGS[lesson][slot] += vok::TIEMPO(log->text(start_field), log->text(end_field));
    }
    vok::note_counted(*log, &count.looked_at);
    return &count;
}

bool CHECA_ESTADO(Engine& engine)
{
    EngineState& state = engine.state;
    engine.tables.select(areas::log);
    EngineState::LogCount const* const count = count_log(engine);
    if (!count) {
        // Without a log the counters become zero, while `ULT_EJ` and `ULT_LEC` keep their earlier
        // values.
        state.EJ = {};
        state.EJ_SEGS = {};
        return true;
    }
    state.EJ = count->EJ;
    state.EJ_SEGS = count->EJ_SEGS;
    // With no record the values are those of the end position: blank.
    vok::dbf::Table const* const log = engine.tables.current();
    state.ULT_EJ = count->any ? count->last_section : log->text("PARTE");
    state.ULT_LEC = count->any ? count->last_lesson : log->text("LECCION");
    return true;
}

}
