#include "Classes/data/DataCenter.h"
#include "audio/AudioEngine.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/platform/linux/KTFileUtilsLinux.h"
#include "proj.linux/AppDelegate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace kite;
using KiteAudio::AudioEngine;

namespace {

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::string(::testing::TempDir()) + "/skyrun-app-" + std::to_string(getpid());
        mkdir(dir.c_str(), 0700);
        KTFileUtilsLinux::setWritableRoot(dir);
    }
    void TearDown() override {
        if (KTDirector::hasSharedDirector()) {
            KTDirector::sharedDirector()->end();
            KTDirector::sharedDirector()->mainLoop();
        }
        DataCenter::purgeInstance();
        AudioEngine::end();
        KTPoolManager::purgePoolManager();
        KTFileUtilsLinux::setWritableRoot("");
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string dir;
};

TEST_F(AppDelegateTest, BackgroundPausesAndForegroundResumesWhatTheSwitchesAllow) {
    AppDelegate app;
    KTDirector* director = KTDirector::sharedDirector();
    AudioEngine* audio = AudioEngine::sharedEngine();

    app.applicationDidEnterBackground();
    EXPECT_TRUE(director->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_TRUE(audio->areEffectsPaused());

    // Music switched off, sound on: only the effects come back.
    DataCenter::getInstance()->getSettingDomain().setIsMusicOn(false);
    DataCenter::getInstance()->getSettingDomain().setIsSoundOn(true);
    app.applicationWillEnterForeground();
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_FALSE(audio->areEffectsPaused());

    app.applicationDidEnterBackground();
    DataCenter::getInstance()->getSettingDomain().setIsMusicOn(true);
    DataCenter::getInstance()->getSettingDomain().setIsSoundOn(false);
    app.applicationWillEnterForeground();
    EXPECT_FALSE(audio->isBackgroundMusicPaused());
    EXPECT_TRUE(audio->areEffectsPaused());
}

TEST_F(AppDelegateTest, OnlyOneApplicationMayExist) {
    AppDelegate app;
    EXPECT_EQ(KTApplication::sharedApplication(), &app);
    EXPECT_DEATH({ AppDelegate second; }, "sm_pSharedApplication");
}

} // namespace
