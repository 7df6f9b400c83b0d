#pragma once

// An install folder built from the shipped data set, a headless desktop with a scripted user,
// and the launcher run on them in this process; the engine run is served by a fake engine
// (what an action leaves in the files, per action code) or by the real engine in-process.

#include "engine/shell/shell.h"
#include "launcher/shell/shell.h"
#include "platform/dbf/table.h"
#include "platform/headless/headless.h"
#include "support/install_folder.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace launcher_test {

namespace fs = std::filesystem;

struct Student {
    std::string NOM;
    double EV_INICIAL { 0 };
    std::string STATUS { " " };
};

class Folder {
public:
    Folder()
    {
        folders = test_support::folders_below(m_root.path());
        if (!test_support::build_shipped_data(folders.install))
            throw std::runtime_error("cannot build the install folder");
        fs::create_directories(folders.machine);
    }

    void write(const fs::path& file, const std::string& contents) const { std::ofstream(file, std::ios::binary) << contents; }
    void write_machine(const std::string& name, const std::string& contents) const { write(folders.machine / name, contents); }

    static std::string read(const fs::path& file)
    {
        std::ifstream stream(file, std::ios::binary);
        std::stringstream contents;
        contents << stream.rdbuf();
        return contents.str();
    }
    std::string request() const { return read(folders.install / "CTL" / "SECUEN.CIA"); }

    void add_student(const Student& student) const
    {
        std::unique_ptr<vok::dbf::Table> table;
        vok::Status const opened = vok::dbf::Table::open(folders.install / "ALUMNOS.DBF", vok::dbf::OpenMode::Exclusive, &table);
        ASSERT_TRUE(opened.is_ok()) << opened.message();
        ASSERT_TRUE(table->append_blank().is_ok());
        table->set_text("NOM", student.NOM);
        table->set_text("STATUS", student.STATUS);
        table->set_number("EV_INICIAL", student.EV_INICIAL);
        table->set_number("EDAD", 2);
        table->set_text("COL_LETRAS", "W+");
        table->set_text("COL_FONDO", "B");
    }

    // A student ready to work: registered, evaluated and current.
    void add_current_student(const std::string& name = "ANA") const
    {
        add_student({ name, 300 });
        write_machine("UltAlumno.tx", name);
    }

    std::unique_ptr<vok::dbf::Table> hold(const std::string& relative, vok::dbf::OpenMode mode) const
    {
        std::unique_ptr<vok::dbf::Table> table;
        vok::Status const status = vok::dbf::Table::open(folders.install / relative, mode, &table);
        EXPECT_TRUE(status.is_ok()) << status.message();
        return table;
    }

    vok::Folders folders;

private:
    test_support::TemporaryFolder m_root { "vok-launcher" };
};

// The engine as the launcher sees it: one run per action code, whose effects on the files are
// given per code. It records the code it found in the request file.
class FakeEngine {
public:
    explicit FakeEngine(const Folder& folder)
        : m_folder(folder)
    {
    }

    std::map<std::string, std::function<void(const Folder&)>> effects;
    std::vector<std::string> codes;

    vok::RunResult operator()(std::string_view, std::string_view argument)
    {
        EXPECT_EQ(argument, "101");
        std::string const request = m_folder.request();
        std::string const code = request.size() >= 8 ? request.substr(5, 3) : "";
        codes.push_back(code);
        if (auto effect = effects.find(code); effect != effects.end())
            effect->second(m_folder);
        return { true, 0, {} };
    }

private:
    const Folder& m_folder;
};

// The launcher on a headless desktop; what it did stays readable after it ended.
class LauncherRun {
public:
    LauncherRun(const Folder& folder, std::function<vok::RunResult(std::string_view, std::string_view)> engine, launcher::Hooks hooks = {},
        vok::Size desktop_size = { 640, 480 })
        : desktop(options(std::move(engine), desktop_size))
        , files(folder.folders)
        , launcher(desktop, files)
    {
        launcher.hooks = std::move(hooks);
    }

    // The user takes the language the chooser offers, then follows `script`.
    int run(vok::ScriptOperator script)
    {
        script.whenever(vok::steps::click_caption("Ok"));
        return run_as_is(std::move(script));
    }

    int run_as_is(vok::ScriptOperator script)
    {
        script.close_when_done();
        desktop.set_operator(std::move(script));
        return launcher::run(launcher);
    }

    const launcher::LauncherState& state() const { return launcher.state; }
    const vok::ControlState* control(vok::ControlId id) const { return desktop.controls().find(id); }

    vok::HeadlessDesktop desktop;
    vok::RealFileSystem files;
    launcher::Launcher launcher;

private:
    static vok::HeadlessOptions options(std::function<vok::RunResult(std::string_view, std::string_view)> engine, vok::Size desktop_size)
    {
        vok::HeadlessOptions options;
        options.desktop = desktop_size;
        options.run_program = std::move(engine);
        return options;
    }
};

// Hooks that only note that they ran, in order.
inline launcher::Hooks noting_hooks(std::vector<std::string>* calls)
{
    launcher::Hooks hooks;
    hooks.CHECA_ESTADO = [calls](launcher::Launcher&) {
        calls->push_back("CHECA_ESTADO");
        return true;
    };
    hooks.CONFITEC = [calls](launcher::Launcher&) { calls->push_back("CONFITEC"); };
    hooks.QUE_HACER = [calls](launcher::Launcher&) { calls->push_back("QUE_HACER"); };
    return hooks;
}

// Steps on the launcher's own controls.
inline vok::Step click(const LauncherRun& run, vok::ControlId launcher::LauncherState::*control)
{
    return [&run, control](const vok::ScreenView& view) -> std::optional<vok::Action> {
        vok::ControlId const id = run.state().*control;
        if (id == vok::no_control || !view.controls.is_shown(id))
            return {};
        return vok::Action::click(id);
    };
}

// Item `item` of the open pop-up menu; nothing (abandon) for 0.
inline vok::Step popup_item(int item)
{
    return [item](const vok::ScreenView& view) -> std::optional<vok::Action> {
        if (view.popup == vok::no_control)
            return {};
        vok::Action action;
        action.kind = item == 0 ? vok::Action::Kind::Abandon : vok::Action::Kind::Menu;
        action.target = view.popup;
        action.index = item;
        return action;
    };
}

// Item `item` of a menu of the bar, chosen as the menu bar's user does.
inline vok::Step menu_item(const LauncherRun& run, std::function<vok::ControlId(const LauncherRun&)> menu, int item)
{
    return [&run, menu, item](const vok::ScreenView&) -> std::optional<vok::Action> {
        vok::ControlId const id = menu(run);
        if (id == vok::no_control)
            return {};
        vok::Action action;
        action.kind = vok::Action::Kind::Menu;
        action.target = id;
        action.index = item;
        return action;
    };
}

inline vok::Step click_lesson(const LauncherRun& run, int lesson)
{
    return [&run, lesson](const vok::ScreenView& view) -> std::optional<vok::Action> {
        vok::ControlId const id = run.state().oXbp4x[static_cast<std::size_t>(lesson)];
        if (id == vok::no_control || !view.controls.is_shown(id))
            return {};
        return vok::Action::click(id);
    };
}

}
