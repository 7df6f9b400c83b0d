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
    state.EJ = {};
    state.EJ_SEGS = {};
    engine.tables.select(areas::log);
    vok::dbf::Table* const log = engine.tables.current();
    if (!log)
        return true;

    std::string last_section;
    std::string last_lesson;
    bool any = false;
    for (log->go_top(); !log->at_end(); log->skip()) {
        any = true;
        std::string const section = log->text("PARTE");
        std::string const lesson_name = log->text("LECCION");
        last_section = section;
        last_lesson = lesson_name;
        // The initial evaluation counts in no part.
        if (vok::begins_with(section, "EV0"))
            continue;
        int const lesson = lesson_of(lesson_name);
        int const slot = part_slot(lesson, section);
        if (slot == 0)
            continue;
        state.EJ[lesson][slot] += 1;
        state.EJ_SEGS[lesson][slot] += vok::TIEMPO(log->text("HORA_INI"), log->text("HORA_FIN"));
    }
    // With no record the values are those of the end position: blank.
    state.ULT_EJ = any ? last_section : log->text("PARTE");
    state.ULT_LEC = any ? last_lesson : log->text("LECCION");
    return true;
}

}
