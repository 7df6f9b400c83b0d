/*
 * Loads the help topics of the current language into the three-level title and text arrays of the
 * engine state, from which the help browser draws its pages.
 */
#include "engine/settings/help.h"

#include "engine/common/help_file.h"

namespace engine {

void CARGAAYU(Engine& engine)
{
    EngineState& state = engine.state;
    // Blanking comes before the read, so topics of a language loaded earlier cannot linger when
    // the new file is missing or has fewer.
    for (int a = 0; a < vok::help::topics_per_level; ++a) {
        state.tit1[a] = state.tem1[a] = " ";
        for (int b = 0; b < vok::help::topics_per_level; ++b) {
            state.tit2[a][b] = state.tem2[a][b] = " ";
            for (int c = 0; c < vok::help::topics_per_level; ++c)
                state.tit3[a][b][c] = state.tem3[a][b][c] = " ";
        }
    }
    std::string contents;
    if (!engine.files
             .read_file(state.cDirAct1 + "len\\temas" + std::to_string(state.nLenguaAct) + ".tx", &contents)
             .is_ok())
        return;
    for (vok::help::Entry& entry : vok::help::read_file(contents, state.aTa[110]).entries) {
        // Numbers in the file start at 1, indexes at 0: 2, 5, 1 at depth 3 fills `tit3[1][4][0]`.
        // At a lower depth the indexes past it go unused.
        int const a = entry.numbers[0] - 1;
        int const b = entry.numbers[1] - 1;
        int const c = entry.numbers[2] - 1;
        switch (entry.depth) {
        case 1:
            state.tit1[a] = std::move(entry.title);
            state.tem1[a] = std::move(entry.text);
            break;
        case 2:
            state.tit2[a][b] = std::move(entry.title);
            state.tem2[a][b] = std::move(entry.text);
            break;
        case 3:
            state.tit3[a][b][c] = std::move(entry.title);
            state.tem3[a][b][c] = std::move(entry.text);
            break;
        default:
            break;
        }
    }
}

}
