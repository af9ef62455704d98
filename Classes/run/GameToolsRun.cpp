// The GameTools members that start, settle and count runs.
#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/run/RunSceneHooks.h"
#include "Classes/toolkit/GameTools.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTScene.h"
#include "kite/support/KTUserDefault.h"
#include "kite/transitions/KTTransitionScene.h"

using namespace kite;

// A single hooks object is created on the first call and shared by every member below; each hook
// is tested for null before it is called, so an unset hook is skipped.
RunSceneHooks& RunSceneHooks::get() {
    static RunSceneHooks hooks;
    return hooks;
}

namespace {

// A creator that is unset or that returns null adds nothing, so the scene is still built without
// that layer.
void addLayer(KTScene* scene, RunSceneHooks::LayerCreator create, int zOrder) {
    if (!create) {
        return;
    }
    if (KTNode* layer = create()) {
        scene->addChild(layer, zOrder);
    }
}

} // namespace

void GameTools::startGame(int runMode) {
    DataCenter* data = DataCenter::getInstance();
    RunSceneHooks& hooks = RunSceneHooks::get();
    CurRankDomain* run = data->getCurRankDomain();
    run->initData();
    run->setRunMode(runMode);
    if (hooks.saveTaskAndAchieveProgress) {
        hooks.saveTaskAndAchieveProgress();
    }
    // The setting keeps the count from before this run.
    int played = data->getPlayCount();
    // With 4 runs stored, DataCenter now holds 5 while GameTools' setting is given 4.
    data->setPlayCount(played + 1);
    setPlayCount(played);

    KTScene* scene = KTScene::create();
    addLayer(scene, hooks.createMapLayer, kRunZOrderMap);
    addLayer(scene, hooks.createSkyLayer, kRunZOrderSky);
    addLayer(scene, hooks.createGameInfoLayer, kRunZOrderGameInfo);
    addLayer(scene, hooks.createTopLayer, kRunZOrderTop);
    KTDirector::sharedDirector()->replaceScene(createTransition(12, 0.5f, scene));

    UserDomain& user = data->getUserDomain();
    // One piece of the cloth type being worn is taken away as the run starts.
    user.changeClothesCount(user.getNowClothType(), -1, true);
}

void GameTools::settleRunCoins() {
    RunSceneHooks& hooks = RunSceneHooks::get();
    if (hooks.saveTaskAndAchieveProgress) {
        hooks.saveTaskAndAchieveProgress();
    }
    int* coins = hooks.heroRunCoins ? hooks.heroRunCoins() : nullptr;
    // Without the coin hook, or when it returns null, no gold is added and endInitData is not
    // called.
    if (!coins) {
        return;
    }
    int reward = hooks.finishedTaskReward ? hooks.finishedTaskReward() : 0;
    *coins += reward;
    DataCenter* data = DataCenter::getInstance();
    data->getUserDomain().addGoldCount(*coins);
    data->getCurRankDomain()->endInitData();
}

int GameTools::loadPlayCount() {
    int count = KTUserDefault::sharedUserDefault()->getIntegerForKey("playCount", 0);
    // A stored negative count is raised to 0 before DataCenter or the caller sees it.
    if (count < 0) {
        count = 0;
    }
    DataCenter::getInstance()->setPlayCount(count);
    return count;
}
