/*
 * Builds the upgrade panel as two scrolling lists on one board, one row per prop goods and one per
 * clothes goods from the shop, switched by two tabs. Each row's widgets go into parallel retained
 * arrays at the row's index, and the refresh methods walk the shop's goods in the same order to
 * update them in place. Buttons carry the goods id in their tag, offset by 1000 for rows, 2000 for
 * buy and 3000 for equip, and the click handlers subtract the offset again. A per-frame check
 * hands over a finished store purchase for product 0.
 */
#include "Classes/menus/UpdateLayer.h"

#include <cstdio>

#include "Classes/data/DataCenter.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/ShopManager.h"
#include "Classes/menus/GoodsLists.h"
#include "Classes/menus/MenuImages.h"
#include "Classes/menus/PopupSupport.h"
#include "Classes/menus/ReadyHero.h"
#include "Classes/menus/ShopPopupScreens.h"
#include "Classes/toolkit/AudioManager.h"
#include "Classes/toolkit/CustomActions.h"
#include "Classes/toolkit/CustomNodes.h"
#include "Classes/toolkit/GameTools.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "extensions/scrollview/KTScrollView.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/draw/KTProgressTimer.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/sprites/KTSprite.h"

using namespace kite;
using kite::extension::KTScale9Sprite;
using kite::extension::KTScrollView;

namespace {

constexpr const char* kUpdateFolder = "images/Scene/Update/";
constexpr const char* kShopFolder = "images/Scene/Shop/";
constexpr const char* kDigitsFolder = "images/Scene/MainGame/top/";
constexpr float kViewWidth = 431.0f;
constexpr float kViewHeight = 299.0f;
constexpr float kContainerWidth = 433.0f;
// Rows sit 70 apart, and row i's centre is 37 + 70·i below the container's top.
constexpr float kRowStep = 70.0f;
constexpr float kRowHalf = 37.0f;
// Tag of the count label inside each clothes count badge, so the label can be found again from the
// badge.
constexpr int kCountLabelTag = 798;

// The list container's height for n rows: the first row's centre 37 below its top and the last
// row's 47 above its bottom.
float containerHeight(size_t n) {
    // For 5 rows: 4 × 70 + 74 + 10 = 364.
    return (static_cast<float>(n) - 1.0f) * kRowStep + kRowHalf * 2.0f + 10.0f;
}

using goodslist::at;
using goodslist::digits;

KTSprite* sprite(const char* folder, const char* file) {
    return popup::sprite(folder, file);
}

// A list of the panel: its view at the same place on the board for both tabs.
KTScrollView* makeList(KTLayer* container, KTNode* board, size_t rows) {
    // The container gets containerHeight(rows), so it holds every row, while the view is a fixed
    // 431 × 299 window at (34, 36) on the board.
    return goodslist::makeList(container, KTSize(kViewWidth, kViewHeight),
                               KTSize(kContainerWidth, containerHeight(rows)),
                               KTPoint(34.0f, 36.0f), board);
}

// The row item of a list: a dark strip, the same node for its normal and selected look.
KTMenuItemSprite* makeRow(KTObject* target, SEL_MenuHandler handler, int goodsId, float height,
                          int index) {
    KTLayerColor* strip = KTLayerColor::create(ktc4(0, 0, 0, 90), 352.0f, 64.0f);
    KTMenuItemSprite* row = KTMenuItemSprite::create(strip, strip, target, handler);
    // The y counts down from the container's top: with a height of 364, index 0 lands at 327 and
    // index 4 at 47.
    row->setPosition(KTPoint(249.0f, height - (kRowHalf + kRowStep * static_cast<float>(index))));
    // Offset 1000 marks a row; onRowClicked subtracts it to get the goods id back.
    row->setTag(goodsId + 1000);
    return row;
}

// The icon and its background at the row's left end.
void addIcon(KTNode* container, const KTPoint& row, float rowWidth, const std::string& image,
             int z) {
    // The row's left edge, at the row centre's height.
    KTPoint left = row - KTPoint(rowWidth * 0.5f, 0.0f);
    KTSprite* background = sprite(kUpdateFolder, "update_iconBg.png");
    // The background sits outside the row, with its right edge 8 left of the row's edge.
    background->setPosition(left - KTPoint(background->getContentSize().width * 0.5f + 8.0f, 0.0f));
    container->addChild(background, z);
    KTSprite* icon = KTSprite::create(image.c_str());
    // Placed by its unscaled width before the 0.65 scale is set, so its unscaled right edge would
    // reach 3 past the row's left edge.
    icon->setPosition(left - KTPoint(icon->getContentSize().width * 0.5f - 3.0f, 0.0f));
    icon->setScale(0.65f);
    container->addChild(icon, z);
}

using goodslist::shop;
using goodslist::user;

} // namespace

UpdateLayer* UpdateLayer::create() {
    return ktCreate<UpdateLayer>();
}

// Registers with DataCenter as soon as it is built, before init; the destructor drops the
// registration.
UpdateLayer::UpdateLayer() {
    DataCenter::getInstance()->setUpdateLayer(this);
    ShopPopupScreens::install();
}

UpdateLayer::~UpdateLayer() {
    DataCenter::forgetIfAlive(this);
    // Releases the retained row arrays that the build methods created.
    goodslist::releaseArrays({propRows, propLevelLabels, propLevelBars, propPriceLabels, propDescs,
                              clothesRows, clothesBuyItems, clothesEquipItems, clothesCountMarks,
                              clothesWornMarks, clothesTitles});
}

bool UpdateLayer::init() {
    if (!KTLayer::init()) {
        return false;
    }
    KTNode* root = popup::designRoot();
    addChild(root);

    // Nine-slice board stretched to 497 × 368 and anchored at its bottom-left corner, so positions
    // on it count from there.
    KTScale9Sprite* board =
        KTScale9Sprite::create(KTRect(43.0f, 38.0f, 5.0f, 1.0f),
                               menuImage("images/Common/", "leafBoard_nineSprite.png").c_str());
    board->setPreferredSize(KTSize(497.0f, 368.0f));
    board->setAnchorPoint(KTPoint(0.0f, 0.0f));
    board->setPosition(KTPoint(9.0f, 4.0f));
    root->addChild(board, 1);

    // Tabs: invisible hit areas over the labels; the selected label covers the unselected one.
    auto tabItem = [this](int tag, const KTPoint& position) {
        KTNode* area = KTNode::create();
        area->setContentSize(KTSize(143.0f, 40.0f));
        KTMenuItemLabel* item =
            KTMenuItemLabel::create(area, this, menu_selector(UpdateLayer::onTabClicked));
        item->setAnchorPoint(KTPoint(0.0f, 1.0f));
        item->setPosition(position);
        // The tag is the tab number, 0 or 1, which onTabClicked passes to switchTab.
        item->setTag(tag);
        return item;
    };
    const KTPoint propTabAt(97.0f, 368.0f);
    const KTPoint clothesTabAt(290.0f, 368.0f);
    KTMenuItemLabel* propTab = tabItem(0, propTabAt);
    KTMenuItemLabel* clothesTab = tabItem(1, clothesTabAt);
    auto tabLabel = [board](const char* file, const KTPoint& position) {
        KTSprite* label = sprite(kUpdateFolder, file);
        label->setAnchorPoint(KTPoint(0.0f, 1.0f));
        label->setPosition(position);
        board->addChild(label, 1);
        return label;
    };
    // The unselected labels go on first and stay visible; the selected ones added after them at
    // the same spot cover them, and switchTab shows only one selected label.
    tabLabel("update_label_prop_unchoose.png", propTabAt);
    tabLabel("update_label_clothes_unchoose.png", clothesTabAt);
    propTabLabel = tabLabel("update_label_prop.png", propTabAt);
    clothesTabLabel = tabLabel("update_label_clothes.png", clothesTabAt);
    // Props is the starting tab, so only its selected label stays shown.
    clothesTabLabel->setVisible(false);

    allTopLevelItem =
        KTMenuItemLabel::create(sprite(kUpdateFolder, "update_btn_alltoplevel_up.png"), this,
                                menu_selector(UpdateLayer::onAllTopLevelClicked));
    allTopLevelItem->setPosition(KTPoint(464.0f, 348.0f));

    // One menu holds the top-level button and both tab areas, above the lists at z 10.
    KTMenu* topMenu = KTMenu::create(allTopLevelItem, propTab, clothesTab, nullptr);
    topMenu->setTouchPriority(-179);
    topMenu->setPosition(KTPoint(0.0f, 0.0f));
    topMenu->setTag(9527);
    board->addChild(topMenu, 10);

    // Both lists are built up front; switchTab only toggles which one is visible and takes
    // touches.
    buildPropList(board);
    buildClothesList(board);

    // Must come after both lists exist, since switchTab uses both scroll views and selects the
    // first prop.
    switchTab(0);
    // Fills in levels, bars and prices; the rows were built with empty labels and a 0% bar.
    refreshPropList();
    // Runs every frame for as long as the layer is scheduled.
    schedule(schedule_selector(UpdateLayer::checkPurchase));
    return true;
}

void UpdateLayer::buildPropList(KTNode* board) {
    // n is taken once from the shop's prop goods; the arrays, the container height and the rows
    // all follow the shop's order.
    const size_t n = shop()->propGoods.size();
    propContainer = KTLayer::create();
    propScrollView = makeList(propContainer, board, n);
    propRows = goodslist::retainedArray(n);
    propLevelLabels = goodslist::retainedArray(n);
    propLevelBars = goodslist::retainedArray(n);
    propPriceLabels = goodslist::retainedArray(n);
    propDescs = goodslist::retainedArray(n);
    // The height that makeList gave the container, read back so each row is placed from the
    // container's top.
    const float height = propContainer->getContentSize().height;
    for (size_t i = 0; i < n; ++i) {
        buildPropRow(static_cast<int>(i), height);
    }
    // Row items go into one menu at z 1, below the icons, labels and buttons at z 2.
    XMenu* rows = XMenu::createWithArray(propRows);
    rows->setPosition(KTPoint(0.0f, 0.0f));
    propContainer->addChild(rows, 1);
}

void UpdateLayer::buildPropRow(int index, float height) {
    // Index i of the shop's prop goods is also index i of the row arrays, since rows are added in
    // that order.
    const GoodsPropDomain& goods = *shop()->propGoods[static_cast<size_t>(index)];
    KTMenuItemSprite* row =
        makeRow(this, menu_selector(UpdateLayer::onRowClicked), goods.id, height, index);
    propRows->addObject(row);
    const KTPoint r = row->getPosition();
    const KTSize size = row->getContentSize();
    // low is the row strip's bottom-left corner, and the row's widgets are placed from it.
    const KTPoint low = r - KTPoint(size.width * 0.5f, size.height * 0.5f);

    addIcon(propContainer, r, size.width, goods.image, 2);

    KTLabelTTF* label = KTLabelTTF::create(goods.description.c_str(), "Arial", 20);
    label->setColor(ktc3(255, 255, 255));
    // The description scrolls within a width of 175; it is kept in propDescs so selectGoods can
    // start and reset its scroll.
    XScrollTTF* desc = XScrollTTF::create(label, 175.0f, 0, 0, false);
    if (desc) {
        desc->setPosition(low + KTPoint(10.0f, 22.0f));
        propContainer->addChild(desc, 2);
        propDescs->addObject(desc);
    }

    KTSprite* barBackground = sprite(kShopFolder, "proplevel_down.png");
    barBackground->setPosition(low + KTPoint(80.0f, 10.0f));
    propContainer->addChild(barBackground, 2);
    // The bar is a child of its background, anchored at the background's bottom-left, so the two
    // line up.
    KTProgressTimer* bar = KTProgressTimer::create(sprite(kShopFolder, "proplevel_mid.png"));
    bar->setType(kKTProgressTimerTypeBar);
    // Fills from left to right: the change rate moves only along x and the midpoint sits on the
    // left edge.
    bar->setBarChangeRate(KTPoint(1.0f, 0.0f));
    bar->setMidpoint(KTPoint(0.0f, 0.5f));
    // Empty until refreshPropList sets the level.
    bar->setPercentage(0.0f);
    bar->setAnchorPoint(KTPoint(0.0f, 0.0f));
    bar->setPosition(KTPoint(0.0f, 0.0f));
    barBackground->addChild(bar, 1);
    propLevelBars->addObject(bar);

    KTSprite* badge = sprite(kShopFolder, "shop_LVIcon.png");
    badge->setPosition(low + KTPoint(72.0f, 10.0f));
    propContainer->addChild(badge, 2);
    // The level digits start empty and are set by refreshPropList.
    KTLabelAtlas* level = digits("");
    level->setAnchorPoint(KTPoint(0.0f, 0.5f));
    level->setPosition(KTPoint(24.0f, 6.0f));
    level->setScale(0.6f);
    badge->addChild(level, 0);
    propLevelLabels->addObject(level);

    KTSprite* topMark = sprite(kUpdateFolder, "update_MAX.png");
    topMark->setPosition(low + KTPoint(163.0f, 9.0f));
    propContainer->addChild(topMark, 2);

    KTMenuItemLabel* upgrade =
        KTMenuItemLabel::create(sprite(kUpdateFolder, "update_btn_upgrade_up.png"), this,
                                menu_selector(UpdateLayer::onBuyClicked));
    // Offset 2000 marks a buy button; onBuyClicked subtracts it to get the goods id.
    upgrade->setTag(goods.id + 2000);
    upgrade->setPosition(low + KTPoint(248.0f, 30.0f));
    KTLabelAtlas* price = digits("");
    price->setAnchorPoint(KTPoint(0.0f, 0.5f));
    price->setPosition(KTPoint(35.0f, 22.0f));
    price->setScale(0.4f);
    upgrade->addChild(price, 0);
    propPriceLabels->addObject(price);
    // A separate menu at z 2, so the button sits above the row items it overlaps.
    XMenu* buttons = XMenu::create(upgrade, nullptr);
    buttons->setPosition(KTPoint(0.0f, 0.0f));
    propContainer->addChild(buttons, 2);
}

void UpdateLayer::buildClothesList(KTNode* board) {
    const size_t m = shop()->clothesGoods.size();
    clothesContainer = KTLayer::create();
    clothesScrollView = makeList(clothesContainer, board, m);
    clothesRows = goodslist::retainedArray(m);
    clothesBuyItems = goodslist::retainedArray(m);
    clothesEquipItems = goodslist::retainedArray(m);
    clothesWornMarks = goodslist::retainedArray(m);
    clothesCountMarks = goodslist::retainedArray(m);
    clothesTitles = goodslist::retainedArray(m);
    const float height = clothesContainer->getContentSize().height;
    for (size_t i = 0; i < m; ++i) {
        buildClothesRow(static_cast<int>(i), height);
    }
    XMenu* rows = XMenu::createWithArray(clothesRows);
    rows->setPosition(KTPoint(0.0f, 0.0f));
    clothesContainer->addChild(rows, 1);
    // The clothes state is set once here, after all rows exist, because the refresh reads the full
    // arrays.
    refreshClothesList();
}

void UpdateLayer::buildClothesRow(int index, float height) {
    const GoodsClothesDomain& goods = *shop()->clothesGoods[static_cast<size_t>(index)];
    KTMenuItemSprite* row =
        makeRow(this, menu_selector(UpdateLayer::onRowClicked), goods.id, height, index);
    clothesRows->addObject(row);
    const KTPoint r = row->getPosition();
    const KTSize size = row->getContentSize();

    addIcon(clothesContainer, r, size.width, goods.image, 3);

    char key[40];
    // The title text is looked up by the goods id padded to three digits, e.g. id 7 gives
    // clothesRollTitles_007.
    std::snprintf(key, sizeof key, "clothesRollTitles_%03d", goods.id);
    KTLabelTTF* label =
        KTLabelTTF::create(DataCenter::getInstance()->getText(key).c_str(), "Arial", 20);
    label->setColor(ktc3(255, 255, 255));
    // Titles scroll within a width of 250; selectGoods starts the chosen one.
    if (XScrollTTF* title = XScrollTTF::create(label, 250.0f, 1, 0, false)) {
        title->setPosition(r + KTPoint(-173.0f, -18.0f));
        clothesContainer->addChild(title, 2);
        clothesTitles->addObject(title);
    }

    KTSprite* worn = sprite(kShopFolder, "shop_redlabel_down.png");
    worn->setAnchorPoint(KTPoint(0.5f, 1.0f));
    // The worn mark hangs from the row's top edge and starts hidden.
    worn->setPosition(r + KTPoint(2.0f, size.height * 0.5f));
    worn->setVisible(false);
    KTSprite* wornIcon = sprite(kShopFolder, "shop_labelIcon_equip.png");
    wornIcon->setAnchorPoint(KTPoint(0.5f, 1.0f));
    wornIcon->setPosition(
        KTPoint(worn->getContentSize().width * 0.5f, worn->getContentSize().height));
    worn->addChild(wornIcon, 2);
    clothesContainer->addChild(worn, 3);
    clothesWornMarks->addObject(worn);

    KTMenuItemImage* buy =
        KTMenuItemImage::create(menuImage(kUpdateFolder, "update_btn_coinbuy_up.png").c_str(),
                                menuImage(kUpdateFolder, "update_btn_coinbuy_down.png").c_str(),
                                this, menu_selector(UpdateLayer::onBuyClicked));
    // Goods of price kind 1 swap the coin images for the other set, and the disabled look reuses
    // the normal one.
    if (goods.priceKind == 1) {
        KTSprite* up = sprite(kUpdateFolder, "update_btn_RMBbuy_up.png");
        buy->setNormalImage(up);
        buy->setSelectedImage(sprite(kUpdateFolder, "update_btn_RMBbuy_down.png"));
        buy->setDisabledImage(up);
    }
    buy->setTag(goods.id + 2000);
    // Buy and equip sit at the same spot on the row.
    buy->setPosition(r + KTPoint(122.0f, 0.0f));
    KTLabelAtlas* price = digits(toString(goods.price));
    price->setAnchorPoint(KTPoint(0.0f, 0.5f));
    price->setPosition(KTPoint(30.0f, 22.0f));
    price->setScale(0.35f);
    buy->addChild(price, 0);
    clothesBuyItems->addObject(buy);

    KTMenuItemImage* equip =
        KTMenuItemImage::create(menuImage(kUpdateFolder, "update_btn_equip_up.png").c_str(),
                                menuImage(kUpdateFolder, "update_btn_equip_down.png").c_str(), this,
                                menu_selector(UpdateLayer::onEquipClicked));
    // Offset 3000 marks an equip button; onEquipClicked subtracts it.
    equip->setTag(goods.id + 3000);
    equip->setPosition(r + KTPoint(122.0f, 0.0f));
    clothesEquipItems->addObject(equip);

    KTSprite* badge = sprite(kShopFolder, "shop_point_useLimit.png");
    badge->setPosition(r + KTPoint(-238.0f, 25.0f));
    badge->setVisible(false);
    // The count is read from the user record when the row is built, keyed by the clothes type.
    KTLabelAtlas* count = digits(toString(user().getClothesCount(goods.clothType)));
    count->setAnchorPoint(KTPoint(0.0f, 0.5f));
    count->setPosition(KTPoint(9.0f, 20.0f));
    count->setScale(0.6f);
    badge->addChild(count, 5, kCountLabelTag);
    clothesContainer->addChild(badge, 5);
    clothesCountMarks->addObject(badge);

    XMenu* buttons = XMenu::create(buy, equip, nullptr);
    buttons->setPosition(KTPoint(0.0f, 0.0f));
    clothesContainer->addChild(buttons, 2);
}

void UpdateLayer::switchTab(int tab) {
    if (tab != 0 && tab != 1) {
        return;
    }
    const bool props = tab == 0;
    allTopLevelItem->setVisible(props);
    curTab = tab;
    // Only the shown list takes touches, so only it scrolls.
    propScrollView->setTouchEnabled(props);
    clothesScrollView->setTouchEnabled(!props);
    propScrollView->setVisible(props);
    clothesScrollView->setVisible(!props);
    KTScrollView* shown = props ? propScrollView : clothesScrollView;
    // Scrolls to the list's top: with a view 299 high and a container 364 high the offset is -65,
    // so the container's top meets the view's top.
    shown->setContentOffset(
        KTPoint(0.0f, shown->getViewSize().height - shown->getContainer()->getContentSize().height),
        false);
    propTabLabel->setVisible(props);
    clothesTabLabel->setVisible(!props);
    // An empty list has no first goods to select.
    const std::vector<int>& ids = props ? shop()->propGoodsIds : shop()->clothesGoodsIds;
    if (!ids.empty()) {
        selectGoods(ids.front());
    }
}

void UpdateLayer::selectGoods(int goodsId) {
    // The goods' index in its shop list, which also indexes the per-row arrays.
    const size_t index = static_cast<size_t>(shop()->getGoodsIndex(goodsId));
    // The current tab decides which list the id belongs to.
    if (curTab == 1) {
        selectedClothesId = goodsId;
        // All titles are reset first, so only the selected one scrolls.
        resetClothesTitleScrolls();
        if (XScrollTTF* title = at<XScrollTTF>(clothesTitles, index)) {
            title->startScroll();
        }
        // A try-on: the worn clothes in the user record stay as they are.
        if (DataCenter::getInstance()->getReadyLayer() && index < shop()->clothesGoods.size()) {
            // Dresses only the ready screen's hero; it is skipped when there is no ready layer or
            // the index is outside the clothes list, and a negative index cast to size_t is huge
            // and fails that check.
            ReadyHero::get()->dress(shop()->clothesGoods[index]->clothType);
        }
    } else if (curTab == 0) {
        selectedPropId = goodsId;
        // All descriptions are reset first, so only the selected one scrolls.
        resetPropDescScrolls();
        if (XScrollTTF* desc = at<XScrollTTF>(propDescs, index)) {
            desc->startScroll();
        }
    }
}

void UpdateLayer::refreshPropList() {
    ShopManager* goodsList = shop();
    for (size_t i = 0; i < goodsList->propGoods.size(); ++i) {
        const GoodsPropDomain& goods = *goodsList->propGoods[i];
        // The level from the user record for this prop type; the row's label, bar and price all
        // follow it.
        const int level = user().getPropLevel(goods.propType);
        if (auto* label = at<KTLabelAtlas>(propLevelLabels, i)) {
            label->setString(toString(level).c_str());
        }
        if (auto* bar = at<KTProgressTimer>(propLevelBars, i)) {
            // The level is cast to float, so the division is done in float; e.g. if kPropMaxLevel
            // were 5, level 2 would fill 40%.
            bar->setPercentage(static_cast<float>(level) / kPropMaxLevel * 100.0f);
        }
        if (auto* price = at<KTLabelAtlas>(propPriceLabels, i)) {
            const std::string text =
                level == kPropMaxLevel ? "0" : toString(goodsList->getGoodsPrice(goods.id));
            price->setString(text.c_str());
        }
    }
}

void UpdateLayer::refreshClothesList() {
    goodslist::refreshClothes(
        {clothesBuyItems, clothesEquipItems, clothesCountMarks, clothesWornMarks});
}

void UpdateLayer::equipClothes(int goodsId) {
    // The list is redrawn only when the wear succeeds.
    if (goodslist::wearClothes(goodsId)) {
        refreshClothesList();
    }
}

void UpdateLayer::checkPurchase(float) {
    DataCenter* dc = DataCenter::getInstance();
    // Does nothing until the store reports a success for product 0.
    if (!dc->getIsPaySucceed() || dc->getPayProductIndex() != 0) {
        return;
    }
    // The goods come from the purchase's own record, so a success of another product or a
    // second look at the same success hands nothing over.
    PurchaseLedger::handOver(0);
    // Resetting the product index makes the following frames return at the check above, so the
    // hand-over runs once for each success.
    dc->setPayProductIndex(-1);
}

void UpdateLayer::resetPropDescScrolls() {
    // The null check covers calls made before buildPropList has created the array.
    for (size_t i = 0; propDescs && i < propDescs->count(); ++i) {
        if (auto* desc = at<XScrollTTF>(propDescs, i)) {
            desc->resetScroll();
        }
    }
}

void UpdateLayer::resetClothesTitleScrolls() {
    // The null check covers calls made before buildClothesList has created the array.
    for (size_t i = 0; clothesTitles && i < clothesTitles->count(); ++i) {
        if (auto* title = at<XScrollTTF>(clothesTitles, i)) {
            title->resetScroll();
        }
    }
}

void UpdateLayer::onTabClicked(KTObject* sender) {
    popup::playClick();
    // The tab item's tag is the tab number.
    switchTab(goodslist::tagOf(sender));
}

void UpdateLayer::onRowClicked(KTObject* sender) {
    popup::pressed(sender);
    // Row tags are the goods id + 1000; with no tab chosen, -1 is passed.
    selectGoods(curTab == 0 || curTab == 1 ? goodslist::tagOf(sender) - 1000 : -1);
}

void UpdateLayer::onBuyClicked(KTObject* sender) {
    popup::pressed(sender);
    // Buy tags are the goods id + 2000; the layer goes to buyGoods as the WalletListener whose
    // refresh methods it overrides.
    shop()->buyGoods(curTab == 0 || curTab == 1 ? goodslist::tagOf(sender) - 2000 : -1, this);
}

void UpdateLayer::onEquipClicked(KTObject* sender) {
    popup::pressed(sender);
    // Equip tags are the goods id + 3000, and only the clothes rows have them, so there is no tab
    // check.
    equipClothes(goodslist::tagOf(sender) - 3000);
}

void UpdateLayer::onAllTopLevelClicked(KTObject* sender) {
    popup::pressed(sender);
    // Raises every prop to the top level through one store goods id, not through a row's tag.
    shop()->buyGoods(ShopManager::kAllPropsGoodsId, this);
}
