/*
 * Runs the splash scene. init lays the logo on white, reads the save and schedules preloadStep on
 * every frame. Each call runs the stage that matches loadStep, then adds 10. Singletons are set up
 * first, then sprite sheets and armature exports load on separate frames. The call at step 100
 * replaces the scene with the main menu. The armature table is registered in four slices: rows
 * 1-5, 6-9, 10-11 and 12-14.
 */
#include "Classes/menus/OpenGameLayer.h"

#include "Classes/data/DataCenter.h"
#include "Classes/data/DataStartup.h"
#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/MenuNodes.h"
#include "Classes/menus/ScreenLinks.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ParticleEffects.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "Classes/toolkit/SoundGroupManager.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "kite/base/KTCreator.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"
#include "kite/transitions/KTTransitionScene.h"

using namespace kite;
using kite::extension::KTArmatureDataManager;

namespace {

// The armature exports registered with their image and sheet, by the stage that loads them.
struct ArmatureFiles {
    // Texture, sprite sheet and animation export of one armature, passed in this order to
    // addArmatureFileInfo.
    const char* image;
    const char* plist;
    const char* exportFile;
};

// addArmatureRows addresses these rows 1-based, and its four calls together cover all 14.
const ArmatureFiles kArmatures[] = {
    {"Armature/NPC/rufa/rufa0.png", "Armature/NPC/rufa/rufa0.plist",
     "Armature/NPC/rufa/rufa.ExportJson"},
    {"Armature/pro/yanwu0.png", "Armature/pro/yanwu0.plist", "Armature/pro/yanwu.ExportJson"},
    {"Armature/NPC/NPC01/NPC010.png", "Armature/NPC/NPC01/NPC010.plist",
     "Armature/NPC/NPC01/NPC01.ExportJson"},
    {"Armature/NPC/NPC02/NPC020.png", "Armature/NPC/NPC02/NPC020.plist",
     "Armature/NPC/NPC02/NPC02.ExportJson"},
    {"Armature/NPC/NPC03/NPC030.png", "Armature/NPC/NPC03/NPC030.plist",
     "Armature/NPC/NPC03/NPC03.ExportJson"},
    {"Armature/NPC/heiGui/heigui0.png", "Armature/NPC/heiGui/heigui0.plist",
     "Armature/NPC/heiGui/heigui.ExportJson"},
    {"Armature/NPC/jiaoSou/jiaoshou0.png", "Armature/NPC/jiaoSou/jiaoshou0.plist",
     "Armature/NPC/jiaoSou/jiaoshou.ExportJson"},
    {"Armature/NPC/yangTuo/yangtuo0.png", "Armature/NPC/yangTuo/yangtuo0.plist",
     "Armature/NPC/yangTuo/yangtuo.ExportJson"},
    {"Armature/NPC/xiaozu/xiaozu0.png", "Armature/NPC/xiaozu/xiaozu0.plist",
     "Armature/NPC/xiaozu/xiaozu.ExportJson"},
    {"Armature/NPC/kuchalouluo/kuchalouluo0.png", "Armature/NPC/kuchalouluo/kuchalouluo0.plist",
     "Armature/NPC/kuchalouluo/kuchalouluo.ExportJson"},
    {"Armature/SuperMan/SuperMan0.png", "Armature/SuperMan/SuperMan0.plist",
     "Armature/SuperMan/SuperMan.ExportJson"},
    {"Armature/NPC/pkz/pikazhu0.png", "Armature/NPC/pkz/pikazhu0.plist",
     "Armature/NPC/pkz/pikazhu.ExportJson"},
    {"Armature/NPC/diaoCan/weidiaochan0.png", "Armature/NPC/diaoCan/weidiaochan0.plist",
     "Armature/NPC/diaoCan/weidiaochan.ExportJson"},
    {"Armature/NPC/aMeng/duolameng0.png", "Armature/NPC/aMeng/duolameng0.plist",
     "Armature/NPC/aMeng/duolameng.ExportJson"},
};

// Rows first to last (1-based, inclusive) of the table above.
void addArmatureRows(int first, int last) {
    KTArmatureDataManager* manager = KTArmatureDataManager::sharedArmatureDataManager();
    for (int row = first; row <= last; ++row) {
        // row - 1 turns the 1-based row into an array index, so rows 1-5 read entries 0-4.
        const ArmatureFiles& files = kArmatures[row - 1];
        manager->addArmatureFileInfo(files.image, files.plist, files.exportFile);
    }
}

void addSheets(const char* folder, std::initializer_list<const char*> names) {
    ResourceUtil* resources = ResourceUtil::getInstance();
    // Each name is resolved to a plist path in the folder before its frames are added.
    for (const char* name : names)
        resources->addSpriteFrames(resources->getPlistPath(folder, name));
}

void addExport(const char* folder, const char* name) {
    KTArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        ResourceUtil::getInstance()->getAnimationPath(folder, name).c_str());
}

// Calls each manager's creation or getInstance before any later stage; loadPlayCount runs last, on
// the GameTools instance fetched above.
void createSingletons() {
    DataStartup::createManagers();
    ScreenLinks::createRunSingletons();
    GameTools::getInstance();
    AudioManager::getInstance();
    SoundGroupManager::getInstance();
    ResourceUtil::getInstance();
    ParticleManager::getInstance();
    XParitcleSystemPool::getInstance();
    GameTools::getInstance()->loadPlayCount();
}

} // namespace

KTScene* OpenGameLayer::scene() {
    return MenuNodes::sceneOf(ktCreate<OpenGameLayer>());
}

bool OpenGameLayer::init() {
    if (!KTLayerColor::initWithColor(ktc4(255, 255, 255, 255)))
        return false;
    // Stage 0 matches no case, so the first loading work falls on the second frame.
    loadStep = 0;

    GameTools* tools = GameTools::getInstance();
    KTNode* container = KTNode::create();
    container->setContentSize(tools->designSize);
    container->setAnchorPoint(KTPoint(0.5f, 0.5f));
    container->setPosition(KTPoint(tools->winSize.width / 2, tools->winSize.height / 2));
    addChild(container);
    // Fit scale here, while the main menu container uses setStretchScale.
    tools->setFitScale(container);

    KTSprite* logo = KTSprite::create(
        ResourceUtil::getInstance()->getImagePath("images/Scene/OpenGame/", "logo_tq.png").c_str());
    container->addChild(logo);
    logo->setPosition(
        KTPoint(container->getContentSize().width / 2, container->getContentSize().height / 2));

    // Every saved record is in the data model before the first frame.
    DataStartup::readSaveData();

    // No interval is given, so preloadStep runs every frame until stage 100 unschedules it.
    schedule(schedule_selector(OpenGameLayer::preloadStep));
    return true;
}

void OpenGameLayer::preloadStep(float) {
    // loadStep runs 0, 10 and on up to 100. Steps 0, 70 and 90 match no case and only pass a
    // frame, so the menu comes on the eleventh call.
    switch (loadStep) {
        case 10:
            createSingletons();
            break;
        case 20:
            addSheets("images/Plist/",
                      {"kuca_boom.plist", "role_down.plist", "sandian.plist", "xiaoshandian.plist",
                       "sheyingshi.plist", "bossbglight.plist", "boxGuang.plist", "hit.plist",
                       "xiaobaoza.plist"});
            DataCenter::getInstance()->loadPeoplePlists();
            DataCenter::getInstance()->loadItemPlists();
            break;
        case 30:
            addSheets("images/Plist/cloth/",
                      {"FX_Cloth.plist", "DZ_Cloth.plist", "WCW_Cloth.plist", "WJ_Cloth.plist",
                       "SBD_Cloth.plist", "XY_Cloth.plist", "HD_Cloth.plist", "GLQ_Cloth.plist",
                       "LG_Cloth.plist", "xiongjia.plist"});
            addSheets("images/Plist/majorman/", {"lvjuren_yan.plist"});
            // The cut-scene's export only while the cut-scene is still to be seen.
            if (DataCenter::getInstance()->getStorySeen() == 0)
                addExport("QorvEditor/Animation/CGLayer/", "zuizhong.ExportJson");
            // MainMenuLayer builds the "menu" and "zitidonghua" armatures from these exports, and
            // logs when "menu" is not registered.
            addExport("QorvEditor/Animation/MainMenuLayer/", "menu.ExportJson");
            addExport("QorvEditor/Animation/MainMenuLayer/", "zitidonghua.ExportJson");
            break;
        case 40:
            // The main role's export is registered on its own, outside the table.
            KTArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
                "Armature/MajorRole/MajorBoy.ExportJson");
            addArmatureRows(1, 5);
            break;
        case 50:
            addArmatureRows(6, 9);
            break;
        case 60:
            addArmatureRows(10, 11);
            break;
        case 80:
            addArmatureRows(12, 14);
            break;
        case 100:
            // The scene change comes before the unschedule, and the step still rises to 110
            // afterwards, which matches no case.
            goToMainMenu();
            unschedule(schedule_selector(OpenGameLayer::preloadStep));
            break;
        default:
            break;
    }
    loadStep += 10;
}

void OpenGameLayer::goToMainMenu() {
    KTScene* menu = MainMenuLayer::scene();
    // Without a menu scene the logo stays, since stage 100 unschedules the loading either way.
    if (!menu)
        return;
    // Transition 12 over 0.4 s; the menu uses the same transition over 0.8 s to reach the
    // cut-scene.
    KTDirector::sharedDirector()->replaceScene(
        GameTools::getInstance()->createTransition(12, 0.4f, menu));
}
