#pragma once

// The small callbacks bound to the buttons and keys of the lesson screens. Each one first
// runs the close sequence, then sets a hand-over flag and posts a key that ends the waiting
// screen's wait, or changes the period in place.

#include <string>

namespace engine {

struct Engine;

// Periods are kept to whole tenths of a second, so caps and comparisons stay exact.
int tenths(double seconds);

// The close sequence: the advice button (`xayuda`, `oXbp71`), then the advice panel
// (`comesug`, `oXbp75`, `oXbp76`) are taken down when they are up.
void close_advice(Engine&);

void FUNC1(Engine&);  // Start: posts Enter
void FUNC2(Engine&);  // CRT "R" (repeat), posts Enter
void FUNC3(Engine&);  // CRT "T" (finish, continue), posts Enter
void FUNC3A(Engine&); // CRT "X" (repeat the phase), posts Enter
void FUNC3B(Engine&); // CRT "H" (repeat the lesson), posts Enter
void FUNC4(Engine&);  // ZXC "S", posts Enter
void FUNC5(Engine&);  // ZXC "N", posts Enter
void FUNC6(Engine&);  // XIOP "I", posts Enter
void TERMINA(Engine&); // Stop: APARECE false, posts Esc

// Faster: TIEMPO one tenth shorter, never less than EXPO + 0.1; the speed display `oXbp94`
// (when it holds a live control) shows TIEMPO x 10 in 3 characters; lLcambia true.
void ACELERA(Engine&);
// Slower: TIEMPO one tenth longer, never more than the lesson's period W1_LAPSOY / 10.
void RETARDA(Engine&);

// Key handler of the run screens' buttons: Enter and Esc posted, + and Up faster, - and Down
// slower, t and T stop.
void TECLADO(Engine&, int key);
// Key handler of the choice screens' buttons: i FUNC6, n FUNC5, s and c FUNC4, r FUNC2,
// t FUNC3 (either case); other keys, Enter included, nothing more.
void TECLADO1(Engine&, int key);

}
