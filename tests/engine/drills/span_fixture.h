#pragma once

// Simulated students for the visual-span drills, and what their runs left on the transcript:
// every block written and erased on the console, with its virtual time.

#include "drill_fixture.h"

#include "engine/drills/row_block.h"
#include "engine/drills/two_column.h"
#include "engine/progress/study_log.h"

#include <memory>
#include <optional>
#include <regex>

namespace engine::testing {

// Follows the blocks the drill writes on the console, from the transcript's new entries.
class BlockWatcher {
public:
    // Call at every wait; true when a new block has been written since the last call. What
    // was written before the first call is not looked at.
    bool update(const vok::ScreenView& view)
    {
        bool fresh = false;
        const auto& entries = view.transcript.entries();
        if (!m_started)
            m_seen = entries.size();
        m_started = true;
        for (; m_seen < entries.size(); ++m_seen) {
            std::string_view const text = entries[m_seen].text;
            auto const open = text.find('"');
            if (text.rfind("write ", 0) != 0 || open == std::string_view::npos)
                continue;
            std::string_view const bytes = text.substr(open + 1, text.size() - open - 2);
            m_showing = bytes.find_first_not_of(' ') != std::string_view::npos;
            m_digit.reset();
            m_place.reset();
            if (!m_showing)
                continue;
            fresh = true;
            ++m_blocks;
            for (std::size_t index = 0; index < bytes.size(); ++index) {
                if (bytes[index] < '1' || bytes[index] > '8')
                    continue;
                m_digit = bytes[index] - '0';
                m_place = index == 0 ? 0 : index + 1 == bytes.size() ? 2 : 1;
            }
        }
        return fresh;
    }
    bool showing() const { return m_showing; }
    std::optional<int> digit() const { return m_digit; }
    // Where the digit stands: 0 the first column, 1 inside, 2 the last.
    std::optional<int> place() const { return m_place; }
    int blocks() const { return m_blocks; }

private:
    bool m_started { false };
    std::size_t m_seen { 0 };
    bool m_showing { false };
    std::optional<int> m_digit;
    std::optional<int> m_place;
    int m_blocks { 0 };
};

// The answer a student gives a digit: left click for even, right for odd, Enter at level B.
inline vok::Action answer_for(int digit, bool level_b)
{
    if (level_b)
        return vok::Action::key(vok::key::enter);
    return vok::Action::click_console({ 300, 300 }, digit % 2 == 1);
}

// Answers every digit once, at once.
inline vok::Step answer_every_digit(bool level_b)
{
    auto watcher = std::make_shared<BlockWatcher>();
    return [=](const vok::ScreenView& view) -> std::optional<vok::Action> {
        if (!watcher->update(view) || !watcher->digit())
            return {};
        return answer_for(*watcher->digit(), level_b);
    };
}

// Answers every digit once its block is erased, in the blank phase: answers of the exposure
// phase of a block that follows a speed-up are dropped, as they should be.
inline vok::Step answer_each_digit_in_its_blank(bool level_b)
{
    struct Memory {
        BlockWatcher watcher;
        std::optional<int> digit;
    };
    auto memory = std::make_shared<Memory>();
    return [memory, level_b](const vok::ScreenView& view) -> std::optional<vok::Action> {
        if (memory->watcher.update(view))
            memory->digit = memory->watcher.digit();
        if (memory->watcher.showing() || !memory->digit)
            return {};
        int const digit = *memory->digit;
        memory->digit.reset();
        return answer_for(digit, level_b);
    };
}

// Done once `seconds` have passed since it was first asked; the reactions go on meanwhile.
inline vok::Step after_seconds(double seconds)
{
    auto since = std::make_shared<std::optional<std::int64_t>>();
    return [since, seconds](const vok::ScreenView& view) -> std::optional<vok::Action> {
        if (!*since)
            *since = view.time;
        if (view.time - **since < static_cast<std::int64_t>(seconds * 100))
            return {};
        return vok::Action::nothing();
    };
}

// A console write of the drill: a block, or the blanks that erase one.
struct ConsoleWrite {
    std::int64_t time { 0 };
    int row { 0 };
    int column { 0 };
    std::string text;
    bool erase() const { return text.find_first_not_of(' ') == std::string::npos; }
};

inline std::vector<ConsoleWrite> console_writes(const vok::Transcript& transcript, std::int64_t from = 0)
{
    static const std::regex pattern(R"re(^write (\d+),(\d+) \S* "(.*)"$)re");
    std::vector<ConsoleWrite> writes;
    for (const vok::TranscriptEntry& entry : transcript.entries()) {
        std::smatch match;
        if (entry.time < from || !std::regex_match(entry.text, match, pattern))
            continue;
        writes.push_back({ entry.time, std::stoi(match[1]), std::stoi(match[2]), match[3] });
    }
    return writes;
}

inline std::vector<ConsoleWrite> blocks_of(const std::vector<ConsoleWrite>& writes)
{
    std::vector<ConsoleWrite> blocks;
    for (const ConsoleWrite& write : writes)
        if (!write.erase())
            blocks.push_back(write);
    return blocks;
}

// The status line's captions, in order.
inline std::vector<std::string> status_captions(const vok::Transcript& transcript)
{
    std::vector<std::string> captions;
    for (const vok::TranscriptEntry& entry : transcript.entries()) {
        auto const at = entry.text.find("\"[291]");
        if (entry.text.rfind("caption ", 0) == 0 && at != std::string::npos)
            captions.push_back(entry.text.substr(at + 1, entry.text.size() - at - 2));
    }
    return captions;
}

// A lesson of the page family (lesson 4) and of the column family (lesson 2) at screen class
// 1, with the log open for the study log writer.
class SpanDrillTest : public DrillTest {
protected:
    void SetUp() override
    {
        DrillTest::SetUp();
        ASSERT_TRUE(vok::dbf::create_table(path_of("BITACORA"), vok::schemas::BITACORA()).is_ok());
        EngineState& state = engine.state;
        state.lNivelB = false;
        state.W1_BLOQUEY = 28;
        state.W1_EXPOSIY = 4;
        state.W1_LAPSOY = 12;
        state.nPar7a = 20;
        state.nPar7b = 8;
        state.nPar6a = 20;
        state.nPar6b = 9;
        state.W2_COL_LEY = "W+";
        state.W2_COL_FOY = "B";
        state.W2_COL_REY = "GR+";
        state.UltAlumno = "ANA";
        open_tables();
        ASSERT_TRUE(engine.tables.use(areas::log, path_of("BITACORA"), aliases::log, vok::dbf::OpenMode::Exclusive).is_ok());
        engine.tables.select(areas::sections);
    }

    void lesson_2()
    {
        engine.state.W1_LECCIOY = "Leccion 2      ";
        engine.state.W1_BLOQUEY = 24;
    }

    double run_span(SpanDrill& span, vok::ScriptOperator script)
    {
        script.whenever([](const vok::ScreenView& view) -> std::optional<vok::Action> {
            if (view.message_box)
                return vok::Action::answer();
            return {};
        });
        desktop.set_operator(std::move(script));
        return run_drill(engine, span);
    }

    // The tables opened in network mode, the student's record locked by another holder.
    void lock_student_elsewhere(std::unique_ptr<vok::dbf::Table>* other)
    {
        open_tables(true);
        ASSERT_TRUE(vok::dbf::Table::open(path_of("ALUMNOS"), vok::dbf::OpenMode::Shared, other).is_ok());
        (*other)->go_top();
        ASSERT_TRUE((*other)->lock_record().is_ok());
    }

    // The section's score as the lesson runner works it out.
    double score() const
    {
        const EngineState& state = engine.state;
        return std::max(0, state.nAciertos - state.nDesaciertos) / static_cast<double>(std::max(1, state.nCheca)) * 100;
    }

    vok::dbf::Table& students() { return *engine.tables.area(areas::students); }

    // The results screen's text, when it was shown.
    std::optional<std::string> results_text() const
    {
        for (const vok::TranscriptEntry& entry : desktop.transcript().entries())
            if (entry.text.find("caption ") == 0 && entry.text.find("\"[316]") != std::string::npos)
                return entry.text;
        return {};
    }
};

}
