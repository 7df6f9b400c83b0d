/*
 * Runs the engine for one numeric code and then refreshes what the launcher knows and shows. RUSH
 * puts the code in a locked request file, starts the engine, waits for it to end and tests the
 * level-B flag. run_action calls the refresh hooks only when RUSH reports that the engine started.
 */
#include "launcher/shell/shell.h"

#include "engine/common/file_messages.h"
#include "engine/common/request_file.h"

#include <cstdio>
#include <filesystem>

namespace launcher {

namespace texts {
constexpr int request_not_written = 600;
constexpr int engine_not_started = 601;
constexpr int request_held = 602;
}

// How long a launcher waits for another one's engine to read its code, in hundredths.
constexpr int request_patience = 2000;

bool RUSH(Launcher& launcher, int code)
{
    LauncherState& state = launcher.state;
    // At least three digits, padded with zeros: 5 goes out as 005, 205 as it is.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", code);

    vok::RequestLock lock;
    std::filesystem::path const request = launcher.files.resolve(state.cDirAct1 + "CTL\\SECUEN.CIA");
    vok::Status const written = vok::write_request(request, digits, launcher.desktop.clock(), request_patience, &lock);
    if (written.is_locked()) {
        launcher.desktop.message_box(state.aTa[texts::request_held]);
        return false;
    }
    if (!written.is_ok()) {
        launcher.desktop.message_box(vok::file_messages::problem(state.aTa, state.aTa[texts::request_not_written], state.cDirAct1 + "CTL\\SECUEN.CIA", written));
        return false;
    }
    // The engine inherits the locked file and releases it once it has read the code.
    vok::Environment const environment { { vok::request_lock_variable, std::to_string(lock.descriptor()) } };
    std::string const engine = state.cDirAct1 + "vok";
    // The argument is the same for every code; the code itself travels in the request file.
    vok::RunResult const result = launcher.desktop.run_and_wait(launcher.files.resolve(engine).string(), "101", environment);
    // Released before the failure box, which would otherwise keep the request locked for as long
    // as it stood open.
    lock.release();
    if (!result.started) {
        vok::Status const failed = vok::Status::io_error(result.message).with_error_number(result.error_number);
        launcher.desktop.message_box(vok::file_messages::problem(state.aTa, state.aTa[texts::engine_not_started], engine, failed));
        return false;
    }
    state.lNivelB = launcher.files.exists(state.cDirAct + "lNivelB.tx");
    return true;
}

void refresh_after_run(Launcher& launcher)
{
    // The order matters: CHECA_ESTADO rebuilds the progress that CONFITEC turns into ticks and
    // faces. Empty slots are skipped because calling an empty std::function throws.
    Hooks& hooks = launcher.hooks;
    if (hooks.CHECA_ESTADO)
        hooks.CHECA_ESTADO(launcher);
    if (hooks.CONFITEC)
        hooks.CONFITEC(launcher);
    if (hooks.QUE_HACER)
        hooks.QUE_HACER(launcher);
}

void run_action(Launcher& launcher, int code)
{
    if (RUSH(launcher, code))
        refresh_after_run(launcher);
}

}
