/*
 * Builds and runs the in-run heads-up display: coin and distance counters, the heart row, three
 * item gauges, the bonus gauge, the pause button and the run's passing banners (ready and go, sky
 * duel result, item tips, coin showers, rewards). The layer reads and drives the run only through
 * HudRunView, and registers itself with DataCenter, HudControl and RunHud when constructed. Events
 * arrive as messages: updateHud, scheduled every frame, refreshes the counters and drains the top
 * layer's queue into handleMessage. Work handed back to the map goes out as messages on the map
 * layer's queue.
 */
#include "Classes/hud/TopLayer.h"

#include <algorithm>
#include <string>

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/RunControl.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/ScreenHooks.h"
#include "Classes/data/TaskManager.h"
#include "Classes/data/TutorialQueries.h"
#include "Classes/hud/GameInfoLayer.h"
#include "Classes/hud/GameResultLayer.h"
#include "Classes/hud/HudRunView.h"
#include "Classes/hud/HudSupport.h"
#include "Classes/hud/ItemGetTipNode.h"
#include "Classes/hud/ItemTimerNode.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/CustomNodes.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ParticleEffects.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/editor/widgets/UIButton.h"
#include "extensions/editor/widgets/UITouchGroup.h"
#include "kite/actions/KTBezierTo.h"
#include "kite/base/KTCreator.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTEaseBounceIn.h"
#include "kite/actions/KTEaseBounceOut.h"
#include "kite/actions/KTFadeIn.h"
#include "kite/actions/KTFadeOut.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTRotateBy.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTShow.h"
#include "kite/actions/KTSpawn.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace {

const char* const kTopFolder = "images/Scene/MainGame/top/";
const char* const kEffectFolder = "images/Scene/MainGame/effect/";
const char* const kSkyFolder = "images/Scene/MainGame/skyWar/";

using hud::image;
using hud::sprite;

// A fresh message with only its type set; whoever drains the queue deletes it, as updateHud does
// for this layer's own queue.
void post(MessageQueue* queue, int type) {
    Message* message = Message::create();
    message->setType(type);
    queue->push(message);
}

struct TimerLook {
    const char* ring;
    const char* icon;
};
// Timer slots: 0 magnet, 1 power, 2 shield.
constexpr TimerLook kTimerLooks[3] = {{"icobg_lodestone.png", "ico_lodestone.png"},
                                      {"icobg_power.png", "ico_power.png"},
                                      {"icobg_shield.png", "ico_shield.png"}};

// The item tip's top edge, in design units below the window's top: under the counters and the
// heart row of the top-left panel (the slots reach 95 down), so the tip hides none of them.
constexpr float kItemTipTop = 98;
// The one item tip on the layer.
constexpr int kItemTipTag = 454;

} // namespace

TopLayer* TopLayer::create() {
    return ktCreate<TopLayer>();
}

// Registered in the constructor, before init, so the globals point here even if init later fails.
TopLayer::TopLayer() {
    DataCenter::getInstance()->setTopLayer(this);
    HudControl::set(this);
    RunHud::set(this);
}

TopLayer::~TopLayer() {
    // The next run's display is built before this one goes: clear only what still points here.
    if (HudControl::get() == this) {
        HudControl::set(nullptr);
    }
    if (RunHud::get() == this) {
        RunHud::set(nullptr);
    }
    DataCenter::forgetIfAlive(this);
}

bool TopLayer::init() {
    // A white colour layer at alpha 0, so only its children show until flash fades it in.
    if (!initWithColor(ktc4(255, 255, 255, 0))) {
        return false;
    }
    AudioManager* audio = AudioManager::getInstance();
    audio->playEffect(EFT_CHEER);
    audio->playBackgroundMusic(BG_GAMING_CITY);
    // Turns on the back key, which keyBackClicked handles.
    setKeypadEnabled(true);

    GameTools* tools = GameTools::getInstance();
    KTSize screen = tools->winSize;
    // Each panel is added at z 0 and fit-scaled; the zero-size corner panels are anchored at their
    // corner, so their children use offsets from that corner.
    auto makePanel = [&](const KTSize& size, const KTPoint& anchor, const KTPoint& at) {
        KTNode* panel = KTNode::create();
        panel->setContentSize(size);
        panel->setAnchorPoint(anchor);
        panel->setPosition(at);
        addChild(panel, 0);
        tools->setFitScale(panel);
        return panel;
    };
    KTPoint centre(screen.width / 2, screen.height / 2);
    // Both span the design area centred on the screen; gamePanel is the one pauseHud and resumeHud
    // halt and restart.
    hudPanel = makePanel(tools->designSize, KTPoint(0.5f, 0.5f), centre);
    gamePanel = makePanel(tools->designSize, KTPoint(0.5f, 0.5f), centre);
    // Anchored at the window's top-left, so children at negative y sit below the top edge.
    topLeftPanel = makePanel(KTSize(0, 0), KTPoint(0, 1), KTPoint(0, screen.height));
    KTNode* topRightPanel =
        makePanel(KTSize(0, 0), KTPoint(1, 1), KTPoint(screen.width, screen.height));

    // Pause button at the top-right corner.
    KTSprite* normal = sprite(kTopFolder, "pause.png");
    // One picture serves as the normal, selected and disabled looks.
    KTSprite* selected = sprite(kTopFolder, "pause.png");
    KTSprite* disabled = sprite(kTopFolder, "pause.png");
    pauseItem = KTMenuItemSprite::create(normal, selected, disabled, this,
                                         menu_selector(TopLayer::onPause));
    // With a 60 by 60 picture the button's centre sits at (-36, -36) from the top-right corner;
    // without the picture it sits on the corner itself.
    KTSize pauseSize = normal ? normal->getContentSize() : KTSize(0, 0);
    pauseItem->setAnchorPoint(KTPoint(0.5f, 0.5f));
    pauseItem->setPosition(KTPoint(-0.6f * pauseSize.width, -0.6f * pauseSize.height));
    KTMenu* pauseMenu = KTMenu::create(pauseItem, nullptr);
    pauseMenu->setPosition(KTPoint(0, 0));
    topRightPanel->addChild(pauseMenu);

    // The slow button sits above the top edge, out of reach of any touch.
    if (auto* group = ui::TouchGroup::create()) {
        group->setTouchEnabled(true);
        group->setTouchPriority(-999);
        topRightPanel->addChild(group, 0);
        if (auto* slow = ui::Button::create()) {
            slow->loadTextures(image("images/Common/", "btn_bigyellow_up.png").c_str(),
                               image("images/Common/", "btn_bigyellow_down.png").c_str(), "",
                               ui::UI_TEX_TYPE_LOCAL);
            slow->setAnchorPoint(KTPoint(1, 0));
            slow->setPosition(KTPoint(-30, 40));
            slow->addTouchEventListener(this, toucheventselector(TopLayer::onSlowButtonTouch));
            group->addWidget(slow);
        }
    }

    std::string zeroCoin = image(kTopFolder, "zero_coin.png");
    std::string coinDigits = image(kTopFolder, "coinNum.png");
    coinLabel = XLabelAltas::create(6, zeroCoin.c_str(), coinDigits.c_str(), "0", 25, 32, '0');
    coinLabel->setAnchorPoint(KTPoint(0, 1));
    // Both counters are built alike at 0.7 scale: coins on the first row at y -15, metres 27
    // below.
    coinLabel->setPosition(KTPoint(18, -15));
    coinLabel->setScale(0.7f);
    topLeftPanel->addChild(coinLabel);

    coinIcon = sprite(kTopFolder, "coin.png");
    coinIcon->setAnchorPoint(KTPoint(0, 0.5f));
    // The coin icon is also where the coin shower flies to, through coinIconCentre.
    coinIcon->setPosition(KTPoint(123, -25));
    coinIcon->setScale(0.7f);
    topLeftPanel->addChild(coinIcon, 1);

    std::string zeroMetre = image(kTopFolder, "zero_metre.png");
    std::string metreDigits = image(kTopFolder, "metreNum.png");
    metreLabel = XLabelAltas::create(6, zeroMetre.c_str(), metreDigits.c_str(), "0", 25, 32, '0');
    metreLabel->setAnchorPoint(KTPoint(0, 1));
    metreLabel->setPosition(KTPoint(18, -42));
    metreLabel->setScale(0.7f);
    topLeftPanel->addChild(metreLabel);

    if (KTSprite* unit = sprite("images/Scene/GameResult/", "m.png")) {
        unit->setAnchorPoint(KTPoint(0, 1));
        unit->setPosition(KTPoint(123, -42));
        unit->setScale(0.7f);
        topLeftPanel->addChild(unit);
    }

    // One slot per heart the hero can have when the run starts; the row is not rebuilt.
    int maxHp = std::max(0, HudRunView::get()->heroMaxHp());
    for (int i = 0; i < maxHp; ++i) {
        KTSprite* slot = sprite(kTopFolder, "hp_bg.png");
        slot->setPosition(KTPoint(30 + 28.0f * static_cast<float>(i), -83));
        topLeftPanel->addChild(slot);
        hpBackSprites.push_back(slot);
        KTSprite* heart = sprite(kTopFolder, "hp.png");
        heart->setAnchorPoint(KTPoint(0, 0));
        heart->setPosition(KTPoint(0, 0));
        // Hearts start hidden; refreshHp decides which show.
        heart->setVisible(false);
        slot->addChild(heart);
        hpSprites.push_back(heart);
    }
    // With no hero heroHp gives 0, so every heart stays hidden.
    refreshHp();

    std::string flash = image(kTopFolder, "icoeft.png");
    // Slot i takes kTimerLooks[i]; the gauges sit 50 apart at x 200, 250 and 300, y -30.
    for (int i = 0; i < 3; ++i) {
        std::string ring = image(kTopFolder, kTimerLooks[i].ring);
        std::string icon = image(kTopFolder, kTimerLooks[i].icon);
        itemTimers[i] = ItemTimerNode::create(flash.c_str(), ring.c_str(), icon.c_str());
        // A gauge whose images fail stays null; every handler that reaches a gauge checks for it.
        if (itemTimers[i]) {
            itemTimers[i]->setPosition(KTPoint(200 + 50.0f * static_cast<float>(i), -30));
            topLeftPanel->addChild(itemTimers[i]);
        }
    }
    // From here updateHud runs every frame.
    schedule(schedule_selector(TopLayer::updateHud));

    bonusBar = sprite(kTopFolder, "progress_bg.png");
    bonusBar->setPosition(KTPoint(400, 30));
    hudPanel->addChild(bonusBar);
    // A bar filling left to right: its midpoint is at the left edge and it changes only in x,
    // starting empty.
    bonusTimer = KTProgressTimer::create(sprite(kTopFolder, "progress_sp.png"));
    bonusTimer->setType(kKTProgressTimerTypeBar);
    bonusTimer->setBarChangeRate(KTPoint(1, 0));
    bonusTimer->setMidpoint(KTPoint(0, 0.5f));
    bonusTimer->setAnchorPoint(KTPoint(0, 0));
    bonusTimer->setPosition(KTPoint(0, 0));
    bonusTimer->setPercentage(0);
    bonusBar->addChild(bonusTimer);
    bonusMarker = sprite(kTopFolder, "lumbra.png");
    KTSize barSize = bonusBar->getContentSize();
    // The marker sits at the bar's right end, halfway up; the bonus flight starts from it.
    bonusMarker->setPosition(KTPoint(barSize.width, barSize.height / 2));
    bonusBar->addChild(bonusMarker);
    return true;
}

void TopLayer::keyBackClicked() {
    // Pressed again, the back key presses the pause dialog's resume button.
    auto* dialog = dynamic_cast<GameResultLayer*>(getChildByTag(kPauseDialogTag));
    if (dialog && dialog->getResumeItem()) {
        dialog->getResumeItem()->activate();
        return;
    }
    onPause(nullptr);
}

void TopLayer::onPause(KTObject*) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    // One pause dialog at a time; the click sound still plays when one is already open.
    if (getChildByTag(kPauseDialogTag)) {
        return;
    }
    // A run a lesson's tip has paused stays paused when the dialog closes: the tip resumes it.
    const bool pausedBefore = RunControl::get()->isRunPaused();
    if (!pausedBefore) {
        DataCenter::getInstance()->pauseGame();
    }
    if (GameResultLayer* dialog = GameResultLayer::create(GameResult_Pause)) {
        // Only a pause this call made is undone when the dialog resumes.
        dialog->setResumesRun(!pausedBefore);
        addChild(dialog, 10, kPauseDialogTag);
    }
}

void TopLayer::pauseHud() {
    if (gamePanel) {
        // gamePanel's exit and enter hooks are called directly, so the ready and go banners on it
        // halt and restart while the panel stays attached; resumeHud restarts it only while the
        // layer itself runs.
        gamePanel->onExit();
    }
}

void TopLayer::resumeHud() {
    if (gamePanel && isRunning()) {
        gamePanel->onEnter();
    }
}

void TopLayer::removeTutorialMask() {
    removeChildByTag(kTutorialMaskTag, true);
}

void TopLayer::setBossChaseProgress(float percent) {
    // bonusTimer is null until init builds it.
    if (bonusTimer) {
        bonusTimer->setPercentage(percent);
    }
}

KTNode* TopLayer::getProgressBarBackground() {
    return bonusBar;
}

KTNode* TopLayer::getInfoLayer() {
    return DataCenter::getInstance()->getGameInfoLayer();
}

void TopLayer::flash(KTObject* target, SEL_CallFunc callback) {
    // The layer's own colour fades in over 0.3 s, the callback runs at full opacity, then it fades
    // out over 0.5 s.
    runAction(KTSequence::create(KTFadeIn::create(0.3f), KTCallFunc::create(target, callback),
                                 KTFadeOut::create(0.5f), nullptr));
}

void TopLayer::onSlowButtonTouch(KTObject*, ui::WidgetTouchEvent touchEvent) {
    HudRunView* run = HudRunView::get();
    // The slow button works only with no map on screen or during the boss phase; otherwise touches
    // are ignored.
    if (run->hasMap() && !run->isBossPhase()) {
        return;
    }
    if (touchEvent == ui::TOUCH_EVENT_BEGAN) {
        run->heroStartSlowDown();
    } else if (touchEvent == ui::TOUCH_EVENT_ENDED || touchEvent == ui::TOUCH_EVENT_CANCELED) {
        run->heroRecoverSpeed();
    }
}

void TopLayer::refreshHp() {
    int hp = HudRunView::get()->heroHp();
    // A negative HP, or more than the row has, leaves the row as it is.
    if (hp < 0 || static_cast<size_t>(hp) > hpSprites.size()) {
        return;
    }
    for (size_t i = 0; i < hpSprites.size(); ++i) {
        // With 5 slots and 3 HP the first three hearts show and the last two hide.
        hpSprites[i]->setVisible(static_cast<int>(i) < hp);
    }
}

void TopLayer::updateHud(float) {
    HudRunView* run = HudRunView::get();
    if (!run->hasHero()) {
        return; // messages wait for the hero
    }
    // The labels are laid out again only when their number changes.
    const int coins = run->heroRunCoins();
    if (coins != m_shownCoins) {
        m_shownCoins = coins;
        coinLabel->setString(toString(coins).c_str());
    }
    // Cut to whole metres: a distance of 4039 shows 100.
    const int metres = DataCenter::getInstance()->getCurRankDomain()->getDistance() / 40;
    if (metres != m_shownMetres) {
        m_shownMetres = metres;
        metreLabel->setString(toString(metres).c_str());
    }
    MessageQueue* queue = MessageQueue::topLayerQueue();
    // The whole queue is drained in one frame; a null pop stops early and leaves the rest for the
    // next frame.
    while (queue->size() > 0) {
        Message* message = queue->pop();
        if (!message) {
            break;
        }
        handleMessage(message);
        // Deleted right after its handler, so no handler may keep the message.
        delete message;
    }
}

void TopLayer::handleMessage(Message* message) {
    HudRunView* run = HudRunView::get();
    switch (message->getType()) {
        case TopLayerMsg_ReliveRefused:
            // The map is stopped first, then the run's result dialog goes on top.
            run->stopMap();
            if (GameResultLayer* result = GameResultLayer::create(GameResult_RunResult)) {
                addChild(result, 0);
            }
            break;
        case TopLayerMsg_OfferRelive:
            showPopup(0);
            break;
        case TopLayerMsg_OfferFlashSale:
            showPopup(1);
            break;
        case TopLayerMsg_ReadyGo:
            showReadyGo();
            break;
        case TopLayerMsg_HpChanged:
            refreshHp();
            break;
        case TopLayerMsg_StartShop:
            showStartShop();
            break;
        case TopLayerMsg_SkyDuelWon:
            showSkyResult(true);
            break;
        case TopLayerMsg_SkyDuelLost:
            showSkyResult(false);
            break;
        case TopLayerMsg_SuperManTip:
            showSuperManTip();
            break;
        case TopLayerMsg_CoinShower:
            showCoinShower();
            break;
        case TopLayerMsg_BonusPoints:
            // The int parameter 4 carries the points, item kind, gauge index or task, depending on
            // the message; float parameter 2 carries the gauge's seconds.
            onBonusPoints(message->getIntParam4());
            break;
        case TopLayerMsg_ItemTip:
            showItemTip(message->getIntParam4());
            break;
        case TopLayerMsg_RuhuaBanner:
            showRuhuaBanner();
            break;
        case TopLayerMsg_ItemTimerStart:
            startItemTimer(message->getIntParam4(), message->getFloatParam2());
            break;
        case TopLayerMsg_ItemTimerStop: {
            int index = message->getIntParam4();
            // The index is checked here; startItemTimer checks its own.
            if (index >= 0 && index < 3 && itemTimers[index]) {
                itemTimers[index]->hideTimer(0.1f);
            }
            break;
        }
        case TopLayerMsg_TaskCompleted:
            showTaskCompleted(message->getIntParam4());
            break;
        case TopLayerMsg_BossCoinBurst:
            burstCoinsAtBoss();
            break;
        case TopLayerMsg_BossExplosions:
            onExplosionShown(nullptr);
            break;
        case TopLayerMsg_BossBroken:
            showBossBroken();
            break;
        case TopLayerMsg_BossBottleBreak:
            showBottleBreak();
            break;
        case TopLayerMsg_BossCoinReward:
            addRewardCoins(true);
            break;
        default:
            break; // not the display's
    }
}

void TopLayer::showPopup(int kind) {
    if (KTNode* popup = MenuScreens::get()->createTipLayer(kind, true, -1, "")) {
        addChild(popup, 0);
    }
}

void TopLayer::startItemTimer(int index, float seconds) {
    if (index < 0 || index >= 3) {
        return;
    }
    // Every gauge is reset first, so only the new item's gauge shows; a running one vanishes at
    // once.
    for (ItemTimerNode* timer : itemTimers) {
        if (timer) {
            timer->resetTimer();
        }
    }
    if (itemTimers[index]) {
        // Pops in over 0.1 s.
        itemTimers[index]->startTimer(0.1f, seconds);
    }
}

void TopLayer::showItemTip(int kind) {
    const char* name = nullptr;
    // Only item kinds 3, 5 and 6 have a tip; any other kind returns and leaves the shown tip as it
    // is.
    switch (kind) {
        case 3:
            name = "itemtip_lodestone.png";
            break;
        case 5:
            name = "itemtip_shield.png";
            break;
        case 6:
            name = "itemtip_power.png";
            break;
        default:
            return;
    }
    // One tip at a time, the newest item's. The same item's tip, still in, stays as it is:
    // sliding it in again on each of a row of pick-ups would only flicker. Once it slides out
    // (left of x 0) a new pick-up brings it back.
    if (KTNode* shown = getChildByTag(kItemTipTag)) {
        if (kind == itemTipKind && shown->getPositionX() >= 0) {
            return;
        }
        removeChild(shown, true);
    }
    KTSprite* tip = sprite(kEffectFolder, name);
    if (!tip) {
        return;
    }
    // Recorded only once the sprite exists, so a failed load keeps the earlier kind.
    itemTipKind = kind;
    GameTools* tools = GameTools::getInstance();
    KTSize screen = tools->winSize;
    // With a window 640 high and fitScale 1.2 the tip's top edge sits at 640 - 117.6 = 522.4.
    float y = screen.height - kItemTipTop * tools->fitScale;
    tip->setAnchorPoint(KTPoint(0, 1));
    tip->setPosition(KTPoint(screen.width, y));
    // Scaled to the window's width over 800 design units: a 1280-wide window gives 1.6.
    tip->setScale(screen.width / 800);
    addChild(tip, 0, kItemTipTag);
    // Slides from the right edge to x 0 in 0.2 s, stays 3.5 s, slides out to -850 and removes
    // itself; during that slide-out its x is below 0, so a new pick-up of the same kind replaces
    // it.
    tip->runAction(KTSequence::create(
        KTMoveTo::create(0.2f, KTPoint(0, y)), KTDelayTime::create(3.5f),
        KTMoveTo::create(0.2f, KTPoint(-850, y)), KTRemoveSelf::create(true), nullptr));
}

KTPoint TopLayer::coinIconCentre() {
    // The icon's box is in topLeftPanel's space, the same space the shower's coins live in.
    KTRect box = coinIcon->boundingBox();
    return KTPoint(box.getMidX(), box.getMidY());
}

// before runs first (the shower's random delay), then a 0.1 s dash to the icon, then onCoinArrived
// with the coin.
void TopLayer::flyCoinToIcon(KTNode* coin, KTFiniteTimeAction* before) {
    coin->runAction(KTSequence::create(
        before, KTMoveTo::create(0.1f, coinIconCentre()),
        KTCallFuncN::create(this, callfuncN_selector(TopLayer::onCoinArrived)), nullptr));
}

void TopLayer::showCoinShower() {
    GameTools* tools = GameTools::getInstance();
    // Ten coins in a row from x 130, 28 apart, between y -160 and -200, each leaving after a
    // random delay under 0.05 s.
    for (int i = 0; i < 10; ++i) {
        KTSprite* coin = sprite("images/Scene/MainGame/item/", "item_coin.png");
        if (!coin) {
            continue;
        }
        float r = tools->randomFloat(0, 40);
        coin->setPosition(KTPoint(130 + 28.0f * static_cast<float>(i), -160 - r));
        topLeftPanel->addChild(coin);
        flyCoinToIcon(coin, KTDelayTime::create(tools->randomFloat(0.001f, 0.05f)));
    }
}

void TopLayer::onCoinArrived(KTNode* coin) {
    if (KTParticleSystemQuad* sparkle =
            ParticleManager::getInstance()->createParticle(PARTICLE_EAT_COIN)) {
        sparkle->setPosition(coinIconCentre());
        sparkle->setAutoRemoveOnFinish(true);
        // Relative positioning keeps the sparkle's particles with the top-left panel; it removes
        // itself when done.
        sparkle->setPositionType(kKTPositionTypeRelative);
        topLeftPanel->addChild(sparkle, 2);
    }
    // An arriving coin adds one run coin only while rewardCoins is below 1; once a reward (400 to
    // 1500) is set here, the shower is only for show.
    if (rewardCoins < 1) {
        HudRunView* run = HudRunView::get();
        run->setHeroRunCoins(run->heroRunCoins() + 1);
    }
    if (coin) {
        coin->removeFromParentAndCleanup(true);
    }
}

float TopLayer::bonusTarget() {
    CurRankDomain* current = DataCenter::getInstance()->getCurRankDomain();
    RankDomain* stage = DataCenter::getInstance()->getCurRankData();
    // The base is 100 without stage data or while the tutorial flow has not ended; without stage
    // data growth is 0 too.
    float base = 100;
    float growth = 0;
    if (stage) {
        if (TutorialQueries::get()->isFlowEnded()) {
            base = static_cast<float>(stage->powerGaugeBase);
        }
        growth = static_cast<float>(stage->powerGaugeStep);
    }
    // A base of 200, a step of 50 and a state value of 2 give a target of 300.
    return base + growth * static_cast<float>(current->getStateValue());
}

void TopLayer::onBonusPoints(int points) {
    // Once full, further points are ignored.
    if (isBonusFull) {
        return;
    }
    float target = bonusTarget();
    // A stage without a positive target has no gauge to fill.
    if (target <= 0) {
        return;
    }
    int cap = static_cast<int>(target);
    // Kept between 0 and the target: with target 300, 280 + 40 points gives 300, which is 100
    // percent.
    bonusPoints = std::max(0, std::min(bonusPoints + points, cap));
    bonusTimer->setPercentage(static_cast<float>(bonusPoints) / target * 100);
    HudRunView* run = HudRunView::get();
    // A full gauge during a sky duel or the boss phase stays at 100 percent without firing; the
    // next points check again.
    if (static_cast<float>(bonusPoints) < target || run->isSkyDuel() || run->isBossPhase()) {
        return;
    }

    AudioManager::getInstance()->playEffect(EFT_APPEAR_MANGO);
    isBonusFull = true;
    run->stopShake();
    run->heroStartInvincible(4);

    KTSprite* flight = sprite(kEffectFolder, "vexa.png");
    if (!flight) {
        return;
    }
    flight->setScale(0.2f);
    // The marker's position is taken into hudPanel's space so the flight starts on the marker.
    KTPoint world = bonusMarker->getParent()->convertToWorldSpace(bonusMarker->getPosition());
    KTPoint start = hudPanel->convertToNodeSpace(world);
    flight->setPosition(start);
    hudPanel->addChild(flight);

    KTPoint end(400, 240);
    GameTools* tools = GameTools::getInstance();
    // The control point is picked at random in the middle third between start and end on each
    // axis: a start x of 640 and end x of 400 give 480 to 560.
    int x = tools->randomInt(static_cast<int>(end.x + (start.x - end.x) / 3),
                             static_cast<int>(end.x + 2 * (start.x - end.x) / 3));
    int y = tools->randomInt(static_cast<int>(end.y + (start.y - end.y) / 3),
                             static_cast<int>(end.y + 2 * (start.y - end.y) / 3));
    _ktBezierConfig path;
    path.endPosition = end;
    path.controlPoint_1 = KTPoint(static_cast<float>(x), static_cast<float>(y));
    path.controlPoint_2 = path.controlPoint_1;
    // The flight follows the curve for 1 s, growing from 0.2 to 1 after 0.3 s, holds 0.3 s, calls
    // onBonusFlightDone, then fades over 0.5 s and removes itself.
    flight->runAction(KTSequence::create(
        KTSpawn::create(
            KTBezierTo::create(1.0f, path),
            KTSequence::create(KTDelayTime::create(0.3f), KTScaleTo::create(0.7f, 1.0f), nullptr),
            nullptr),
        KTDelayTime::create(0.3f),
        KTCallFunc::create(this, callfunc_selector(TopLayer::onBonusFlightDone)),
        KTFadeOut::create(0.5f), KTRemoveSelf::create(true), nullptr));

    if (KTSprite* glow = sprite(kEffectFolder, "vexalight.png")) {
        KTSize size = flight->getContentSize();
        glow->setPosition(KTPoint(size.width / 2, size.height / 2));
        // The glow sits behind the flight at z -1, turning 30 degrees each 0.5 s.
        flight->addChild(glow, -1);
        glow->runAction(KTRepeatForever::create(KTRotateBy::create(0.5f, 30)));
    }
}

void TopLayer::onBonusFlightDone() {
    HudRunView* run = HudRunView::get();
    // Checked again, since a duel or the boss phase may have begun during the flight's 1.3 s.
    if (run->isSkyDuel() || run->isBossPhase()) {
        return;
    }
    post(MessageQueue::mapLayerQueue(), MapLayerMsg_BossChaseStart);
}

void TopLayer::showReadyGo() {
    KTSprite* ready = sprite(kTopFolder, "ready.png");
    KTSprite* go = sprite(kTopFolder, "go.png");
    // The hero's ready movement starts along with the banners.
    HudRunView::get()->heroPlayReady();
    if (ready) {
        ready->setPosition(KTPoint(400, 240));
        ready->setScale(0);
        gamePanel->addChild(ready);
        // "Ready" appears after 0.8 s, pops in over 0.4 s, holds 0.5 s, blows up to 10 times while
        // fading and is gone at about 2.1 s, before "go" shows at 2.3 s.
        ready->runAction(KTSequence::create(
            KTDelayTime::create(0.8f), KTEaseBackOut::create(KTScaleTo::create(0.4f, 1.0f)),
            KTDelayTime::create(0.5f),
            KTSpawn::create(KTScaleTo::create(0.4f, 10), KTFadeOut::create(0.2f), nullptr),
            KTRemoveSelf::create(true), nullptr));
    }
    if (go) {
        go->setPosition(KTPoint(400, 240));
        go->setScale(0);
        go->setVisible(false);
        gamePanel->addChild(go);
        // "Go" ends at about 3.6 s (2.3 + 0.4 + 0.5 + 0.4), and only then is the run's start
        // posted.
        go->runAction(KTSequence::create(
            KTDelayTime::create(2.3f), KTShow::create(),
            KTEaseBackOut::create(KTScaleTo::create(0.4f, 1.0f)), KTDelayTime::create(0.5f),
            KTSpawn::create(KTScaleTo::create(0.4f, 10), KTFadeOut::create(0.2f), nullptr),
            KTCallFunc::create(this, callfunc_selector(TopLayer::onReadyGoDone)),
            KTRemoveSelf::create(true), nullptr));
    } else {
        // Without the go picture the start is posted at once, so the run never waits on a missing
        // image.
        onReadyGoDone();
    }
}

void TopLayer::onReadyGoDone() {
    post(MessageQueue::mapLayerQueue(), MapLayerMsg_StartRunning);
}

void TopLayer::showSkyResult(bool won) {
    AudioManager::getInstance()->playEffect(won ? EFT_CHEER : EFT_FAIL_SKY_BOSS);
    KTSprite* banner = sprite(kSkyFolder, won ? "win.png" : "lost.png");
    if (!banner) {
        return;
    }
    banner->setPosition(KTPoint(400, 240));
    // Read before shrinking: the lost banner grows back to its own scale, the won banner to 1.
    float ownScale = banner->getScale();
    banner->setScale(0.1f);
    hudPanel->addChild(banner);
    if (won) {
        banner->runAction(KTSequence::create(
            KTEaseBounceOut::create(KTScaleTo::create(0.3f, 1.0f)), KTDelayTime::create(2),
            KTScaleTo::create(0.3f, 0),
            KTCallFuncN::create(this, callfuncN_selector(TopLayer::onSkyWonShown)), nullptr));
    } else {
        banner->runAction(KTSequence::create(
            KTEaseBounceOut::create(KTScaleTo::create(0.3f, ownScale)), KTDelayTime::create(2),
            KTEaseBounceIn::create(KTScaleTo::create(0.3f, 0)),
            KTCallFuncN::create(this, callfuncN_selector(TopLayer::onSkyLostShown)), nullptr));
    }
}

void TopLayer::onSkyLostShown(KTNode* banner) {
    HudRunView* run = HudRunView::get();
    run->setSkyState(4);
    // Both endings set sky state 4 and drop the hero; a loss divides gravity by 5, a win by 8, so
    // a won fall comes down more slowly.
    run->heroFallBack(5);
    // The top-left panel is made visible again on both endings.
    topLeftPanel->setVisible(true);
    if (banner) {
        banner->removeFromParentAndCleanup(true);
    }
}

void TopLayer::onSkyWonShown(KTNode* banner) {
    TaskManager::getInstance()->addTaskProgress(11, 1);
    HudRunView* run = HudRunView::get();
    run->setSkyState(4);
    run->heroFallBack(8);
    run->heroThrowItem();
    topLeftPanel->setVisible(true);
    if (banner) {
        banner->removeFromParentAndCleanup(true);
    }
    // A win adds a 500-coin reward only while the hero wears cloth type 14.
    if (run->heroClothType() == 14) {
        addRewardCoins(false);
    }
}

int TopLayer::pickRewardCoins() {
    static const int kRewards[] = {400, 600, 1000, 1500};
    // The counter is held to 1..4: 0 gives 400, 3 gives 1000, 9 gives 1500.
    int counter = std::clamp(HudRunView::get()->bossCounter(), 1, 4);
    return kRewards[counter - 1];
}

void TopLayer::addRewardCoins(bool fromBoss) {
    AudioManager::getInstance()->playEffect(EFT_JUMP_COIN);
    rewardCoins = fromBoss ? pickRewardCoins() : 500;
    addChild(ItemGetTipNode::create(0, rewardCoins));
    HudRunView* run = HudRunView::get();
    // The coins are credited at once; the tip only shows the amount.
    run->setHeroRunCoins(run->heroRunCoins() + rewardCoins);
    if (fromBoss) {
        // Only the boss reward sets map state value 7, three seconds later, as long as the coin
        // tip's show time.
        runAction(KTSequence::create(
            KTDelayTime::create(3),
            KTCallFunc::create(this, callfunc_selector(TopLayer::onRewardCoinsDone)), nullptr));
    }
}

void TopLayer::onRewardCoinsDone() {
    HudRunView::get()->setMapStateValue(7);
}

void TopLayer::showSuperManTip() {
    KTSprite* tip = sprite(kEffectFolder, "gansi.png");
    if (!tip) {
        return;
    }
    addChild(tip);
    // Fit-scaled before its scale is read, so the pop-in grows it back to that scale.
    GameTools::getInstance()->setFitScale(tip);
    float scale = tip->getScale();
    KTPoint p(getContentSize().width / 2, getContentSize().height / 2);
    // Placed by the super man's position taken into this layer's space; without him, at the
    // layer's centre.
    if (KTNode* superMan = HudRunView::get()->superManNode()) {
        KTNode* parent = superMan->getParent();
        KTPoint world =
            parent ? parent->convertToWorldSpace(superMan->getPosition()) : superMan->getPosition();
        p = convertToNodeSpace(world);
    }
    KTRect box = tip->boundingBox();
    // Set 0.75 of its width left of that point and raised so it sits about 50 above it.
    tip->setPosition(KTPoint(p.x - 0.75f * box.size.width, p.y + 50 + box.size.height / 2));
    AudioManager::getInstance()->playEffect(EFT_TEASE_SUPERMAN);
    tip->setScale(0);
    tip->runAction(KTSequence::create(
        KTScaleTo::create(0.2f, scale), KTDelayTime::create(2), KTScaleTo::create(0.2f, 0),
        KTCallFuncN::create(this, callfuncN_selector(TopLayer::onSuperManTipDone)), nullptr));
}

void TopLayer::onSuperManTipDone(KTNode* tip) {
    HudRunView* run = HudRunView::get();
    bool busy =
        run->isBossPhase() || DataCenter::getInstance()->getCurRankDomain()->getStateFlagA();
    if (!busy) {
        // The banner goes through this layer's own queue and so shows on a later updateHud; the
        // map enters the crowd phase with counter 0.
        post(MessageQueue::topLayerQueue(), TopLayerMsg_RuhuaBanner);
        run->setRuhuaPhase(true, 0);
    }
    if (tip) {
        tip->removeFromParentAndCleanup(true);
    }
}

void TopLayer::showRuhuaBanner() {
    HudRunView* run = HudRunView::get();
    // Checked again because the banner message is handled later, when the boss phase or the flag
    // may have changed.
    if (run->isBossPhase() || DataCenter::getInstance()->getCurRankDomain()->getStateFlagA()) {
        return;
    }
    if (KTSprite* back = sprite(kEffectFolder, "ruhua_bg.png")) {
        back->setPosition(KTPoint(400, 240));
        back->setScale(0.1f);
        hudPanel->addChild(back, 1);
        back->runAction(KTSequence::create(KTScaleTo::create(0.3f, 1.0f), KTDelayTime::create(2.3f),
                                           KTScaleTo::create(0.3f, 0), KTRemoveSelf::create(true),
                                           nullptr));
    }
    KTSprite* name = sprite(kEffectFolder, "ruhua_name.png");
    KTSprite* guide = sprite(kEffectFolder, "ruhua_guid.png");
    // The background may already be showing even when the name or the guide cannot be made.
    if (!name || !guide) {
        return;
    }
    KTSize guideSize = guide->getContentSize();
    // The name starts beyond the right edge of the 800-wide design area, bounces to the centre
    // over 0.5 s, holds 2 s, slides to -400 and removes itself: 3 s in all, against the
    // background's 2.9 s.
    name->setPosition(KTPoint(800 + guideSize.width, guideSize.height / 2));
    hudPanel->addChild(name, 2);
    name->runAction(KTSequence::create(
        KTEaseBounceOut::create(KTMoveTo::create(0.5f, KTPoint(400, 240))), KTDelayTime::create(2),
        KTMoveTo::create(0.5f, KTPoint(-400, 240)), KTRemoveSelf::create(true), nullptr));
    // The guide rides on the name, 150 in from its left, wiggling 40 left and back every 0.4 s
    // until the name is removed.
    guide->setPosition(KTPoint(150, name->getContentSize().height / 2));
    name->addChild(guide);
    guide->runAction(KTRepeatForever::create(KTSequence::create(
        KTMoveBy::create(0.2f, KTPoint(-40, 0)), KTMoveBy::create(0.2f, KTPoint(40, 0)), nullptr)));
}
