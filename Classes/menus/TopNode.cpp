/*
 * Builds the ready screen's top bar. A background is scaled to fill the screen, and an
 * unscaled-size container, scaled to fit, holds the buttons and counters in the bar's own
 * coordinates, hanging from its top edge H. init reads the saved settings and user data, grants
 * the day's tickets before the counters are first refreshed, and starts the scrolling notice. Bar
 * buttons route by tag through menuCallback to the ready layer, while the settings button unfolds
 * three switches stacked beneath it. The constructor registers this node with DataCenter, and the
 * destructor unregisters it and releases the retained ticket array.
 */
#include "Classes/menus/TopNode.h"

#include "Classes/data/DataCenter.h"
#include "Classes/data/GameClock.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/menus/MenuNodes.h"
#include "Classes/menus/ReadyLayer.h"
#include "Classes/menus/ScreenLinks.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/CustomActions.h"
#include "Classes/toolkit/GameTools.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "extensions/scrollview/KTScrollView.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTRotateTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/sprites/KTSprite.h"

#include <cstdlib>
#include <ctime>
#include <string>

using namespace kite;
using kite::extension::KTScale9Sprite;
using kite::extension::KTScrollView;
using namespace MenuNodes;

namespace {

const char* const kNotice =
    "温馨提示：游戏中当超人在你上方时，拉到他就能进行天空战哦，天空站奖励多多哦！同时秒杀抢购在游戏"
    "中"
    "玩三次就会出现一次哦，亲们要抓住机会哦，更多优惠，更多惊喜！赶快抢购吧";

// A menu of one item at (0, 0) of a parent.
void addAlone(KTNode* parent, KTMenuItem* item, int zOrder = 0) {
    // With the menu at (0, 0), the item's own position is in the parent's coordinates.
    KTMenu* menu = KTMenu::create(item, nullptr);
    menu->setPosition(KTPoint(0, 0));
    parent->addChild(menu, zOrder);
}

// Every such button calls menuCallback, which tells them apart only by the tag given here.
KTMenuItemLabel* spriteButton(const char* folder, const char* name, KTObject* target, int tag) {
    KTMenuItemLabel* item =
        KTMenuItemLabel::create(sprite(folder, name), target, menu_selector(TopNode::menuCallback));
    item->setTag(tag);
    return item;
}

// Year and day of the year of a moment, in local time.
struct LocalDay {
    int year = 0;
    int yday = 0;
};

// localtime_r fills the tm fields; tm_year counts years since 1900 and tm_yday runs from 0 to 365.
// Only these two fields are compared.
LocalDay localDay(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year, local.tm_yday};
}

void runTouchDelay(KTObject* sender, float seconds) {
    // Senders that are not nodes get no delay.
    if (auto* node = dynamic_cast<KTNode*>(sender))
        node->runAction(KTTouchDelay::create(seconds));
}

} // namespace

TopNode::TopNode() {
    // Registration happens at construction, before init builds anything.
    DataCenter::getInstance()->setTopNode(this);
}

TopNode::~TopNode() {
    // The null check covers a node destroyed before init created the array. The release balances
    // the retain in init.
    DataCenter::forgetIfAlive(this);
    if (ticketIcons)
        ticketIcons->release();
}

TopNode* TopNode::create() {
    return ktCreate<TopNode>();
}

bool TopNode::init() {
    if (!KTLayer::init())
        return false;
    GameTools* tools = GameTools::getInstance();
    const KTSize win = tools->winSize;

    // The background gets a fill scale, while the container gets a fit scale, so the buttons keep
    // their proportions while the backdrop covers the width.
    KTSprite* background = sprite(kTopNode, "topNode_bg.png");
    background->setAnchorPoint(KTPoint(0.5f, 1));
    background->setPosition(KTPoint(win.width / 2, win.height));
    addChild(background, 0);
    tools->setFillScale(background);

    const KTSize barSize = background->getContentSize();
    // Items placed at H or at H minus an offset hang from the bar's top edge inside the container.
    const float H = barSize.height;
    KTSprite* container = KTSprite::create();
    container->setContentSize(barSize);
    container->setAnchorPoint(KTPoint(0.5f, 1));
    container->setPosition(KTPoint(win.width / 2, win.height));
    addChild(container, 1);
    tools->setFitScale(container);

    KTSprite* noticeBg = sprite(kTopNode, "rollNotice_bg.png");
    // Anchored by its top at the background's y 0, the notice band hangs just below the bar.
    noticeBg->setAnchorPoint(KTPoint(0, 1));
    noticeBg->setPosition(KTPoint(0, 0));
    background->addChild(noticeBg);
    const float noticeWidth = noticeBg->getContentSize().width;
    // The line shows only inside its band: a still window that clips it, in the band's place.
    KTScrollView* noticeWindow = KTScrollView::create(noticeBg->getContentSize());
    noticeWindow->setTouchEnabled(false);
    noticeWindow->setClippingToBounds(true);
    noticeWindow->setPosition(KTPoint(0, 0));
    noticeBg->addChild(noticeWindow, 2);
    noticeLabel = KTLabelTTF::create("", "Arial", 16);
    noticeLabel->setColor(ktc3(255, 255, 255));
    noticeLabel->setAnchorPoint(KTPoint(0.5f, 0));
    // The label's centre starts at 1.5 widths, which puts it half a width past the right edge. In
    // 24 s it moves by -2 widths to -0.5, jumps back by 2 widths almost at once, and repeats.
    noticeLabel->setPosition(KTPoint(1.5f * noticeWidth, 2));
    noticeWindow->getContainer()->addChild(noticeLabel);
    noticeLabel->runAction(KTRepeatForever::create(
        KTSequence::create(KTMoveBy::create(24.0f, KTPoint(-2 * noticeWidth, 0)),
                           KTMoveBy::create(0.001f, KTPoint(2 * noticeWidth, 0)), nullptr)));

    backItem = button(kCommon, "btn_back_up.png", "btn_back_down.png", this,
                      menu_selector(TopNode::menuCallback));
    backItem->setTag(kBackTag);
    backItem->setAnchorPoint(KTPoint(0.5f, 1));
    backItem->setPosition(KTPoint(55, H));
    addAlone(container, backItem);

    roleItem = spriteButton(kTopNode, "topNode_charactorbg.png", this, kRoleTag);
    roleItem->setAnchorPoint(KTPoint(0.5f, 1));
    roleItem->setPosition(KTPoint(198, H));
    addSprite(roleItem, kTopNode, "topNode_charactorface.png", KTPoint(38, 40));
    addSprite(roleItem, kTopNode, "topNode_cahractorlevel.png", KTPoint(147, 47));
    addAlone(container, roleItem);

    goldBg = KTScale9Sprite::create(KTRect(9, 2, 1, 14),
                                    image(kTopNode, "topNode_nineSprite_coinbg.png").c_str());
    // The width starts at 0 and is set from the digit count by refreshGoldCount.
    goldBg->setPreferredSize(KTSize(0, 18));
    goldBg->setAnchorPoint(KTPoint(0.5f, 1));
    goldBg->setPosition(KTPoint(373, H - 22));
    container->addChild(goldBg);
    // The digit atlas has 25 x 32 cells starting at '0', drawn at 0.6 scale.
    goldLabel = KTLabelAtlas::create("", image(kTop, "metreNum.png").c_str(), 25, 32, '0');
    goldLabel->setAnchorPoint(KTPoint(0.5f, 0));
    goldLabel->setScale(0.6f);
    goldBg->addChild(goldLabel);
    goldIcon = sprite(kTop, "coin.png");
    goldBg->addChild(goldIcon);
    goldAddItem = spriteButton(kTopNode, "btn_add_up.png", this, kGoldAddTag);
    addAlone(goldBg, goldAddItem);

    ticketBg = sprite(kTopNode, "topNode_ticketbg.png");
    ticketBg->setAnchorPoint(KTPoint(0.5f, 1));
    ticketBg->setPosition(KTPoint(516, H - 22));
    container->addChild(ticketBg);
    const KTSize ticketSize = ticketBg->getContentSize();
    // The array is retained because it is not a node child; it holds the one ticket icon that
    // refreshTicketCount reads through lastObject.
    ticketIcons = KTArray::createWithCapacity(1);
    ticketIcons->retain();
    KTSprite* ticketIcon = sprite(kTopNode, "topNode_ticket.png");
    ticketIcon->setAnchorPoint(KTPoint(0, 0.5f));
    ticketIcon->setPosition(KTPoint(-5, ticketSize.height / 2));
    ticketBg->addChild(ticketIcon);
    ticketIcons->addObject(ticketIcon);
    ticketMark = sprite(kReady, "ready_tippoint.png");
    ticketMark->setPosition(KTPoint(24, ticketSize.height / 2));
    ticketMark->setOpacity(0);
    ticketBg->addChild(ticketMark);
    ticketLabel = KTLabelAtlas::create("", image(kTop, "metreNum.png").c_str(), 25, 32, '0');
    ticketLabel->setAnchorPoint(KTPoint(0.5f, 0.5f));
    ticketLabel->setPosition(KTPoint(62, ticketSize.height / 2));
    ticketLabel->setScale(0.6f);
    ticketBg->addChild(ticketLabel);
    ticketAddItem = spriteButton(kTopNode, "btn_add_up.png", this, kTicketAddTag);
    ticketAddItem->setPosition(KTPoint(ticketSize.width, ticketSize.height / 2));
    addAlone(ticketBg, ticketAddItem);

    activeItem = spriteButton(kReady, "ready_btn_active_up.png", this, kActiveTag);
    activeItem->setPosition(KTPoint(648, H - 37));
    activeItem->setScale(1.2f);
    addAlone(container, activeItem);

    // All four settings items share this point. The three switches start folded under the settings
    // button and disabled.
    const KTPoint settingsAt(767, H - 37);
    settingItem = button(kCommon, "btn_setting_bg_up.png", "btn_setting_bg_up.png", this,
                         menu_selector(TopNode::settingCallback));
    settingItem->setPosition(settingsAt);
    settingIcon = sprite(kCommon, "btn_setting_icon.png");
    settingIcon->setPosition(
        KTPoint(settingItem->getContentSize().width / 2, settingItem->getContentSize().height / 2));
    settingItem->addChild(settingIcon);
    soundItem = button(kCommon, "btn_eft_up.png", "btn_eft_down.png", this,
                       menu_selector(TopNode::soundCallback));
    musicItem = button(kCommon, "btn_music_up.png", "btn_music_down.png", this,
                       menu_selector(TopNode::musicCallback));
    restoreItem =
        button(kCommon, "btn_re.png", "btn_re.png", this, menu_selector(TopNode::restoreCallback));
    for (KTMenuItemImage* item : {soundItem, musicItem, restoreItem}) {
        item->setPosition(settingsAt);
        item->setEnabled(false);
    }
    const SettingDomain& settings = DataCenter::getInstance()->getSettingDomain();
    markSwitch(soundItem, settings.getIsSoundOn());
    markSwitch(musicItem, settings.getIsMusicOn());
    settingMenu = KTMenu::create(soundItem, musicItem, restoreItem, settingItem, nullptr);
    settingMenu->setPosition(KTPoint(0, 0));
    // At z 20, the settings menu and its unfolded switches draw above everything else in the
    // container.
    container->addChild(settingMenu, 20);

    isSettingOpen = false;
    // This is the vertical distance, in bar coordinates, of one fold step.
    settingStep = 77;
    // The ticket grant comes before refreshTicketCount, so the counter already shows the day's
    // tickets.
    checkDailyTicket();
    refreshTicketCount();
    refreshGoldCount();
    setNoticeText(kNotice);
    refreshActiveMark();
    return true;
}

void TopNode::setNoticeText(const char* text) {
    noticeLabel->setString(text);
}

void TopNode::checkDailyTicket() {
    const UserDomain& user = DataCenter::getInstance()->getUserDomain();
    const LocalDay now = localDay(GameClock::get()->now());
    const LocalDay granted = localDay(static_cast<int64_t>(user.getTicketGetTime()));
    // For example, a grant on day 364 of year 123 followed by day 0 of year 124 grants, because
    // the year is greater. The same day does not grant, and neither does a clock set earlier than
    // the last grant.
    if (now.year > granted.year || (now.year == granted.year && now.yday > granted.yday))
        grantDailyTicket();
}

void TopNode::grantDailyTicket() {
    UserDomain& user = DataCenter::getInstance()->getUserDomain();
    // Stamping the grant time makes a second check on the same day grant nothing.
    user.addTicket(3);
    user.updateTicketGetTime();
}

void TopNode::refreshTicketCount() {
    const int tickets = DataCenter::getInstance()->getUserDomain().getTicket();
    // A negative count leaves the display as it was.
    if (tickets < 0)
        return;
    auto* icon = static_cast<KTNode*>(ticketIcons->lastObject());
    // At 0 nothing is shown, and at 1 only the icon. At 2 or more the icon, the mark and the
    // number appear, for example "5".
    if (tickets < 2) {
        icon->setVisible(tickets >= 1);
        ticketMark->setVisible(false);
        ticketLabel->setString("0");
        ticketLabel->setVisible(false);
    } else {
        icon->setVisible(true);
        ticketMark->setVisible(true);
        ticketLabel->setString(std::to_string(tickets).c_str());
        ticketLabel->setVisible(true);
    }
}

void TopNode::refreshGoldCount() {
    const int gold = DataCenter::getInstance()->getUserDomain().getGoldCount();
    const std::string text = std::to_string(gold);
    // Each digit adds 15 to a base of 35; for example, 1234 has 4 digits and gives a width of 95.
    goldBg->setPreferredSize(KTSize(35 + 15 * static_cast<float>(text.size()), 18));
    // The roll starts from the number on the label now. The first label is empty, so atoi gives 0
    // and it rolls up from 0. Stopping earlier actions keeps an unfinished roll from writing over
    // this one.
    const int shown = std::atoi(goldLabel->getString());
    goldLabel->stopAllActions();
    goldLabel->runAction(KTRollNumberFromTo::create(1.0f, shown, gold));
    const KTSize size = goldBg->getPreferredSize();
    // Positions use the new preferred size, so the icon sits at the left edge and the plus button
    // at the right edge of the resized background.
    goldLabel->setPosition(KTPoint(size.width / 2, 0));
    goldIcon->setPosition(KTPoint(0, size.height / 2));
    goldAddItem->setPosition(KTPoint(size.width, size.height / 2));
}

void TopNode::refreshActiveMark() {
    // The mark appears only while the first-badge flag is 0; the first press on the activities
    // button clears it.
    if (DataCenter::getInstance()->getFirstBadgeSeen() == 0)
        createExclamationMark();
}

void TopNode::createExclamationMark() {
    KTSprite* mark = sprite(kTopNode, "topNode_excalmation.png");
    // Every 2 s the mark shakes, and the rotation back to 0 leaves it upright between shakes.
    mark->runAction(KTRepeatForever::create(
        KTSequence::create(KTDelayTime::create(2.0f), KTFallOffRoll::create(0.3f, 4, 10.0f),
                           KTRotateTo::create(0.05f, 0.0f), nullptr)));
    mark->setPosition(KTPoint(36, 14));
    activeItem->addChild(mark, 5, kExclamationTag);
}

void TopNode::menuCallback(KTObject* sender) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    auto* node = dynamic_cast<KTNode*>(sender);
    // The touch delay runs on a press even when no ready layer exists. The message is posted only
    // when one does.
    if (!node)
        return;
    DataCenter* data = DataCenter::getInstance();
    ReadyLayer* ready = data->getReadyLayer();
    switch (node->getTag()) {
        case kTicketAddTag:
            runTouchDelay(sender, 1.0f);
            if (ready)
                ReadyLayer::postMessage(7);
            break;
        case kGoldAddTag:
            runTouchDelay(sender, 1.0f);
            if (ready)
                ReadyLayer::postMessage(6);
            break;
        case kActiveTag:
            runTouchDelay(sender, 1.0f);
            // On the first press the flag is stored both in memory and in the save database, and
            // the mark is removed if it is there.
            if (data->getFirstBadgeSeen() == 0) {
                data->setFirstBadgeSeen(1);
                SaveDatabase::getInstance()->write(DB_FIRST_BADGE_SEEN, "1");
                if (activeItem->getChildByTag(kExclamationTag))
                    activeItem->removeChildByTag(kExclamationTag, true);
            }
            if (ready)
                ReadyLayer::postMessage(4);
            break;
        case kBackTag:
            runTouchDelay(sender, 1.0f);
            if (ready)
                ready->onTopBack(sender);
            break;
        default:
            break;
    }
}

void TopNode::settingCallback(KTObject*) {
    settingItem->runAction(KTTouchDelay::create(0.5f));
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    auto move = [this](float steps) {
        // Positive steps move up and negative steps move down, by settingStep each, over 0.3 s.
        return KTMoveBy::create(0.3f, KTPoint(0, steps * settingStep));
    };
    if (!isSettingOpen) {
        // Opening drops music one step, sound two and restore three below the settings button.
        // Closing moves each back by the same count.
        soundItem->runAction(KTEaseBackOut::create(move(-2)));
        musicItem->runAction(KTEaseBackOut::create(move(-1)));
        restoreItem->runAction(KTEaseBackOut::create(move(-3)));
        for (KTMenuItemImage* item : {soundItem, musicItem, restoreItem})
            item->setEnabled(true);
        isSettingOpen = true;
    } else {
        // A switch pressed just before would be enabled again by its touch delay, folded under
        // the settings button, and take that button's presses: its delay ends here.
        for (KTMenuItemImage* item : {soundItem, musicItem, restoreItem})
            item->stopAllActions();
        soundItem->runAction(KTEaseBackIn::create(move(2)));
        musicItem->runAction(KTEaseBackIn::create(move(1)));
        restoreItem->runAction(KTEaseBackOut::create(move(3)));
        isSettingOpen = false;
        // The switches are disabled when they start folding, so they stop taking touches while
        // they slide back.
        for (KTMenuItemImage* item : {soundItem, musicItem, restoreItem})
            item->setEnabled(false);
    }
}

void TopNode::markSwitch(KTMenuItemImage* item, bool on) {
    if (on) {
        // The tag check keeps a switch from getting a second forbidden mark and from removing one
        // it lacks.
        if (item->getChildByTag(kForbidTag))
            item->removeChildByTag(kForbidTag, true);
    } else if (!item->getChildByTag(kForbidTag)) {
        KTSprite* forbid = sprite(kCommon, "btnIcon_forbid.png");
        forbid->setPosition(
            KTPoint(item->getContentSize().width / 2, item->getContentSize().height / 2));
        item->addChild(forbid, 1, kForbidTag);
    }
}

void TopNode::soundCallback(KTObject* sender) {
    runTouchDelay(sender, 0.5f);
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    SettingDomain& settings = DataCenter::getInstance()->getSettingDomain();
    // The stored value is flipped, saved as "1" or "0", and the switch's mark is updated to match.
    const bool on = !settings.getIsSoundOn();
    settings.setIsSoundOn(on);
    SaveDatabase::getInstance()->write(DB_SOUND_ON, on ? "1" : "0");
    markSwitch(soundItem, on);
}

void TopNode::musicCallback(KTObject* sender) {
    runTouchDelay(sender, 0.5f);
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    SettingDomain& settings = DataCenter::getInstance()->getSettingDomain();
    const bool on = !settings.getIsMusicOn();
    settings.setIsMusicOn(on);
    SaveDatabase::getInstance()->write(DB_MUSIC_ON, on ? "1" : "0");
    markSwitch(musicItem, on);
    // Turning music on plays the current background track; turning it off pauses it.
    if (on)
        AudioManager::getInstance()->playBackgroundMusic(
            static_cast<MUSIC_BG_ID>(settings.getCurBgMusicId()));
    else
        AudioManager::getInstance()->pauseBackgroundMusic();
}

void TopNode::restoreCallback(KTObject*) {
    PlatformFacade::getInstance()->restorePurchases();
    DataCenter::getInstance()->setPayProductIndex(0);
    // Nothing is added when createTip returns null. At z 999 the tip draws above the bar.
    if (KTNode* wait = ScreenLinks::createTip(8, true, -1, ""))
        addChild(wait, 999);
}
