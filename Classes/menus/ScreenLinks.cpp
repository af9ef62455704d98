// Each function here stands for one screen built elsewhere; it answers null (or does nothing)
// until that screen exists, and is then made to call its creator.
#include "Classes/menus/ScreenLinks.h"

#include "Classes/menus/ActiveLayer.h"
#include "Classes/menus/CoinTicketShopLayer.h"
#include "Classes/menus/DailyLogLayer.h"
#include "Classes/menus/PackageLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/menus/UpdateLayer.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/MajorRole.h"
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
    return MajorRole::create(0);
}

void dressReadyHero(extension::KTArmature*, int) {}

void createRunSingletons() {
    ItemManager::getInstance();
}

KTNode* createUpdateLayer() {
    return UpdateLayer::create();
}

KTNode* createTip(int kind, bool swallow, int number, const std::string& text) {
    return TipLayer::create(kind, swallow, number, text);
}

KTNode* createDailyLog(int day) {
    return DailyLogLayer::create(day);
}

KTNode* createCoinTicketShop(int label) {
    return CoinTicketShopLayer::create(label);
}

KTNode* createPackages() {
    return PackageLayer::create();
}

KTNode* createActivities() {
    return ActiveLayer::create();
}

void openActivityLottery(KTNode* activities) {
    if (auto* active = dynamic_cast<ActiveLayer*>(activities))
        active->openActivity(0);
}

} // namespace ScreenLinks
