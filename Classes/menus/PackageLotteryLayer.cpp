/*
 * Runs the coin lottery. init drops three box panels in from above, each with a buy button tagged
 * 56 + box index, a pulsing box and its coin price. onBuy locks all buy buttons, stops the pulses,
 * charges the coins, empties the lottery message queue, performs the box's number of draws and
 * plays the opening animation. Midway through, the animation adds the result popup, which is given
 * openedBox, and at its end it restarts the pulse. Each draw grants its reward at once and pushes
 * one message, so after a purchase the queue holds one message per draw of that purchase.
 */
#include "Classes/menus/PackageLotteryLayer.h"

#include "Classes/data/DataCenter.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/menus/ActiveLayer.h"
#include "Classes/menus/PopupSupport.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/toolkit/CustomActions.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTFadeIn.h"
#include "kite/actions/KTFadeOut.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRepeat.h"
#include "kite/actions/KTRotateTo.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;

// Prices and draw counts pair by index: box 0 costs 1000 coins for 1 draw, box 1 costs 3500 for 5,
// and box 2 costs 12000 for 20.
const int PackageLotteryLayer::kBoxPrices[kBoxCount] = {1000, 3500, 12000};
const int PackageLotteryLayer::kBoxDraws[kBoxCount] = {1, 5, 20};
// Read as consecutive ranges of 0-99: prize 0 covers 0-29, prize 1 covers 30-34, prize 2 is 35,
// prize 3 covers 36-65, prize 4 covers 66-85, prize 5 covers 86-95, prize 6 covers 96-99, and
// prize 7 covers nothing.
const int PackageLotteryLayer::kPrizeChances[kPrizeCount] = {30, 5, 1, 30, 20, 10, 4, 0};
// Indexed by prizes 0-6. drawOnce returns before reading this table for prize 7, which is why the
// table has one entry fewer.
const int PackageLotteryLayer::kPrizeAmounts[kPrizeCount - 1] = {1, 5, 10, 100, 500, 1000, 3000};

namespace {

const char* const kFolder = "images/Scene/Lottery/";
constexpr int kBuyTagBase = 56;
// kNoPrize is the last prize index. kLastTicketPrize splits the ticket prizes (0-2) from the coin
// prizes (3-6). The two reward constants are the kinds passed to grantReward.
constexpr int kNoPrize = 7;
constexpr int kLastTicketPrize = 2;
constexpr int kRewardCoins = 0;
constexpr int kRewardTickets = 3;

struct BoxLook {
    const char* panel;
    const char* box;
    float x;
};
const BoxLook kBoxes[PackageLotteryLayer::kBoxCount] = {
    {"lottery_bg_001.png", "lottery_box_001.png", 150},
    {"lottery_bg_002.png", "lottery_box_002.png", 415},
    {"lottery_bg_003.png", "lottery_box_003.png", 680},
};

} // namespace

PackageLotteryLayer::~PackageLotteryLayer() = default;

bool PackageLotteryLayer::init() {
    if (!KTLayer::init()) {
        return false;
    }
    KTNode* root = popup::designRoot();
    addChild(root);
    float windowHeight = GameTools::getInstance()->winSize.height;
    // Pointers to the named members let one loop fill buyItemN, panelN and boxN by index.
    KTMenuItemSprite** buys[] = {&buyItem1, &buyItem2, &buyItem3};
    KTSprite** panels[] = {&panel1, &panel2, &panel3};
    KTSprite** boxes[] = {&box1, &box2, &box3};
    for (int k = 0; k < kBoxCount; ++k) {
        KTSprite* panel = popup::sprite(kFolder, kBoxes[k].panel);
        panel->setPosition(KTPoint(kBoxes[k].x, 235));
        root->addChild(panel);
        *panels[k] = panel;

        KTMenuItemSprite* buy =
            KTMenuItemSprite::create(popup::sprite(kFolder, "lottery_btn_buy_up.png"),
                                     popup::sprite(kFolder, "lottery_btn_buy_down.png"), this,
                                     menu_selector(PackageLotteryLayer::onBuy));
        buy->setTag(kBuyTagBase + k);
        buy->setPosition(KTPoint(panel->getContentSize().width * 0.5f, 51));
        KTMenu* menu = KTMenu::create(buy, nullptr);
        menu->setPosition(KTPoint(0, 0));
        panel->addChild(menu);
        *buys[k] = buy;

        KTSprite* box = popup::sprite(kFolder, kBoxes[k].box);
        box->setPosition(KTPoint(116, 203));
        panel->addChild(box);
        *boxes[k] = box;
        // boxList keeps the boxes in index order; openBox indexes it by box number, and the pulse
        // iterates over it.
        boxList.push_back(box);

        KTSprite* coin = popup::sprite("images/Scene/Shop/", "shop_Icon_coin.png");
        coin->setPosition(KTPoint(84, 102));
        panel->addChild(coin);
        KTLabelAtlas* price =
            popup::numberLabel(kBoxPrices[k], "images/Scene/MainGame/top/", "metreNum.png", 25, 32);
        price->setScale(0.6f);
        price->setAnchorPoint(KTPoint(0.5f, 0.5f));
        price->setPosition(KTPoint(129, 102));
        panel->addChild(price);

        // Each panel starts one window height above its slot and eases down into place over 0.3 s.
        panel->setPosition(panel->getPosition() + KTPoint(0, windowHeight));
        panel->runAction(KTEaseBackOut::create(KTMoveBy::create(0.3f, KTPoint(0, -windowHeight))));
    }
    KTMenuItemLabel* back =
        KTMenuItemLabel::create(popup::sprite("images/Common/", "btn_back_up.png"), this,
                                menu_selector(PackageLotteryLayer::onBack));
    back->setPosition(KTPoint(40, 446));
    KTMenu* backMenu = KTMenu::create(back, nullptr);
    backMenu->setPosition(KTPoint(0, 0));
    root->addChild(backMenu);

    startBoxPulse();
    // -1 means no box has been opened yet.
    openedBox = -1;
    return true;
}

KTMenuItemSprite* PackageLotteryLayer::getBuyItem(int box) const {
    KTMenuItemSprite* const items[] = {buyItem1, buyItem2, buyItem3};
    return box >= 0 && box < kBoxCount ? items[box] : nullptr;
}

void PackageLotteryLayer::startBoxPulse() {
    for (KTSprite* box : boxList) {
        box->setScale(1.0f);
        // After a 0.3 s pause, each box swells to 1.1 over 1 s and eases back over 3 s, repeated
        // 999 times. Resetting the scale first keeps a pulse that was cut off mid-swell from
        // restarting large.
        box->runAction(KTSequence::create(
            KTDelayTime::create(0.3f),
            KTRepeat::create(KTSequence::create(KTScaleTo::create(1.0f, 1.1f),
                                                KTScaleTo::create(3.0f, 1.0f), nullptr),
                             999),
            nullptr));
    }
}

void PackageLotteryLayer::onBuy(KTObject* sender) {
    for (int k = 0; k < kBoxCount; ++k) {
        // Locks all three buttons for 4 s, which covers the opening animation up to the restart of
        // the pulse.
        getBuyItem(k)->runAction(KTTouchDelay::create(4.0f));
    }
    for (KTSprite* box : boxList) {
        // The pulse is stopped so the open animation starts from scale 1.
        box->stopAllActions();
        box->setScale(1.0f);
    }
    popup::playClick();
    auto* item = dynamic_cast<KTNode*>(sender);
    int box = item ? item->getTag() - kBuyTagBase : -1;
    if (box < 0 || box >= kBoxCount) {
        return;
    }
    DataCenter* dc = DataCenter::getInstance();
    // Too few coins: the wallet opens the no-coin popup itself.
    if (!dc->getUserDomain().addGoldCount(-kBoxPrices[box])) {
        return;
    }
    PlatformFacade::getInstance()->logEvent(7, box, dc->getPlayCount());
    // Prizes of an earlier opening that never showed do not join this result.
    MessageQueue* queue = MessageQueue::packageLotteryLayerQueue();
    // Messages popped here are deleted by this loop.
    while (queue->size() > 0) {
        delete queue->pop();
    }
    // Box 2 therefore runs 20 draws, each granting its reward and posting its message before the
    // animation starts.
    for (int i = 0; i < kBoxDraws[box]; ++i) {
        drawOnce();
    }
    openBox(box);
}

int PackageLotteryLayer::drawPrize() {
    // Example: r = 36 skips the ranges of prizes 0-2 (0-29, 30-34, 35) and falls into prize 3's
    // range of 36-65, so this draw is worth 100 coins.
    int r = GameTools::getInstance()->randomInt(0, 99);
    int low = 0;
    for (int prize = 0; prize < kPrizeCount; ++prize) {
        int high = low + kPrizeChances[prize];
        if (r >= low && r < high) {
            return prize;
        }
        low = high;
    }
    // Reached only when r lies outside every range, since prize 7's own range is empty.
    return kNoPrize;
}

void PackageLotteryLayer::drawOnce() {
    int prize = drawPrize();
    Message* message = Message::create();
    // The message type encodes the prize as an offset from PackageLotteryMsg_OneTicket, and the
    // no-prize case is posted as well, so every draw gets a message.
    message->setType(PackageLotteryMsg_OneTicket + prize);
    MessageQueue::packageLotteryLayerQueue()->push(message);
    if (prize == kNoPrize) {
        return;
    }
    // Example: prize 1 grants 5 of reward kind 3, and prize 5 grants 1000 of kind 0.
    int reward = prize <= kLastTicketPrize ? kRewardTickets : kRewardCoins;
    DataCenter::getInstance()->grantReward(reward, kPrizeAmounts[prize], 0, false);
}

void PackageLotteryLayer::openBox(int box) {
    // Stored before the animation so showResult, which the animation calls, knows which box was
    // opened.
    openedBox = box;
    KTSprite* sprite = boxList[static_cast<size_t>(box)];
    // Timeline: roll for 0.3 s, snap upright in 0.05 s, hold 1 s, then grow to 1.5 while fading
    // out over 0.4 s. The result popup is added next, followed by a 0.2 s pause, a shrink back to
    // 1 while fading in over 0.4 s, a 1 s hold, and the pulse restart. That is about 3.35 s,
    // within the 4 s button lock.
    sprite->runAction(KTSequence::create(
        KTFallOffRoll::create(0.3f, 4, 10), KTRotateTo::create(0.05f, 0), KTDelayTime::create(1.0f),
        KTSpawn::create(KTEaseBackIn::create(KTScaleTo::create(0.4f, 1.5f)),
                        KTFadeOut::create(0.4f), nullptr),
        KTCallFunc::create(this, callfunc_selector(PackageLotteryLayer::showResult)),
        KTDelayTime::create(0.2f),
        KTSpawn::create(KTEaseBackIn::create(KTScaleTo::create(0.4f, 1.0f)), KTFadeIn::create(0.4f),
                        nullptr),
        KTDelayTime::create(1.0f),
        KTCallFunc::create(this, callfunc_selector(PackageLotteryLayer::startBoxPulse)), nullptr));
}

void PackageLotteryLayer::showResult() {
    // Added at z 20, above the panels, with the opened box index passed to the popup.
    if (TipLayer* result = TipLayer::create(TipKind_LotteryResult, true, openedBox, "")) {
        addChild(result, 20);
    }
}

void PackageLotteryLayer::onBack(KTObject* sender) {
    // Keeps a second back press from starting another slide and a second removal.
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    popup::pressed(sender);
    float windowHeight = GameTools::getInstance()->winSize.height;
    for (KTSprite* panel : {panel1, panel2, panel3}) {
        panel->runAction(KTEaseBackIn::create(KTMoveBy::create(0.3f, KTPoint(0, windowHeight))));
    }
    // Only an ActiveLayer parent is told to show its board again; any other parent is left as it
    // is.
    if (auto* activities = dynamic_cast<ActiveLayer*>(getParent())) {
        activities->showBoard();
    }
    // Removal waits 0.3 s, the length of the slide-out.
    runAction(KTSequence::create(
        KTDelayTime::create(0.3f),
        KTCallFunc::create(this, callfunc_selector(PackageLotteryLayer::removeFromParent)),
        nullptr));
}
