/*
 * Builds and runs the general popup. create checks the kind, the constructor lays out a fitted
 * panel and fills it by kind, and closing either shrinks the panel away or removes the layer at
 * once. Purchases go through PlatformFacade and are watched by per-frame schedules that poll
 * DataCenter's pay flags. The offer boards hand over goods once the ledger confirms them, and the
 * wait box turns into a result message with an OK button. A file-wide counter of wait boxes on
 * stage lets screens ask whether a purchase is still pending.
 */
#include "Classes/menus/TipLayer.h"

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/menus/CoinTicketShopLayer.h"
#include "Classes/menus/PopupScreens.h"
#include "Classes/menus/PopupSupport.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/CustomActions.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/Message.h"
#include "Classes/toolkit/MessageQueue.h"
#include "Classes/toolkit/MessageTypes.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTRotateBy.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTLog.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;
using kite::extension::KTScale9Sprite;

namespace {

// Raised in onEnter and lowered in onExit, each at most once per layer through m_waitCounted, so a
// box that is removed and added again is counted again only after it left.
int s_waitBoxesOnStage = 0;

const char* const kTipFolder = "images/Scene/Tip/";
const char* const kSeckillFolder = "images/Scene/Tip/SeckillBuy/";

const char* const kWaitText = "请稍侯";
const char* const kRestoreWaitText = "已购商品恢复中,请稍侯，恢复商品不收任何费用";
const char* const kPayFailedText = "抱歉，购买失败，并未扣款，请检查网络后重新购买！";
const char* const kRestoreFailedText = "抱歉，购买恢复失败";
const char* const kRestoreDoneText = "所有已购商品恢复成功";

// Product indices passed to PlatformFacade::pay and matched against DataCenter's pay product index
// in checkOfferPurchase.
constexpr int kProductFlashSale = 5;
constexpr int kProductRelive = 6;

DataCenter* data() {
    return DataCenter::getInstance();
}

// Installed before main wherever the popup is linked in, so the data layer's tips and wait
// boxes show from the first frame.
const bool s_popupScreensInstalled = [] {
    PopupScreens::install();
    return true;
}();

} // namespace

TipLayer* TipLayer::create(int tipType, bool isSwallowTouch, int tipParam,
                           const std::string& tipText) {
    // The bounds rely on TipKind_Relive and TipKind_PurchaseWait being the first and last
    // enumerators, so a new kind past 8 must move this check.
    if (tipType < TipKind_Relive || tipType > TipKind_PurchaseWait) {
        // Such a popup would show an empty panel that nothing closes.
        KTLog("TipLayer: kind %d refused, kinds are 0-8", tipType);
        return nullptr;
    }
    // The constructor is private and already builds all the content, so the layer is complete when
    // it is returned.
    auto* layer = new TipLayer(tipType, isSwallowTouch, tipParam, tipText);
    layer->autorelease();
    return layer;
}

TipLayer::TipLayer(int tipType_, bool isSwallowTouch_, int tipParam_, const std::string& tipText_)
    : DialogLayer(true), tipType(tipType_), isSwallowTouch(isSwallowTouch_), tipParam(tipParam_),
      tipText(tipText_) {
    // DialogLayer's setup runs before any child is added; its result is not checked.
    init();
    GameTools* tools = GameTools::getInstance();
    // contentRoot has the design size, is centred on the window and is fit-scaled at the end of
    // the setup, so every panel coordinate below is in design units whatever the screen size.
    contentRoot = KTNode::create();
    contentRoot->setContentSize(tools->designSize);
    contentRoot->setAnchorPoint(KTPoint(0.5f, 0.5f));
    contentRoot->setPosition(KTPoint(tools->winSize.width / 2, tools->winSize.height / 2));
    addChild(contentRoot, 10);

    std::string nine =
        ResourceUtil::getInstance()->getImagePath(kTipFolder, "tipLayer_nineSprite.png");
    // The default 400x300 panel; buildWaitBox, buildCommonBoard and buildLotteryResult change its
    // preferred size afterwards.
    panel = KTScale9Sprite::create(KTRect(14, 15, 1, 1), nine.c_str());
    panel->setPreferredSize(KTSize(400, 300));
    panel->setAnchorPoint(KTPoint(0.5f, 0.5f));
    panel->setPosition(
        KTPoint(contentRoot->getContentSize().width / 2, contentRoot->getContentSize().height / 2));
    contentRoot->addChild(panel);
    tools->setFitScale(contentRoot);

    // Builders can clear popAnimated (guided relive, lottery result), so the pop-in check has to
    // come after this call.
    buildContent();

    if (popAnimated) {
        // The fitted scale is the target: the panel starts at 0.3 and eases back out to it over
        // 0.4 s.
        float scale = panel->getScale();
        panel->setScale(0.3f);
        panel->runAction(KTSequence::create(
            KTEaseBackOut::create(KTScaleTo::create(0.4f, scale)),
            KTCallFunc::create(this, callfunc_selector(TipLayer::onPopInDone)), nullptr));
    }
}

TipLayer::~TipLayer() {
    // Only buildLotteryResult creates and retains prizeIcons, so only that kind has something to
    // release.
    if (prizeIcons) {
        prizeIcons->release();
    }
}

bool TipLayer::ktTouchBegan(KTTouch*, KTEvent*) {
    // When true the popup claims every touch, so nothing below reacts; when false touches fall
    // through to the screen beneath.
    return isSwallowTouch;
}

void TipLayer::onEnter() {
    DialogLayer::onEnter();
    // Only wait boxes count, and the flag keeps a repeated onEnter from counting twice.
    if (tipType == TipKind_PurchaseWait && !m_waitCounted) {
        m_waitCounted = true;
        ++s_waitBoxesOnStage;
    }
}

void TipLayer::onExit() {
    // Undoes only what onEnter counted, before the base class leaves.
    if (m_waitCounted) {
        m_waitCounted = false;
        --s_waitBoxesOnStage;
    }
    DialogLayer::onExit();
}

bool TipLayer::isPurchaseWaiting() {
    // True when at least one wait box from any screen is on stage.
    return s_waitBoxesOnStage > 0;
}

void TipLayer::buildContent() {
    // Kinds 0 and 1 share the offer board, which picks relive or flash sale inside it. The award
    // lists pass 0 for big and 1 for small, and the shortage board takes true for tickets and
    // false for coins.
    switch (tipType) {
        case TipKind_Relive:
        case TipKind_FlashSale:
            buildOfferBoard();
            break;
        case TipKind_AwardListBig:
            buildAwardList(0);
            break;
        case TipKind_AwardListSmall:
            buildAwardList(1);
            break;
        case TipKind_NoTicket:
            buildShortage(true);
            break;
        case TipKind_NoCoin:
            buildShortage(false);
            break;
        case TipKind_Message:
            buildMessage();
            break;
        case TipKind_LotteryResult:
            buildLotteryResult();
            break;
        case TipKind_PurchaseWait:
            buildWaitBox();
            break;
        default:
            break;
    }
}

// ---- closing ----

void TipLayer::closeNow() {
    // Removal runs onExit, which drops the wait counter if this layer was a wait box.
    removeFromParentAndCleanup(true);
}

void TipLayer::popOut() {
    // Repeated taps would otherwise stack a second shrink and a second removal.
    if (m_closing) {
        return;
    }
    m_closing = true;
    panel->runAction(KTSequence::create(
        KTEaseBackIn::create(KTScaleTo::create(0.3f, 0.05f)),
        KTCallFunc::create(this, callfunc_selector(TipLayer::closeNow)), nullptr));
}

// Sets m_closing without checking it, so onClose and popOut ignore taps while this delayed close
// is pending.
void TipLayer::popOutAfter(float delay) {
    m_closing = true;
    panel->runAction(KTSequence::create(
        KTDelayTime::create(delay), KTEaseBackIn::create(KTScaleTo::create(0.3f, 0.05f)),
        KTCallFunc::create(this, callfunc_selector(TipLayer::closeNow)), nullptr));
}

void TipLayer::pushTopLayerMessage(int type) {
    Message* message = Message::create();
    message->setType(type);
    MessageQueue::topLayerQueue()->push(message);
}

void TipLayer::onClose(KTObject* sender) {
    // The guided first relive cannot be closed while it is still unused; this is checked before
    // m_closing.
    if (tipType == TipKind_Relive && m_guided &&
        data()->getUserDomain().getIsCostFirstRelive() == 0) {
        return; // the guided first relive cannot be refused
    }
    if (m_closing) {
        return;
    }
    AudioManager::getInstance()->stopAllEffects();
    popup::pressed(sender);
    // The lottery result has its own shrink-back and sends no message.
    if (tipType == TipKind_LotteryResult) {
        closeLotteryResult();
        return;
    }
    // Each offer reports its refusal to the top layer before the popup goes, so the run's screen
    // can move on while this one is still shrinking.
    if (tipType == TipKind_FlashSale) {
        pushTopLayerMessage(TopLayerMsg_OfferRelive);
    } else if (tipType == TipKind_Relive) {
        pushTopLayerMessage(TopLayerMsg_ReliveRefused);
    }
    if (popAnimated) {
        popOut();
    } else {
        // Without the pop-in the layer goes at once, but m_closing is still set so later taps are
        // ignored.
        m_closing = true;
        closeNow();
    }
}

void TipLayer::onBuy(KTObject* sender) {
    popup::playClick();
    switch (tipType) {
        case TipKind_FlashSale: {
            // The flash sale stays open while the purchase runs. A wait box is added above it at z
            // 999, and checkOfferPurchase keeps polling for the result.
            PlatformFacade::getInstance()->pay(kProductFlashSale);
            PlatformFacade::getInstance()->logEvent(5, data()->getPlayCount(), 0);
            if (TipLayer* wait = TipLayer::create(TipKind_PurchaseWait, true, -1, "")) {
                addChild(wait, 999);
            }
            break;
        }
        case TipKind_NoTicket: {
            // The parent is read before onClose, because a close without animation removes this
            // layer at once and its parent would be gone.
            KTNode* parent = getParent();
            onClose(sender);
            if (parent) {
                if (CoinTicketShopLayer* shop = CoinTicketShopLayer::create(1)) {
                    parent->addChild(shop, 20);
                    // Both shortage paths open the coin ticket shop under the same parent at z 20
                    // (page 1 for tickets, 0 for coins) and record opener 1.
                    data()->setCoinShopOpener(1);
                }
            }
            break;
        }
        case TipKind_NoCoin: {
            KTNode* parent = getParent();
            onClose(sender);
            // An already open coin shop is only switched to page 0, so a second one is never
            // stacked.
            if (CoinTicketShopLayer* open = data()->getCoinTicketShopLayer()) {
                open->switchLabel(0);
            } else if (parent) {
                if (CoinTicketShopLayer* shop = CoinTicketShopLayer::create(0)) {
                    parent->addChild(shop, 20);
                    data()->setCoinShopOpener(1);
                }
            }
            break;
        }
        default:
            break;
    }
}

// The ready-screen message is posted only while a ready layer exists; the popup closes either way.
void TipLayer::onOpenActivities(KTObject* sender) {
    popup::playClick();
    if (data()->getReadyLayer()) {
        popup::postReadyMessage(5);
    }
    onClose(sender);
}

void TipLayer::onPopInDone() {}

// ---- the end-of-run offers ----

void TipLayer::onReliveContinue(KTObject*) {
    popup::playClick();
    // The unused first relive is granted directly with no store and no top-layer message, then
    // closes at once.
    if (data()->getUserDomain().getIsCostFirstRelive() == 0) {
        data()->grantReward(5, 1, 0, true);
        closeNow();
        return;
    }
    PlatformFacade::getInstance()->pay(kProductRelive);
    int distance = 0;
    if (CurRankDomain* run = data()->getCurRankDomain()) {
        distance = run->getDistance();
    }
    // Integer steps: a distance of 45000 gives 45000/40 = 1125, and 1125/500 = 2.
    PlatformFacade::getInstance()->logEvent(6, (distance / 40) / 500, 0);
    if (TipLayer* wait = TipLayer::create(TipKind_PurchaseWait, true, -1, "")) {
        addChild(wait, 999);
    }
}

// Scheduled every frame by the paid relive and the flash sale boards, alongside any wait box's own
// poll.
void TipLayer::checkOfferPurchase(float) {
    DataCenter* dc = data();
    if (!dc->getIsPaySucceed()) {
        return;
    }
    int product = dc->getPayProductIndex();
    if (product != kProductRelive && product != kProductFlashSale) {
        return; // another screen's purchase: it hands over its own goods
    }
    // The index is cleared before the handover so the same success cannot be handed over twice.
    dc->setPayProductIndex(-1);
    // The ledger holds what the store delivered: a success that is not this product's pays
    // nothing.
    if (!PurchaseLedger::handOver(product)) {
        KTLog("TipLayer: no delivered purchase of product %d to hand over", product);
        return;
    }
    // The relive closes at once without the refusal message and clears the pay flag. The flash
    // sale goes through onClose, which sends TopLayerMsg_OfferRelive and animates out.
    if (product == kProductRelive) {
        dc->setIsPaySucceed(false);
        closeNow();
    } else {
        onClose(buyItem);
    }
}

// ---- the wait box ----

void TipLayer::buildWaitBox() {
    // The wait box uses a smaller 300x200 panel.
    panel->setPreferredSize(KTSize(300, 200));
    KTSize size = panel->getContentSize();
    // The restore text is shown while a restore runs. The 280 width wraps inside the 300 panel,
    // and the bottom anchor puts the text just above the centre, where the spinner sits.
    waitLabel = KTLabelTTF::create(data()->getIsRestorePay() ? kRestoreWaitText : kWaitText,
                                   "Arial", 22, KTSize(280, 0), 1);
    waitLabel->setColor(ktc3(255, 255, 255));
    waitLabel->setAnchorPoint(KTPoint(0.5f, 0.0f));
    waitLabel->setPosition(KTPoint(size.width * 0.5f, size.height * 0.5f));
    panel->addChild(waitLabel, 0);

    waitIcon = popup::sprite("images/Scene/Wait/", "wait.png");
    // One full turn every 0.5 s until finishWait hides it.
    waitIcon->runAction(KTRepeatForever::create(KTRotateBy::create(0.5f, 360)));
    waitIcon->setPosition(KTPoint(size.width * 0.5f, size.height * 0.5f));
    panel->addChild(waitIcon, 1);

    // Polled every frame until finishWait or a silent success stops it.
    schedule(schedule_selector(TipLayer::checkPurchaseWait));

    // The OK button stays hidden and disabled until a result text is shown.
    waitOkItem =
        popup::imageButton(kSeckillFolder, "seckill_btn_sure_up.png", "seckill_btn_sure_down.png",
                           this, menu_selector(TipLayer::onWaitOk));
    waitOkItem->setPosition(KTPoint(size.width * 0.5f, size.height * 0.5f - 50));
    waitOkItem->setVisible(false);
    waitOkItem->setEnabled(false);
    KTMenu* menu = KTMenu::create(waitOkItem, nullptr);
    menu->setPosition(KTPoint(0, 0));
    panel->addChild(menu, 3);
}

// Turns the spinner into a result message. It stops polling and clears the restore flag, so the
// next wait box shows the plain wait text.
void TipLayer::finishWait(const char* text) {
    waitIcon->setVisible(false);
    waitLabel->setString(text);
    waitOkItem->setVisible(true);
    waitOkItem->setEnabled(true);
    unschedule(schedule_selector(TipLayer::checkPurchaseWait));
    data()->setIsRestorePay(false);
}

// While the store is busy nothing changes. A success that did not happen is a failure text, a
// restore success waits for OK, and an ordinary purchase success removes the box silently.
void TipLayer::checkPurchaseWait(float) {
    DataCenter* dc = data();
    if (dc->getIsPayBusy()) {
        return;
    }
    if (!dc->getIsPaySucceed()) {
        finishWait(dc->getIsRestorePay() ? kRestoreFailedText : kPayFailedText);
        return;
    }
    if (dc->getIsRestorePay()) {
        finishWait(kRestoreDoneText);
        return;
    }
    unschedule(schedule_selector(TipLayer::checkPurchaseWait));
    closeNow();
    dc->setIsPaySucceed(false);
}

// OK follows a failure or a finished restore, and clears the pay flag either way.
void TipLayer::onWaitOk(KTObject*) {
    popup::playClick();
    closeNow();
    data()->setIsPaySucceed(false);
}
