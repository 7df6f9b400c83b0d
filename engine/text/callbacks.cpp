/*
 * Turns button presses and keys into answers for a waiting screen. A callback takes down the
 * advice controls first, then writes any flag it has to the engine state and posts Enter or Esc,
 * in that order, so that whoever wakes on the key finds the flag set. ACELERA and RETARDA post
 * nothing and move the period TIEMPO instead, and the two key handlers map keys onto these
 * callbacks.
 */
#include "engine/text/callbacks.h"

#include "engine/shell/engine_state.h"
#include "platform/base/text.h"

#include <cmath>

namespace engine {

namespace {

void post(Engine& engine, int key) { engine.desktop.post_key(key); }

void show_period(Engine& engine, int period)
{
    EngineState& state = engine.state;
    state.TIEMPO = period / 10.0;
    // The display lives only while a drill's run panel is up; elsewhere there is none.
    if (engine.desktop.exists(state.oXbp94)) {
        engine.desktop.set_caption(state.oXbp94, vok::STR(period, 3));
        engine.desktop.repaint(state.oXbp94);
    }
    state.lLcambia = true;
}

}

int tenths(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    // Rounds instead of cutting: a value held a hair below 1.2 still gives 12, where a plain cast
    // would give 11.
    return static_cast<int>(std::lround(seconds * 10));
}

void close_advice(Engine& engine)
{
    // The flags make a second call do nothing, which matters because a key handler runs this and
    // then the callback it picks runs it again.
    EngineState& state = engine.state;
    if (state.xayuda) {
        state.xayuda = false;
        engine.desktop.destroy(state.oXbp71);
        state.oXbp71 = vok::no_control;
    }
    if (state.comesug) {
        state.comesug = false;
        engine.desktop.destroy(state.oXbp75);
        engine.desktop.destroy(state.oXbp76);
        state.oXbp75 = vok::no_control;
        state.oXbp76 = vok::no_control;
    }
}

void FUNC1(Engine& engine)
{
    close_advice(engine);
    post(engine, vok::key::enter);
}

void FUNC2(Engine& engine)
{
    close_advice(engine);
    engine.state.CRT = "R";
    post(engine, vok::key::enter);
}

void FUNC3(Engine& engine)
{
    close_advice(engine);
    engine.state.CRT = "T";
    post(engine, vok::key::enter);
}

void FUNC3A(Engine& engine)
{
    close_advice(engine);
    engine.state.CRT = "X";
    post(engine, vok::key::enter);
}

void FUNC3B(Engine& engine)
{
    close_advice(engine);
    engine.state.CRT = "H";
    post(engine, vok::key::enter);
}

void FUNC4(Engine& engine)
{
    close_advice(engine);
    engine.state.ZXC = "S";
    post(engine, vok::key::enter);
}

void FUNC5(Engine& engine)
{
    close_advice(engine);
    engine.state.ZXC = "N";
    post(engine, vok::key::enter);
}

void FUNC6(Engine& engine)
{
    close_advice(engine);
    engine.state.XIOP = "I";
    post(engine, vok::key::enter);
}

void TERMINA(Engine& engine)
{
    close_advice(engine);
    // The Esc makes a running timed_wait report a stop; the cleared flag keeps REE_LINEA from
    // starting another piece.
    engine.state.APARECE = false;
    post(engine, vok::key::escape);
}

void ACELERA(Engine& engine)
{
    close_advice(engine);
    int const exposure = tenths(engine.state.EXPO);
    int period = tenths(engine.state.TIEMPO) - 1;
    // Keeps at least one tenth between exposure and period. With EXPO 0.5 and TIEMPO 0.6, the step
    // gives 5 and the period goes back to 6.
    if (period - exposure < 1)
        period = exposure + 1;
    show_period(engine, period);
}

void RETARDA(Engine& engine)
{
    close_advice(engine);
    // W1_LAPSOY is already in tenths, so it is rounded but not scaled: at 20, a step from 2.0 s to
    // 21 is cut back to 20.
    int const slowest = static_cast<int>(std::lround(std::isfinite(engine.state.W1_LAPSOY) ? engine.state.W1_LAPSOY : 0));
    int period = tenths(engine.state.TIEMPO) + 1;
    if (period > slowest)
        period = slowest;
    show_period(engine, period);
}

void TECLADO(Engine& engine, int key)
{
    close_advice(engine);
    switch (key) {
    case vok::key::enter:
    case vok::key::escape:
        post(engine, key);
        break;
    case vok::key::plus:
    case vok::key::up:
        ACELERA(engine);
        break;
    case vok::key::minus:
    case vok::key::down:
        RETARDA(engine);
        break;
    case 't':
    case 'T':
        TERMINA(engine);
        break;
    default:
        break;
    }
}

void TECLADO1(Engine& engine, int key)
{
    close_advice(engine);
    switch (key) {
    case 'i':
    case 'I':
        FUNC6(engine);
        break;
    case 'n':
    case 'N':
        FUNC5(engine);
        break;
    case 's':
    case 'S':
    case 'c':
    case 'C':
        FUNC4(engine);
        break;
    case 'r':
    case 'R':
        FUNC2(engine);
        break;
    case 't':
    case 'T':
        FUNC3(engine);
        break;
    default:
        break;
    }
}

}
