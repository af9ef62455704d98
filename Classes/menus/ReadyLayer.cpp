/*
 * Builds the ready screen and answers the messages other code posts to it. The background is sized
 * to fill the window, while a stage of design size is fitted and centred, so everything under the
 * content node is placed in design coordinates. The top bar, the upgrade view and the boost view
 * sit directly on the layer, outside the stage. The static postMessage queues a message, and the
 * per-frame handleMessages drains the queue to slide views, swap between upgrade and boost, or
 * open sub-screens. isPromoteShown is shared by handleMessages, hideReadyView, swapViews and the
 * button handlers to decide which view moves and what the start and back buttons do.
 */
#include "Classes/menus/ReadyLayer.h"

#include "Classes/data/DataCenter.h"
#include "Classes/data/TaskManager.h"
#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/MenuNodes.h"
#include "Classes/menus/PromoteLayer.h"
#include "Classes/menus/ScreenLinks.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/menus/TopNode.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ParticleEffects.h"
#include "Classes/toolkit/CustomActions.h"
#include "Classes/toolkit/CustomNodes.h"
#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTFadeIn.h"
#include "kite/actions/KTFadeOut.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTRotateBy.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/director/KTDirector.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"
#include "kite/transitions/KTTransitionScene.h"

#include <cstdio>

using namespace kite;
using kite::extension::KTArmature;
using kite::extension::KTScale9Sprite;
using namespace MenuNodes;

namespace {

// Tag used only for activities opened by the activities message; activities opened for the lottery
// are added with -1 like the other sub-screens.
constexpr int kActivitiesTag = 123;
constexpr int kSubScreenZ = 20;
// Popups go at 100, above the sub-screens at 20, so a tip stays visible over an open shop.
constexpr int kPopupZ = 100;

// A transparent carousel page, anchored at its lower-left corner on a slot. Cascading opacity lets
// the fades in movePanel act on everything the page holds.
KTSprite* carouselPanel(const KTPoint& slot) {
    KTSprite* panel = sprite(kReady, "ready_pransparentlayer.png");
    panel->setAnchorPoint(KTPoint(0, 0));
    panel->setPosition(slot);
    panel->setCascadeOpacityEnabled(true);
    return panel;
}

// Panels 1 and 2 hold no character yet: a shadow and the two titles.
void addPlaceholder(KTSprite* panel, const char* shadow) {
    KTSprite* shade = sprite(kReady, shadow);
    shade->setAnchorPoint(KTPoint(0.5f, 0.19f));
    shade->setPosition(KTPoint(60, 0));
    shade->setScale(0.6f);
    panel->addChild(shade);
    addSprite(panel, kReady, "ready_title_mysteryman.png", KTPoint(60, 90));
    addSprite(panel, kReady, "ready_title_pleasewaite.png", KTPoint(60, 60));
}

// Scales up to 1.2 over 1 s and back over 3 s, forever. Each call builds a new action, so the two
// arrows each get their own instance.
KTRepeatForever* arrowPulse() {
    return KTRepeatForever::create(
        KTSequence::create(KTScaleTo::create(1.0f, 1.2f), KTScaleTo::create(3.0f, 1.0f), nullptr));
}

} // namespace

// Registering here lets other code, such as the save notices, find this screen through the data
// centre while it exists.
ReadyLayer::ReadyLayer() {
    DataCenter::getInstance()->setReadyLayer(this);
}

// Removes the installed hero only if it is still this layer, releases the array retained in init,
// and unregisters from the data centre.
ReadyLayer::~ReadyLayer() {
    if (ReadyHero::get() == this)
        ReadyHero::set(nullptr);
    if (rolePanels)
        rolePanels->release();
    DataCenter::forgetIfAlive(this);
}

KTScene* ReadyLayer::scene() {
    return MenuNodes::sceneOf(ktCreate<ReadyLayer>());
}

bool ReadyLayer::init() {
    if (!KTLayer::init())
        return false;
    AudioManager::getInstance()->playBackgroundMusic(BG_READY);
    // The entrance sound plays 1 s after init, through playEnterEffect.
    runAction(KTSequence::create(
        KTDelayTime::create(1.0f),
        KTCallFunc::create(this, callfunc_selector(ReadyLayer::playEnterEffect)), nullptr));
    setKeypadEnabled(true);

    GameTools* tools = GameTools::getInstance();
    const KTSize win = tools->winSize;

    KTSprite* background = sprite(kReady, "ready_bg_down.png");
    background->setPosition(KTPoint(win.width / 2, win.height / 2));
    addChild(background, 0);
    // The particles and the top background are children of the background, so they are centred on
    // its own content size, not on the window.
    tools->setFillScale(background);
    const KTSize backgroundSize = background->getContentSize();
    if (KTParticleSystemQuad* particles =
            ParticleManager::getInstance()->createParticle(PARTICLE_READY_BG)) {
        particles->setPosition(KTPoint(backgroundSize.width / 2, backgroundSize.height / 2));
        particles->setAutoRemoveOnFinish(true);
        background->addChild(particles, 0);
    }
    KTSprite* backgroundTop = sprite(kReady, "ready_bg_up.png");
    backgroundTop->setPosition(KTPoint(backgroundSize.width / 2, backgroundSize.height / 2));
    background->addChild(backgroundTop, 1);

    KTNode* stage = KTNode::create();
    stage->setContentSize(tools->designSize);
    stage->setAnchorPoint(KTPoint(0.5f, 0.5f));
    stage->setPosition(KTPoint(win.width / 2, win.height / 2));
    addChild(stage, 1);
    // The stage is fit-scaled while the background is fill-scaled, so the design-space layout
    // stays whole on any window shape.
    tools->setFitScale(stage);

    topBar = TopNode::create();
    // The top bar is optional. slide and hideReadyView still receive it when it is null.
    if (topBar)
        addChild(topBar, 20);

    // The content node sits at the stage origin; hideReadyView pushes it a window width to the
    // right, and the view-back message brings it back.
    contentNode = KTNode::create();
    contentNode->setContentSize(tools->designSize);
    contentNode->setAnchorPoint(KTPoint(0, 0));
    contentNode->setPosition(KTPoint(0, 0));
    stage->addChild(contentNode, 2);

    addSprite(contentNode, kReady, "ready_major_blueBg.png", KTPoint(642, 228));
    addSprite(contentNode, kReady, "ready_major_light.png", KTPoint(647, 246))
        ->runAction(KTRepeatForever::create(KTRotateBy::create(6.0f, 360.0f)));
    addSprite(contentNode, kReady, "ready_stage.png", KTPoint(647, 166));

    KTLayerColor* carousel = KTLayerColor::create(ktc4(0, 0, 0, 0), 120, 170);
    carousel->setPosition(KTPoint(586, 181));
    contentNode->addChild(carousel);
    // With a 120-wide carousel the slots are at x 0, 120 and 240. Only slot 0 lies inside the
    // carousel's visible area.
    const float slotWidth = carousel->getContentSize().width;
    slotPositions[0] = KTPoint(0, 0);
    slotPositions[1] = KTPoint(slotWidth, 0);
    slotPositions[2] = KTPoint(2 * slotWidth, 0);

    rolePanels = KTArray::createWithCapacity(3);
    // Retained so the array outlives the current frame; the destructor releases it.
    rolePanels->retain();
    KTSprite* panel0 = carouselPanel(slotPositions[0]);
    carousel->addChild(panel0);
    rolePanels->addObject(panel0);
    // The hero may fail to build. In that case the panel stays empty, no ReadyHero is installed
    // and the idle animations never start.
    hero = ScreenLinks::createReadyHero();
    if (hero) {
        hero->setAnchorPoint(KTPoint(0.55f, 0));
        hero->setPosition(KTPoint(60, 0));
        hero->setScale(0.9f);
        panel0->addChild(hero);
    }
    // The placeholders fade with their panels: their opacity is set once their children are in,
    // since a cascading opacity reaches only the children a node already has.
    KTSprite* panel1 = carouselPanel(slotPositions[1]);
    addPlaceholder(panel1, "ready_major_leftshadow.png");
    panel1->setOpacity(0);
    carousel->addChild(panel1);
    rolePanels->addObject(panel1);
    KTSprite* panel2 = carouselPanel(slotPositions[2]);
    addPlaceholder(panel2, "ready_major_rightshadow.png");
    panel2->setOpacity(0);
    carousel->addChild(panel2);
    rolePanels->addObject(panel2);

    // A nine-slice panel with a 1×1 centre at 14,15, stretched to 269×55. It stays at scale 0
    // until the boost view is shown.
    taskPanel = KTScale9Sprite::create(KTRect(14, 15, 1, 1),
                                       image(kTip, "tipLayer_nineSprite.png").c_str());
    taskPanel->setPreferredSize(KTSize(269, 55));
    taskPanel->setAnchorPoint(KTPoint(0.5f, 0.5f));
    taskPanel->setPosition(KTPoint(644, 109));
    contentNode->addChild(taskPanel);
    addSprite(taskPanel, kReady, "readyLayer_curTask.png", KTPoint(13, 39));

    leftItem = button(kReady, "ready_btn_selleft_up.png", "ready_btn_selleft_down.png", this,
                      menu_selector(ReadyLayer::onLeft));
    // The arrows stand close beside the carousel, clear of the top bar's settings column, whose
    // restore button folds out at the right edge at this height.
    leftItem->setPosition(KTPoint(580, 220));
    // Hidden because roleIndex starts at 0, where there is nothing further to the left.
    leftItem->setVisible(false);
    rightItem = button(kReady, "ready_btn_selright_up.png", "ready_btn_selright_down.png", this,
                       menu_selector(ReadyLayer::onRight));
    rightItem->setPosition(KTPoint(712, 220));
    startItem = button(kReady, "ready_btn_startgame_up.png", "ready_btn_startgame_down.png", this,
                       menu_selector(ReadyLayer::onStartGame));
    startItem->setPosition(KTPoint(646, 40));
    startIcon = sprite(kReady, "ready_btnIcon_ready.png");
    startIcon->setPosition(
        KTPoint(startItem->getContentSize().width / 2, startItem->getContentSize().height / 2));
    startItem->addChild(startIcon);
    KTMenu* menu = KTMenu::create(leftItem, rightItem, startItem, nullptr);
    menu->setPosition(KTPoint(0, 0));
    contentNode->addChild(menu);
    leftItem->runAction(arrowPulse());
    rightItem->runAction(arrowPulse());

    // Both views are optional and share z 1. swapViews and the message handlers slide them by a
    // window width to exchange them.
    updateView = ScreenLinks::createUpdateLayer();
    if (updateView)
        addChild(updateView, 1);
    promoteView = PromoteLayer::create();
    if (promoteView)
        addChild(promoteView, 1);

    if (hero) {
        // Installed only with a hero present, so dress calls through ReadyHero reach a real
        // armature.
        ReadyHero::set(this);
        hero->getAnimation()->play("ready03", -1, -1, -1, 10000);
        startIdleAnimation();
    }

    roleIndex = 0;

    // Every visit draws the current task anew.
    TaskManager* tasks = TaskManager::getInstance();
    // Clearing before ensuring draws a fresh current task on each visit instead of reusing the
    // last one.
    tasks->clearCurrentTasks();
    tasks->ensureCurrentTask();
    const auto& current = tasks->getCurrentTasks();
    for (size_t i = 0; i < current.size(); ++i) {
        KTLabelTTF* label = createTaskLabel(current[i]->description);
        if (!label)
            continue;
        label->setColor(ktc3(255, 255, 255));
        label->setAnchorPoint(KTPoint(0.5f, 0));
        // Labels are stacked 110 points apart going down. The first stands at y 10 inside the
        // 55-high panel, and a second would sit at y -100. A label that cannot be built is
        // skipped.
        label->setPosition(KTPoint(146, 10 - 110.0f * static_cast<float>(i)));
        taskPanel->addChild(label);
    }
    taskPanel->setScale(0);

    // Runs every frame, so a message posted now is handled on the next tick.
    schedule(schedule_selector(ReadyLayer::handleMessages));
    return true;
}

KTLabelTTF* ReadyLayer::createTaskLabel(const std::string& text) {
    // The panel is 55 high and the label stands on y 10; the heading takes its left 27 points.
    return createFittedLabel(text, "Arial", 15, 200, KTSize(230, 41));
}

void ReadyLayer::playEnterEffect() {
    AudioManager::getInstance()->playEffect(EFT_MAJOR_IN_READY);
}

// Static, so any code can post without holding the layer; the message waits in the queue until
// handleMessages runs. Types below 0, above 7, and type 1 are dropped. For example, 3 is queued as
// the type ReadyLayerMsg_ViewBack + 3.
void ReadyLayer::postMessage(int refreshType) {
    if (refreshType < 0 || refreshType > 7 || refreshType == 1)
        return;
    Message* message = Message::create();
    message->setType(ReadyLayerMsg_ViewBack + refreshType);
    MessageQueue::readyLayerQueue()->push(message);
}

// Drains every queued message in one tick and deletes each one after its case runs. Unknown types
// are deleted without any effect. An empty queue returns before reading the window size.
void ReadyLayer::handleMessages(float) {
    MessageQueue* queue = MessageQueue::readyLayerQueue();
    if (queue->size() == 0)
        return;
    const float width = GameTools::getInstance()->winSize.width;
    const float height = GameTools::getInstance()->winSize.height;
    while (Message* message = queue->pop()) {
        switch (message->getType()) {
            // Reverses hideReadyView: the visible view and the top bar come back and the start
            // button shows again. The content node moves back only while it is still shifted
            // right, so a repeated message cannot push it past its origin.
            case ReadyLayerMsg_ViewBack:
                slide(isPromoteShown ? static_cast<KTNode*>(promoteView) : updateView,
                      KTPoint(width, 0), true);
                slide(topBar, KTPoint(0, -height), true);
                startItem->setVisible(true);
                if (contentNode->getPositionX() > 0)
                    slide(contentNode, KTPoint(-width, 0), true);
                break;
            case ReadyLayerMsg_SwapViews:
                swapViews();
                break;
            case ReadyLayerMsg_OpenPackages:
                addSubScreen(ScreenLinks::createPackages(), -1);
                break;
            case ReadyLayerMsg_OpenActivities:
                addSubScreen(ScreenLinks::createActivities(), kActivitiesTag);
                break;
            // The lottery opens inside an untagged activities screen, and only when that screen
            // could be built.
            case ReadyLayerMsg_OpenLottery: {
                KTNode* activities = ScreenLinks::createActivities();
                addSubScreen(activities, -1);
                if (activities)
                    ScreenLinks::openActivityLottery(activities);
                break;
            }
            // Coin and ticket shops share one screen, opened on page 0 or 1. Afterwards the data
            // centre's coin-shop opener is reset to 0.
            case ReadyLayerMsg_OpenCoinShop:
            case ReadyLayerMsg_OpenTicketShop:
                addSubScreen(ScreenLinks::createCoinTicketShop(
                                 message->getType() == ReadyLayerMsg_OpenCoinShop ? 0 : 1),
                             -1);
                DataCenter::getInstance()->setCoinShopOpener(0);
                break;
            default:
                break;
        }
        delete message;
    }
}

void ReadyLayer::addSubScreen(KTNode* screen, int tag) {
    // A sub-screen that cannot be built leaves the view where it is, so nothing is stranded.
    if (!screen)
        return;
    hideReadyView();
    addChild(screen, kSubScreenZ, tag);
}

// Moves whichever view is showing a window width left, the top bar a height up and the content a
// width right, and hides the start button. The view-back message undoes all four.
void ReadyLayer::hideReadyView() {
    const float width = GameTools::getInstance()->winSize.width;
    const float height = GameTools::getInstance()->winSize.height;
    slide(isPromoteShown ? static_cast<KTNode*>(promoteView) : updateView, KTPoint(-width, 0),
          false);
    slide(topBar, KTPoint(0, height), false);
    startItem->setVisible(false);
    slide(contentNode, KTPoint(width, 0), false);
}

// Entering the boost view slides the upgrade view out and the boost view in, pops the task panel
// up and changes the start icon to "start"; leaving does the reverse. The flag flips last because
// both branches read its old value.
void ReadyLayer::swapViews() {
    const float width = GameTools::getInstance()->winSize.width;
    if (!isPromoteShown) {
        slide(updateView, KTPoint(-width, 0), false);
        slide(promoteView, KTPoint(width, 0), true);
        taskPanel->runAction(KTEaseBackOut::create(KTScaleTo::create(0.3f, 1.0f)));
        startIcon->initWithFile(image(kReady, "ready_btnIcon_start.png").c_str());
    } else {
        slide(updateView, KTPoint(width, 0), true);
        slide(promoteView, KTPoint(-width, 0), false);
        taskPanel->runAction(KTEaseBackIn::create(KTScaleTo::create(0.3f, 0.0f)));
        startIcon->initWithFile(image(kReady, "ready_btnIcon_ready.png").c_str());
    }
    isPromoteShown = !isPromoteShown;
}

// In the boost view this button starts the run. Otherwise refresh type 2 is posted, and
// handleMessages acts on it next frame.
void ReadyLayer::onStartGame(KTObject* sender) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    if (isPromoteShown) {
        if (promoteView)
            promoteView->startRun(sender);
    } else {
        postMessage(2);
    }
}

void ReadyLayer::onTopBack(KTObject* sender) {
    if (auto* item = dynamic_cast<KTNode*>(sender))
        item->runAction(KTTouchDelay::create(0.5f));
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    // From the boost view, back posts refresh type 2 instead of leaving the screen. From the
    // upgrade view it stops all sound effects and returns to the main menu.
    if (isPromoteShown) {
        postMessage(2);
        return;
    }
    AudioManager::getInstance()->stopAllEffects();
    backToMainMenu();
}

void ReadyLayer::keyBackClicked() {
    // Not while a run is about to start, nor while the store has a purchase in hand: the screen
    // that asked must still be there for the answer.
    if ((promoteView && promoteView->isStartingRun()) || TipLayer::isPurchaseWaiting())
        return;
    backToMainMenu();
}

void ReadyLayer::backToMainMenu() {
    // The flag is set only after the menu scene was built, so a failed build leaves the next back
    // press free to try again.
    if (m_isLeaving)
        return;
    KTScene* menu = MainMenuLayer::scene();
    if (!menu)
        return;
    m_isLeaving = true;
    KTDirector::sharedDirector()->replaceScene(
        GameTools::getInstance()->createTransition(12, 0.4f, menu));
}

void ReadyLayer::onLeft(KTObject*) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    // Moving left from 2 shows the right arrow again, and reaching 0 hides the left arrow. For
    // example, 2 → 1 shows the right arrow and leaves the left arrow visible.
    --roleIndex;
    if (roleIndex < 2)
        rightItem->setVisible(true);
    if (roleIndex == 0)
        leftItem->setVisible(false);
    moveToRole(roleIndex);
}

void ReadyLayer::onRight(KTObject*) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    // The right arrow hides when moving from 1 to 2, and the left arrow shows for any index above
    // 0. For example, 0 → 1 shows the left arrow and keeps the right arrow.
    const int old = roleIndex;
    ++roleIndex;
    if (old == 1)
        rightItem->setVisible(false);
    if (roleIndex > 0)
        leftItem->setVisible(true);
    moveToRole(roleIndex);
}

void ReadyLayer::moveToRole(int index) {
    // Out-of-range indices are ignored. The arrow handlers still change roleIndex first.
    if (index < 0 || index > 2)
        return;
    // step is one slot width (120), and each panel is shifted left by index steps. For example,
    // index 1 puts panel 0 at x -120, panel 1 at x 0 and panel 2 at x 120.
    const KTPoint step = slotPositions[2] - slotPositions[1];
    for (int panel : {1, 0, 2})
        movePanel(panel, slotPositions[panel] - step * static_cast<float>(index));
}

void ReadyLayer::movePanel(int panel, const KTPoint& target) {
    auto* node = static_cast<KTNode*>(rolePanels->objectAtIndex(static_cast<unsigned>(panel)));
    // Stopping the previous move and fade first keeps a quick second press from letting two moves
    // fight over the panel.
    node->stopAllActions();
    KTFiniteTimeAction* arrive =
        KTSpawn::create(KTFadeIn::create(0.6f), KTMoveTo::create(0.6f, target), nullptr);
    // Every panel fades in while moving for 0.6 s. A panel that does not land at slot 0's x then
    // fades out, so after the move only the panel in slot 0 stays visible.
    if (target.x != slotPositions[0].x)
        node->runAction(KTSequence::create(arrive, KTFadeOut::create(0.6f), nullptr));
    else
        node->runAction(arrive);
}

void ReadyLayer::startIdleAnimation() {
    if (!hero)
        return;
    // The delay is drawn once, so for the whole visit the idle animation repeats at that fixed
    // interval of 3 to 5 s.
    const float delay = GameTools::getInstance()->randomFloat(3.0f, 5.0f);
    hero->runAction(KTRepeatForever::create(KTSequence::create(
        KTDelayTime::create(delay),
        KTCallFunc::create(this, callfunc_selector(ReadyLayer::playIdleAnimation)), nullptr)));
}

void ReadyLayer::playIdleAnimation() {
    if (!hero)
        return;
    // Each tick picks either "ready01" or "ready03", depending on the random value.
    const int pick = GameTools::getInstance()->randomInt(0, 1);
    hero->getAnimation()->play(pick == 0 ? "ready01" : "ready03", -1, -1, -1, 10000);
}

bool ReadyLayer::dress(ClothType type) {
    if (!hero)
        return false;
    // The dressing itself is done by ScreenLinks; replaying "ready03" here makes the new clothes
    // show in the hero's ready pose.
    ScreenLinks::dressReadyHero(hero, type);
    hero->getAnimation()->play("ready03", -1, -1, -1, 10000);
    return true;
}

bool ReadyLayer::showNoCoinTip() {
    // Returns false when the tip cannot be built, and then nothing is added; otherwise the tip
    // goes on at popup depth.
    KTNode* tip = ScreenLinks::createTip(5, true, -1, "");
    if (!tip)
        return false;
    addChild(tip, kPopupZ);
    return true;
}
