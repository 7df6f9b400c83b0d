/*
 * Fills a table of callables, one slot per section, plus the RDATA check that practices and
 * evaluations share. section_runners() builds it from small lambdas that unpack the LessonRun into
 * the arguments each runner takes, and has() tells from the filled slots whether a section code
 * can be run. The lesson steps call through the same slots, so an empty slot simply means the
 * section is left out.
 */
#include "engine/lesson/lesson.h"

#include "engine/drills/phrase_drill.h"
#include "engine/drills/centre_flash.h"
#include "engine/drills/row_block.h"
#include "engine/drills/two_column.h"
#include "engine/reading/comprehension.h"
#include "engine/reading/practice.h"
#include "engine/reading/speed_test.h"

namespace engine {

// A practice or evaluation counts as present only when RDATA is filled too, because its step
// grades the result with it. A drill needs just its own slot, and an unknown code gives false.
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
    // Inside the lambda the name means the free function, not the slot, since section_runners() is
    // no member of SectionRunners. Nothing is captured, so the table can outlive this call.
    runners.EJERCICIO = [](LessonRun& run, bool show) { return EJERCICIO(run.engine, show); };
    runners.EJERCI3 = [](LessonRun& run, bool show) { return EJERCI3(run.engine, show); };
    // DEFI_ROWS and secci are read when the test is called, not when the table is built, so the
    // runner gets the run's current values.
    runners.EVALUACION = [](LessonRun& run, std::string_view path) {
        return EVALUACION(run.engine, path, run.DEFI_ROWS, run.secci);
    };
    runners.EVAL2 = [](LessonRun& run, std::string_view path) { return EVAL2(run.engine, path, run.DEFI_ROWS, run.secci); };
    runners.RDATA = [](LessonRun& run, std::string_view section, std::string_view distractor, double width, bool paired,
                        double seconds, double wpm) {
        return RDATA(run.engine, section, distractor, width, paired, seconds, wpm, run.section_controls);
    };
    runners.PRACTICA = [](LessonRun& run) { return PRACTICA(run.engine, run.DEFI_ROWS, run.secci); };
    runners.PRACTICA2 = [](LessonRun& run) { return PRACTICA2(run.engine, run.DEFI_ROWS, run.secci); };
    runners.PRACTICA3 = [](LessonRun& run) { return PRACTICA3(run.engine, run.secci); };
    runners.EJERCI5 = [](LessonRun& run) { return EJERCI5(run.engine); };
    runners.EJERCI6 = [](LessonRun& run) { return EJERCI6(run.engine); };
    runners.EJERCI7 = [](LessonRun& run) { return EJERCI7(run.engine); };
    runners.EJERCI8 = [](LessonRun& run) { return EJERCI8(run.engine); };
    runners.EJERCI4 = [](LessonRun& run, bool show) { return EJERCI4(run.engine, show); };
    return runners;
}

}
