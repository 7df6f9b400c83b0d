/*
 * Raises the caller's flag through the reference, whatever it held before.
 */
#include "engine/common/dialog_exit.h"

namespace vok {

void PSALIR(bool& lSalir)
{
    lSalir = true;
}

}
