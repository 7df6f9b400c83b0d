#pragma once

namespace vok {

// Ending a program goes through here: `main` (and a test) catches it, so nothing else exits.
struct ProgramExit {
    int code { 0 };
};

[[noreturn]] inline void end_program(int code = 0)
{
    throw ProgramExit { code };
}

}
