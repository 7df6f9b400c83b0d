#pragma once

// Steps and small helpers that the screen tests of the engine share: marker translation texts,
// clicks on faces, the run-length spinner and one whole fixed drill run.

#include "platform/desktop/pictures.h"
#include "platform/headless/headless.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace test_support {

// The marker text "[n]" that tests put in place of translation text n.
inline std::string marker(int index)
{
    return "[" + std::to_string(index) + "]";
}

inline vok::Step click(int face)
{
    return vok::steps::click_face(face);
}

// Sets the start panel's run-length spinner to `minutes`, once it is shown.
inline vok::Step spin_to(int minutes)
{
    return [minutes](const vok::ScreenView& view) -> std::optional<vok::Action> {
        for (const vok::ControlState* spinner : view.controls.controls()) {
            if (spinner->kind != vok::ControlKind::Spinner || !view.controls.is_shown(spinner->id))
                continue;
            vok::Action action;
            action.kind = vok::Action::Kind::Spin;
            action.target = spinner->id;
            action.value = minutes;
            return action;
        }
        return {};
    };
}

// One drill run started and, once over, finished (faces of language 1).
inline vok::ScriptOperator one_run()
{
    vok::ScriptOperator script;
    script.then(click(vok::language_face(1, 11)))
        .then(vok::steps::wait_for_face(vok::language_face(1, 6)))
        .then(click(vok::language_face(1, 6)));
    return script;
}

// One full fixed run of 5 minutes, finished, the results screen closed with Continue.
inline vok::ScriptOperator full_run()
{
    vok::ScriptOperator script = one_run();
    script.then(click(vok::language_face(1, 10)));
    return script;
}

inline void write_file(const std::filesystem::path& file, const std::string& contents)
{
    std::ofstream(file, std::ios::binary) << contents;
}

inline std::string read_file(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

}
