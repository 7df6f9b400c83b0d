#pragma once

// The launcher-wide variables, created by the start-up with their first values, and the
// context every launcher routine gets: the desktop, the files, the tables, the state and the
// hooks through which the shell reaches the study advisor and the tooltips.

#include "engine/common/course_parts.h"
#include "engine/common/translations.h"
#include "platform/base/files.h"
#include "platform/dbf/table_set.h"
#include "platform/desktop/desktop.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace launcher {

struct LauncherState {
    // ---- Folders, level B, language, screen
    std::string cDirAct { "c:\\" }; // the per-machine folder
    std::string cDirAct1 { "\\kolvam\\" }; // the install folder: every table and file but the tooltips'
    bool lNivelB { false }; // the level-B flag file exists; tested again after every engine run
    int nLenguaAct { 1 }; // 1 Spanish, 2 English
    char cLenguaAct { 'E' }; // "E" or "I"
    vok::Translations aTa;
    int TAMANO { 2 }; // 1 on a desktop of exactly 640 x 480, else 2
    int Q { 50 };
    // The language part of every hint key: the interface language, once chosen.
    int nLangID { 1 };

    // ---- The main window and its controls
    vok::ControlId oWin { vok::no_control };
    vok::ControlId drawingArea { vok::no_control };
    vok::ControlId oXbp40 { vok::no_control }; // toolbar box
    vok::ControlId oXbp41 { vok::no_control }; // students button
    // oXbp4x[n], n 1 to 5: the lesson buttons oXbp42 to oXbp46.
    std::array<vok::ControlId, 6> oXbp4x {};
    vok::ControlId oXbp47 { vok::no_control }; // centre practice button
    vok::ControlId oXbp48 { vok::no_control }; // column practice button
    vok::ControlId oXbp49 { vok::no_control }; // page practice button
    vok::ControlId oXbp50 { vok::no_control }; // results button
    vok::ControlId oXbp51 { vok::no_control }; // quit button
    vok::ControlId oXbp52 { vok::no_control }; // help button
    vok::ControlId oLogo { vok::no_control };
    vok::ControlId oMenubar1 { vok::no_control };
    vok::ControlId oMenu2 { vok::no_control }; // the lessons menu
    // The three-line text panel: its box and lines 1 to 3.
    vok::ControlId oXbp24 { vok::no_control };
    vok::ControlId oXbp25 { vok::no_control };
    vok::ControlId oXbp26 { vok::no_control };
    vok::ControlId oXbp27 { vok::no_control };

    // ---- Advice bar and panel (shown flags and controls)
    vok::ControlId oXbp60 { vok::no_control }; // name well
    vok::ControlId oXbp61 { vok::no_control }; // name box
    vok::ControlId oXbp71 { vok::no_control }; // advice button
    vok::ControlId oXbp75 { vok::no_control }; // panel box
    vok::ControlId oXbp76 { vok::no_control }; // panel text
    bool xayuda { false };
    bool comesug { false };
    // The bar's frame: made with the first advice and kept.
    vok::ControlId oAdviceFrame { vok::no_control };
    // The advice rules' calls whose advice is still to come, innermost last: for each, where
    // it goes on in the rules after a close request. The one advice wait serves them all.
    std::vector<int> advice_calls;
    bool advice_waiting { false };

    // ---- Practice courses: lesson names of the centre, column and page courses, in record
    // order; Centr[k], k 1 to 5, Colum[k] and Pagin[k], k 1 to 6 (empty where none).
    std::array<std::string, 6> Centr;
    std::array<std::string, 7> Colum;
    std::array<std::string, 7> Pagin;

    // ---- Start-up values
    std::string TTT; // time of day when the globals were made, HH:MM:SS
    std::string UltAlumno { " " }; // the current student, from the progress tracker
    long long ULT_REGI { 0 }; // log records (all students) at start-up
    int TIEMPO_PR { 1800 }; // seconds of practice advised between evaluations

    // ---- Progress (rebuilt by the progress tracker before anything reads it)
    // LE_COMP[n] and LE_INCO[n], n 1 to 5: LEn_COMP and LEn_INCO. EJ[l][s] is the part counter
    // EJls (lesson l 1 to 5, slot s 1 to 4), EJ_SEGS[l][s] its seconds.
    std::array<bool, 6> LE_COMP {};
    std::array<bool, 6> LE_INCO {};
    std::array<std::array<int, 5>, 6> EJ {};
    std::array<std::array<double, 5>, 6> EJ_SEGS {};
    double CENT_SEGS { 0 };
    double COLU_SEGS { 0 };
    double PAGI_SEGS { 0 };
    bool FUERA_SEC { false };
    bool INICIO { false };
    double PR_CENTRO { 0 };
    double PR_COL { 0 };
    double PR_PAG { 0 };
    int EV_INI { 1 };
    bool EMPIEZA { true };
    double ULTI_EVAL { 0 };
    std::string ULT_LEC { " " };
    double TRABAJO_PR { 0 };
    std::string FEC_UL_LE;
    std::string HR_UL_LE;
    std::string FEC_UL_EJ;
    std::string HR_UL_EJ;
    std::string ULT_EJ;
    std::string PRIM_EVAL;

    // What the progress tracker counted so far in this run: the next rebuild for the same
    // student reads only the records after those counted, while the log still holds them.
    struct LogCount {
        std::string student; // `UltAlumno` as the count took it
        vok::CountedLog looked_at {};
        bool named { false }; // the student's first record, which only names the last lesson, was read
        bool counted { false }; // a record after it was
        std::array<std::array<int, 5>, 6> EJ {};
        int EV_INI { 1 };
        double ULTI_EVAL { 0 };
        std::string ULT_LEC { " " };
        double TRABAJO_PR { 0 };
    };
    LogCount log_count;
};

struct Launcher;
class MagicHelp;

// The study advisor and the tooltips, reached through these slots. An empty slot does nothing.
struct Hooks {
    // The launcher progress tracker; it may end the launcher (APPQUIT).
    std::function<bool(Launcher&)> CHECA_ESTADO;
    // Lesson availability: the lessons menu's ticks and the lesson buttons' faces.
    std::function<void(Launcher&)> CONFITEC;
    // The advice; it may run the advice bar's own wait.
    std::function<void(Launcher&)> QUE_HACER;
    // The tooltip thread, started once.
    std::function<void(Launcher&)> start_tooltips;
};

struct Launcher {
    Launcher(vok::Desktop& desktop_, vok::FileSystem& files_)
        : desktop(desktop_)
        , files(files_)
    {
    }

    vok::Desktop& desktop;
    vok::FileSystem& files;
    LauncherState state;
    vok::dbf::TableSet tables;
    Hooks hooks;
    // The tooltip poller, once started; it stops when the launcher ends.
    std::shared_ptr<MagicHelp> tooltips;
};

}
