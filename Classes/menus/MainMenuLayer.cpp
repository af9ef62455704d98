/*
 * Drives the title screen from the intro armature's frame index. update starts the title lettering
 * past frame 44 and runs the daily check past frame 79. It also counts a loading round each time
 * the movement completes. A touch during the intro jumps to frame 99 and leaves only if the daily
 * check had already run. A touch after the intro leaves at once, after a 1 s delay, for the
 * cut-scene or the ready screen. The layer hands itself to DataCenter on construction and calls
 * forgetIfAlive on destruction.
 */
#include "Classes/menus/MainMenuLayer.h"

#include "Classes/data/DailyLogManager.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/menus/MenuNodes.h"
#include "Classes/menus/ReadyLayer.h"
#include "Classes/menus/ScreenLinks.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTRepeat.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTCreator.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"
#include "kite/transitions/KTTransitionScene.h"

using namespace kite;
using kite::extension::KTArmature;

namespace {
// Set on the title armature to record that its animation has started, so update starts it only
// once.
constexpr int kTitleStartedTag = 999;
} // namespace

MainMenuLayer::MainMenuLayer() {
    DataCenter::getInstance()->setMainMenuLayer(this);
}

MainMenuLayer::~MainMenuLayer() {
    DataCenter::forgetIfAlive(this);
}

KTScene* MainMenuLayer::scene() {
    return MenuNodes::sceneOf(ktCreate<MainMenuLayer>());
}

bool MainMenuLayer::init() {
    if (!KTLayer::init())
        return false;
    setKeypadEnabled(true);
    AudioManager::getInstance()->playBackgroundMusic(BG_GAMING_HILL);

    GameTools* tools = GameTools::getInstance();
    KTNode* container = KTNode::create();
    // Children use design coordinates; the container sits centred in the window with its anchor at
    // its middle.
    container->setContentSize(tools->designSize);
    container->setPosition(KTPoint(tools->winSize.width / 2, tools->winSize.height / 2));
    container->setAnchorPoint(KTPoint(0.5f, 0.5f));
    addChild(container);
    tools->setStretchScale(container);
    const KTSize size = container->getContentSize();

    menuArmature = KTArmature::create("menu");
    if (menuArmature) {
        menuArmature->setPosition(KTPoint(-52, size.height + 22));
        container->addChild(menuArmature);
        menuArmature->getAnimation()->play("menuloading", -1, -1, 0, 10000);
    } else {
        KTLog("main menu: the armature \"menu\" is not registered");
    }

    titleArmature = KTArmature::create("zitidonghua");
    if (titleArmature) {
        titleArmature->setPosition(KTPoint(350, 270));
        titleArmature->setScale(0.95f);
        // Hidden until update sees the intro pass frame 44.
        titleArmature->setVisible(false);
        container->addChild(titleArmature);
    }

    tipLabel = KTSprite::create(ResourceUtil::getInstance()
                                    ->getImagePath("images/Scene/Ready/", "Mainmenu_tipLabel.png")
                                    .c_str());
    tipLabel->setPosition(KTPoint(static_cast<float>(size.width * 0.5 - 10),
                                  static_cast<float>(size.height * 0.25 - 20)));
    container->addChild(tipLabel);
    tipLabel->setVisible(false);

    // Reset so the daily check runs once for each new menu layer.
    dailyLogDone = false;
    DailyLogManager::getInstance()->isRewardAvailable();
    scheduleUpdate();
    setTouchEnabled(true);
    setTouchMode(kKTTouchesOneByOne);
    loadingRounds = 0;
    DataCenter::getInstance()->checkAppVersion();

    // Without the intro nothing would ever show the prompt: show it at once.
    if (!menuArmature)
        showTipLabel();
    return true;
}

void MainMenuLayer::update(float) {
    if (!menuArmature)
        return;
    extension::KTArmatureAnimation* animation = menuArmature->getAnimation();
    const int frame = animation->getCurrentFrameIndex();
    if (frame > 44 && titleArmature && titleArmature->getTag() != kTitleStartedTag) {
        titleArmature->setTag(kTitleStartedTag);
        titleArmature->setVisible(true);
        titleArmature->getAnimation()->playByIndex(0, -1, -1, -1, 10000);
    }
    // Called on every frame past 79, but dailyLogDone lets only the first call act.
    if (frame > 79)
        checkDailyLog();
    // On the first completion the loading movement plays and the tip appears. From the second on,
    // movement index 1 replaces it, starting at frame 400.
    if (animation->isComplete()) {
        ++loadingRounds;
        animation->play("loading", -1, -1, -1, 10000);
        if (loadingRounds < 2) {
            showTipLabel();
        } else {
            animation->playByIndex(1, -1, -1, -1, 10000);
            animation->gotoAndPlay(400);
        }
    }
}

bool MainMenuLayer::checkDailyLog() {
    if (dailyLogDone)
        return true;
    dailyLogDone = true;
    DailyLogManager* dailyLog = DailyLogManager::getInstance();
    // Opens the reward dialog for the current series day. With no reward due and more than 3
    // plays, it shows an interstitial instead. When a reward is due but no dialog is created,
    // nothing is shown.
    if (dailyLog->isRewardAvailable()) {
        if (KTNode* dialog = ScreenLinks::createDailyLog(dailyLog->getSeriesDay()))
            addChild(dialog);
    } else if (DataCenter::getInstance()->getPlayCount() > 3) {
        PlatformFacade::getInstance()->showInterstitialAd(0);
    }
    // false tells the caller the check ran just now rather than on an earlier call.
    return false;
}

void MainMenuLayer::showTipLabel() {
    tipLabel->setVisible(true);
    tipLabel->setScale(0);
    // Grows to 0.9 over 0.5 s, then pulses between 1.1 and 0.9 in 4 s cycles, 999 times.
    tipLabel->runAction(KTSequence::create(
        KTEaseBackOut::create(KTScaleTo::create(0.5f, 0.9f)),
        KTRepeat::create(KTSequence::create(KTScaleTo::create(1.0f, 1.1f),
                                            KTScaleTo::create(3.0f, 0.9f), nullptr),
                         999),
        nullptr));
}

bool MainMenuLayer::ktTouchBegan(KTTouch*, KTEvent*) {
    const std::string movement =
        menuArmature ? menuArmature->getAnimation()->getCurrentMovementID() : std::string();
    if (movement == "menuloading") {
        // Frame 99 lies past both thresholds update watches, so the intro jumps to its end.
        menuArmature->getAnimation()->gotoAndPlay(99);
        // The first check inside this touch takes it (it may open the daily reward).
        if (checkDailyLog()) {
            setTouchEnabled(false);
            scheduleOnce(schedule_selector(MainMenuLayer::enterNextScene), 1.0f);
        }
    } else {
        // Once the intro movement is over, every touch turns touches off and leaves after 1 s.
        setTouchEnabled(false);
        scheduleOnce(schedule_selector(MainMenuLayer::enterNextScene), 1.0f);
    }
    return true;
}

void MainMenuLayer::enterNextScene(float) {
    KTDirector* director = KTDirector::sharedDirector();
    // A story-seen count of 0 puts the cut-scene first; when none can be built, control falls
    // through to the ready screen.
    if (DataCenter::getInstance()->getStorySeen() == 0) {
        if (KTScene* story = ScreenLinks::cutScene()) {
            director->replaceScene(GameTools::getInstance()->createTransition(12, 0.8f, story));
            return;
        }
        KTLog("main menu: no cut-scene to show, going to the ready screen");
    }
    // A null ready scene leaves the menu on screen.
    if (KTScene* ready = ReadyLayer::scene())
        director->replaceScene(ready);
}

void MainMenuLayer::keyBackClicked() {
    onQuit(nullptr);
}

void MainMenuLayer::onQuit(KTObject*) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    GameTools::getInstance()->exitGame();
}
