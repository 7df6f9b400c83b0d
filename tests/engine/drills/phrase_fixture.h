#pragma once

// Simulated students for the phrase-spotting drills, and the lines their runs showed, read off
// the transcript with their place, colour and virtual time.

#include "drill_fixture.h"

#include "engine/drills/phrase_drill.h"

#include <memory>
#include <regex>
#include <set>
#include <sstream>

namespace engine::testing {

// A console write of the drill: a line, or the blanks that erase one.
struct LineWrite {
    std::int64_t time { 0 };
    int row { 0 };
    int column { 0 };
    std::string colour;
    std::string text;
    bool erase() const { return text.find_first_not_of(' ') == std::string::npos; }
};

inline std::optional<LineWrite> line_write(const vok::TranscriptEntry& entry)
{
    static const std::regex pattern(R"re(^write (-?\d+),(-?\d+) (\S*) "(.*)"$)re");
    std::smatch match;
    if (!std::regex_match(entry.text, match, pattern))
        return std::nullopt;
    return LineWrite { entry.time, std::stoi(match[1]), std::stoi(match[2]), match[3], match[4] };
}

inline std::vector<LineWrite> line_writes(const vok::Transcript& transcript)
{
    std::vector<LineWrite> writes;
    for (const vok::TranscriptEntry& entry : transcript.entries())
        if (std::optional<LineWrite> write = line_write(entry))
            writes.push_back(*write);
    return writes;
}

inline std::vector<std::string> words_of(std::string_view text)
{
    std::istringstream stream { std::string(text) };
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// The words of a line found in the phrase (the drill texts of these tests hold neither
// capitals nor punctuation near the phrase).
inline int shared_words(std::string_view line, std::string_view phrase)
{
    std::vector<std::string> const listed = words_of(phrase);
    std::set<std::string> const phrase_words(listed.begin(), listed.end());
    int count = 0;
    for (const std::string& word : words_of(line))
        count += phrase_words.count(word) ? 1 : 0;
    return count;
}

// Who presses Enter when a line is written.
enum class Student {
    attentive, // once for every line that holds words of the phrase
    eager, // once for every line
    idle, // never
};

// Follows the lines written since the student started watching and presses Enter `presses`
// times for a line the student picks: by its words (level A, where the phrase is on the status line) or by
// its highlight colour (level B).
inline vok::Step student_step(
    Student student, std::string phrase, std::optional<std::string> highlight, int presses = 1)
{
    struct Watch {
        std::size_t seen { 0 };
        bool started { false };
        int due { 0 };
    };
    auto watch = std::make_shared<Watch>();
    return [=](const vok::ScreenView& view) -> std::optional<vok::Action> {
        const auto& entries = view.transcript.entries();
        if (!watch->started)
            watch->seen = entries.size();
        watch->started = true;
        for (; watch->seen < entries.size(); ++watch->seen) {
            std::optional<LineWrite> const write = line_write(entries[watch->seen]);
            if (!write || write->erase())
                continue;
            bool const matches
                = highlight ? write->colour == *highlight : shared_words(write->text, phrase) > 0;
            if (student == Student::eager || (student == Student::attentive && matches))
                watch->due += presses;
        }
        if (watch->due == 0)
            return {};
        --watch->due;
        return vok::Action::key(vok::key::enter);
    };
}

// A drill text in one paragraph, so every row holds words, with two marks; its words are
// numbers in words, the phrase's are not.
inline constexpr const char* drill_text
    = "uno dos tres cuatro cinco seis siete ocho nueve diez once doce trece catorce quince(*) dieciseis "
      "diecisiete "
      "dieciocho diecinueve veinte veintiuno veintidos veintitres veinticuatro veinticinco veintiseis\r\n"
      "veintisiete veintiocho veintinueve treinta(*) cuarenta cincuenta sesenta setenta ochenta noventa cien";
inline constexpr const char* drill_phrase = "gato azul de mar";

class PhraseDrillTest : public DrillTest {
protected:
    void SetUp() override
    {
        DrillTest::SetUp();
        files.files["\\kolvam\\len\\tote1.tx"] = drill_text;
        files.files["\\kolvam\\len\\frases1.tx"] = std::string(drill_phrase) + "\r\n";
        EngineState& state = engine.state;
        state.lNivelB = false;
        state.W1_LECCIOY = "Leccion 1      ";
        state.W1_LAPSOY = 12;
        state.W1_EXPOSIY = 4;
        state.W2_ULT_TIY = 9;
        state.W2_ULT_BLY = 20;
        state.W2_COL_LEY = "W+";
        state.W2_COL_FOY = "B";
        state.W2_COL_REY = "GR+";
        open_tables();
    }

    void set_section(std::string_view code)
    {
        ASSERT_TRUE(engine.tables.current()->set_text("SECCION", code).is_ok());
    }

    vok::dbf::Table& students() { return *engine.tables.area(areas::students); }

    // Lines shown (erasures left out), from `from` on.
    std::vector<LineWrite> lines(std::int64_t from = 0) const
    {
        std::vector<LineWrite> shown;
        for (const LineWrite& write : line_writes(desktop.transcript()))
            if (!write.erase() && write.time >= from)
                shown.push_back(write);
        return shown;
    }

    // When the runs of the call began: the times their Stop buttons came up.
    std::vector<std::int64_t> run_starts() const
    {
        std::vector<std::int64_t> starts;
        std::string const stop = " face " + std::to_string(faces::stop);
        for (const vok::TranscriptEntry& entry : desktop.transcript().entries())
            if (entry.text.rfind("create ", 0) == 0 && entry.text.find(stop) != std::string::npos)
                starts.push_back(entry.time);
        return starts;
    }

    // The caption last given to a control, when it created or changed, that begins with
    // `opening`.
    std::optional<std::string> last_caption(std::string_view opening) const
    {
        std::optional<std::string> found;
        std::string const pattern = "\"" + std::string(opening);
        for (const vok::TranscriptEntry& entry : desktop.transcript().entries()) {
            std::string_view const text = entry.text;
            auto const at = text.find(pattern);
            if ((text.rfind("caption ", 0) != 0 && text.rfind("create ", 0) != 0) || at == std::string::npos)
                continue;
            found = std::string(text.substr(at + 1, text.rfind('"') - at - 1));
        }
        return found;
    }
};

}
