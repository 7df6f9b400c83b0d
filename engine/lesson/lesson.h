#pragma once

// The lesson run: LERAP walks the sections of one lesson in four phases; for each section it
// shows the intro screen, hands over to the section's step (drill, practice or evaluation)
// and applies the restart tests, the removal of the student box and the course rule.
//
// The variables of one lesson run live in `LessonRun`; the engine-wide ones (CRT, ZXC,
// TIEMPO, FIN_OK, TodoEsp, ...) stay in EngineState. The section steps reach the section
// runners through `SectionRunners`, so a runner that has not landed leaves its section out,
// and the frame reaches the steps through `SectionSteps`, so tests can stand in for them.
//
// The section result a runner leaves (what the steps read after the call):
//   the returned number (words per minute)  -> LessonRun::PPM_EJ, WPR or PPM_EV
//   FIN_OK, nAciertos, nDesaciertos, nCheca  (drills; FIN_OK also practices)
//   TIEMPO       the final period in seconds (drills, practices; tests leave it)
//   TOT_SEG      reading seconds (practices, tests)
//   TodoEsp      the text just read as single-block rows (practices, tests)
//   UltTextoSel, UltPalabraSel   the text and word count the log writer records
//   CRT          "X" repeat the phase, "H" repeat the lesson, else nothing asked
//   COLOR1, COLOR2   the student colour pairs
// Nothing clears them between sections: what a runner does not set keeps the last value.

#include "engine/shell/engine_state.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LessonRun;

// ---- Translation texts the lesson rules are built on
namespace lesson_texts {
inline constexpr int lesson_marker = 57;     // restarts and the evaluation pre-check
inline constexpr int all_sections = 129;     // the course that runs every section
inline constexpr int own_text_marker = 161;  // lessons run on a chosen text
inline constexpr int lesson_1 = 185;         // lesson-name texts of lessons 1 to 5
inline constexpr int lesson_2 = 186;
inline constexpr int lesson_3 = 116;
inline constexpr int lesson_4 = 187;
inline constexpr int lesson_5 = 115;
inline constexpr int evaluation_refused_1 = 279; // "EV1" refused by the pre-check
inline constexpr int lesson_restart = 282;
inline constexpr int evaluation_refused_2 = 283; // "EV2"
}

// ---- Rules on the lesson record buffer, one place each
// The lesson marker occurs in W1_LECCIOY (plain substring test).
bool has_lesson_marker(const EngineState&);
// The own-text marker occurs in a lesson name (W1_LECCIOY, or a sections row's LECCION).
bool has_own_text_marker(const EngineState&, std::string_view lesson_name);
bool has_own_text_marker(const EngineState&);
// W1_CURSOY begins with the all-sections course (prefix comparison).
bool all_sections_course(const EngineState&);
// The trimmed W1_LECCIOY begins with translation text `lesson_text` (185, 186, 116, 187, 115).
bool lesson_is(const EngineState&, int lesson_text);

// ---- Sections
enum class SectionKind {
    Drill,      // "EJ2" to "EJ8"
    Practice,   // "PR1" to "PR3"
    Evaluation, // "EV1", "EV2"
};

// One section of the run, as the frame found it in the sections table. The sections table
// (work area 9) stands on its row when the intro screen and the step run.
struct Section {
    std::string code;    // the frame's code: "EJ2" ... "EV2"
    int phase { 1 };     // 1 to 4; equals the part slot
    SectionKind kind { SectionKind::Drill };
    std::string LECCION; // the row's fields as read
    std::string SECCION;
};

// The twelve sections in their order, by code ("EJ2" ...); nothing for an unknown code.
std::optional<Section> section_of(std::string_view code);
// "EJ2", "EJ3", ..., "EV2".
const std::vector<std::string>& section_order();

// ---- The section runners the steps call. An empty slot: the runner has not landed, and
// the frame passes its section over as if the lesson had no row for it.
struct SectionRunners {
    // Visual-span drills, called with true (show the blocks).
    std::function<double(LessonRun&, bool)> EJERCICIO;
    std::function<double(LessonRun&, bool)> EJERCI3;
    std::function<double(LessonRun&, bool)> EJERCI4;
    // Phrase-spotting drills.
    std::function<double(LessonRun&)> EJERCI5;
    std::function<double(LessonRun&)> EJERCI6;
    std::function<double(LessonRun&)> EJERCI7;
    std::function<double(LessonRun&)> EJERCI8;
    // Paced practices: the words per minute, or nothing when the text file is missing (the
    // failure value that must never be logged as a speed).
    std::function<std::optional<double>(LessonRun&)> PRACTICA;
    std::function<std::optional<double>(LessonRun&)> PRACTICA2;
    std::function<std::optional<double>(LessonRun&)> PRACTICA3;
    // Reading-speed tests on a path.
    std::function<double(LessonRun&, std::string_view path)> EVALUACION;
    std::function<double(LessonRun&, std::string_view path)> EVAL2;
    // The comprehension check: the grade, 0 to 100. A student box it puts up over the intro
    // screen's goes into `LessonRun::section_controls`, so the frame removes it.
    std::function<double(LessonRun&, std::string_view section, std::string_view distractor, double width,
        bool paired, double seconds, double wpm)>
        RDATA;

    // The section can run: its runner is there (and, for practices and tests, the check).
    bool has(std::string_view code) const;
};

// The runners that have landed (engine/lesson/runners.cpp, the one place they are joined).
SectionRunners section_runners();

// ---- The section steps, called by the frame right after the intro screen's wait.
enum class StepOutcome {
    next,    // back to the frame: restart test, student box removed, course rule
    end_run, // the run ends at once (unfinished rule, skip rule)
    restart, // a restart was taken inside the step (phase_restart_test); back to the pass start
};

// Each step gets the section with the sections table on its row and ZXC as the intro left it;
// "N" takes the skip branch. What the step leaves in CRT is read by the frame's restart test.
//  - drill: run or skip, unfinished rule, buffer update, log, slow-period message, skip
//    rule.
//  - practice: text information (show_text_information when all_sections_course), run,
//    unfinished rule, check, log, slow-period message, skip rule; "PR3" calls
//    phase_restart_test after its run and after its logging and returns `restart` when it
//    was taken.
//  - evaluation: text information, run, check, log, window cleared in COLOR1. The frame has
//    done the pre-check, set `secci` and shown the intro screen; it does the lesson restart
//    test (and message 282) after the step.
using SectionStep = std::function<StepOutcome(LessonRun&, const Section&)>;

struct SectionSteps {
    SectionStep drill;
    SectionStep practice;
    SectionStep evaluation;
};

// The real steps (engine/lesson/steps*.cpp).
StepOutcome drill_section_step(LessonRun&, const Section&);
StepOutcome practice_section_step(LessonRun&, const Section&);
StepOutcome evaluation_section_step(LessonRun&, const Section&);
inline SectionSteps section_steps() { return { drill_section_step, practice_section_step, evaluation_section_step }; }

// ---- The variables of one lesson run
struct LessonRun {
    LessonRun(Engine&, int record, SectionSteps, SectionRunners);
    ~LessonRun(); // removes the frame's controls that are still up
    LessonRun(const LessonRun&) = delete;
    LessonRun& operator=(const LessonRun&) = delete;

    Engine& engine;
    EngineState& state;
    int nRec;                  // the lessons-table record of the run
    SectionSteps steps;
    SectionRunners runners;

    int nNini { 1 };           // phase in progress, 1 to 4
    // Code of the section being run, handed to the comprehension check: " " at every pass
    // start, the found row's SECCION at each section (so a practice's check never gets an
    // evaluation's code and its Repeat restarts the phase).
    std::string secci { " " };
    int DEFI_ROWS { 27 };      // console rows; a page of text has DEFI_ROWS - 7 rows
    std::string cMemoE;        // the description of the current section
    int papag { 0 };           // the last count of the text information: pages, or PR3 rows

    // Section steps' own variables, kept after the step.
    std::string HR_INI;        // time of day at the runner's start
    double LA_INI { 0 };       // TIEMPO at the runner's start, seconds
    double PPM_EJ { 0 };       // result of the last drill
    double WPR { 0 };          // of the last practice
    double PPM_EV { 0 };       // of the last test

    // The frame's controls: the bottom button bar (laid at every pass start), the status line
    // of the last intro screen, and the controls that stay up until the section is over (the
    // student box, and the one the comprehension check puts over it).
    vok::ControlId bar { vok::no_control };
    vok::ControlId oXbp59 { vok::no_control };  // status line box
    vok::ControlId oXbp59a { vok::no_control }; // status line text
    std::vector<vok::ControlId> section_controls;

    // The distractor text of the comprehension check: "len\azar<n>.tx" of the install folder.
    std::string distractor_path() const;
    // Picture face k in the current language.
    int face(int k) const;
    // Pages of text: DEFI_ROWS - 7 rows.
    int page_rows() const { return DEFI_ROWS - 7; }
};

// LERAP(nRec): runs one lesson of the lessons table for the current student. Returns true
// (the dispatcher ignores it). Nothing piles up on the window over a long run: each pass lays
// a new bar in place of the last, each intro a new status line and student box in place of
// the last, whatever a step or runner leaves on the window (a drill's own status line and
// bar) is removed when its step returns, and the run takes its own controls down at its end.
bool LERAP(Engine&, int record, SectionSteps, SectionRunners);

// The frame's restart test of a section of phase 1 to 3 (the steps of "PR3" call it too):
// with CRT "X" and the lesson marker, CRT " " and nNini the section's phase; true when taken.
bool phase_restart_test(LessonRun&, const Section&);

// Destroys the controls in `section_controls` (the student box): the end of a section.
void remove_student_box(LessonRun&);

// The layout offset Q, QQ of the screen class TAMAN; returns the console rows of the class
// (DEFI_ROWS: 27, 29 or 38).
int set_screen_layout(EngineState&);
// The section description file of the language ("len\memo<n>.tx"), whole. A missing file
// gives an empty text without a word; a file that is there but cannot be read says so,
// naming it.
std::string read_descriptions(Engine&);

// ---- Section intro screen
// The choice wait of the intro and information screens: Enter, t, T, r or R end it; s and n
// (either case) set ZXC and go on. Every event is passed on, the last one too; a key typed on
// a focused button is read by its code all the same.
void choice_wait(Engine&);

// The description key of the section: the trimmed lesson name, with "B" for the drills at
// level B.
std::string description_key(const EngineState&, const Section&);
// The description between the section's tags in the section description text, taken by
// position: from 24 characters after the opening tag's first character up to the closing
// tag. A missing opening tag starts at character 24 of the text; a missing closing tag (or
// one too close) gives an empty description.
std::string section_description(std::string_view memo, std::string_view key, std::string_view code);
// Takes the section's description out of `cMemoA` into `cMemoE`.
void take_description(LessonRun&, const Section&);
// The status line text: settings (261, period, 262, width) or, for the tests, 193, width, 194.
std::string status_line_text(const EngineState&, const Section&);
// The lesson label: trimmed lesson name, " (", text 390 (389 at level B), ")".
std::string lesson_label(const EngineState&);
// The screen: status line and student box (which outlive it), description panel, Enter and
// Skip, advice, the choice wait. Leaves ZXC ("N" skipped). Own-text tests: only the status
// line and the student box, no wait, ZXC " ". Practices of own-text lessons show the text
// information (and lay out UltTextoSel) in the panel. Its buttons are destroyed, not hidden,
// and the section description file is never written back.
void section_intro(LessonRun&, const Section&);

// ---- Text information screen
// The layout and counts: lays `text_file` out into TodoEsp and TODO (paired rows for "PR1"
// and "EV1"), sets papag, and returns the eight lines of the text information with the title
// of `title_file`. A file that cannot be read shows its message after the counts.
std::string text_information(LessonRun&, const Section&, std::string_view text_file, std::string_view title_file);
// The text of a text information: text 341, the title of `title_file`, the words and the
// count after text `count_text` (274 pages, 278 rows).
std::string information_text(Engine&, std::string_view title_file, int words, int count_text, int count);
// The screen of its own (greyed Skip face, panel, Enter, advice 275 for practices or 281 for
// tests, the choice wait); its answer is not read. The files by section: practices
// W1_TEXTOY; tests the text they read (section_text: the chosen text, else W1_TEXTO_Y),
// titled with that same text.
void show_text_information(LessonRun&, const Section&);
void show_text_information(LessonRun&, const Section&, std::string_view text_file, std::string_view title_file);

}
