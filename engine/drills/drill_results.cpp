/*
 * Judges a visual-span run from its counts, words its results and writes pace figures to the
 * student's record. The verdict text from evaluate_span_run is what span_results_text expects as
 * cMensaF, and lRepite in the shared state carries any advice to repeat on to the progress note.
 * Both functions that store a pace go through write_student_record, which selects the table and
 * holds the lock around the write.
 */
#include "engine/drills/drill_results.h"

#include "engine/progress/feedback.h"
#include "engine/progress/study_log.h"
#include "engine/shell/shell.h"
#include "engine/text/callbacks.h"
#include "platform/base/text.h"

#include <algorithm>

namespace engine {

namespace {

constexpr char paragraph[] = "\r\n\r\n";

double percent(double part, double whole) { return vok::divide(part, whole) * 100; }

std::string joined(const vok::Translations& texts, std::initializer_list<int> indices)
{
    std::string result;
    for (int index : indices) {
        // Tests the text gathered so far, so empty texts at the start leave no blank paragraph.
        if (!result.empty())
            result += paragraph;
        result += texts[index];
    }
    return result;
}

// Makes the students table current for `write`, then selects the area the caller had.
template<typename Write>
PaceUpdate write_student_record(Engine& engine, Write write)
{
    int const previous = engine.tables.selected();
    if (!engine.tables.select(aliases::students)) {
        engine.desktop.message_box(in_use_message("ALUMNOS"));
        return PaceUpdate::Refused;
    }
    LockOutcome const lock = lock_record(engine);
    PaceUpdate written = lock == LockOutcome::Busy ? PaceUpdate::Busy : PaceUpdate::Refused;
    if (lock == LockOutcome::Granted) {
        vok::dbf::Table& students = *engine.tables.current();
        // In one write; a value too wide for its field is stored as the field can hold it and
        // reported.
        vok::Status refused;
        vok::Status status = students.update([&](vok::dbf::Table& record) {
            // The callback itself reports ok, so the status of the write leaves through `refused`;
            // a failure of the update takes precedence.
            refused = write(record);
            return vok::Status::ok();
        });
        if (status.is_ok())
            status = refused;
        // Unlocked before the message, so the record is not held while the box is up.
        UNLOQUEA(engine);
        if (!status.is_ok())
            engine.desktop.message_box(record_problem(engine, students, status));
        written = status.is_ok() ? PaceUpdate::Stored : PaceUpdate::Refused;
    }
    engine.tables.select(previous);
    return written;
}

}

std::string evaluate_span_run(EngineState& state, const SpanRunCounts& counts)
{
    const vok::Translations& texts = state.aTa;
    double const targets = counts.n1 + counts.n2 + counts.n3;
    double const hits = counts.nA1 + counts.nA2 + counts.nA3;
    double const errors = counts.nDesaciertosI + counts.nDesaciertosC + counts.nDesaciertosD;

    if (percent(hits, targets) < 60) {
        state.lRepite = true;
        // Returned alone: span_results_text knows this verdict by its opening text and then skips
        // the feedback. 11 hits on 20 targets, 55 %, end here.
        return texts[297];
    }

    std::string message = texts[296];
    double const left = percent(counts.nA1, counts.n1);
    double const centre = percent(counts.nA2, counts.n2);
    double const right = percent(counts.nA3, counts.n3);
    if (left > 0 && centre > 0 && right > 0) {
        // A side also counts as ahead when the opposite side trails both other places by the
        // factor 1.2. Rates of 50, 90 and 70 make both centre_ahead and right_ahead true; the
        // order of the tests below then picks the centre texts.
        bool const centre_ahead = centre > 1.2 * left && centre > 1.2 * right;
        bool const right_ahead = (right > 1.2 * centre && right > 1.2 * left) || (1.2 * left < centre && 1.2 * left < right);
        bool const left_ahead = (left > 1.2 * centre && left > 1.2 * right) || (1.2 * right < centre && 1.2 * right < left);
        if (centre_ahead)
            message = joined(texts, { 298, 299, 300, 301, 302 });
        else if (right_ahead)
            message = joined(texts, { 303, 304, 300, 301, 302 });
        else if (left_ahead)
            message = joined(texts, { 305, 306, 307, 308, 309, 310 });
        if (centre_ahead || right_ahead || left_ahead)
            state.lRepite = true;
    }

    if (!state.lNivelB) {
        double const error_rate = percent(errors, targets);
        message += paragraph;
        if (error_rate > 50) {
            message += texts[311];
            state.lRepite = true;
        } else if (error_rate > 25) {
            message += texts[312];
        } else {
            message += texts[313];
        }
    }

    // Wrong answers count as answers given, so this concerns targets passed over: 13 hits and no
    // error on 20 targets make 65 % and ask for a repetition; one error more makes 70 % and does
    // not.
    if (percent(errors + hits, targets) < 70 && (counts.nA1 > 0 || counts.nA2 > 0 || counts.nA3 > 0)) {
        message += paragraph;
        message += texts[314];
        state.lRepite = true;
    }
    return message;
}

PaceUpdate update_best_pace(Engine& engine, double best_period, double best_width, double preset_width, double preset_period)
{
    const vok::dbf::Table* students = engine.tables.alias(aliases::students);
    if (!students || students->at_end())
        return PaceUpdate::Unchanged;
    // The pace rule is the study log's, on periods in tenths.
    double const stored = block_speed(students->number("ULT_TIEMPO"), students->number("ULT_BLOQUE"));
    // Negated so that an equal pace, or one that is not a number, leaves the record alone.
    if (!(block_speed(best_period * 10, best_width) > stored))
        return PaceUpdate::Unchanged;

    // Each field is chosen on its own: with presets 8 and 5, a best width of 10 at 0.6 seconds
    // stores 10 and 5.
    double const width = std::max(preset_width, best_width);
    double const period = std::min(preset_period, static_cast<double>(tenths(best_period)));
    PaceUpdate const written = write_student_record(engine, [&](vok::dbf::Table& table) {
        if (vok::Status status = table.set_number("ULT_BLOQUE", width); !status.is_ok())
            return status;
        return table.set_number("ULT_TIEMPO", period);
    });
    if (written == PaceUpdate::Stored)
        ALUX_AW(engine);
    return written;
}

std::string current_section(const Engine& engine)
{
    const vok::dbf::Table* sections = engine.tables.alias(aliases::sections);
    return sections ? sections->text("SECCION") : std::string();
}

std::string span_results_text(Engine& engine, std::string_view cMensaF, double words, double seconds)
{
    EngineState& state = engine.state;
    std::string feedback = " ";
    if (!vok::begins_with(cMensaF, state.aTa[297])) {
        // Both divisors are at least 1, so no time or no targets cannot divide by zero; 120 words
        // in 90 seconds make 80.
        double const wpm = words * 60 / std::max(1.0, seconds);
        double const hit_rate = static_cast<double>(state.nAciertos) / std::max(1, state.nCheca) * 100;
        feedback = MENSAJ(engine, current_section(engine), state.W1_LECCIOY, wpm, hit_rate, true);
    }
    // After the feedback message, which may advise a repetition the note reads.
    std::string const note = CORE(engine);
    return state.aTa[316] + paragraph + std::string(cMensaF) + paragraph + feedback + note;
}

vok::ControlId show_results_area(Engine& engine, std::string_view text)
{
    vok::ControlId const area = engine.desktop.create(vok::ControlKind::MultiLineText, vok::no_control,
        { engine.state.Q + 172, clear_of_bottom_bar(engine.state, 45) + 45, 293, 355 },
        { .font = "10.Arial", .visible = false, .clip_siblings = true, .read_only = true });
    engine.desktop.set_caption(area, text);
    engine.desktop.show(area);
    return area;
}

bool store_final_period(Engine& engine)
{
    // Stored whether or not it improved, unlike the best pace. TIEMPO is in seconds, the field in
    // tenths: 0.8 becomes 8.
    double const period = tenths(engine.state.TIEMPO);
    return write_student_record(engine, [period](vok::dbf::Table& table) { return table.set_number("ULT_TIEMPO", period); })
        == PaceUpdate::Stored;
}

}
