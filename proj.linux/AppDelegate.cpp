#include "proj.linux/AppDelegate.h"

#include "Classes/data/DataStartup.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/SettingDomain.h"
#include "Classes/menus/OpenGameLayer.h"
#include "Classes/run/RunScene.h"
#include "Classes/toolkit/GameTools.h"
#include "audio/AudioEngine.h"
#include "kite/base/KTLog.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/linux/KTEGLView.h"
#include "proj.linux/GameLinks.h"
#include "proj.linux/KiteDemoLayer.h"
#include "proj.linux/ScreenScenes.h"

using namespace kite;

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    // Closes the sound device before the process goes.
    KiteAudio::AudioEngine::end();
    // Closing the save folds its write-ahead log into the file itself.
    SaveDatabase::purgeInstance();
}

bool AppDelegate::applicationDidFinishLaunching() {
    KTDirector* director = KTDirector::sharedDirector();
    director->setOpenGLView(KTEGLView::sharedOpenGLView());
    director->setProjection(kKTDirectorProjection2D);
    director->setAnimationInterval(1.0 / 60);

    RunScene::install();
    installGameLinks();
    if (m_startInRun) {
        // The save is read before the run reads the player's records.
        DataStartup::readSaveData();
        DataStartup::createManagers();
        RunScene::loadResources();
        director->runWithScene(KTScene::create());
        GameTools::getInstance()->startGame(1);
        return true;
    }

    KTScene* scene = m_showDemo              ? KiteDemoLayer::scene()
                     : m_startScreen.empty() ? OpenGameLayer::scene()
                                             : createNamedScreen(m_startScreen);
    if (!scene) {
        KTLog("the first scene could not be built");
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    KTDirector::sharedDirector()->pause();
    KiteAudio::AudioEngine::sharedEngine()->pauseBackgroundMusic();
    KiteAudio::AudioEngine::sharedEngine()->pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    KTDirector::sharedDirector()->resume();
    // The switches as saved: before the opening scene has read the save, this reads it through
    // the same start-up path, so no row is written from defaults first.
    SettingDomain& settings = DataStartup::settings();
    if (settings.getIsMusicOn())
        KiteAudio::AudioEngine::sharedEngine()->resumeBackgroundMusic();
    if (settings.getIsSoundOn())
        KiteAudio::AudioEngine::sharedEngine()->resumeAllEffects();
}
