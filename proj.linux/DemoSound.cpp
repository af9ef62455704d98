#include "proj.linux/DemoSound.h"

#include "Classes/data/DataStartup.h"
#include "Classes/toolkit/AudioManager.h"
#include "kite/director/KTDirector.h"
#include "kite/input/KTTouchDispatcher.h"

using namespace kite;

DemoSound* DemoSound::create() {
    auto* layer = new DemoSound();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool DemoSound::init() {
    if (!KTLayer::init())
        return false;
    setTouchMode(kKTTouchesOneByOne);
    setTouchEnabled(true);
    return true;
}

void DemoSound::onEnter() {
    KTLayer::onEnter();
    // The player's switches as saved, before anything sounds.
    DataStartup::settings();
    AudioManager::getInstance()->playBackgroundMusic(BG_READY);
}

void DemoSound::registerWithTouchDispatcher() {
    // Ahead of the demo layer and without swallowing, so the demo still gets every touch.
    KTDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -1, false);
}

bool DemoSound::ktTouchBegan(KTTouch*, KTEvent*) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    return false;
}
