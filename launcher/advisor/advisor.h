#pragma once

// The study advisor: the student's progress rebuilt from the log after every engine run, the
// advice rules that tell the student what to do next, and the advice bar and panel that show
// the advice at the bottom of the main window.

#include "engine/common/launcher_advice.h"
#include "launcher/shell/launcher_state.h"
#include "platform/dbf/table.h"

#include <optional>
#include <string>
#include <string_view>

namespace launcher {

// ---- Progress tracker
// Takes down the advice shown, reads the current-student file into `UltAlumno` and rebuilds the
// progress from the log, as filtered to that student (names compared exactly; a name that
// begins with a blank keeps every record). Ends the launcher when the file is missing, and when
// it holds the exit request, after writing the plain name back. Returns true.
bool CHECA_ESTADO(Launcher&);
// The progress of the log's records as the table's filter leaves them, in record order. The
// first record only names the last lesson: it is never counted. What an earlier count of the
// run for the same `UltAlumno` counted stands while the log still holds it: only the records
// appended since are read. A log changed otherwise is counted anew.
void count_progress(LauncherState&, vok::dbf::Table& log);

// ---- Advice rules
// Notes whether the log grew since start-up (`EMPIEZA`), then shows the first advice that
// applies. Each further advice of the rules comes after a close request, in the advice wait:
// run from start-up or the main event loop, QUE_HACER serves that wait until no advice is
// left; run by a refresh inside it, it leaves its advice to the wait already running.
void QUE_HACER(Launcher&);
// The rules from `place` on (0: their start): the text of the next advice that applies, with
// `place` moved past it; nothing when none is left. `running` is the seconds since start-up.
std::optional<std::string> next_advice(const LauncherState&, int running, int* place);
// The parts still missing in the first lesson in progress, as one sentence; at level B the
// lesson's evaluation is never among them.
std::string LECINCO(const LauncherState&);

// ---- Advice bar and panel
// An advice is cut into the panel's lines by advice_lines (engine/common/launcher_advice.h).
// The advice bar: the advice button, whose click opens the panel, and the student's name, on
// the bar's frame. It replaces any advice still shown. `xayuda` true.
void DESP_AYUD(Launcher&, std::string_view text);
// The advice panel in place of the bar's button and name: the three lines. `comesug` true.
void VENTANA(Launcher&, const AdviceLines&);
// Takes down the bar (but for its frame) and the panel, whichever is shown.
void remove_advice(Launcher&);

}
