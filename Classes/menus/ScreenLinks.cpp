// Each function here stands for one screen built elsewhere; it answers null (or does nothing)
// until that screen exists, and is then made to call its creator.
#include "Classes/menus/ScreenLinks.h"

#include "extensions/editor/Armature/KTArmature.h"

using namespace kite;

namespace ScreenLinks {

namespace {
SceneCreator s_cutScene = nullptr;
} // namespace

void setCutSceneCreator(SceneCreator creator) {
    s_cutScene = creator;
}

KTScene* cutScene() {
    return s_cutScene ? s_cutScene() : nullptr;
}

extension::KTArmature* createReadyHero() {
    return extension::KTArmature::create("MajorBoy");
}

void createRunSingletons() {}

KTNode* createUpdateLayer() {
    return nullptr;
}

KTNode* createTip(int, bool, int, const std::string&) {
    return nullptr;
}

KTNode* createDailyLog(int) {
    return nullptr;
}

KTNode* createCoinTicketShop(int) {
    return nullptr;
}

KTNode* createPackages() {
    return nullptr;
}

KTNode* createActivities() {
    return nullptr;
}

void openActivityLottery(KTNode*) {}

} // namespace ScreenLinks
