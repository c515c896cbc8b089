/*
 * Calls the page's frostpeakPersist hook under Emscripten, if defined, and otherwise does nothing.
 */
#include "engine/platform/Persist.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void PersistDataDir() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module.frostpeakPersist) Module.frostpeakPersist();
  });
#endif
}

}  // namespace engine
