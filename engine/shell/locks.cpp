#include "engine/shell/shell.h"

namespace engine {

namespace {

constexpr int lock_tries = 11;
constexpr int record_busy = 395;
constexpr int pause_between_tries = 100; // hundredths

// Tries the selected area's current record, pausing after each refusal; after the last
// refusal and its pause, the message and Busy.
LockOutcome lock_with_retries(Engine& engine, int message)
{
    if (!engine.state.lRed)
        return LockOutcome::Granted;
    vok::dbf::Table* table = engine.tables.current();
    for (int attempt = 1; attempt <= lock_tries; ++attempt) {
        if (table) {
            vok::Status const locked = table->lock_record();
            if (locked.is_ok())
                return LockOutcome::Granted;
            // Only a lock another program holds is worth waiting for; any other failure (a
            // table this machine may not write) is said as it is, at once.
            if (!locked.is_locked()) {
                engine.desktop.message_box(file_problem(engine, file_texts::not_locked, *table, locked));
                return LockOutcome::Refused;
            }
        }
        engine.desktop.pause_for_key(pause_between_tries);
    }
    engine.desktop.message_box(engine.state.aTa[message]);
    return LockOutcome::Busy;
}

}

LockOutcome lock_record(Engine& engine) { return lock_with_retries(engine, record_busy); }

bool RLOQUEA(Engine& engine) { return lock_record(engine) == LockOutcome::Granted; }

bool lock_saying_busy_twice(Engine& engine)
{
    LockOutcome const outcome = lock_record(engine);
    // Only another machine's lock is said again: a refusal of another kind said its own reason.
    if (outcome == LockOutcome::Busy)
        engine.desktop.message_box(engine.state.aTa[record_busy]);
    return outcome == LockOutcome::Granted;
}

bool FLOQUEA(Engine& engine) { return lock_with_retries(engine, 396) == LockOutcome::Granted; }

void UNLOQUEA(Engine& engine)
{
    if (!engine.state.lRed)
        return;
    if (vok::dbf::Table* table = engine.tables.current())
        table->unlock_all();
}

}
