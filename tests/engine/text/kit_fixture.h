#pragma once

// An engine on the headless desktop with files in memory, for the kit's tests.

#include "engine/shell/engine_state.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit_test {

class KitTest : public ::testing::Test {
protected:
    explicit KitTest(vok::HeadlessOptions options = {})
        : desktop(std::move(options))
        , engine(desktop, files)
    {
        desktop.open_console_window("vok");
        engine.state.COLOR1 = "W+/B";
        engine.state.COLOR2 = "GR+/B";
        desktop.set_colour(engine.state.COLOR1);
    }

    void run_operator(vok::ScriptOperator script)
    {
        m_script = std::move(script);
        desktop.set_operator([this](const vok::ScreenView& view) { return m_script(view); });
    }

    vok::MemoryFileSystem files;
    vok::HeadlessDesktop desktop;
    engine::Engine engine;
    engine::EngineState& state { engine.state };

private:
    vok::ScriptOperator m_script;
};

// The rows of a laid-out text without their padding, each checked to be a whole row.
inline std::vector<std::string> trimmed_rows(const std::string& rows)
{
    std::vector<std::string> result;
    for (size_t position = 0; position < rows.size();) {
        size_t const end = rows.find("\r\n", position);
        if (end == std::string::npos) {
            ADD_FAILURE() << "row without CR LF at " << position;
            break;
        }
        std::string row = rows.substr(position, end - position);
        EXPECT_GE(row.size(), 100u) << row;
        row.erase(row.find_last_not_of(' ') + 1);
        result.push_back(row);
        position = end + 2;
    }
    return result;
}

}
