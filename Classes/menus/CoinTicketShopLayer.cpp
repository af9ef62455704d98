/*
 * Builds a two-tab shop popup. The constructor registers the layer with DataCenter. init pops in
 * the background, lays invisible tab touch areas over it, builds a hidden scroll list for each tab
 * from ShopManager's goods, shows the initial tab and schedules checkPurchase every frame. A cell
 * press passes the goods id, read from its tag, to ShopManager. checkPurchase hands over a
 * delivered coin pack once through PurchaseLedger. Close shrinks the background and removes the
 * layer 0.3 s later; the destructor unregisters it and releases the retained button arrays.
 */
#include "Classes/menus/CoinTicketShopLayer.h"

#include <algorithm>

#include "Classes/data/DataCenter.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/ShopManager.h"
#include "Classes/menus/PopupSupport.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/toolkit/CustomActions.h"
#include "Classes/toolkit/CustomNodes.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/scrollview/KTScrollView.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTArray.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenu.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/nodes/KTLayer.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;
using kite::extension::KTScrollView;

namespace {

const char* const kFolder = "images/Scene/CoinTicketShop/";
const char* const kShopFolder = "images/Scene/Shop/";

// The cell layout of each tab: spacing, width of the last cell, first x, icon offset and scale,
// description size, price icon.
struct TabLayout {
    // Distance between neighbouring cell centres.
    float spacing;
    // Width added for the last cell. For example, 4 coin goods give 3×125 + 150 = 525, a little
    // wider than the 518 view.
    float lastWidth;
    // Centre x of the first cell in container space.
    float firstX;
    // Icon height measured from the cell's bottom edge.
    float iconY;
    float iconScale;
    float textSize;
    const char* priceIcon;
};
constexpr TabLayout kCoinTab{125, 150, 70, 92, 0.75f, 15, "shop_Icon_RMB.png"};
constexpr TabLayout kTicketTab{158, 212, 101, 80, 0.65f, 12, "shop_Icon_coin.png"};

// The store products of the coin packs this shop sells (goods 24-27).
constexpr int kFirstCoinProduct = 1;
// Both bounds are inclusive in checkPurchase.
constexpr int kLastCoinProduct = 4;

DataCenter* data() {
    return DataCenter::getInstance();
}

} // namespace

CoinTicketShopLayer* CoinTicketShopLayer::create(int label) {
    auto* layer = new CoinTicketShopLayer(label);
    // When init fails, the delete still runs the destructor, which undoes the registration made in
    // the constructor.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CoinTicketShopLayer::CoinTicketShopLayer(int label) : DialogLayer(true), initialLabel(label) {
    // Registered before init runs, so the layer is known to DataCenter even while it is being
    // built.
    data()->setCoinTicketShopLayer(this);
}

CoinTicketShopLayer::~CoinTicketShopLayer() {
    DataCenter::forgetIfAlive(this);
    // These releases balance the retain in buildTab.
    if (coinButtons) {
        coinButtons->release();
    }
    if (ticketButtons) {
        ticketButtons->release();
    }
}

bool CoinTicketShopLayer::init() {
    if (!DialogLayer::init()) {
        return false;
    }
    KTNode* root = popup::designRoot();
    addChild(root, 0);
    bgSprite = popup::sprite(kFolder, "cointicketshop_bg.png");
    bgSprite->setPosition(
        KTPoint(root->getContentSize().width * 0.5f, root->getContentSize().height * 0.5f));
    root->addChild(bgSprite, 0);
    bgSprite->setScale(0.0f);
    bgSprite->runAction(KTEaseBackOut::create(KTScaleTo::create(0.5f, 1.0f)));

    // The tabs are invisible touch areas over the background's tab pictures.
    KTNode* coinArea = KTNode::create();
    // Each area is 143×40 and anchored top-left at the same point as its highlight sprite. The
    // coin area covers x 143–286 and the ticket area 357–500, both over y 301–341.
    coinArea->setContentSize(KTSize(143, 40));
    KTMenuItemLabel* coinTab =
        KTMenuItemLabel::create(coinArea, this, menu_selector(CoinTicketShopLayer::onLabel));
    coinTab->setAnchorPoint(KTPoint(0, 1));
    coinTab->setPosition(KTPoint(143, 341));
    // The tags are the label ids that switchLabel takes.
    coinTab->setTag(CoinTicketShopLabel_Coin);
    KTNode* ticketArea = KTNode::create();
    ticketArea->setContentSize(KTSize(143, 40));
    KTMenuItemLabel* ticketTab =
        KTMenuItemLabel::create(ticketArea, this, menu_selector(CoinTicketShopLayer::onLabel));
    ticketTab->setAnchorPoint(KTPoint(0, 1));
    ticketTab->setPosition(KTPoint(357, 341));
    ticketTab->setTag(CoinTicketShopLabel_Ticket);

    coinLabelSprite = popup::sprite(kFolder, "cointicketshop_chooselabel_coin.png");
    coinLabelSprite->setAnchorPoint(KTPoint(0, 1));
    coinLabelSprite->setPosition(KTPoint(143, 341));
    bgSprite->addChild(coinLabelSprite, 1);
    ticketLabelSprite = popup::sprite(kFolder, "cointicketshop_chooselabel_ticket.png");
    ticketLabelSprite->setAnchorPoint(KTPoint(0, 1));
    ticketLabelSprite->setPosition(KTPoint(357, 341));
    // The coin highlight shows at start, which is what any initial label other than 0 or 1 leaves
    // in place.
    ticketLabelSprite->setVisible(false);
    bgSprite->addChild(ticketLabelSprite, 1);
    KTMenu* tabs = KTMenu::create(coinTab, ticketTab, nullptr);
    tabs->setPosition(KTPoint(0, 0));
    // z 10 keeps the tab areas above the lists.
    bgSprite->addChild(tabs, 10);

    // Both lists are built now, hidden and without touch; switchLabel only toggles them.
    buildTab(true);
    buildTab(false);

    KTMenuItemLabel* close =
        KTMenuItemLabel::create(popup::sprite(kFolder, "cointicketshop_btn_close_up.png"), this,
                                menu_selector(CoinTicketShopLayer::onClose));
    close->setPosition(KTPoint(bgSprite->getContentSize().width * 0.5f, 92));
    KTMenu* closeMenu = KTMenu::create(close, nullptr);
    closeMenu->setPosition(KTPoint(0, 0));
    bgSprite->addChild(closeMenu, 0);

    // With any other value, both lists stay hidden and untouchable.
    if (initialLabel == CoinTicketShopLabel_Coin || initialLabel == CoinTicketShopLabel_Ticket) {
        switchLabel(initialLabel);
    }
    schedule(schedule_selector(CoinTicketShopLayer::checkPurchase));
    return true;
}

void CoinTicketShopLayer::buildTab(bool coins) {
    ShopManager* shop = ShopManager::getInstance();
    const auto& goods = coins ? shop->coinGoods : shop->ticketGoods;
    const TabLayout& layout = coins ? kCoinTab : kTicketTab;
    int n = static_cast<int>(goods.size());

    // An empty list still gets the width of one cell, so nothing reads a first record.
    KTLayer* container = KTLayer::create();
    container->setAnchorPoint(KTPoint(0, 0));
    container->setPosition(KTPoint(0, 0));
    // The width is (n−1)×spacing + lastWidth. For example, 5 ticket goods give 4×158 + 212 = 844;
    // 0 goods give lastWidth alone.
    container->setContentSize(
        KTSize(static_cast<float>(std::max(n - 1, 0)) * layout.spacing + layout.lastWidth, 163));
    // The view is 518×163 and placed at (51,134) on the background; scrolling is horizontal only.
    KTScrollView* view = KTScrollView::create(KTSize(518, 163), container);
    view->setContentSize(container->getContentSize());
    view->setContentOffset(KTPoint(0, 0));
    view->setDirection(kite::extension::kKTScrollViewDirectionHorizontal);
    view->setAnchorPoint(KTPoint(0, 0));
    view->setPosition(KTPoint(51, 134));
    view->setVisible(false);
    view->setTouchEnabled(false);
    bgSprite->addChild(view, 0);

    KTArray* buttons = KTArray::createWithCapacity(static_cast<unsigned>(std::max(n, 1)));
    // The array outlives this call and is released in the destructor.
    buttons->retain();
    std::string cell =
        ResourceUtil::getInstance()->getImagePath(kFolder, "cointicketshop_labelbg.png");
    for (int i = 0; i < n; ++i) {
        const GoodsCoinDomain& record = *goods[static_cast<size_t>(i)];
        KTMenuItemSprite* button =
            KTMenuItemSprite::create(KTSprite::create(cell.c_str()), KTSprite::create(cell.c_str()),
                                     this, menu_selector(CoinTicketShopLayer::onBuy));
        // For example, cell 2 of the coin tab is centred at 70 + 125×2 = 320.
        float x = layout.firstX + layout.spacing * static_cast<float>(i);
        button->setPosition(KTPoint(x, 82));
        // The tag holds the goods id plus the base; onBuy subtracts the base back out.
        button->setTag(record.id + kButtonTagBase);
        buttons->addObject(button);
        KTSize cellSize = button->getContentSize();
        // The cell's left and bottom edges come from its centre (y 82) and its size. The
        // decorations are placed from these edges, so they follow the cell picture's size.
        float left = x - cellSize.width * 0.5f;
        float bottom = 82 - cellSize.height * 0.5f;

        KTSprite* icon = KTSprite::create(record.image.c_str());
        icon->setPosition(KTPoint(x, bottom + layout.iconY));
        icon->setScale(layout.iconScale);
        container->addChild(icon, 2);
        KTLabelTTF* text = KTLabelTTF::create(record.description.c_str(), "Arial", layout.textSize,
                                              KTSize(105, 0), 1);
        text->setColor(ktc3(255, 255, 255));
        text->setAnchorPoint(KTPoint(0.5f, 0));
        text->setPosition(KTPoint(x, bottom + 33));
        container->addChild(text, 2);
        // Coin packs show the money icon; ticket packs show the coin icon.
        KTSprite* priceIcon = popup::sprite(kShopFolder, layout.priceIcon);
        priceIcon->setPosition(KTPoint(left + 24, bottom + 20));
        container->addChild(priceIcon, 2);
        KTLabelAtlas* price =
            popup::numberLabel(record.price, "images/Scene/MainGame/top/", "metreNum.png", 25, 32);
        price->setScale(0.6f);
        price->setAnchorPoint(KTPoint(0.5f, 0.5f));
        price->setPosition(KTPoint(left + 70, bottom + 20));
        container->addChild(price, 2);
    }
    // z 1 keeps the buttons below the icons and labels at z 2.
    XMenu* menu = XMenu::createWithArray(buttons);
    menu->setPosition(KTPoint(0, 0));
    container->addChild(menu, 1);

    if (coins) {
        coinContainer = container;
        coinScrollView = view;
        coinButtons = buttons;
    } else {
        ticketContainer = container;
        ticketScrollView = view;
        ticketButtons = buttons;
    }
}

void CoinTicketShopLayer::onEnter() {
    DialogLayer::onEnter();
    // Touches to the screen behind stay swallowed, but it is not darkened.
    setOpacity(0);
}

void CoinTicketShopLayer::onExit() {
    DialogLayer::onExit();
}

void CoinTicketShopLayer::switchLabel(int label) {
    // Other values are rejected before any list is touched.
    if (label != CoinTicketShopLabel_Coin && label != CoinTicketShopLabel_Ticket) {
        return;
    }
    bool tickets = label == CoinTicketShopLabel_Ticket;
    KTScrollView* shown = tickets ? ticketScrollView : coinScrollView;
    KTScrollView* hidden = tickets ? coinScrollView : ticketScrollView;
    shown->setTouchEnabled(true);
    shown->setVisible(true);
    hidden->setTouchEnabled(false);
    hidden->setVisible(false);
    // The newly shown list starts again from its first cell.
    shown->setContentOffset(KTPoint(0, 0), false);
    coinLabelSprite->setVisible(!tickets);
    ticketLabelSprite->setVisible(tickets);
}

void CoinTicketShopLayer::onLabel(KTObject* sender) {
    popup::playClick();
    if (auto* item = dynamic_cast<KTNode*>(sender)) {
        switchLabel(item->getTag());
    }
}

void CoinTicketShopLayer::onBuy(KTObject* sender) {
    auto* item = dynamic_cast<KTNode*>(sender);
    if (!item) {
        return;
    }
    popup::pressed(item);
    // For example, tag 4361 gives goods id 5.
    int goodsId = item->getTag() - kButtonTagBase;
    ShopManager* shop = ShopManager::getInstance();
    // selectedGoodsId is set before buyGoods is called.
    shop->selectedGoodsId = goodsId;
    shop->buyGoods(goodsId, this);
}

bool CoinTicketShopLayer::showNoCoinTip() {
    // No tip is added once closing has begun.
    if (m_closing) {
        return false;
    }
    if (TipLayer* tip = TipLayer::create(TipKind_NoCoin, true, -1, "")) {
        addChild(tip, 100);
        return true;
    }
    return false;
}

void CoinTicketShopLayer::checkPurchase(float) {
    DataCenter* dc = data();
    // Runs every frame and does nothing until DataCenter reports a paid purchase.
    if (!dc->getIsPaySucceed()) {
        return;
    }
    int product = dc->getPayProductIndex();
    if (product < kFirstCoinProduct || product > kLastCoinProduct) {
        return; // not a coin pack: its own seller hands it over
    }
    // The index is reset before the handover, so the next frame fails the range check and the
    // product is not handed over twice.
    dc->setPayProductIndex(-1);
    // Only a purchase the store delivered is handed over, once.
    PurchaseLedger::handOver(product);
}

void CoinTicketShopLayer::onClose(KTObject* sender) {
    if (m_closing) {
        return;
    }
    m_closing = true;
    popup::pressed(sender);
    // The background shrinks for 0.3 s, and the layer's own 0.3 s delay removes the layer when it
    // is gone.
    bgSprite->runAction(KTEaseBackIn::create(KTScaleTo::create(0.3f, 0.0f)));
    runAction(KTSequence::create(
        KTDelayTime::create(0.3f),
        KTCallFunc::create(this, callfunc_selector(CoinTicketShopLayer::removeFromParent)),
        nullptr));
    // The ready message is posted only when the coin-shop opener is 0 and DataCenter has a ready
    // layer.
    if (data()->getCoinShopOpener() == 0 && data()->getReadyLayer()) {
        popup::postReadyMessage(0);
    }
}
