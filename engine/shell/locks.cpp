#include "engine/shell/shell.h"

namespace engine {

namespace {

constexpr int lock_tries = 11;
constexpr int pause_between_tries = 100; // hundredths

// Tries the selected area's current record, pausing after each refusal; after the last
// refusal and its pause, the message and false.
bool lock_with_retries(Engine& engine, int message)
{
    if (!engine.state.lRed)
        return true;
    vok::dbf::Table* table = engine.tables.current();
    for (int attempt = 1; attempt <= lock_tries; ++attempt) {
        if (table) {
            vok::Status const locked = table->lock_record();
            if (locked.is_ok())
                return true;
            // Only a lock another program holds is worth waiting for; any other failure (a
            // table this machine may not write) is said as it is, at once.
            if (!locked.is_locked()) {
                engine.desktop.message_box(file_problem(engine.state, file_texts::not_locked, table->path().filename().string(), locked));
                return false;
            }
        }
        engine.desktop.pause_for_key(pause_between_tries);
    }
    engine.desktop.message_box(engine.state.aTa[message]);
    return false;
}

}

bool RLOQUEA(Engine& engine) { return lock_with_retries(engine, 395); }

bool FLOQUEA(Engine& engine) { return lock_with_retries(engine, 396); }

void UNLOQUEA(Engine& engine)
{
    if (!engine.state.lRed)
        return;
    if (vok::dbf::Table* table = engine.tables.current())
        table->unlock_all();
}

}
