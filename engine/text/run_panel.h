#pragma once

// The run panel of the timed screens (drills and paced practices): Faster, Slower and Stop,
// one keyboard group, and the period display `oXbp94` under its caption. It is up while the
// object lives; the focus starts on Stop.

#include "platform/desktop/model.h"

#include <vector>

namespace engine {

struct Engine;

class RunPanel {
public:
    explicit RunPanel(Engine&);
    ~RunPanel();
    RunPanel(const RunPanel&) = delete;
    RunPanel& operator=(const RunPanel&) = delete;

    vok::ControlId stop() const { return m_stop; }

private:
    Engine& m_engine;
    vok::ControlId m_stop { vok::no_control };
    std::vector<vok::ControlId> m_controls;
};

}
