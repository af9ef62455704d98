#pragma once

#include <string>

namespace kite {
class KTNode;
class KTScene;
namespace extension {
class KTArmature;
} // namespace extension
} // namespace kite

// The screens of the other families that the menus open, one function each, so that the menus
// build and run while a target is missing: a missing screen answers null and the caller goes on
// without it.
namespace ScreenLinks {

// The story cut-scene (heads-up display family). The menus never include that family, so the
// entry installs its scene creator.
using SceneCreator = kite::KTScene* (*)();
void setCutSceneCreator(SceneCreator creator);
kite::KTScene* cutScene();

// The hero shown on the ready screen (role index 0): an armature with "ready01" and "ready03".
kite::extension::KTArmature* createReadyHero();
// Puts the default dress on that hero (arms, hands, trousers and legs too), then the clothes of
// the type unless it is the default 0.
void dressReadyHero(kite::extension::KTArmature* hero, int clothType);
// The run's singletons the opening scene creates ahead of the first run.
void createRunSingletons();

// Sub-screens and popups of the ready screen.
kite::KTNode* createUpdateLayer();
kite::KTNode* createTip(int kind, bool swallow, int number, const std::string& text);
kite::KTNode* createDailyLog(int day);
kite::KTNode* createCoinTicketShop(int label);
kite::KTNode* createPackages();
kite::KTNode* createActivities();
// Opens the activities screen's lottery.
void openActivityLottery(kite::KTNode* activities);

} // namespace ScreenLinks
