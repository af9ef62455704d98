/*
 * Builds the dialog shown over a run, in three layouts chosen by resultType: the run result, the
 * pause board, and the task list for any other type in range. init checks the type, settles the
 * run's coins when showing a result, places a leaf board that animates in, and fills it for its
 * kind. The pause and task-list boards also get the current task rows, and every kind ends with
 * buttons laid out for its type. The button handlers save sound settings, resume, close, or go
 * back to the ready screen.
 */
#include "Classes/hud/GameResultLayer.h"
#include "Classes/hud/HudSupport.h"

#include <cstdio>
#include <string>

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/ScreenHooks.h"
#include "Classes/data/TaskManager.h"
#include "Classes/data/TutorialQueries.h"
#include "Classes/run/RunSceneHooks.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/CustomActions.h"
#include "Classes/toolkit/CustomNodes.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ParticleEffects.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTRotateTo.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/director/KTDirector.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;
using kite::extension::KTScale9Sprite;

namespace {

// Folders that hud::image and hud::sprite join with a file name to find a picture.
const char* const kCommon = "images/Common/";
const char* const kResult = "images/Scene/GameResult/";
const char* const kTop = "images/Scene/MainGame/top/";

using hud::image;
using hud::sprite;

// Adds a picture to a parent at a point; a picture that does not load is left out.
KTSprite* place(KTNode* parent, const char* folder, const char* name, const KTPoint& at,
                int z = 0) {
    // Returns the sprite, or null when the picture fails to load, so callers test it before
    // further use.
    KTSprite* s = sprite(folder, name);
    if (s) {
        s->setPosition(at);
        parent->addChild(s, z);
    }
    return s;
}

// Digit atlas with 25 by 32 cells whose first cell is '0', taken from a char map in the top
// folder.
KTLabelAtlas* numberLabel(const char* text, const char* charMap) {
    return KTLabelAtlas::create(text, image(kTop, charMap).c_str(), 25, 32, '0');
}

// The run's coins as the map's hero holds them; 0 without a hero.
int heroRunCoins() {
    // An unset hook and a hook returning null both give 0.
    RunSceneHooks& hooks = RunSceneHooks::get();
    int* coins = hooks.heroRunCoins ? hooks.heroRunCoins() : nullptr;
    return coins ? *coins : 0;
}

// A task's progress in percent. A task without a positive target counts as done when finished
// and empty otherwise, rather than dividing by its target.
float taskPercent(const TaskDomain& task) {
    // Progress 3 of target 4 gives 75. Target 0 gives 100 when finished and 0 otherwise.
    if (task.target <= 0) {
        return task.finished ? 100.0f : 0.0f;
    }
    return static_cast<float>(task.progress) / static_cast<float>(task.target) * 100.0f;
}

} // namespace

GameResultLayer::GameResultLayer() : DialogLayer(true) {}

GameResultLayer::~GameResultLayer() = default;

// resultType is set before init runs, because init validates it and picks the layout from it.
GameResultLayer* GameResultLayer::create(int resultType) {
    return ktCreateWith<GameResultLayer>([resultType](GameResultLayer* layer) {
        layer->resultType = resultType;
        return layer->init();
    });
}

bool GameResultLayer::init() {
    // A type outside Pause..TaskList makes init fail before anything is built.
    if (resultType < GameResult_Pause || resultType > GameResult_TaskList) {
        return false;
    }
    if (!DialogLayer::init()) {
        return false;
    }
    GameTools* tools = GameTools::getInstance();
    // Only the run-result layout settles the run's coins, and it does so before the board is
    // drawn.
    if (resultType == GameResult_RunResult) {
        tools->settleRunCoins();
    }
    rootNode = tools->addDesignRoot(this);

    KTScale9Sprite* board = nullptr;
    KTSize root = rootNode->getContentSize();
    // The result board starts 440 above its place and drops in over 0.2 s. The pause board hangs
    // from the screen top. Any other type scales up from 0 with its bottom edge at root height
    // minus 440.
    switch (resultType) {
        case GameResult_RunResult:
            board = makeBoard(497, 308);
            board->setPosition(KTPoint(root.width * 0.5f, root.height * 0.6f + 440));
            board->runAction(KTEaseBackOut::create(KTMoveBy::create(0.2f, KTPoint(0, -440))));
            buildResult(board);
            break;
        case GameResult_Pause:
            board = makeBoard(497, 255);
            // A bottom anchor puts the board's lower edge at the screen top, out of view, before
            // it moves down 350.
            board->setAnchorPoint(KTPoint(0.5f, 0));
            board->setPosition(KTPoint(root.width * 0.5f, root.height));
            board->runAction(KTEaseBackOut::create(KTMoveBy::create(0.2f, KTPoint(0, -350))));
            buildPause(board);
            break;
        default: {
            board = makeBoard(497, 308);
            KTSize size = board->getPreferredSize();
            board->setPosition(KTPoint(root.width * 0.5f, root.height - 440 + size.height * 0.5f));
            board->setScale(0);
            board->runAction(KTEaseBackOut::create(KTScaleTo::create(0.5f, 1.0f)));
            place(board, kResult, "task_title.png",
                  KTPoint(size.width * 0.5f, size.height * 0.94f));
            break;
        }
    }
    // Task rows go on the pause and task-list boards only, never on the run result.
    if (resultType != GameResult_RunResult) {
        // The first run starts from the story, before the ready screen ever drew a task: the
        // current-task box would stand empty.
        TaskManager::getInstance()->ensureCurrentTask();
        buildTaskRows(board);
    }
    buildButtons(board);
    return true;
}

KTScale9Sprite* GameResultLayer::makeBoard(float width, float height) {
    // The rect is the nine-slice centre region. If the picture fails, an empty nine-slice is used,
    // so callers always get a board to size and fill.
    KTScale9Sprite* board = KTScale9Sprite::create(
        KTRect(43, 38, 5, 1), image(kCommon, "leafBoard_nineSprite.png").c_str());
    if (!board) {
        board = KTScale9Sprite::create();
    }
    board->setPreferredSize(KTSize(width, height));
    board->setAnchorPoint(KTPoint(0.5f, 0.5f));
    rootNode->addChild(board);
    return board;
}

void GameResultLayer::buildResult(KTScale9Sprite* board) {
    DataCenter* data = DataCenter::getInstance();
    KTSize size = board->getPreferredSize();
    KTPoint centre(size.width / 2, size.height / 2);
    place(board, kCommon, "relive_whitebg.png", centre);
    place(board, kResult, "result_bgIcon.png", centre);

    // The stored best distance is divided by 40 for display: 4000 shows "100". The label below
    // rolls the current run's figure up from 0 over two seconds.
    std::string best = toString(data->getUserDomain().getDistance() / 40);
    if (KTLabelAtlas* label = numberLabel(best.c_str(), "metreNum.png")) {
        label->setAnchorPoint(KTPoint(0.5f, 0.5f));
        label->setPosition(KTPoint(328, 226));
        board->addChild(label);
    }
    if (KTLabelAtlas* label = numberLabel("", "metreNum.png")) {
        label->setAnchorPoint(KTPoint(0.5f, 0.5f));
        label->setPosition(KTPoint(288, 152));
        board->addChild(label);
        int metres = data->getCurRankDomain()->getDistance() / 40;
        label->runAction(KTRollNumberFromTo::create(2.0f, 0, metres));
    }
    // Kept as a member. It rolls from 0 to the hero's run coins.
    coinLabel = numberLabel("", "coinNum.png");
    if (coinLabel) {
        coinLabel->setAnchorPoint(KTPoint(0.5f, 0.5f));
        coinLabel->setPosition(KTPoint(271, 88));
        board->addChild(coinLabel);
        coinLabel->runAction(KTRollNumberFromTo::create(2.0f, 0, heroRunCoins()));
    }
    addFireworks();

    place(board, kResult, "result_upPig.png", KTPoint(91, 327));
    leftPig = place(board, kResult, "result_leftPig.png", KTPoint(63, 148));
    if (leftPig) {
        leftPig->setScale(0);
        // The left pig pops in and moves, then its callback starts the wobble. startPigWobble
        // covers both pigs, so the right pig needs no callback of its own.
        leftPig->runAction(KTSequence::create(
            KTDelayTime::create(0.1f),
            KTSpawn::create(KTScaleTo::create(0.2f, 1.0f), KTMoveTo::create(0.2f, KTPoint(-7, 156)),
                            nullptr),
            KTCallFunc::create(this, callfunc_selector(GameResultLayer::startPigWobble)), nullptr));
    }
    rightPig = place(board, kResult, "result_rightPig.png", KTPoint(434, 189));
    if (rightPig) {
        rightPig->setScale(0);
        rightPig->runAction(
            KTSequence::create(KTDelayTime::create(0.1f),
                               KTSpawn::create(KTScaleTo::create(0.2f, 1.0f),
                                               KTMoveTo::create(0.2f, KTPoint(493, 262)), nullptr),
                               nullptr));
    }
    // After more than three plays an interstitial is shown. The result board passes 2 and the
    // pause board passes 1.
    if (data->getPlayCount() > 3) {
        PlatformFacade::getInstance()->showInterstitialAd(2);
    }
}

void GameResultLayer::addFireworks() {
    GameTools* tools = GameTools::getInstance();
    KTSize root = rootNode->getContentSize();
    // Fireworks land inside a 50-point margin. Each of up to 15 gets a random delay of 0 to 3 s
    // and joins the tree only when its delay ends. Particles that fail to load are skipped, and
    // the spawn runs only when at least one was made.
    KTPoint low(50, 50);
    KTPoint high(root.width - 50, root.height - 50);
    KTArray* actions = KTArray::createWithCapacity(15);
    for (int i = 0; i < 15; ++i) {
        float delay = tools->randomFloat(0, 3.0f);
        KTParticleSystemQuad* firework =
            ParticleManager::getInstance()->createParticle(PARTICLE_FIREWORK);
        if (!firework) {
            continue;
        }
        firework->setPosition(
            KTPoint(tools->randomFloat(low.x, high.x), tools->randomFloat(low.y, high.y)));
        firework->setAutoRemoveOnFinish(true);
        actions->addObject(
            KTSequence::create(KTDelayTime::create(delay), KTAddChild::create(firework), nullptr));
    }
    if (actions->count() > 0) {
        rootNode->runAction(KTSpawn::create(actions));
    }
}

void GameResultLayer::startPigWobble() {
    GameTools* tools = GameTools::getInstance();
    // Each pig's pause of 1 to 5 s is drawn once, when its action is built, so that same pause
    // repeats every cycle. A pig that failed to load is skipped.
    for (KTSprite* pig : {leftPig, rightPig}) {
        if (!pig) {
            continue;
        }
        pig->runAction(KTRepeatForever::create(KTSequence::create(
            KTDelayTime::create(tools->randomFloat(1, 5.0f)), KTFallOffRoll::create(0.3f, 4, 10),
            KTRotateTo::create(0.05f, 0), nullptr)));
    }
}

void GameResultLayer::buildPause(KTScale9Sprite* board) {
    KTSize size = board->getPreferredSize();
    KTScale9Sprite* panel = KTScale9Sprite::create(
        KTRect(14, 15, 1, 1), image("images/Scene/Tip/", "tipLayer_nineSprite.png").c_str());
    if (panel) {
        panel->setPreferredSize(KTSize(403, 94));
        panel->setAnchorPoint(KTPoint(0.5f, 0.5f));
        panel->setPosition(KTPoint(size.width / 2, 159));
        board->addChild(panel);
    }
    place(board, "images/Scene/Ready/", "readyLayer_curTask.png", KTPoint(54, 194));
    if (DataCenter::getInstance()->getPlayCount() > 3) {
        PlatformFacade::getInstance()->showInterstitialAd(1);
    }
}

KTLabelTTF* GameResultLayer::createTaskLabel(const std::string& text) {
    // From the row's top at 173 down to the progress bar's top at 134, inside the row's panel.
    return createFittedLabel(text, "Arial", 15, 250, KTSize(270, 37));
}

// Rows are 110 apart, and the first icon sits at y 160. For index 1, the icon is at 50, the text
// top at 63 and the bar at 0.
void GameResultLayer::buildTaskRows(KTScale9Sprite* board) {
    const float step = 110;
    float x0 = board->getPreferredSize().width * 0.5f;
    const auto& tasks = TaskManager::getInstance()->getCurrentTasks();
    for (size_t index = 0; index < tasks.size(); ++index) {
        const TaskDomain& task = *tasks[index];
        float down = step * static_cast<float>(index);
        if (KTSprite* picture = KTSprite::create(task.secondIcon.c_str())) {
            picture->setPosition(KTPoint(95, 160 - down));
            board->addChild(picture);
        }
        if (KTLabelTTF* text = createTaskLabel(task.description)) {
            text->setColor(ktc3(255, 255, 255));
            text->setAnchorPoint(KTPoint(0.5f, 1));
            text->setPosition(KTPoint(x0 + 53, 173 - down));
            board->addChild(text);
        }
        if (task.finished) {
            // On the progress bar (110 to 134), below the text that ends at 136.
            place(board, kResult, "complete.png", KTPoint(x0 + 40, 122 - down), 10);
        }
        // Without the bar background, the row's bar and percent label are left out. The icon, text
        // and complete mark have already been added.
        KTSprite* barBack = place(board, kTop, "progress_bg.png", KTPoint(x0 + 40, 110 - down));
        if (!barBack) {
            continue;
        }
        barBack->setAnchorPoint(KTPoint(0.5f, 0));
        // Computed once so that the bar and its label always agree.
        float percent = taskPercent(task);
        if (KTSprite* fill = sprite(kTop, "progress_sp.png")) {
            KTProgressTimer* bar = KTProgressTimer::create(fill);
            bar->setType(kKTProgressTimerTypeBar);
            // The bar fills horizontally from its left midpoint.
            bar->setBarChangeRate(KTPoint(1, 0));
            bar->setMidpoint(KTPoint(0, 0.5f));
            bar->setAnchorPoint(KTPoint(0, 0));
            bar->setPosition(KTPoint(0, 0));
            bar->setPercentage(percent);
            barBack->addChild(bar);
        }
        char percentText[16];
        // The percent is truncated toward zero, so 66.7 shows "66%".
        std::snprintf(percentText, sizeof percentText, "%d%%", static_cast<int>(percent));
        KTLabelTTF* label = KTLabelTTF::create(percentText, "Arial", 13);
        label->setColor(ktc3(255, 255, 0));
        label->setAnchorPoint(KTPoint(1, 0));
        label->setPosition(KTPoint(barBack->getContentSize().width - 3, 6));
        barBack->addChild(label);
    }
}

// Adds or removes the forbid child found by kForbidTag. Showing it twice keeps one mark, and
// hiding it when absent does nothing.
void GameResultLayer::setForbidMark(KTNode* item, bool shown) {
    if (!item) {
        return;
    }
    KTNode* mark = item->getChildByTag(kForbidTag);
    if (!shown) {
        if (mark) {
            item->removeChild(mark, true);
        }
        return;
    }
    if (mark) {
        return;
    }
    if (KTSprite* forbid = sprite(kCommon, "btnIcon_forbid.png")) {
        KTSize size = item->getContentSize();
        forbid->setPosition(KTPoint(size.width / 2, size.height / 2));
        item->addChild(forbid, 1, kForbidTag);
    }
}

void GameResultLayer::buildButtons(KTScale9Sprite* board) {
    SettingDomain& settings = DataCenter::getInstance()->getSettingDomain();
    auto imageItem = [](const char* folder, const char* normal, const char* pressed,
                        KTObject* target, SEL_MenuHandler handler) {
        return KTMenuItemImage::create(image(folder, normal).c_str(),
                                       image(folder, pressed).c_str(), target, handler);
    };
    auto withIcon = [](KTMenuItemImage* item, const char* icon) {
        if (KTSprite* s = sprite(kCommon, icon)) {
            KTSize size = item->getContentSize();
            s->setPosition(KTPoint(size.width / 2, size.height / 2));
            item->addChild(s);
        }
    };

    // Music and sound use one picture for both states. The forbid mark shows while the setting is
    // off.
    musicItem = imageItem(kCommon, "btn_music_up.png", "btn_music_up.png", this,
                          menu_selector(GameResultLayer::onMusic));
    setForbidMark(musicItem, !settings.getIsMusicOn());
    soundItem = imageItem(kCommon, "btn_eft_up.png", "btn_eft_up.png", this,
                          menu_selector(GameResultLayer::onSound));
    setForbidMark(soundItem, !settings.getIsSoundOn());
    readyItem = imageItem(kCommon, "btn_lightgreen_up.png", "btn_lightgreen_down.png", this,
                          menu_selector(GameResultLayer::onBackToReady));
    withIcon(readyItem, "btnIcon_green_gotoready.png");
    resumeItem = imageItem(kCommon, "btn_lightorange_up.png", "btn_lightorange_down.png", this,
                           menu_selector(GameResultLayer::onResume));
    withIcon(resumeItem, "btnIcon_orange_resumegame.png");
    KTMenuItemImage* closeItem =
        imageItem(kCommon, "btn_close_blue_up.png", "btn_close_blue_down.png", this,
                  menu_selector(GameResultLayer::onClose));
    KTMenuItemLabel* upgradeItem =
        KTMenuItemLabel::create(sprite(kResult, "result_btn_update_up.png"), this,
                                menu_selector(GameResultLayer::onUpgrade));
    KTMenuItemLabel* againItem = KTMenuItemLabel::create(
        sprite(kResult, "result_btn_again_up.png"), this, menu_selector(GameResultLayer::onAgain));
    // Built with the others but put in no menu: never shown.
    imageItem(kResult, "btn_bigrestart_up.png", "btn_bigrestart_down.png", this,
              menu_selector(GameResultLayer::onRestart));
    imageItem(kResult, "btn_shop_up.png", "btn_shop_down.png", this,
              menu_selector(GameResultLayer::onShop));
    // Built and then hidden, and added to no menu below.
    KTMenuItemImage* rankItem = imageItem(kResult, "pause_btn_rank_up.png", "pause_btn_rank_up.png",
                                          this, menu_selector(GameResultLayer::onRank));
    rankItem->setVisible(false);

    // Items start 150 off their final place and ease back by the same amount. Sound, for example,
    // starts at x 901 and ends at 751.
    const float slide = 150;
    auto slideBy = [](KTNode* item, const KTPoint& by) {
        item->runAction(KTEaseBackOut::create(KTMoveBy::create(0.3f, by)));
    };
    KTSize boardSize = board->getPreferredSize();
    switch (resultType) {
        // The pause buttons live on the board, while the sound switches sit on the root at the
        // screen's top right.
        case GameResult_Pause: {
            readyItem->setPosition(KTPoint(387, 69));
            resumeItem->setPosition(KTPoint(102, 69));
            KTMenu* menu = KTMenu::create(readyItem, resumeItem, nullptr);
            menu->setPosition(KTPoint(0, 0));
            board->addChild(menu);
            soundItem->setPosition(KTPoint(751 + slide, 444));
            musicItem->setPosition(KTPoint(662 + slide, 444));
            slideBy(soundItem, KTPoint(-slide, 0));
            slideBy(musicItem, KTPoint(-slide, 0));
            KTMenu* switches = KTMenu::create(soundItem, musicItem, nullptr);
            switches->setPosition(KTPoint(0, 0));
            rootNode->addChild(switches);
            break;
        }
        // The result buttons sit on the root and rise from 150 below their places.
        case GameResult_RunResult: {
            upgradeItem->setPosition(KTPoint(261, 63 - slide));
            againItem->setPosition(KTPoint(547, 63 - slide));
            slideBy(upgradeItem, KTPoint(0, slide));
            slideBy(againItem, KTPoint(0, slide));
            KTMenu* menu = KTMenu::create(againItem, upgradeItem, nullptr);
            menu->setPosition(KTPoint(0, 0));
            rootNode->addChild(menu);
            break;
        }
        // The task list gets only a close button, at 95 percent of the board's width and height.
        default: {
            closeItem->setPosition(KTPoint(boardSize.width * 0.95f, boardSize.height * 0.95f));
            KTMenu* menu = KTMenu::create(closeItem, nullptr);
            menu->setPosition(KTPoint(0, 0));
            board->addChild(menu);
            break;
        }
    }
}

// The run is resumed only when resumesRun is set. The layer is removed either way.
void GameResultLayer::onResume(KTObject*) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    if (resumesRun) {
        DataCenter::getInstance()->resumeGame();
    }
    removeFromParentAndCleanup(true);
}

void GameResultLayer::onBackToReady(KTObject*) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    // The current run's data is ended before the ready scene replaces this one. A tutorial flow
    // that has not ended is stopped after the switch.
    DataCenter::getInstance()->getCurRankDomain()->endInitData();
    if (KTScene* ready = MenuScreens::get()->createReadyScene()) {
        KTDirector::sharedDirector()->replaceScene(ready);
    } else {
        KTLog("GameResultLayer: no ready screen to go back to");
    }
    TutorialQueries* tutorial = TutorialQueries::get();
    if (!tutorial->isFlowEnded()) {
        tutorial->stopFlow();
    }
}

void GameResultLayer::onUpgrade(KTObject* sender) {
    onBackToReady(sender);
}

// After going back, a swap-views message is queued only if a ready layer is registered.
void GameResultLayer::onAgain(KTObject* sender) {
    onBackToReady(sender);
    if (DataCenter::getInstance()->getReadyLayer()) {
        Message* message = Message::create();
        message->setType(ReadyLayerMsg_SwapViews);
        MessageQueue::readyLayerQueue()->push(message);
    }
}

void GameResultLayer::onClose(KTObject*) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    removeFromParentAndCleanup(true);
}

void GameResultLayer::onMusic(KTObject*) {
    AudioManager* audio = AudioManager::getInstance();
    audio->playEffect(EFT_CLICK_BTN);
    SettingDomain& settings = DataCenter::getInstance()->getSettingDomain();
    bool on = !settings.getIsMusicOn();
    settings.setIsMusicOn(on);
    // The new value is saved as "1" or "0" at once. Turning music on starts the current background
    // track rather than resuming the paused one.
    SaveDatabase::getInstance()->write(DB_MUSIC_ON, on ? "1" : "0");
    if (on) {
        audio->playBackgroundMusic(static_cast<MUSIC_BG_ID>(settings.getCurBgMusicId()));
    } else {
        audio->pauseBackgroundMusic();
    }
    setForbidMark(musicItem, !on);
}

void GameResultLayer::onSound(KTObject*) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    SettingDomain& settings = DataCenter::getInstance()->getSettingDomain();
    bool on = !settings.getIsSoundOn();
    settings.setIsSoundOn(on);
    SaveDatabase::getInstance()->write(DB_SOUND_ON, on ? "1" : "0");
    setForbidMark(soundItem, !on);
}

// Ends the current run's data and starts run 1, the same start the story uses when it finishes.
void GameResultLayer::onRestart(KTObject*) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    DataCenter::getInstance()->getCurRankDomain()->endInitData();
    GameTools::getInstance()->startGame(1);
}

void GameResultLayer::onShop(KTObject*) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    // The shop is a child of this dialog and goes when the dialog is removed.
    if (KTNode* shop = MenuScreens::get()->createShopLayer()) {
        addChild(shop);
    }
}

void GameResultLayer::onRank(KTObject*) {}
