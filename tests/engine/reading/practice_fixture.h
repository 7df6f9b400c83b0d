#pragma once

// The paced practices on the headless desktop: a students table in a fresh folder, the text in
// memory, marker texts "[n]" for the translation texts, screen class 1, a period of 1 s with an
// exposure of 0.4 s, block width 20. What the practice wrote on the console is read back from
// the transcript with its virtual times.

#include "engine/common/schemas.h"
#include "engine/reading/practice.h"
#include "engine/shell/engine_state.h"
#include "engine/text/rows.h"
#include "platform/dbf/table.h"
#include "platform/desktop/pictures.h"
#include "platform/headless/headless.h"
#include "support/screen_steps.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace practice_test {

enum class Kind { page, columns, centre };

inline const char* name_of(Kind kind)
{
    switch (kind) {
    case Kind::page: return "PR1";
    case Kind::columns: return "PR2";
    case Kind::centre: return "PR3";
    }
    return "";
}

inline void PrintTo(Kind kind, std::ostream* out) { *out << name_of(kind); }

using test_support::marker;

// Faces of language 1.
namespace faces {
inline constexpr int stop = 102, faster = 104, slower = 105, finish = 106, repeat = 107, go_on = 110, levels = 194,
                     greyed_repeat = 157, greyed_continue = 160;
}

// `count` words of four characters, "w001" on: four to a line at block width 20.
inline std::string numbered_words(int count)
{
    std::string text;
    for (int word = 1; word <= count; ++word) {
        std::string const digits = std::to_string(word);
        text += (word > 1 ? " w" : "w") + std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits;
    }
    return text;
}

// Line k (from 0) of numbered_words at width 20.
inline std::string line_of(int k) { return numbered_words(4 * k + 4).substr(static_cast<std::size_t>(20 * k)); }

struct Write {
    std::int64_t time { 0 };
    int row { 0 };
    int column { 0 };
    std::string colour;
    std::string text;
    bool blank() const { return text.find_first_not_of(' ') == std::string::npos; }
};

inline std::vector<Write> console_writes(const vok::Transcript& transcript)
{
    static const std::regex pattern(R"re(^write (\d+),(\d+) (\S*) "(.*)"$)re");
    std::vector<Write> writes;
    for (const vok::TranscriptEntry& entry : transcript.entries()) {
        std::smatch match;
        if (std::regex_match(entry.text, match, pattern))
            writes.push_back({ entry.time, std::stoi(match[1]), std::stoi(match[2]), match[3], match[4] });
    }
    return writes;
}

class PracticeTest : public ::testing::Test {
protected:
    static constexpr const char* text_path = "\\kolvam\\textos\\lectura.txt";

    PracticeTest()
        : desktop(options())
        , engine(desktop, files)
    {
    }

    static vok::HeadlessOptions options()
    {
        vok::HeadlessOptions options;
        options.start_time = 10 * 360000; // 10:00:00.00
        return options;
    }

    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        desktop.open_console_window("vok");
        for (int index = 1; index <= 400; ++index)
            state.aTa.set(index, marker(index));
        state.TAMAN = 1;
        state.W1_LECCIOY = "Leccion 4      ";
        state.W1_TEXTOY = std::string(text_path) + "   ";
        state.W1_LAPSOY = 15;
        state.W1_EXPOSIY = 4;
        state.W1_CON_DEY = "N";
        state.W2_ULT_TIY = 10;
        state.W2_ULT_BLY = 20;
        state.W2_COL_LEY = "W+";
        state.W2_COL_FOY = "B";
        state.W2_COL_REY = "GR+";
        state.FIN_OK = true;
        files.files[text_path] = numbered_words(48);

        auto const schema = vok::schemas::ALUMNOS();
        ASSERT_TRUE(vok::dbf::create_table(students_file(), schema).is_ok());
        std::unique_ptr<vok::dbf::Table> table;
        ASSERT_TRUE(vok::dbf::Table::open(students_file(), vok::dbf::OpenMode::Exclusive, &table).is_ok());
        ASSERT_TRUE(table->append_blank().is_ok());
        ASSERT_TRUE(table->set_text("NOM", "ANA").is_ok());
        ASSERT_TRUE(table->set_number("ULT_TIEMPO", 7).is_ok());
    }

    std::filesystem::path students_file() const { return folder.path() / "ALUMNOS.DBF"; }

    void open_students(bool network = false)
    {
        state.lRed = network;
        auto const mode = network ? vok::dbf::OpenMode::Shared : vok::dbf::OpenMode::Exclusive;
        ASSERT_TRUE(engine.tables.use(engine::areas::students, students_file(), engine::aliases::students, mode).is_ok());
        engine.tables.current()->go_top();
    }

    double stored_period()
    {
        engine.tables.close_all();
        std::unique_ptr<vok::dbf::Table> table;
        EXPECT_TRUE(vok::dbf::Table::open(students_file(), vok::dbf::OpenMode::Shared, &table).is_ok());
        return table ? table->number("ULT_TIEMPO") : -1;
    }

    // The lesson runner's layout of the text before the call.
    void lay_out(Kind kind)
    {
        state.TodoEsp = engine::RDATAESP(engine, " ", laid_out, state.W2_ULT_BLY, false, kind == Kind::page);
        state.TODO = state.TodoEsp;
    }

    // Pages of `page_rows` rows; message boxes are answered.
    std::optional<double> run(Kind kind, vok::ScriptOperator script, int page_rows = 3)
    {
        open_students();
        lay_out(kind);
        script.whenever([](const vok::ScreenView& view) -> std::optional<vok::Action> {
            if (view.message_box)
                return vok::Action::answer();
            return {};
        });
        m_script = std::move(script);
        desktop.set_operator([this](const vok::ScreenView& view) { return m_script(view); });
        switch (kind) {
        case Kind::page: return engine::PRACTICA(engine, page_rows + 7);
        case Kind::columns: return engine::PRACTICA2(engine, page_rows + 7);
        case Kind::centre: return engine::PRACTICA3(engine);
        }
        return std::nullopt;
    }

    // The pieces the practice presented: its writes in the student's colours that show text.
    std::vector<Write> pieces() const
    {
        std::vector<Write> result;
        for (const Write& write : console_writes(desktop.transcript()))
            if (!write.blank() && (write.colour == "W+/B" || write.colour == "GR+/B"))
                result.push_back(write);
        return result;
    }

    // The first write after `piece` on its console row: what ends its exposure.
    std::optional<Write> end_of(const Write& piece) const
    {
        bool after = false;
        for (const Write& write : console_writes(desktop.transcript())) {
            if (after && write.row == piece.row)
                return write;
            after = after || (write.time == piece.time && write.row == piece.row && write.text == piece.text);
        }
        return std::nullopt;
    }

    std::string laid_out { text_path }; // the text the lesson runner lays out

    test_support::TemporaryFolder folder { "vok-practice" };
    vok::MemoryFileSystem files;
    vok::HeadlessDesktop desktop;
    engine::Engine engine;
    engine::EngineState& state { engine.state };

private:
    vok::ScriptOperator m_script;
};

// Steps of the practice screens.
using test_support::click;

// Every summary answered with Continue or Finish: the text read to its end.
inline vok::ScriptOperator read_to_the_end()
{
    vok::ScriptOperator script;
    script.whenever(click(faces::go_on)).whenever(click(faces::finish));
    return script;
}

}
