#pragma once

// The real engine program started in the background on the test's X server, with the install
// and machine folders given, and ended when the test is done with it.

#include "support/install_folder.h"

#include <csignal>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace students_gui {

class EngineProgram {
public:
    explicit EngineProgram(const vok::Folders& folders)
    {
        std::string const install = "VOK_INSTALL_DIR=" + folders.install.string();
        std::string const machine = "VOK_MACHINE_DIR=" + folders.machine.string();
        std::vector<std::string> environment { install, machine };
        for (char** variable = environ; *variable; ++variable) {
            std::string_view const entry(*variable);
            if (!entry.starts_with("VOK_"))
                environment.emplace_back(entry);
        }
        std::vector<char*> pointers;
        for (std::string& entry : environment)
            pointers.push_back(entry.data());
        pointers.push_back(nullptr);
        std::string program = VOK_ENGINE_PROGRAM;
        char* argv[] = { program.data(), nullptr };
        if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv, pointers.data()) != 0)
            m_pid = 0;
    }
    ~EngineProgram()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    bool started() const { return m_pid > 0; }

private:
    pid_t m_pid { 0 };
};

}
