#include "proj.linux/GameLinks.h"

#include "Classes/menus/ScreenLinks.h"

void installGameLinks() {
    // The story cut-scene joins here once it exists: ScreenLinks::setCutSceneCreator.
    ScreenLinks::setCutSceneCreator(nullptr);
}
