/*
 * Reading presets move between three places here: one-line files, the dialog values in the engine
 * state and the screen fields. While the dialog runs, PLEER and PRESTAURAR fill the dialog values
 * and pass them to the fields, and PGRABAR takes the fields back, checks them and writes the file.
 * PCARGA does not use the dialog values: it reads the file again and applies it to the engine
 * values, the level flag file and the pace of the lesson records, so edits count only once they
 * are written.
 */
#include "engine/settings/presets.h"

#include "engine/common/file_messages.h"
#include "engine/shell/shell.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"

namespace engine {

namespace {

using vok::preset::Number;

// The label each number has in the dialog, to name a refused value.
constexpr std::array<int, vok::preset::number_count> number_labels
    = { 353, 355, 357, 359, 361, 363, 369, 372, 374 };

// The dialog values in the order of the preset line.
template <typename State> auto number_values(State& state)
{
    // Pointers into the state, so callers can read or assign through them; a const state gives
    // pointers to const. The position is the shared index for Values::numbers, number_labels and
    // PresetFields::lists, so the orders must change together. r7 has no number, only the flag
    // r7i.
    return std::array { &state.r1, &state.r2, &state.r3, &state.r4, &state.r5, &state.r6, &state.r8,
        &state.r9, &state.r10 };
}

template <typename State> auto flag_values(State& state)
{
    return std::array { &state.r6i, &state.r7i, &state.r8i, &state.r9i };
}

struct PresetLine {
    std::string line;
    // Set only when the file was not found; a damaged file also yields the factory line but leaves
    // this false, which PLEER treats differently.
    bool missing { false };
};

// The line of a preset file; its factory line when the file is missing, or damaged (with a
// message), so no period, width or count of a preset is ever 0.
PresetLine read_preset_line(Engine& engine, int preset)
{
    std::string const path = preset_file(engine.state, preset);
    std::string line;
    vok::Status const read = engine.files.read_file(path, &line);
    if (read.is_not_found())
        return { std::string(vok::preset::factory_line(preset)), true };
    // A file that exists but cannot be read is handled like one whose line fails the check.
    if (!read.is_ok() || vok::preset::line_problem(line)) {
        engine.desktop.message_box(vok::file_messages::problem(engine.state.aTa, engine.state.aTa[preset_texts::file_damaged], path, read));
        return { std::string(vok::preset::factory_line(preset)), false };
    }
    return { line, false };
}

// The marks are tested in order, so the lowest set one wins; with none set the result is empty and
// callers must handle that.
std::optional<int> selected_preset(const EngineState& state)
{
    if (state.pUno)
        return 1;
    if (state.pDos)
        return 2;
    if (state.pTres)
        return 3;
    return std::nullopt;
}

// Builds three lines: the refusal text, the label with the value in quotes, and the allowed range.
// The number's position picks the label, so position 4 gives text 361.
std::string refusal(const EngineState& state, Number number, std::string_view value)
{
    const vok::preset::NumberColumn& column = vok::preset::column_of(number);
    const vok::Translations& aTa = state.aTa;
    return aTa[preset_texts::value_refused] + "\r\n" + aTa[number_labels[static_cast<int>(number)]] + ": \""
        + std::string(vok::trim(value)) + "\"\r\n" + aTa[preset_texts::whole_number_from]
        + std::to_string(column.minimum) + aTa[preset_texts::whole_number_to] + std::to_string(column.maximum)
        + ".";
}

void set_level_flag_file(Engine& engine, bool level_b)
{
    std::string const path = engine.state.cDirAct + "lNivelB.tx";
    // Most starts find the file as they leave it: it is written only when it says otherwise.
    std::string contents;
    // Any failed read or other content falls through to the write. For the other level the file is
    // removed, not rewritten.
    if (level_b && engine.files.read_file(path, &contents).is_ok() && contents == "1")
        return;
    vok::Status const status = level_b ? engine.files.write_file(path, "1") : engine.files.remove_file(path);
    if (!status.is_ok())
        engine.desktop.message_box(vok::file_messages::problem(engine.state.aTa, engine.state.aTa[preset_texts::level_not_recorded], path, status));
}

void set_preset_values(EngineState& state, const vok::preset::Values& values)
{
    auto number
        = [&values](Number which) { return static_cast<double>(vok::preset::number_in(values[which])); };
    // One period feeds three values, each a step lower: a period of 10 gives nPar5b 10, nPar6b 9
    // and nPar7b 8.
    double const period = number(Number::period);
    state.nPar1 = number(Number::speed_ceiling);
    state.nPar1i = values.flags[0];
    state.nPar2i = values.flags[1];
    state.nPar3 = number(Number::minimum_score);
    state.nPar3i = values.flags[2];
    // This pair is the same for every preset and takes nothing from the line.
    state.nPar4 = 100;
    state.nPar4i = true;
    state.nPar5a = number(Number::centre_width);
    state.nPar5b = period;
    state.nPar6a = number(Number::column_width);
    state.nPar6b = period - 1;
    state.nPar7a = number(Number::page_width);
    state.nPar7b = period - 2;
    state.nPar8 = number(Number::margin);
    state.nPar9 = number(Number::repetitions);
}

EngineState::LessonPace pace_of(const vok::dbf::Table& lessons, const vok::preset::Values& values)
{
    EngineState::LessonPace pace;
    // A lesson whose family has no width in the preset keeps its own BLOQUE, so writing the pace
    // back leaves that field as it was; period and exposure always come from the preset.
    auto const width = vok::preset::width_of(vok::preset::family_of(lessons.text("LECCION")));
    pace.BLOQUE = width ? vok::preset::number_in(values[*width]) : lessons.number("BLOQUE");
    pace.LAPSO = vok::preset::number_in(values[Number::period]);
    pace.EXPOSICION = vok::preset::number_in(values[Number::exposure]);
    return pace;
}

// One write of what changed, none when the record holds the pace already (every start after
// the first with the same preset). A value too wide for its field is kept as the field can
// hold it, the fields after it are left, and its status returned.
vok::Status write_pace(vok::dbf::Table& lessons, const EngineState::LessonPace& pace)
{
    vok::Status refused;
    vok::Status const written = lessons.update([&pace, &refused](vok::dbf::Table& record) {
        for (const auto& [field, value] :
            { std::pair { "BLOQUE", pace.BLOQUE }, { "LAPSO", pace.LAPSO }, { "EXPOSICION", pace.EXPOSICION } }) {
            refused = record.set_number(field, value);
            if (!refused.is_ok())
                break;
        }
        // Success is returned even after a refused field, so that the update still stores what was
        // set; the refusal travels out through the captured status.
        return vok::Status::ok();
    });
    // A failed write outranks a refused value, which is reported only when the record itself was
    // stored.
    return written.is_ok() ? refused : written;
}

}

std::string preset_file(const EngineState& state, int preset)
{
    return state.cDirAct1 + "len\\para" + std::to_string(vok::preset::preset_number(preset)) + ".tx";
}

vok::preset::Values dialog_values(const EngineState& state)
{
    vok::preset::Values values;
    auto const numbers = number_values(state);
    for (int i = 0; i < vok::preset::number_count; ++i)
        values.numbers[i] = *numbers[i];
    auto const flags = flag_values(state);
    for (int i = 0; i < vok::preset::flag_count; ++i)
        values.flags[i] = *flags[i];
    // Trailing blanks are dropped on both sides, so padding in the field or the translation does
    // not change the level.
    values.level_b
        = vok::begins_with(vok::trim_right(state.r12), vok::trim_right(state.aTa[preset_texts::level_b]));
    return values;
}

void set_dialog_values(EngineState& state, const vok::preset::Values& values)
{
    auto const numbers = number_values(state);
    for (int i = 0; i < vok::preset::number_count; ++i)
        *numbers[i] = values.numbers[i];
    auto const flags = flag_values(state);
    for (int i = 0; i < vok::preset::flag_count; ++i)
        *flags[i] = values.flags[i];
    state.r12 = state.aTa[values.level_b ? preset_texts::level_b : preset_texts::other_level];
}

void set_fields(Engine& engine, const PresetFields& fields)
{
    EngineState& state = engine.state;
    auto const numbers = number_values(state);
    for (int i = 0; i < vok::preset::number_count; ++i)
        engine.desktop.set_text(fields.lists[i], *numbers[i]);
    // The nine numbers fill places 0 to 8, so number_count is the place of the level list.
    engine.desktop.set_text(fields.lists[vok::preset::number_count], state.r12);
    auto const flags = flag_values(state);
    for (int i = 0; i < vok::preset::flag_count; ++i)
        engine.desktop.set_checked(fields.boxes[i], *flags[i]);
}

void take_fields(Engine& engine, const PresetFields& fields)
{
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;
    auto const numbers = number_values(state);
    for (int i = 0; i < vok::preset::number_count; ++i) {
        // A field that does not exist leaves its dialog value alone, so calling this with the
        // empty field set loses nothing.
        if (desktop.exists(fields.lists[i]))
            *numbers[i] = desktop.text(fields.lists[i]);
    }
    if (desktop.exists(fields.lists[vok::preset::number_count]))
        state.r12 = desktop.text(fields.lists[vok::preset::number_count]);
    auto const flags = flag_values(state);
    for (int i = 0; i < vok::preset::flag_count; ++i) {
        if (desktop.exists(fields.boxes[i]))
            *flags[i] = desktop.checked(fields.boxes[i]);
    }
}

void PLEER(Engine& engine, int preset, const PresetFields& fields)
{
    EngineState& state = engine.state;
    PresetLine const read = read_preset_line(engine, preset);
    set_dialog_values(state, vok::preset::read_line(read.line));
    // Returning here leaves pLinicio set, so the next load that finds a file still takes the early
    // return below. The dialog's loop refreshes the fields after a load in either case.
    if (read.missing)
        return;
    if (state.pLinicio) {
        state.pLinicio = false;
        return;
    }
    set_fields(engine, fields);
}

Saved PGRABAR(Engine& engine, const PresetFields& fields)
{
    EngineState& state = engine.state;
    // Typed text reaches the dialog values only through this call, so it must come before they are
    // checked and written.
    take_fields(engine, fields);
    std::optional<int> const preset = selected_preset(state);
    if (!preset)
        return Saved::none_selected;
    vok::preset::Values const values = dialog_values(state);
    // Only a starting value; it is read solely when write_line gives no line and has named the
    // refused number.
    Number refused = Number::period;
    std::optional<std::string> const line = vok::preset::write_line(values, &refused);
    if (!line) {
        engine.desktop.message_box(refusal(state, refused, values[refused]));
        return Saved::refused;
    }
    std::string const path = preset_file(state, *preset);
    vok::Status const written = engine.files.write_file(path, *line);
    if (!written.is_ok()) {
        engine.desktop.message_box(vok::file_messages::problem(state.aTa, state.aTa[preset_texts::not_saved], path, written));
        return Saved::not_written;
    }
    return Saved::written;
}

// Touches no file: the defaults are stored only when PGRABAR runs. With no preset selected the
// dialog values stay and are shown again.
void PRESTAURAR(Engine& engine, const PresetFields& fields)
{
    EngineState& state = engine.state;
    if (std::optional<int> const preset = selected_preset(state))
        set_dialog_values(state, vok::preset::read_line(vok::preset::factory_line(*preset)));
    set_fields(engine, fields);
}

void PCARGA(Engine& engine, double preset)
{
    EngineState& state = engine.state;
    int const number = vok::preset::preset_number(preset);
    vok::preset::Values const values = vok::preset::read_line(read_preset_line(engine, number).line);

    state.lNivelB = values.level_b;
    set_level_flag_file(engine, state.lNivelB);
    set_preset_values(state, values);

    engine.tables.select(areas::lessons);
    // The engine values and the flag file are already set by now, so without a lessons table only
    // the pace is skipped.
    vok::dbf::Table* lessons = engine.tables.current();
    if (!lessons)
        return;
    // Network mode leaves the shared table alone (the last engine start would set the pace of
    // every machine's lessons); single-user mode has the table to itself, opened exclusively.
    vok::Status first_failure;
    for (; !lessons->at_end(); lessons->skip()) {
        EngineState::LessonPace const pace = pace_of(*lessons, values);
        if (state.lRed) {
            // Keyed by record number, so each lesson's pace can be found again without the table
            // being changed.
            state.lesson_paces[lessons->record_number()] = pace;
            continue;
        }
        // The loop goes on after a failure, so one bad record does not stop the rest; only the
        // first failure is kept, giving one message instead of one per record.
        if (vok::Status const written = write_pace(*lessons, pace); first_failure.is_ok() && !written.is_ok())
            first_failure = written;
    }
    if (!first_failure.is_ok())
        engine.desktop.message_box(record_problem(engine, *lessons, first_failure));
}

}
