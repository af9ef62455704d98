// The full-screen boards of the popup: the relive offer, the flash sale and the lottery result.
#include <cstdlib>

#include "Classes/data/DataCenter.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/menus/PopupSupport.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/toolkit/CustomActions.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ParticleEffects.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTArray.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;
using kite::extension::KTScale9Sprite;

namespace {

const char* const kReliveFolder = "images/Scene/Tip/Relive/";
const char* const kSeckillFolder = "images/Scene/Tip/SeckillBuy/";
const char* const kResultFolder = "images/Scene/Tip/LotteryResult/";
const char* const kCommonFolder = "images/Common/";

// Tags each prize icon's number label so mergePrize can find it; the other tag marks the guide
// mask on the top layer's screen node.
constexpr int kPrizeLabelTag = 1436;
constexpr int kGuideMaskTag = 1435;
// Reward types double as the prize icons' node tags and choose the prizeTotals slot: tickets use
// slot 0, coins use slot 1.
constexpr int kRewardCoins = 0;
constexpr int kRewardTickets = 3;
// Indexed by message type minus PackageLotteryMsg_OneTicket, so its seven entries must follow the
// message types in order up to PackageLotteryMsg_Coins3000.
constexpr int kLotteryAmounts[] = {1, 5, 10, 100, 500, 1000, 3000};

// x of icon i in a row of n icons (1-3).
float rowX(int n, int i) {
    // Rows are centred on 278 in result board space. Two icons sit at 187 and 369, 182 apart;
    // three sit at 151, 278 and 405, 127 apart. Any bad n or i gives the centre, so rowX(4, 0)
    // returns 278.
    static const float kRows[3][3] = {{278, 0, 0}, {187, 369, 0}, {151, 278, 405}};
    if (n < 1 || n > 3 || i < 0 || i >= n) {
        return 278;
    }
    return kRows[n - 1][i];
}

// A times sign with its number label at labelPos.
KTSprite* timesSign(int value, const KTPoint& labelPos) {
    // The number label is a child of the sign, so labelPos is in the sign's own space.
    KTSprite* sign = popup::sprite(kSeckillFolder, "seckill_multiply.png");
    KTLabelAtlas* label = popup::numberLabel(value, kSeckillFolder, "seckill_num_prop.png", 11, 20);
    label->setAnchorPoint(KTPoint(0.5f, 0.5f));
    label->setPosition(labelPos);
    sign->addChild(label);
    return sign;
}

void addAt(KTNode* parent, KTNode* child, float x, float y, int z = 0) {
    child->setPosition(KTPoint(x, y));
    parent->addChild(child, z);
}

} // namespace

// ---- kinds 0 and 1 ----

KTScale9Sprite* TipLayer::buildCommonBoard() {
    // The 800x480 panel becomes invisible and serves only as a holder. The leaf board is a
    // separate nine-slice at its centre (400, 240).
    panel->setPreferredSize(KTSize(800, 480));
    panel->setOpacity(0);
    addAt(panel, popup::sprite(kReliveFolder, "relive_backdec.png"), 422, 314);
    std::string nine =
        ResourceUtil::getInstance()->getImagePath(kCommonFolder, "leafBoard_nineSprite.png");
    KTScale9Sprite* board = KTScale9Sprite::create(KTRect(43, 38, 5, 1), nine.c_str());
    board->setPreferredSize(KTSize(497, 308));
    board->setAnchorPoint(KTPoint(0.5f, 0.5f));
    addAt(panel, board, 400, 240);
    // These fixed sizes equal the board's preferred size, and the pieces here and buildFlashSale's
    // close button assume it.
    float w = 497;
    float h = 308;
    addAt(board, popup::sprite(kCommonFolder, "relive_whitebg.png"), w * 0.5f, h * 0.5f);
    addAt(board, popup::sprite(kReliveFolder, "relive_aheaddec.png"), w * 0.5f, 192);
    return board;
}

void TipLayer::buildOfferBoard() {
    // Only kinds 0 and 1 reach here through buildContent.
    KTScale9Sprite* board = buildCommonBoard();
    if (tipType == TipKind_Relive) {
        buildRelive(board);
    } else {
        buildFlashSale(board);
    }
}

void TipLayer::buildRelive(KTScale9Sprite* board) {
    KTSize size = board->getContentSize();
    float w = size.width;
    float h = size.height;
    // The save's first relive is free: its board names no price.
    const bool firstIsFree = DataCenter::getInstance()->getUserDomain().getIsCostFirstRelive() == 0;
    addAt(board, popup::sprite(kReliveFolder, "relive_title.png"), w * 0.5f, h * 0.9f);
    addAt(board,
          popup::sprite(kReliveFolder,
                        firstIsFree ? "relive_ttf_freerelive.png" : "relive_ttf_relive.png"),
          w * 0.5f, h * 0.7f);
    addAt(board, popup::sprite(kReliveFolder, "relive_ttf_suprelive.png"), w * 0.5f, h * 0.3f);
    // Continue sits at 0.7 of the width and the again button at 0.3; the again button is onClose,
    // the refusal path.
    KTMenuItemImage* goOn = popup::imageButton(kReliveFolder, "relive_btn_continue_up.png",
                                               "relive_btn_continue_down.png", this,
                                               menu_selector(TipLayer::onReliveContinue));
    goOn->setPosition(KTPoint(w * 0.7f, h * 0.5f));
    KTMenuItemImage* again =
        popup::imageButton(kReliveFolder, "relive_btn_again_up.png", "relive_btn_again_down.png",
                           this, menu_selector(TipLayer::onClose));
    again->setPosition(KTPoint(w * 0.3f, h * 0.5f));
    KTMenu* menu = KTMenu::create(goOn, again, nullptr);
    menu->setPosition(KTPoint(0, 0));
    board->addChild(menu);

    if (!firstIsFree) {
        // A paid relive polls for the store's result every frame; the free one never pays, so it
        // does not.
        schedule(schedule_selector(TipLayer::checkOfferPurchase));
        return;
    }
    // The guided first relive: free, not refusable, no pop-in.
    popAnimated = false;
    // This makes onClose ignore the again button, and popAnimated being false skips the
    // constructor's pop-in.
    m_guided = true;
    // The mask goes onto the top layer's screen node at z 9999, not into this popup; without that
    // node there is no mask.
    KTNode* top = popup::screenNode(DataCenter::getInstance()->getTopLayer());
    if (!top) {
        return;
    }
    // The hole is the continue button's world position, with a 150x80 size. The default
    // ReliveGuide returns null, so then no mask is added.
    KTPoint hole = menu->convertToWorldSpace(goOn->getPosition());
    if (KTNode* mask = ReliveGuide::get()->createMask(hole, KTSize(150, 80))) {
        top->addChild(mask, 9999, kGuideMaskTag);
        guideMask = mask;
    }
}

void TipLayer::buildFlashSale(KTScale9Sprite* board) {
    KTSize size = board->getContentSize();
    float w = size.width;
    float h = size.height;
    // Four reward pictures sit on a row at y 129, with times signs for FlashSale::kContents[0..3]
    // below them at y 93.
    addAt(board, popup::sprite(kSeckillFolder, "seckill_title.png"), w * 0.5f, h * 0.9f);
    addAt(board, popup::sprite(kSeckillFolder, "seckill_des.png"), w * 0.5f, 166);
    addAt(board, popup::sprite(kSeckillFolder, "award_charge.png"), 155, 129);
    addAt(board, popup::sprite(kSeckillFolder, "award_morecoin.png"), 222, 129);
    addAt(board, popup::sprite(kSeckillFolder, "award_redheart.png"), 280, 129);
    addAt(board, popup::sprite("images/Scene/MainGame/top/", "coin.png"), 342, 129);
    addAt(board, timesSign(FlashSale::kContents[0], KTPoint(25, 10)), 151, 93);
    addAt(board, timesSign(FlashSale::kContents[1], KTPoint(25, 10)), 211, 93);
    addAt(board, timesSign(FlashSale::kContents[2], KTPoint(25, 10)), 273, 93);
    addAt(board, timesSign(FlashSale::kContents[3], KTPoint(37, 10)), 324, 93);
    KTMenuItemImage* close =
        popup::imageButton(kSeckillFolder, "seckill_btn_close_up.png", "seckill_btn_close_down.png",
                           this, menu_selector(TipLayer::onClose));
    // The literal 497 and 308 equal the board size set in buildCommonBoard.
    close->setPosition(KTPoint(497 * 0.9f, 308 * 0.95f));
    buyItem = popup::imageButton(kSeckillFolder, "seckill_btn_sure_up.png",
                                 "seckill_btn_sure_down.png", this, menu_selector(TipLayer::onBuy));
    buyItem->setPosition(KTPoint(w * 0.5f, h * 0.17f));
    KTMenu* menu = KTMenu::create(buyItem, close, nullptr);
    menu->setPosition(KTPoint(0, 0));
    board->addChild(menu);
    // Both buy and close stay live while this polls; a confirmed sale closes through
    // onClose(buyItem).
    schedule(schedule_selector(TipLayer::checkOfferPurchase));
}

// ---- kind 7 ----

KTPoint TipLayer::lotteryBoxPlace() const {
    // tipParam chooses box 0, 1 or 2 at 20%, 50% or 80% of the width; any other value gives the
    // middle. For example, tipParam 2 gives (640, 240).
    static const float kShares[] = {0.2f, 0.5f, 0.8f};
    int box = tipParam >= 0 && tipParam <= 2 ? tipParam : 1;
    return KTPoint(800 * kShares[box], 480 * 0.5f);
}

void TipLayer::buildLotteryResult() {
    const float W = 800;
    const float H = 480;
    panel->setPreferredSize(KTSize(W, H));
    panel->setOpacity(0);
    // The light sits at z 1 behind the result board at z 2, and the fireworks start 0.4 s in.
    addAt(panel, popup::sprite(kResultFolder, "lotteryResult_light.png"), W * 0.5f, H * 0.5f, 1);
    panel->runAction(KTSequence::create(
        KTDelayTime::create(0.4f),
        KTCallFunc::create(this, callfunc_selector(TipLayer::playFireworks)), nullptr));

    resultBoard = popup::sprite(kResultFolder, "lotteryResult_bg.png");
    addAt(panel, resultBoard, W * 0.5f, H * 0.5f, 2);
    float boardWidth = resultBoard->getContentSize().width;
    addAt(resultBoard, popup::sprite("images/Scene/Active/", "lottery_result_title.png"),
          boardWidth * 0.5f, 310);

    // The button stays hidden until finishLotteryPrizes has laid out the final row.
    resultOkItem =
        popup::imageButton(kCommonFolder, "btn_lightgreen_up.png", "btn_lightgreen_up.png", this,
                           menu_selector(TipLayer::onClose));
    resultOkItem->setPosition(KTPoint(boardWidth * 0.5f, 125));
    KTSprite* icon = popup::sprite(kCommonFolder, "btnIcon_green_close.png");
    icon->setPosition(KTPoint(resultOkItem->getContentSize().width * 0.5f,
                              resultOkItem->getContentSize().height * 0.5f));
    resultOkItem->addChild(icon);
    KTMenu* menu = KTMenu::create(resultOkItem, nullptr);
    menu->setPosition(KTPoint(0, 0));
    resultBoard->addChild(menu);
    resultOkItem->setVisible(false);

    // Slot 0 holds the ticket total and slot 1 the coin total. The delays are zero, so each prize
    // follows the last as soon as its own animation ends.
    prizeTotals = {0, 0};
    prizeMergeDelay = 0.0f;
    prizeNextDelay = 0.0f;
    prizeScaleTime = 0.1f;
    prizeMoveTime = 0.05f;
    prizeIcons = KTArray::createWithCapacity(2);
    // Retained here and released in the destructor.
    prizeIcons->retain();

    // The board grows from the chosen box to the centre over 0.2 s, and the prize chain starts
    // after the same 0.2 s.
    resultBoard->setScale(0.0f);
    resultBoard->setPosition(lotteryBoxPlace());
    resultBoard->runAction(KTSpawn::create(KTMoveTo::create(0.2f, KTPoint(W * 0.5f, H * 0.5f)),
                                           KTScaleTo::create(0.2f, 1.0f), nullptr));
    runAction(KTSequence::create(
        KTDelayTime::create(0.2f),
        KTCallFunc::create(this, callfunc_selector(TipLayer::nextLotteryPrize)), nullptr));
    // Cleared so the constructor skips the pop-in; onClose sends this kind to closeLotteryResult
    // instead of popOut.
    popAnimated = false;
}

void TipLayer::nextLotteryPrize() {
    MessageQueue* queue = MessageQueue::packageLotteryLayerQueue();
    // A message of a type without a prize is skipped, so the chain always reaches its end.
    while (queue->size() > 0) {
        // Each popped message is deleted here, whether or not it carries a prize.
        Message* message = queue->pop();
        int type = message ? message->getType() : -1;
        delete message;
        if (type >= PackageLotteryMsg_OneTicket && type <= PackageLotteryMsg_Coins3000) {
            // For example, the fifth prize type (index 4) maps to coins with amount 500.
            int reward = type <= PackageLotteryMsg_TenTickets ? kRewardTickets : kRewardCoins;
            showLotteryPrize(reward, kLotteryAmounts[type - PackageLotteryMsg_OneTicket]);
            return;
        }
    }
    // An empty queue ends the chain with the final layout.
    finishLotteryPrizes();
}

void TipLayer::showLotteryPrize(int rewardType, int amount) {
    int n = static_cast<int>(prizeIcons->count());
    KTSprite* icon = createPrizeIcon(rewardType, amount);
    // Each branch ends its sequence with this call, so prizes show one after another until the
    // queue is empty.
    auto next = [this] {
        return KTCallFunc::create(this, callfunc_selector(TipLayer::nextLotteryPrize));
    };
    auto grow = [this] { return KTEaseBackOut::create(KTScaleTo::create(prizeScaleTime, 1.0f)); };
    // The first icon starts at full size in the centre; its grow step changes nothing and only
    // keeps the chain timing.
    if (n == 0) {
        icon->setScale(1.0f);
        icon->setPosition(KTPoint(rowX(1, 0), 189));
        prizeIcons->addObject(icon);
        prizeTotals[rewardType == kRewardTickets ? 0 : 1] = amount;
        icon->runAction(
            KTSequence::create(grow(), KTDelayTime::create(prizeNextDelay), next(), nullptr));
        return;
    }
    // Shown icons slide to the row of n+1. With one shown, it moves to 187 and the new icon
    // appears at 369.
    for (int i = 0; i < n; ++i) {
        auto* shown = static_cast<KTNode*>(prizeIcons->objectAtIndex(i));
        shown->runAction(
            KTEaseBackOut::create(KTMoveTo::create(prizeMoveTime, KTPoint(rowX(n + 1, i), 189))));
    }
    icon->setScale(0.0f);
    icon->setPosition(KTPoint(rowX(n + 1, n), 189));
    // An icon of a type already shown grows, flies into that icon's slot and merges. The row was
    // laid out for n+1 anyway, and finishLotteryPrizes re-spaces it by the real count.
    int index = findPrizeIndex(rewardType);
    if (index < 0) {
        prizeIcons->addObject(icon);
        prizeTotals[rewardType == kRewardTickets ? 0 : 1] = amount;
        icon->runAction(KTSequence::create(KTDelayTime::create(prizeMoveTime), grow(),
                                           KTDelayTime::create(prizeNextDelay), next(), nullptr));
        return;
    }
    icon->runAction(KTSequence::create(
        KTDelayTime::create(prizeMoveTime), grow(), KTDelayTime::create(prizeMergeDelay),
        KTEaseBackIn::create(KTMoveTo::create(prizeMoveTime, KTPoint(rowX(n + 1, index), 189))),
        KTCallFuncN::create(this, callfuncN_selector(TipLayer::mergePrize)),
        KTDelayTime::create(prizeNextDelay), next(), nullptr));
}

KTSprite* TipLayer::createPrizeIcon(int rewardType, int amount) {
    KTSprite* icon =
        popup::sprite(kResultFolder, rewardType == kRewardCoins ? "lotteryResult_lumbra.png"
                                                                : "lotteryResult_ticket.png");
    // Tagged with the reward type, which findPrizeIndex and mergePrize read back.
    resultBoard->addChild(icon, 1, rewardType);
    KTLabelAtlas* label =
        popup::numberLabel(amount, "images/Scene/MainGame/top/", "metreNum.png", 25, 32);
    label->setScale(0.6f);
    // The amount sits at the icon's bottom right corner, at 0.6 scale.
    label->setAnchorPoint(KTPoint(1.0f, 0.0f));
    label->setPosition(KTPoint(icon->getContentSize().width, 0));
    icon->addChild(label, 1, kPrizeLabelTag);
    return icon;
}

int TipLayer::findPrizeIndex(int rewardType) {
    if (!prizeIcons) {
        return -1;
    }
    int found = -1;
    // Returns the last match. Since each type is added to prizeIcons only once, that is the only
    // match.
    for (unsigned i = 0; i < prizeIcons->count(); ++i) {
        if (static_cast<KTNode*>(prizeIcons->objectAtIndex(i))->getTag() == rewardType) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

void TipLayer::mergePrize(KTNode* icon) {
    auto* label = static_cast<KTLabelAtlas*>(icon->getChildByTag(kPrizeLabelTag));
    // The amount is read back from the merging icon's label text, and the icon is hidden but stays
    // on the board.
    int amount = label ? std::atoi(label->getString()) : 0;
    int rewardType = icon->getTag();
    icon->setVisible(false);
    int index = findPrizeIndex(rewardType);
    if (index < 0) {
        return;
    }
    auto* target = static_cast<KTNode*>(prizeIcons->objectAtIndex(index));
    auto* targetLabel = static_cast<KTLabelAtlas*>(target->getChildByTag(kPrizeLabelTag));
    // Coins roll over 1 s from the old total to the new one; tickets jump at once. For example,
    // coins 100 then 500 roll the label from 100 to 600.
    if (rewardType == kRewardCoins) {
        int old = prizeTotals[1];
        prizeTotals[1] += amount;
        if (targetLabel) {
            targetLabel->runAction(KTRollNumberFromTo::create(1.0f, old, prizeTotals[1]));
        }
    } else {
        int old = prizeTotals[0];
        prizeTotals[0] += amount;
        if (targetLabel) {
            targetLabel->setString(toString(old + amount).c_str());
        }
    }
}

void TipLayer::finishLotteryPrizes() {
    int n = static_cast<int>(prizeIcons->count());
    for (int i = 0; i < n; ++i) {
        auto* icon = static_cast<KTNode*>(prizeIcons->objectAtIndex(i));
        // The final row sits 20 higher (y 209) than the row used while prizes arrive (189).
        icon->runAction(
            KTEaseBackOut::create(KTMoveTo::create(prizeMoveTime, KTPoint(rowX(n, i), 209))));
    }
    resultOkItem->setVisible(true);
}

void TipLayer::closeLotteryResult() {
    // Set before the animation so repeated taps during the 0.2 s shrink are ignored.
    m_closing = true;
    resultBoard->runAction(KTSequence::create(
        KTSpawn::create(KTMoveTo::create(0.2f, lotteryBoxPlace()), KTScaleTo::create(0.2f, 0.0f),
                        nullptr),
        KTCallFunc::create(this, callfunc_selector(TipLayer::closeNow)), nullptr));
}

void TipLayer::playFireworks() {
    const float W = 800;
    const float H = 480;
    GameTools* tools = GameTools::getInstance();
    KTArray* shots = KTArray::createWithCapacity(15);
    // Fifteen shots, each at a random start between 0 and 5 s and a random place at least 50 from
    // the panel's edges. Effects the manager fails to create are skipped.
    for (int i = 0; i < 15; ++i) {
        float start = tools->randomFloat(0, 5);
        KTParticleSystemQuad* fireworks =
            ParticleManager::getInstance()->createParticle(PARTICLE_FIREWORKS);
        if (!fireworks) {
            continue;
        }
        fireworks->setAutoRemoveOnFinish(true);
        fireworks->setPosition(
            KTPoint(tools->randomFloat(50, W - 50), tools->randomFloat(50, H - 50)));
        shots->addObject(KTSequence::create(KTDelayTime::create(start),
                                            KTAddChild::create(fireworks, 1), nullptr));
    }
    if (shots->count() > 0) {
        // The spawn starts every delayed shot together; with no shot created it is not run.
        panel->runAction(KTSpawn::create(shots));
    }
    // Schedules itself again every 5 s, so fireworks go on for as long as the panel runs actions.
    panel->runAction(KTSequence::create(
        KTDelayTime::create(5.0f),
        KTCallFunc::create(this, callfunc_selector(TipLayer::playFireworks)), nullptr));
}
