/*
 * Shows the pre-run upgrade board: four rows, each with a coin price and a scrolling description.
 * Rows 1-3 also carry a badge counting the promote item the row buys (items 12, 13 and 14). Row 0
 * buys a draw from PromoteLottery, whose result sets chargeFactor or coinFactor and writes a hint
 * above the ready screen's start button. refreshPromoteItems pushes the charge and coin boosts
 * into the current run whenever their items are held. startRun spends a ticket, flies a ticket
 * sprite to the start button, blocks touches and enters the game after 1.3 s, consuming the held
 * items.
 */
#include "Classes/menus/PromoteLayer.h"

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/PromoteLottery.h"
#include "Classes/menus/MenuNodes.h"
#include "Classes/menus/ReadyLayer.h"
#include "Classes/menus/ScreenLinks.h"
#include "Classes/menus/TopNode.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/CustomActions.h"
#include "Classes/toolkit/CustomNodes.h"
#include "Classes/toolkit/DialogLayer.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ParticleEffects.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTFadeOut.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTRemoveSelf.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/sprites/KTSprite.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace kite;
using kite::extension::KTScale9Sprite;
using namespace MenuNodes;

// Coin price per row: lottery 500, charge item 1000, coin item 1800, heart 2000.
const int PromoteLayer::kPrices[kRowCount] = {500, 1000, 1800, 2000};

namespace {

constexpr int kRowTagBase = 2000;
constexpr int kBuyTagBase = 1000;
constexpr int kCountTag = 6842;
constexpr int kFlyEffectTag = 1431;
// Promote item ids held by UserDomain. Row i (1-3) buys item 11 + i, so these three belong to rows
// 1, 2 and 3.
constexpr int kChargeItem = 12;
constexpr int kCoinItem = 13;
constexpr int kHeartItem = 14;
// Run boosts are these bases scaled by the lottery factors; for example, 12000 x 1.10 gives a
// prize value of 13200.
constexpr float kBaseCharge = 12000.0f;
constexpr float kBaseCoinRate = 1.2f;

UserDomain& user() {
    return DataCenter::getInstance()->getUserDomain();
}

// Prop 4's effect is the number of hearts a run can start with.
int heartLimit() {
    // The float effect value is truncated to a whole number of hearts.
    return static_cast<int>(user().getPropEffectValue(static_cast<PropType>(4)));
}

KTLabelAtlas* numberLabel(int value) {
    KTLabelAtlas* label = KTLabelAtlas::create(std::to_string(value).c_str(),
                                               image(kTop, "metreNum.png").c_str(), 25, 32, '0');
    label->setScale(0.4f);
    label->setAnchorPoint(KTPoint(0.5f, 0.5f));
    return label;
}

// A resource or text key numbered by a row.
void keyText(const char* format, int i, char (&out)[64]) {
    // snprintf truncates to the 64-byte buffer; for example, "itemDsc_%03d.png" with 2 gives
    // "itemDsc_002.png".
    std::snprintf(out, sizeof out, format, i);
}

} // namespace

PromoteLayer::PromoteLayer() {
    // Registered before init runs; the destructor removes the registration again.
    DataCenter::getInstance()->setPromoteLayer(this);
    chargeFactor = 1.0f;
    coinFactor = 1.0f;
}

PromoteLayer::~PromoteLayer() {
    DataCenter::forgetIfAlive(this);
    // The arrays are null if init never ran, hence the checks. Each was retained once in init.
    for (KTArray* array : {countBadges, itemRows, descScrolls})
        if (array)
            array->release();
}

PromoteLayer* PromoteLayer::create() {
    return ktCreate<PromoteLayer>();
}

bool PromoteLayer::init() {
    if (!KTLayer::init())
        return false;
    GameTools* tools = GameTools::getInstance();
    DataCenter* data = DataCenter::getInstance();

    KTNode* root = KTNode::create();
    root->setContentSize(tools->designSize);
    root->setAnchorPoint(KTPoint(0.5f, 0.5f));
    root->setPosition(KTPoint(tools->winSize.width / 2, tools->winSize.height / 2));
    addChild(root);
    tools->setFitScale(root);

    board = KTScale9Sprite::create(KTRect(43, 38, 5, 1),
                                   image(kCommon, "leafBoard_nineSprite.png").c_str());
    board->setPreferredSize(KTSize(497, 368));
    board->setAnchorPoint(KTPoint(0, 0));
    board->setPosition(KTPoint(9, 4));
    root->addChild(board);
    const KTSize boardSize = board->getContentSize();

    KTSprite* title = sprite(kPromote, "promote_label_upgrade_unchoose.png");
    title->setAnchorPoint(KTPoint(0, 1));
    title->setPosition(
        KTPoint(boardSize.width / 2 - title->getContentSize().width / 2, boardSize.height));
    board->addChild(title);

    countBadges = KTArray::createWithCapacity(3);
    // Retained so the arrays outlive the current autorelease pass; the destructor releases them.
    countBadges->retain();
    itemRows = KTArray::createWithCapacity(kRowCount);
    itemRows->retain();
    descScrolls = KTArray::createWithCapacity(kRowCount);
    descScrolls->retain();

    for (int i = 0; i < kRowCount; ++i) {
        // The same translucent 352x64 shade serves as both the normal and the selected image, so a
        // selected row looks the same as an unselected one.
        KTLayerColor* shade = KTLayerColor::create(ktc4(0, 0, 0, 90), 352, 64);
        KTMenuItemSprite* row =
            KTMenuItemSprite::create(shade, shade, this, menu_selector(PromoteLayer::onSelectRow));
        row->setAnchorPoint(KTPoint(0, 0));
        // Rows step down by 70 from y 263: 263, 193, 123, 53.
        row->setPosition(KTPoint(107, 263 - 70.0f * static_cast<float>(i)));
        row->setTag(kRowTagBase + i);
        itemRows->addObject(row);

        addSprite(row, "images/Scene/Update/", "update_iconBg.png", KTPoint(-35, 33));
        char name[64];
        keyText("itemDsc_%03d.png", i, name);
        KTSprite* icon = sprite(kPromote, name);
        icon->setAnchorPoint(KTPoint(0.5f, 0.5f));
        icon->setPosition(KTPoint(-35, 33));
        row->addChild(icon);

        KTMenuItemImage* buy =
            button(kPromote, "promote_btn_coinbuy_up.png", "promote_btn_coinbuy_down.png", this,
                   menu_selector(PromoteLayer::onBuyPromote));
        buy->setPosition(KTPoint(305, 30));
        buy->setTag(kBuyTagBase + i);
        KTMenu* buyMenu = KTMenu::create(buy, nullptr);
        buyMenu->setPosition(KTPoint(0, 0));
        row->addChild(buyMenu);
        KTLabelAtlas* price = numberLabel(kPrices[i]);
        price->setPosition(KTPoint(57, 22));
        buy->addChild(price);

        keyText("promote_desc_%03d", i, name);
        KTLabelTTF* text = KTLabelTTF::create(data->getText(name).c_str(), "Arial", 20);
        text->setColor(ktc3(255, 255, 255));
        if (XScrollTTF* scroll = XScrollTTF::create(text, 245, 0, 0, false)) {
            scroll->setPosition(KTPoint(8, 19));
            row->addChild(scroll, 2);
            // Scrollers are stored in row order, and selectRow indexes them by row number.
            descScrolls->addObject(scroll);
        }

        // Only the heart row (3) gets the limit notice, which stays hidden until onBuyPromote
        // flashes it.
        if (i == 3) {
            hpLimitLabel = KTLabelTTF::create("已达血量上限", "Arial", 15);
            hpLimitLabel->setColor(ktc3(255, 255, 255));
            hpLimitLabel->setAnchorPoint(KTPoint(0.5f, 1));
            hpLimitLabel->setPosition(KTPoint(row->getContentSize().width * 0.5f - 35, 0));
            hpLimitLabel->setVisible(false);
            row->addChild(hpLimitLabel);
        }
        // Badges for rows 1-3 are stored in row order, so countBadges index j shows item 12 + j. A
        // badge is hidden while its count is zero.
        if (i >= 1) {
            KTSprite* badge = sprite("images/Scene/Shop/", "shop_point_useLimit.png");
            badge->setPosition(KTPoint(-53, 56));
            row->addChild(badge, 5);
            countBadges->addObject(badge);
            const int count = user().getUserInfoPromoteItemAcqNum(11 + i);
            KTLabelAtlas* countLabel = numberLabel(count);
            countLabel->setPosition(KTPoint(15, 19));
            badge->addChild(countLabel, 5, kCountTag);
            badge->setVisible(count > 0);
        }
    }
    XMenu* rows = XMenu::createWithArray(itemRows);
    rows->setPosition(KTPoint(0, 0));
    board->addChild(rows, 1);

    startHint = KTLabelTTF::create(" ", "Arial", 15);
    startHint->setColor(ktc3(255, 255, 255));
    startHint->setAnchorPoint(KTPoint(0.5f, 0));
    startHint->setVisible(false);
    // The hint is placed on the ready screen's start button, 250 units above its top edge, and
    // that button becomes the target of the ticket flight. Without a ready layer, neither is set.
    if (ReadyLayer* ready = data->getReadyLayer()) {
        if (KTNode* start = ready->getStartItem()) {
            const KTSize size = start->getContentSize();
            startHint->setPosition(KTPoint(size.width * 0.5f, size.height + 250));
            start->addChild(startHint);
            startButton = start;
        }
    }

    refreshPromoteItems();
    // Row 0's description starts scrolling at once.
    selectRow(0);
    // The layer starts one window width to the left of its position.
    setPosition(getPosition() + KTPoint(-tools->winSize.width, 0));
    return true;
}

void PromoteLayer::onSelectRow(KTObject* sender) {
    auto* item = static_cast<KTNode*>(sender);
    item->runAction(KTTouchDelay::create(1.0f));
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    // Tag 2000 + row maps back to the row index.
    selectRow(item->getTag() - kRowTagBase);
}

void PromoteLayer::selectRow(int row) {
    // Every scroller is reset first, so only the selected row's text moves; a row index out of
    // range leaves all of them reset.
    resetScrolls();
    if (row >= 0 && static_cast<unsigned>(row) < descScrolls->count())
        static_cast<XScrollTTF*>(descScrolls->objectAtIndex(static_cast<unsigned>(row)))
            ->startScroll();
}

void PromoteLayer::resetScrolls() {
    for (unsigned i = 0; i < descScrolls->count(); ++i)
        static_cast<XScrollTTF*>(descScrolls->objectAtIndex(i))->resetScroll();
}

void PromoteLayer::onBuyPromote(KTObject* sender) {
    AudioManager::getInstance()->playEffect(EFT_CLICK_BTN);
    const int row = static_cast<KTNode*>(sender)->getTag() - kBuyTagBase;
    // Logged before it is known whether the purchase succeeds.
    PlatformFacade::getInstance()->logEvent(8, row, DataCenter::getInstance()->getPlayCount());
    UserDomain& wallet = user();
    switch (row) {
        case 0:
            if (wallet.addGoldCount(-kPrices[0])) {
                // The factors are reset before the draw so only the new result's factor differs
                // from 1; the refresh at the end then applies it.
                chargeFactor = 1.0f;
                coinFactor = 1.0f;
                showLotteryResult(PromoteLottery::getInstance()->drawAndApply());
            }
            break;
        case 1:
        case 2:
            // Rows 1 and 2 each add one of item 12 or item 13.
            if (wallet.addGoldCount(-kPrices[row]))
                wallet.addUserInfoPromoteItemAcqNum(11 + row, 1, true);
            break;
        case 3:
            // Hearts can be bought only while the held count is below heartLimit(). At the limit,
            // no coins are taken and the notice fades out over 2 s, restarting from full opacity
            // on each press.
            if (heartLimit() - wallet.getUserInfoPromoteItemAcqNum(kHeartItem) > 0) {
                if (wallet.addGoldCount(-kPrices[3]))
                    wallet.addUserInfoPromoteItemAcqNum(kHeartItem, 1, true);
            } else {
                hpLimitLabel->stopAllActions();
                hpLimitLabel->setOpacity(255);
                hpLimitLabel->setVisible(true);
                hpLimitLabel->runAction(KTFadeOut::create(2.0f));
            }
            break;
        default:
            break;
    }
    // Runs after every press, including failed purchases, so the badges and run boosts follow the
    // wallet.
    refreshPromoteItems();
}

void PromoteLayer::refreshPromoteItems() {
    UserDomain& wallet = user();
    for (unsigned j = 0; j < countBadges->count(); ++j) {
        auto* badge = static_cast<KTNode*>(countBadges->objectAtIndex(j));
        // Item 12 + j matches row 1 + j, the row the badge was built on.
        const int count = wallet.getUserInfoPromoteItemAcqNum(kChargeItem + static_cast<int>(j));
        if (auto* label = dynamic_cast<KTLabelAtlas*>(badge->getChildByTag(kCountTag)))
            label->setString(std::to_string(count).c_str());
        badge->setVisible(count > 0);
    }
    CurRankDomain* run = DataCenter::getInstance()->getCurRankDomain();
    // Boosts are pushed only while their item is held; otherwise the run values are left as they
    // are.
    if (wallet.getUserInfoPromoteItemAcqNum(kChargeItem) > 0)
        run->setPrizeValue(static_cast<int>(kBaseCharge * chargeFactor));
    if (wallet.getUserInfoPromoteItemAcqNum(kCoinItem) > 0)
        run->setPrizeMultiplier(kBaseCoinRate * coinFactor);
}

void PromoteLayer::showLotteryResult(int prize) {
    // Indexed by prize: prizes 0-3 pick a charge percent and factor, and prizes 4-7 pick a coin
    // percent and factor at prize - 4. For example, prize 2 shows 10 and sets chargeFactor to
    // 1.10, while prize 6 shows 20 and sets coinFactor to 1.20.
    static const int kPercents[4] = {5, 7, 10, 120};
    static const float kChargeFactors[4] = {1.05f, 1.07f, 1.10f, 2.2f};
    static const int kCoinPercents[4] = {5, 10, 20, 30};
    static const float kCoinFactors[4] = {1.05f, 1.10f, 1.20f, 1.30f};
    DataCenter* data = DataCenter::getInstance();
    std::string text;
    if (prize >= 0 && prize <= 3) {
        text = withNumber(data->getText("promote_result_charge"), kPercents[prize]);
        chargeFactor = kChargeFactors[prize];
    } else if (prize >= 4 && prize <= 7) {
        text = withNumber(data->getText("promote_result_morecoin"), kCoinPercents[prize - 4]);
        coinFactor = kCoinFactors[prize - 4];
    } else if (prize == 8) {
        // Prize 8 names the start item the lottery last granted. An unlisted item leaves the text
        // empty, and the hint is still shown.
        switch (PromoteLottery::getInstance()->getLastBeginItem()) {
            case ItemType_Magnet:
                text = data->getText("promote_result_getmagnet");
                break;
            case ItemType_Clothes:
                text = data->getText("promote_result_getclothes");
                break;
            case ItemType_Shield:
                text = data->getText("promote_result_getshield");
                break;
            case ItemType_PowerBottle:
                text = data->getText("promote_result_getpower");
                break;
            default:
                break;
        }
    } else if (prize == 9) {
        text = data->getText("promote_result_addlimit");
    } else {
        // Any other value leaves the hint as it was.
        return;
    }
    startHint->setVisible(true);
    startHint->setString(text.c_str());
}

void PromoteLayer::startRun(KTObject*) {
    // Set once a ticket is spent, so further presses do nothing while the run is starting.
    if (m_isStartingRun)
        return;
    DataCenter* data = DataCenter::getInstance();
    UserDomain& wallet = user();
    ReadyLayer* ready = data->getReadyLayer();
    // Without a ticket, tip kind 4 goes on the ready screen at z 100 and the coin-shop opener is
    // set to 1; with no ready layer, nothing is shown.
    if (!wallet.useTicket()) {
        if (ready) {
            if (KTNode* tip = ScreenLinks::createTip(4, true, -1, ""))
                ready->addChild(tip, 100);
            data->setCoinShopOpener(1);
        }
        return;
    }
    m_isStartingRun = true;
    TopNode* bar = data->getTopNode();
    if (bar)
        bar->refreshTicketCount();

    KTNode* content = ready ? ready->getContentNode() : nullptr;
    if (content && bar && startButton) {
        // The flight starts from the last icon of the top bar's ticket row, converted through
        // world space into the content node's space.
        auto* icon = static_cast<KTNode*>(bar->getTicketIcons()->lastObject());
        KTSprite* ticket = sprite(kTopNode, "topNode_ticket.png");
        ticket->setPosition(content->convertToNodeSpace(
            icon->getParent()->convertToWorldSpace(icon->getPosition())));
        content->addChild(ticket, 30);
        if (KTParticleSystemQuad* sparks =
                ParticleManager::getInstance()->createParticle(PARTICLE_PROMOTE_FLY_TICKET)) {
            sparks->setPosition(KTPoint(ticket->getContentSize().width * 0.5f,
                                        ticket->getContentSize().height * 0.5f));
            sparks->setAutoRemoveOnFinish(true);
            sparks->setPositionType(kKTPositionTypeFree);
            // Tagged so onTicketFlown can remove the sparks when the ticket arrives.
            ticket->addChild(sparks, 1, kFlyEffectTag);
        }
        const KTPoint target = content->convertToNodeSpace(
            startButton->getParent()->convertToWorldSpace(startButton->getPosition()));
        // The flight takes 0.8 s and the fade-and-grow 0.5 s, adding up to the 1.3 s before
        // enterRun.
        ticket->runAction(KTSequence::create(
            KTEaseBackIn::create(KTMoveTo::create(0.8f, target)),
            KTCallFuncN::create(this, callfuncN_selector(PromoteLayer::onTicketFlown)),
            KTSpawn::create(KTFadeOut::create(0.5f), KTScaleTo::create(0.5f, 2.0f), nullptr),
            KTRemoveSelf::create(), nullptr));
    }

    // Nothing is touched while the run gets ready.
    if (KTNode* parent = getParent()) {
        // The shield goes up only when the layer has a parent; if its init fails, it is deleted at
        // once.
        auto* shield = new DialogLayer(false);
        if (shield->init()) {
            shield->autorelease();
            parent->addChild(shield, 100);
        } else {
            delete shield;
        }
    }
    runAction(KTSequence::create(
        KTDelayTime::create(1.3f),
        KTCallFunc::create(this, callfunc_selector(PromoteLayer::enterRun)), nullptr));

    // Each started run subtracts one charge item and one coin item.
    wallet.addUserInfoPromoteItemAcqNum(kChargeItem, -1, true);
    wallet.addUserInfoPromoteItemAcqNum(kCoinItem, -1, true);
    const int hearts = wallet.getUserInfoPromoteItemAcqNum(kHeartItem);
    // Example: with a limit of 3 and 2 hearts held, the run gets 2 hearts and both are taken; with
    // 5 held, the run is set to 5 and 3 are taken.
    data->setNextRunHp(hearts);
    wallet.addUserInfoPromoteItemAcqNum(kHeartItem, -std::min(heartLimit(), hearts), true);
}

void PromoteLayer::onTicketFlown(KTNode* ticket) {
    // The sparks are removed only while a ready layer is registered.
    if (DataCenter::getInstance()->getReadyLayer() && ticket)
        ticket->removeChildByTag(kFlyEffectTag, true);
}

void PromoteLayer::enterRun() {
    AudioManager* audio = AudioManager::getInstance();
    audio->stopAllEffects();
    audio->pauseBackgroundMusic();
    // Effects are stopped and the music paused before the start sound, so the sound plays alone.
    audio->playEffect(EFT_CLICK_START_GAME_1);
    GameTools::getInstance()->startGame(1);
}
