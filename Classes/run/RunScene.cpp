/*
 * Wires the run into the scene hooks and prepares what a run needs. The map creator empties both
 * run message queues and loads resources before making the map, so each new map starts with empty
 * queues and its armatures and sheets in place. loadArmature reads an export only when its
 * armature is missing, so calling loadResources again does not read an armature twice.
 */
#include "Classes/run/RunScene.h"

#include "Classes/data/DataCenter.h"
#include "Classes/run/ItemManager.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/Npc.h"
#include "Classes/run/RunSceneHooks.h"
#include "Classes/run/SkyLayer.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"

using namespace kite;
using namespace kite::extension;

namespace {

int* heroRunCoins() {
    MajorRole* hero = getRunHero();
    // Null when the map holds no hero; the settling side then pays no coins.
    return hero ? hero->getRunCoinsField() : nullptr;
}

KTNode* createMapLayer() {
    // A message left from the last run never reaches this one.
    RunScene::clearRunQueues();
    RunScene::loadResources();
    return MapLayer::create();
}

KTNode* createSkyLayer() {
    return SkyLayer::create();
}

void drain(MessageQueue* queue) {
    // Each popped message is owned here and deleted; the loop ends when pop yields null.
    while (Message* message = queue->pop()) {
        delete message;
    }
}

} // namespace

namespace RunScene {

void install() {
    RunSceneHooks& hooks = RunSceneHooks::get();
    hooks.createMapLayer = &createMapLayer;
    hooks.createSkyLayer = &createSkyLayer;
    hooks.heroRunCoins = &heroRunCoins;
}

void clearRunQueues() {
    drain(MessageQueue::mapLayerQueue());
    drain(MessageQueue::skyLayerQueue());
}

void loadArmature(const char* name, const char* exportJson) {
    KTArmatureDataManager* armatures = KTArmatureDataManager::sharedArmatureDataManager();
    // The check is by armature name, so an export already read, for example by the opening scene,
    // is not read again.
    if (!armatures->getArmatureData(name)) {
        armatures->addArmatureFileInfo(exportJson);
    }
}

void loadResources() {
    loadArmature("MajorBoy", "Armature/MajorRole/MajorBoy.ExportJson");
    Npc::loadArmatures();
    ResourceUtil* resources = ResourceUtil::getInstance();
    for (const char* sheet :
         {"role_down.plist", "sheyingshi.plist", "kuca_boom.plist", "boos_yan.plist"}) {
        resources->addSpriteFrames(resources->getPlistPath("images/Plist/", sheet));
    }
    // The theme pictures and items, packed: the background and items find them by name.
    for (const char* sheet : {"map/map0.plist", "map/map1.plist", "map/map2.plist",
                              "map/map3.plist", "item/items.plist"})
        resources->addSpriteFrames(resources->getPlistPath("images/Plist/", sheet));
    MajorRole::loadSheets();
    DataCenter::getInstance()->loadItemPlists();
    // Called only so that the shared item manager exists; its result is not used.
    ItemManager::getInstance();
}

} // namespace RunScene
