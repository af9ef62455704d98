// The handlers of the messages nothing posts today: the start shop, the task banner and the
// boss's coins and explosions. They are kept working for the parts of the run that may post them.
#include <cmath>
#include <string>

#include "Classes/data/DataCenter.h"
#include "Classes/data/TaskManager.h"
#include "Classes/hud/HudRunView.h"
#include "Classes/hud/HudSupport.h"
#include "Classes/hud/TopLayer.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "kite/actions/KTAnimate.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTRotateTo.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTArray.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

namespace {

// Folder handed with a file name to hud::image and hud::sprite for the top-layer pictures here;
// the countdown, the result stamp and the fallback coin use their own folders.
const char* const kTopFolder = "images/Scene/MainGame/top/";

using hud::image;
using hud::sprite;

// The wobble of a start-shop button: a dying swing, then a pause.
KTActionInterval* wobble(float pause) {
    // Each step rotates to an absolute angle in degrees over kTimes[i] seconds. The swing shrinks
    // from ±28 down to 0, so the button always comes to rest upright. The two arrays must keep the
    // same length, because the loop counts kAngles and indexes kTimes with the same i.
    static const float kAngles[] = {4, -28, 28, -20, 20, -12, 12, -4, 4, -2, 2, -1, 0};
    static const float kTimes[] = {0.08f, 0.06f, 0.06f, 0.05f, 0.05f, 0.04f, 0.04f,
                                   0.03f, 0.03f, 0.02f, 0.02f, 0.01f, 0.01f};
    // Capacity 14 holds the 13 rotations plus the closing pause.
    KTArray* steps = KTArray::createWithCapacity(14);
    for (size_t i = 0; i < sizeof kAngles / sizeof kAngles[0]; ++i) {
        steps->addObject(KTRotateTo::create(kTimes[i], kAngles[i]));
    }
    steps->addObject(KTDelayTime::create(pause));
    // One swing lasts 0.5 s (0.08 + 2×0.06 + 2×0.05 + 2×0.04 + 2×0.03 + 2×0.02 + 2×0.01), so a
    // pause of 2.0 repeats every 2.5 s and a pause of 2.5 every 3.0 s.
    return KTRepeatForever::create(KTSequence::create(steps));
}

constexpr int kOfferButtonTag = 1;

// One start-shop offer: a bobbing holder with its button, price and coin.
KTNode* makeOffer(KTNode* parent, const KTPoint& at, const char* picture, const char* price,
                  TopLayer* target, SEL_MenuHandler handler, float wobblePause) {
    // The holder is 80×100 with a centred anchor, so `at` is its middle. The button (40,60), the
    // price (30,0) and the coin (80,0) are placed in its local space.
    KTNode* offer = KTNode::create();
    offer->setContentSize(KTSize(80, 100));
    offer->setAnchorPoint(KTPoint(0.5f, 0.5f));
    offer->setPosition(at);
    parent->addChild(offer);
    // Down 10 over 1 s and back up over 1 s: the holder returns to `at` every 2 s. This movement
    // combines with the button's own rotation.
    offer->runAction(KTRepeatForever::create(KTSequence::create(
        KTMoveBy::create(1, KTPoint(0, -10)), KTMoveBy::create(1, KTPoint(0, 10)), nullptr)));
    KTSprite* normal = sprite(kTopFolder, picture);
    // Only a normal image is given. The handler receives the button itself as sender, which
    // offerOf and closeOffer rely on.
    KTMenuItemSprite* button = KTMenuItemSprite::create(normal, nullptr, target, handler);
    button->setPosition(KTPoint(40, 60));
    button->setTag(kOfferButtonTag);
    button->runAction(wobble(wobblePause));
    // The menu sits at the origin, so the button's (40,60) is measured in holder space.
    KTMenu* menu = KTMenu::create(button, nullptr);
    menu->setPosition(KTPoint(0, 0));
    offer->addChild(menu);
    // The atlas maps characters from '0' on, 25×32 pixels each, so the price string should hold
    // digits only. If creation fails, the offer simply shows no price.
    if (KTLabelAtlas* label =
            KTLabelAtlas::create(price, image(kTopFolder, "coinNum.png").c_str(), 25, 32, '0')) {
        label->setAnchorPoint(KTPoint(0.5f, 0.5f));
        label->setPosition(KTPoint(30, 0));
        offer->addChild(label);
    }
    if (KTSprite* coin = sprite(kTopFolder, "coin.png")) {
        coin->setPosition(KTPoint(80, 0));
        offer->addChild(coin);
    }
    return offer;
}

// The offer holding a pressed button (button -> menu -> offer).
KTNode* offerOf(KTObject* sender) {
    // The walk button → KTMenu → holder only matches the tree built in makeOffer. Each missing
    // link yields null.
    auto* item = dynamic_cast<KTNode*>(sender);
    KTNode* menu = item ? item->getParent() : nullptr;
    return menu ? menu->getParent() : nullptr;
}

void closeOffer(KTObject* sender) {
    // The button is disabled before the fade, so presses during the 0.2 s fade reach no handler.
    if (auto* item = dynamic_cast<KTMenuItemSprite*>(sender)) {
        item->setEnabled(false);
    }
    if (KTNode* offer = offerOf(sender)) {
        // Only the holder is faded; it is not removed from the panel here.
        GameTools::getInstance()->fadeToRecursively(offer, 0.2f, 0);
    }
}

} // namespace

void TopLayer::showStartShop() {
    KTNode* panel = KTNode::create();
    panel->setContentSize(KTSize(400, 300));
    panel->setAnchorPoint(KTPoint(0.5f, 0.5f));
    panel->setPosition(KTPoint(400, 220));
    gamePanel->addChild(panel);
    KTPoint centre(200, 150);
    if (KTSprite* board = sprite(kTopFolder, "beginShop_board.png")) {
        board->setPosition(centre);
        panel->addChild(board);
    }
    // The panel's centre (200,150) is in its own space. The heart offer sits at (-20,160) and the
    // power offer at (370,160), both 10 above the middle.
    makeOffer(panel, KTPoint(centre.x - 220, centre.y + 10), "beginShop_heart.png", "200", this,
              menu_selector(TopLayer::onBeginShopHeart), 2.0f);
    makeOffer(panel, KTPoint(centre.x + 170, centre.y + 10), "beginShop_power.png", "600", this,
              menu_selector(TopLayer::onBeginShopPower), 2.5f);
    // The panel starts at a tenth of its size and eases to full size in 0.3 s with an overshoot.
    panel->setScale(0.1f);
    panel->runAction(KTEaseBackOut::create(KTScaleTo::create(0.3f, 1.0f)));

    // The pictures are ordered 3, 2, 1, and count i starts after 1.4×i seconds: at 0, 1.4 and 2.8
    // s.
    const char* const counts[] = {"run3.png", "run2.png", "run1.png"};
    for (int i = 0; i < 3; ++i) {
        KTSprite* count = sprite("images/Scene/MainGame/skyWar/", counts[i]);
        if (!count) {
            continue;
        }
        count->setPosition(KTPoint(200, 150 + 150));
        // Each count stays invisible at scale 0 until its delay ends. It then lasts 0 + 0.3 + 1 +
        // 0.1 = 1.4 s, so each count vanishes just as the next appears. The last one ends at 4.2
        // s.
        count->setScale(0);
        panel->addChild(count);
        count->runAction(KTSequence::create(
            KTDelayTime::create(1.4f * static_cast<float>(i)), KTScaleTo::create(0, 0.1f),
            KTEaseBackOut::create(KTScaleTo::create(0.3f, 1.0f)), KTDelayTime::create(1),
            KTScaleTo::create(0.1f, 0), nullptr));
    }
    // The 4.4 s delay leaves 0.2 s after the last count before the panel shrinks, also over 0.2 s.
    // onBeginShopClosed then receives the panel as its node, and the offers can be bought only
    // until then.
    panel->runAction(KTSequence::create(
        KTDelayTime::create(4.4f), KTScaleTo::create(0.2f, 0),
        KTCallFuncN::create(this, callfuncN_selector(TopLayer::onBeginShopClosed)), nullptr));
}

void TopLayer::onBeginShopHeart(KTObject* sender) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    // A false result from addGoldCount ends the press with nothing else changed here.
    if (!DataCenter::getInstance()->getUserDomain().addGoldCount(-200)) {
        return;
    }
    HudRunView* run = HudRunView::get();
    int hp = run->heroHp();
    int maxHp = run->heroMaxHp();
    if (hp + 1 <= maxHp) {
        run->heroAddHp(1);
        auto* button = dynamic_cast<KTNode*>(sender);
        KTSprite* heart = sprite(kTopFolder, "beginShop_heart.png");
        // A heart flies only when hp indexes an hp slot sprite. For example, hp 2 flies to slot
        // [2], the slot the new point fills; any other case refreshes at once.
        if (heart && button && hp >= 0 && static_cast<size_t>(hp) < getHpBackSprites().size()) {
            // The button's position is in menu space. It is taken through world space into
            // topLeftPanel space, so the heart starts where the button appears on screen.
            KTPoint from = topLeftPanel->convertToNodeSpace(
                button->getParent()->convertToWorldSpace(button->getPosition()));
            heart->setPosition(from);
            topLeftPanel->addChild(heart, 3);
            // The heart moves and shrinks to 0.4 together over 0.5 s, then refreshHp runs, so the
            // hp display changes only when the heart lands.
            heart->runAction(KTSequence::create(
                KTSpawn::create(KTMoveTo::create(0.5f, getHpBackSprites()[hp]->getPosition()),
                                KTScaleTo::create(0.5f, 0.4f), nullptr),
                KTCallFunc::create(this, callfunc_selector(TopLayer::refreshHp)),
                KTRemoveSelf::create(true), nullptr));
        } else {
            refreshHp();
        }
        // The local hp follows the added point for the check below. For example, hp 4 of max 5
        // becomes 5, and the offer closes.
        ++hp;
    }
    if (hp >= maxHp) {
        closeOffer(sender);
    }
}

void TopLayer::onBeginShopPower(KTObject* sender) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    if (!DataCenter::getInstance()->getUserDomain().addGoldCount(-600)) {
        return;
    }
    // The power offer closes after a single successful purchase.
    closeOffer(sender);
    HudRunView::get()->heroSetStartPower(true);
}

void TopLayer::onBeginShopClosed(KTNode* panel) {
    if (auto* smoke = extension::KTArmature::create("yanwu")) {
        // The smoke is placed at the panel's screen position converted into hudPanel space.
        // Without a panel it uses (400,220), the position showStartShop gives the panel.
        KTPoint at = panel ? hudPanel->convertToNodeSpace(
                                 panel->getParent()->convertToWorldSpace(panel->getPosition()))
                           : KTPoint(400, 220);
        smoke->setPosition(at);
        // z 999 puts the smoke above the other hudPanel children.
        hudPanel->addChild(smoke, 999);
        smoke->getAnimation()->playByIndex(0);
    }
    // The ReadyGo message and superManCheckArrive run even when the armature cannot be created.
    Message* message = Message::create();
    message->setType(TopLayerMsg_ReadyGo);
    MessageQueue::topLayerQueue()->push(message);
    HudRunView::get()->superManCheckArrive();
}

void TopLayer::showTaskCompleted(int taskId) {
    const TaskDomain* task = TaskManager::getInstance()->getTaskById(taskId);
    KTSprite* banner = sprite(kTopFolder, "completebg.png");
    // An unknown task id or a missing banner picture shows nothing.
    if (!task || !banner) {
        return;
    }
    GameTools* tools = GameTools::getInstance();
    KTSize screen = tools->winSize;
    // The anchor sits at the bottom middle and the banner is placed at the screen's top edge, so
    // it starts just out of view above.
    banner->setAnchorPoint(KTPoint(0.5f, 0));
    banner->setPosition(KTPoint(screen.width / 2, screen.height));
    banner->setScale(tools->fitScale);
    addChild(banner);
    // The task's secondIcon is used as a full path and is not passed through image().
    if (KTSprite* picture = KTSprite::create(task->secondIcon.c_str())) {
        picture->setPosition(KTPoint(130, 40));
        banner->addChild(picture);
    }
    KTLabelTTF* text = KTLabelTTF::create(task->description.c_str(), "Arial", 16);
    text->setColor(ktc3(0, 0, 0));
    // The text is left-anchored at x 170, so longer descriptions grow to the right.
    text->setAnchorPoint(KTPoint(0, 0.5f));
    text->setPosition(KTPoint(170, 35));
    banner->addChild(text);
    if (KTSprite* done = sprite("images/Scene/GameResult/", "complete.png")) {
        done->setPosition(KTPoint(340, 30));
        banner->addChild(done);
    }
    // Child positions are in unscaled banner space, but the slide distance uses the scaled height.
    // The banner drops exactly its on-screen height, stays 2 s, rises back and removes itself, 2.6
    // s in all.
    float drop = banner->getContentSize().height * tools->fitScale;
    banner->runAction(KTSequence::create(
        KTMoveBy::create(0.3f, KTPoint(0, -drop)), KTDelayTime::create(2),
        KTMoveBy::create(0.3f, KTPoint(0, drop)), KTRemoveSelf::create(true), nullptr));
}

// Converts the boss position from its parent's space into topLeftPanel space. Without a boss it
// returns false and leaves out untouched; without a parent the position is taken as world.
bool TopLayer::bossPoint(KTPoint& out) {
    KTNode* boss = HudRunView::get()->bossNode();
    if (!boss) {
        return false;
    }
    KTNode* parent = boss->getParent();
    KTPoint world = parent ? parent->convertToWorldSpace(boss->getPosition()) : boss->getPosition();
    out = topLeftPanel->convertToNodeSpace(world);
    return true;
}

void TopLayer::burstCoinsAtBoss() {
    KTPoint boss;
    if (!bossPoint(boss)) {
        return;
    }
    GameTools* tools = GameTools::getInstance();
    for (int i = 0; i < 15; ++i) {
        // Each of the 15 coins prefers createItem(0) and falls back to the item_coin picture. A
        // coin that cannot be made is skipped.
        KTNode* coin = HudRunView::get()->createItem(0);
        if (!coin) {
            coin = sprite("images/Scene/MainGame/item/", "item_coin.png");
        }
        if (!coin) {
            continue;
        }
        coin->setPosition(KTPoint(boss.x + 60, boss.y + 30));
        topLeftPanel->addChild(coin, 1);
        // A random direction over the full circle and a distance of 100 to 150 put each coin on a
        // ring around its spawn point. For example, angle 0 with length 120 moves it by (120,0).
        float angle = tools->randomFloat(0, 6.2831853f);
        float length = tools->randomFloat(100, 150);
        KTPoint by(std::cos(angle) * length, std::sin(angle) * length);
        coin->runAction(KTEaseBackOut::create(KTMoveBy::create(0.2f, by)));
        // The sequence handed to flyCoinToIcon lasts 0.2 s, the length of the burst, plus 0 to 0.3
        // s chosen at random for each coin.
        flyCoinToIcon(coin, KTSequence::create(KTDelayTime::create(0.2f),
                                               KTDelayTime::create(tools->randomFloat(0, 0.3f)),
                                               nullptr));
    }
}

// Each blast's end callback calls this method again, so blasts follow one another until
// explosionsDone is set or the boss disappears. The node argument is not used.
void TopLayer::onExplosionShown(KTNode*) {
    KTNode* boss = HudRunView::get()->bossNode();
    KTPoint at;
    if (!boss || explosionsDone || !bossPoint(at)) {
        return;
    }
    // The shake goes +10, −10, +5, −5 over 0.2 s and ends at the boss's starting position.
    boss->runAction(KTSequence::create(
        KTMoveBy::create(0.05f, KTPoint(0, 10)), KTMoveBy::create(0.05f, KTPoint(0, -10)),
        KTMoveBy::create(0.05f, KTPoint(0, 5)), KTMoveBy::create(0.05f, KTPoint(0, -5)), nullptr));
    GameTools* tools = GameTools::getInstance();
    KTSprite* blast = KTSprite::create();
    blast->setPosition(KTPoint(at.x + static_cast<float>(tools->randomInt(0, 60)),
                               at.y + static_cast<float>(tools->randomInt(20, 130))));
    topLeftPanel->addChild(blast, 3);
    KTAnimate* frames = tools->createAnimate("baozha_", 6, 0.1f);
    // Without the frames, a 0.6 s delay (6 frames at 0.1 s) keeps the chain's timing.
    blast->runAction(KTSequence::create(
        frames ? static_cast<KTFiniteTimeAction*>(frames) : KTDelayTime::create(0.6f),
        KTCallFuncN::create(this, callfuncN_selector(TopLayer::onExplosionShown)),
        KTRemoveSelf::create(true), nullptr));
    AudioManager::getInstance()->playEffect(EFT_LITTLE_EXPLO_DEFEAT_BOSS);
}

void TopLayer::showBossBroken() {
    // The flag is set first, so the next onExplosionShown call ends the repeating chain.
    explosionsDone = true;
    KTPoint at;
    if (bossPoint(at)) {
        GameTools* tools = GameTools::getInstance();
        KTSprite* blast = KTSprite::create();
        blast->setScale(1.5f);
        blast->setPosition(KTPoint(at.x + 60, at.y + 50));
        topLeftPanel->addChild(blast, 3);
        KTAnimate* frames = tools->createAnimate("kuca_boom_", 8, 0.15f);
        // The big blast starts after 0.9 s and runs 8 × 0.15 = 1.2 s, so onBigExplosionDone comes
        // at 2.1 s.
        blast->runAction(KTSequence::create(
            KTDelayTime::create(0.9f),
            frames ? static_cast<KTFiniteTimeAction*>(frames) : KTDelayTime::create(1.2f),
            KTCallFunc::create(this, callfunc_selector(TopLayer::onBigExplosionDone)),
            KTRemoveSelf::create(true), nullptr));
    }
    // This runs on the layer even when no boss point is found, so onBossBroken fires at 1.6 s,
    // before the big blast ends.
    runAction(KTSequence::create(
        KTDelayTime::create(1.6f),
        KTCallFunc::create(this, callfunc_selector(TopLayer::onBossBroken)), nullptr));
}

void TopLayer::onBigExplosionDone() {
    AudioManager* audio = AudioManager::getInstance();
    audio->playEffect(EFT_BIG_EXPLO_DEFEAT_BOSS);
    audio->pauseBackgroundMusic();
}

void TopLayer::onBossBroken() {
    HudRunView::get()->setBossState(7);
}

void TopLayer::showBottleBreak() {
    KTPoint at;
    if (!bossPoint(at)) {
        return;
    }
    KTSprite* bottle = KTSprite::create();
    bottle->setPosition(KTPoint(at.x + 60, at.y + 40));
    topLeftPanel->addChild(bottle, 3);
    KTAnimate* frames = GameTools::getInstance()->createAnimate("pingBreak_", 4, 0.05f);
    // 4 frames at 0.05 s, or an equal 0.2 s delay; the last frame then lingers 1 s before removal.
    bottle->runAction(KTSequence::create(
        frames ? static_cast<KTFiniteTimeAction*>(frames) : KTDelayTime::create(0.2f),
        KTDelayTime::create(1), KTRemoveSelf::create(true), nullptr));
}
