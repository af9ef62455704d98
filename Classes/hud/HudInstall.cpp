/*
 * Wires the run scene to the hud: the scene's hooks build the information and top layers, and
 * HudRunView is pointed at one HudRunLink.
 */
#include "Classes/hud/HudInstall.h"

#include "Classes/hud/GameInfoLayer.h"
#include "Classes/hud/HudRunLink.h"
#include "Classes/hud/TopLayer.h"
#include "Classes/run/RunSceneHooks.h"

void installHud() {
    RunSceneHooks& hooks = RunSceneHooks::get();
    hooks.createGameInfoLayer = []() -> kite::KTNode* { return GameInfoLayer::create(); };
    hooks.createTopLayer = []() -> kite::KTNode* { return TopLayer::create(); };
    // Static, so the view outlives this call and a second installHud re-installs the same object.
    static HudRunLink link;
    HudRunView::set(&link);
}
