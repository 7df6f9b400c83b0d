#pragma once

// The engine-wide variables of one engine run, created by the start-up with their start
// values, and the context every engine routine gets: the desktop, the files, the tables, the
// state and the hooks through which the dispatcher and the start-up reach later subsystems.
//
// Lesson-run variables (phase, `DEFI_ROWS`, `secci`, `nNini`) and screen variables (the
// registration and presets dialog controls) belong to the code that owns them, not here.

#include "engine/common/course_parts.h"
#include "engine/common/translations.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/dbf/table_set.h"
#include "platform/desktop/desktop.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Work areas and aliases of the engine's tables.
namespace areas {
inline constexpr int lessons = 1; // VOKIONES<n>, alias "VOKIONES"
inline constexpr int students = 2; // ALUMNOS, alias "alumnos"
inline constexpr int phrases = 3; // FRAZAR (per-machine copy), alias "FRAZAR"
inline constexpr int candidates = 4; // TEMP (per-machine copy), alias "temp"; not opened at start-up
inline constexpr int courses = 5; // CURSOS, alias "CURSOS"
inline constexpr int colours = 6; // COLORES1 or COLORES2, alias "COLORES"
inline constexpr int log = 8; // BITACORA, alias "bitacora"
inline constexpr int sections = 9; // AYUDAS<n>, alias "AYUDAS"
}

namespace aliases {
inline constexpr const char* lessons = "VOKIONES";
inline constexpr const char* students = "alumnos";
inline constexpr const char* phrases = "FRAZAR";
inline constexpr const char* candidates = "temp";
inline constexpr const char* courses = "CURSOS";
inline constexpr const char* colours = "COLORES";
inline constexpr const char* log = "bitacora";
inline constexpr const char* sections = "AYUDAS";
}

struct EngineState {
    // ---- Folders, language, screen, mode
    std::string cDirAct { "c:\\" }; // the per-machine folder
    std::string cDirAct1 { "\\kolvam\\" }; // the install folder, with its closing backslash
    int nLenguaAct { 1 }; // 1 Spanish ("E"), 2 English ("I")
    vok::Translations aTa; // aTa[n] is translation text n
    int TAMAN { 1 }; // screen class: 1 = 640x480, 2 = 800x600, 3 = any other size
    int TAMANO { 1 }; // size variant of the advice panels, always 1 in the engine
    int Q { 0 }; // layout offset in pixels (x, y), set by each screen from TAMAN
    int QQ { 0 };
    bool lRed { false }; // network mode: tables shared, records locked before writes
    // The action code of the launch request file; nothing when it holds no valid code.
    std::optional<int> action;

    // ---- Reading preset (replaced by the preset application before any action runs)
    double nPar1 { 500 }; // highest believable initial-evaluation speed, wpm
    bool nPar1i { true }; // refuse an initial evaluation faster than nPar1
    bool nPar2i { true }; // refuse a zero score
    double nPar3 { 60 }; // minimum comprehension score, percent
    bool nPar3i { false }; // refuse a score below nPar3
    double nPar4 { 100 }; // tolerance over the block speed, percent
    bool nPar4i { true };
    double nPar5a { 20 }; // block width (characters) and period (tenths) of the centre family
    double nPar5b { 10 };
    double nPar6a { 25 }; // ... of the column family
    double nPar6b { 9 };
    double nPar7a { 30 }; // ... of the page family
    double nPar7b { 8 };
    double nPar8 { 30 }; // improvement margin, percent
    double nPar9 { 2 }; // repetitions after which a part counts as done
    bool lNivelB { true }; // level B (preset line column 37 is "1")

    // ---- Presets dialog values, meaningful only while the dialog runs: what its ten lists
    // show (r12 the level as the text of its list entry) and its four check boxes.
    std::string r1, r2, r3, r4, r5, r6, r8, r9, r10, r12;
    bool r6i { false }, r7i { false }, r8i { false }, r9i { false };
    bool pUno { false }, pDos { false }, pTres { false }; // the preset selected in the dialog
    bool pLinicio { false }; // the dialog is being built and its controls do not exist yet
    bool lSalir { false }; // leave flag of the dialog, set by PSALIR

    // Network mode: the block width, period and exposure the preset gave each lessons-table
    // record, by record number. The lesson buffer reads them in place of the shared table's,
    // which every machine reads and no engine start rewrites.
    struct LessonPace {
        double BLOQUE { 0 };
        double LAPSO { 0 };
        double EXPOSICION { 0 };
    };
    std::map<std::int64_t, LessonPace> lesson_paces;

    // ---- Current student and record buffers
    std::string UltAlumno { " " }; // the current student's name

    // Student record buffer: ALUMNOS fields as read (texts padded to their field width).
    std::string W2_NOMY; // NOM
    std::string W2_NOMBREY; // NOMBRE
    double W2_EDAD_Y { 0 }; // EDAD, preset 1 to 3
    std::string W2_COL_LEY; // COL_LETRAS, letters colour code
    std::string W2_COL_FOY; // COL_FONDO, background colour code
    std::string W2_COL_REY; // COL_RESAL, highlight colour code
    std::string W2_ULT_CUY; // ULT_CURSO
    std::string W2_ULT_LEY; // ULT_LEC
    vok::Date W2_FEC_INY; // FEC_INICIO
    double W2_EV_INIY { 0 }; // EV_INICIAL, wpm of the initial evaluation (0: none)
    double W2_ULT_TIY { 0 }; // ULT_TIEMPO, period in tenths
    double W2_ULT_BLY { 0 }; // ULT_BLOQUE, block width in characters
    std::string W2_LETUSUY; // LETUSU

    // Lesson record buffer: VOKIONES fields as read; never written back.
    std::string W1_CURSOY; // CURSO
    std::string W1_LECCIOY; // LECCION, 15 characters
    std::string W1_DESCRIY; // DESCRIP
    std::string W1_TEXTOY; // TEXTO, path of the lesson's reading text
    double W1_BLOQUEY { 0 }; // BLOQUE, characters
    std::string W1_CON_DEY; // CON_DES, display option
    double W1_LAPSOY { 0 }; // LAPSO, tenths
    double W1_EXPOSIY { 0 }; // EXPOSICION, tenths
    std::string W1_TEXTO_Y; // TEXTO_EVAL
    std::string W1_EVALUAY; // EVALUACION

    // ---- Run state shared by the lesson runner, the section runners and the callbacks
    double TIEMPO { 0 }; // presentation period, seconds (the variable; TIEMPO() is the function)
    double EXPO { 0 }; // exposure, seconds
    double CARACTERES { 0 }; // block width, characters
    bool APARECE { true };
    bool FIN_OK { false };
    int RERE { 0 }; // lessons-table record number of the run
    std::string CRT { " " }; // hand-over flag: "R", "T", "X", "H", "F", ...
    std::string cMemoA; // section description text
    int nAciertos { 0 };
    int nDesaciertos { 0 };
    int nCheca { 0 };
    bool bCheca { false };
    bool lRepite { false };
    std::string sFrec { "3985457966" }; // target schedule of the timed loop
    int nSigu { 0 };
    int nContPar { 0 };
    double SEGUN { 0 }; // row seed: time of day in seconds with hundredths
    bool lLcambia { false };
    bool lSw1 { false }; // toggled at block-width changes, never reset
    int nVeces { 0 };
    std::string cFraseM; // target phrase of the phrase-spotting drills
    std::string cArc; // path of the chosen practice text
    std::string chosen_file; // a practice text the student chose from a file, read as its bytes say
    std::string UltTextoSel; // path of the text read, for the log
    double UltPalabraSel { 0 }; // word count of the text read, for the log
    std::string TodoEsp; // laid-out text rows
    std::string TODO;
    double TOT_SEG { 0 }; // whole seconds of the counted pages
    double TIEMPO_EJ { 250 }; // seconds a drill slot must have logged; never changed

    // ---- Comprehension check (also read by its countdown)
    std::string ZXC { " " }; // hand-over flag "S" yes, "N" no
    double nDuraTot { 0 }; // seconds left of the time allowed
    int nFaltan { 0 };
    int nBuenas { 0 };
    int nMalas { 0 };
    std::array<int, 6> nRec {}; // nRec[1] to nRec[5]: TEMP records on candidate buttons 1 to 5
    bool ComeSug1 { false }; // advice panel put up directly is shown
    bool ComeSug2 { false };
    vok::ControlId oXbp75 { vok::no_control }; // advice panel box
    vok::ControlId oXbp76 { vok::no_control }; // advice panel text
    vok::ControlId oXbpx44t { vok::no_control }; // time display
    std::array<vok::ControlId, 6> oXbpxa {}; // oXbpxa[1] to oXbpxa[5]: candidate buttons

    // ---- Lesson-screen kit flags
    bool xayuda { false }; // the advice button oXbp71 is shown
    bool comesug { false }; // the advice panel opened from the advice button is shown
    vok::ControlId oXbp71 { vok::no_control }; // advice button
    std::string XIOP { " " }; // hand-over flag "I"
    vok::ControlId oXbp94 { vok::no_control }; // run panel's speed display
    // Console colour pairs of the running section, text and highlight ("W+/B"); every section
    // runner sets them when it begins, the timed presenters read them.
    std::string COLOR1;
    std::string COLOR2;

    // ---- Help (loaded at start-up by CARGAAYU)
    std::string bien; // welcome text
    std::array<std::string, 8> tit1, tem1; // topic titles and texts, level 1
    std::array<std::array<std::string, 8>, 8> tit2, tem2;
    std::array<std::array<std::array<std::string, 8>, 8>, 8> tit3, tem3;
    int nNivel { 0 };
    int nN1 { 0 };
    int nN2 { 0 };

    // ---- Progress (overwritten by every rebuild, CHECA_ESTADO)
    // EJ[l][s] is the part counter EJls (lesson l 1 to 5, slot s 1 to 4); EJ_SEGS[l][s] is
    // EJls_SEGS, its seconds.
    std::array<std::array<int, 5>, 6> EJ {};
    std::array<std::array<double, 5>, 6> EJ_SEGS {};
    std::string ULT_EJ; // section code of the student's last log record
    std::string ULT_LEC; // lesson name of the student's last log record

    // What the rebuild counted so far in this run: the next rebuild for the same student reads
    // only the records after those counted, while the log still holds them.
    struct LogCount {
        std::string student; // the name the filter took, trimmed
        vok::CountedLog looked_at {};
        std::array<std::array<int, 5>, 6> EJ {};
        std::array<std::array<double, 5>, 6> EJ_SEGS {};
        bool any { false }; // a record of the student was found
        std::int64_t last_record { 0 }; // the student's last record, 0 for none
        std::string last_section {}; // of the student's last record
        std::string last_lesson {};
        std::optional<double> last_evaluation {}; // the speed of the student's last evaluation
    };
    LogCount log_count;
};

struct Engine;

// Later subsystems, reached through these slots. An empty slot does nothing.
struct Hooks {
    // Progress rebuild (subsystem 2); returns true.
    std::function<bool(Engine&)> CHECA_ESTADO;
    // Preset application (subsystem 10) with a preset number.
    std::function<void(Engine&, double preset)> PCARGA;
    // Help topics (subsystem 10), once at start-up.
    std::function<void(Engine&)> CARGAAYU;
    // Lesson runner (subsystem 4) on a lessons-table record; its result is not used.
    std::function<bool(Engine&, int record)> LERAP;
    // Practice-text chooser (subsystem 3): the chosen path, or empty for no choice.
    std::function<std::string(Engine&)> choose_practice_text;
    // Action 402 (subsystem 3): the reflowed copy "texpae.tx" of the own evaluation text.
    std::function<void(Engine&)> write_reflowed_copy;
    // Registration (subsystem 9): true when a student was accepted; then the initial evaluation
    // (subsystem 7).
    std::function<bool(Engine&)> ALTA_ALUX;
    std::function<void(Engine&)> EV_INICIAL;
    // Presets dialog (subsystem 10): the preset chosen, from the student's.
    std::function<double(Engine&, double preset)> PPARA;
    // Results window (subsystem 9); it ends the program itself.
    std::function<void(Engine&, bool)> RESULTADOS;
    // Help browser (subsystem 10).
    std::function<void(Engine&, int)> AYUDA;
};

// Everything one engine run works with.
struct Engine {
    Engine(vok::Desktop& desktop_, vok::FileSystem& files_)
        : desktop(desktop_)
        , files(files_)
    {
    }

    vok::Desktop& desktop;
    vok::FileSystem& files;
    EngineState state;
    // After the state: the log's filter reads `state.UltAlumno`.
    vok::dbf::TableSet tables;
    Hooks hooks;
};

}
