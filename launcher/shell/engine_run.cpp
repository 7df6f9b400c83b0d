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

namespace {

// How long a launcher waits for another one's engine to read its code, in hundredths.
constexpr int request_patience = 2000;

void show(Launcher& launcher, int text, std::string_view reason)
{
    std::string message = launcher.state.aTa[text];
    if (!reason.empty())
        message += "\r\n" + std::string(reason);
    launcher.desktop.message_box(message);
}

}

bool RUSH(Launcher& launcher, int code)
{
    LauncherState& state = launcher.state;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", code);

    vok::RequestLock lock;
    std::filesystem::path const request = launcher.files.resolve(state.cDirAct1 + "CTL\\SECUEN.CIA");
    vok::Status const written = vok::write_request(request, digits, launcher.desktop.clock(), request_patience, &lock);
    if (written.is_locked()) {
        show(launcher, texts::request_held, {});
        return false;
    }
    if (!written.is_ok()) {
        show(launcher, texts::request_not_written, vok::file_messages::failure(state.aTa, state.cDirAct1 + "CTL\\SECUEN.CIA", written));
        return false;
    }
    // The engine inherits the locked file and releases it once it has read the code.
    vok::Environment const environment { { vok::request_lock_variable, std::to_string(lock.descriptor()) } };
    std::string const program = launcher.files.resolve(state.cDirAct1 + "vok").string();
    vok::RunResult const result = launcher.desktop.run_and_wait(program, "101", environment);
    lock.release();
    if (!result.started) {
        show(launcher, texts::engine_not_started, result.message);
        return false;
    }
    state.lNivelB = launcher.files.exists(state.cDirAct + "lNivelB.tx");
    return true;
}

void refresh_after_run(Launcher& launcher)
{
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
