#pragma once

// The game quits as its process would: the director ends and every singleton goes. A test then
// starts it again over the same writable folder.

#include "menus/ScreenTestSupport.h"

#include "Classes/data/RewardGrant.h"
#include "Classes/data/Store.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/RunScene.h"
#include "Classes/run/TeachFlowManager.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "kite/director/KTDirector.h"
#include "kite/support/KTUserDefault.h"
#include "kitetest/GLTestContext.h"

namespace playthrough {

// Ends the running director and gives back a fresh one on the test's GL view.
inline kite::KTDirector* quitGame(kite::KTDirector* director) {
    TeachFlowManager::purgeInstance();
    director->end();
    director->mainLoop();
    ItemManager::purgeInstance();
    RunScene::clearRunQueues();
    menutest::DataEnv::resetSingletons();
    kite::KTUserDefault::purgeSharedUserDefault();
    SimulatedStore::purgeInstance();
    // The armatures' data goes with the process too: kept, it would point at sheets the
    // director's end has purged.
    kite::extension::KTArmatureDataManager::purge();
    director = kite::KTDirector::sharedDirector();
    director->setOpenGLView(new kitetest::TestGLView());
    director->setProjection(kite::kKTDirectorProjection2D);
    director->setAnimationInterval(1.0 / 60);
    // The wallet takes the rewards, as at launch.
    RewardGrant::set(nullptr);
    return director;
}

} // namespace playthrough
