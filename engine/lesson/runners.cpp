#include "engine/lesson/lesson.h"

#include "engine/drills/centre_flash.h"
#include "engine/drills/row_block.h"
#include "engine/drills/two_column.h"

namespace engine {

bool SectionRunners::has(std::string_view code) const
{
    bool const check = static_cast<bool>(RDATA);
    if (code == "EJ2") return static_cast<bool>(EJERCICIO);
    if (code == "EJ3") return static_cast<bool>(EJERCI3);
    if (code == "EJ4") return static_cast<bool>(EJERCI4);
    if (code == "EJ5") return static_cast<bool>(EJERCI5);
    if (code == "EJ6") return static_cast<bool>(EJERCI6);
    if (code == "EJ7") return static_cast<bool>(EJERCI7);
    if (code == "EJ8") return static_cast<bool>(EJERCI8);
    if (code == "PR1") return PRACTICA && check;
    if (code == "PR2") return PRACTICA2 && check;
    if (code == "PR3") return PRACTICA3 && check;
    if (code == "EV1") return EVALUACION && check;
    if (code == "EV2") return EVAL2 && check;
    return false;
}

// The one place where the section runners are joined to the lesson run: each fills its slot
// here when it lands. A section whose slot is empty is passed over.
SectionRunners section_runners()
{
    SectionRunners runners;
    runners.EJERCICIO = [](LessonRun& run, bool show) { return EJERCICIO(run.engine, show); };
    runners.EJERCI3 = [](LessonRun& run, bool show) { return EJERCI3(run.engine, show); };
    runners.EJERCI4 = [](LessonRun& run, bool show) { return EJERCI4(run.engine, show); };
    return runners;
}

}
