/*
 * Runs the shop board, which has three tabs: props, clothes and coins. It shows either as a pop-up
 * or embedded beside the ready screen, depending on the shop mode that DataCenter reports. init
 * builds the board, its shared buttons, the two shopkeepers' animation loop and one scroll list
 * per tab, then selects the first prop and polls for finished payments each frame. Each cell and
 * per-row button carries its goods id in its tag, offset by 1000 for cells, 2000 for clothes buy
 * buttons and 3000 for equip buttons. The click handlers subtract that offset back out, while
 * currentTab and the selected ids decide what buying acts on. The layer registers itself with
 * DataCenter on construction and is forgotten on destruction.
 */
#include "Classes/menus/ShopLayer.h"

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
#include "extensions/scrollview/KTScrollView.h"
#include "kite/actions/KTAnimate.h"
#include "kite/actions/KTCallFunc.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBackIn.h"
#include "kite/actions/KTEaseBackOut.h"
#include "kite/actions/KTRepeat.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTScaleTo.h"
#include "kite/actions/KTSequence.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/labels/KTLabelTTF.h"
#include "kite/menus/KTMenuItemImage.h"
#include "kite/menus/KTMenuItemLabel.h"
#include "kite/menus/KTMenuItemSprite.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;
using kite::extension::KTScrollView;

namespace {

constexpr const char* kShopFolder = "images/Scene/Shop/";
// The coin goods with this id is the free one. Its strip shows the coin icon and its reward
// instead of a price, it gets the hanging free-get mark, and selecting it swaps the buy button for
// the get button.
constexpr int kFreeCoinGoodsId = 23;
// The tag the count label is added under on each clothes badge, so it can be reached through the
// badge by tag.
constexpr int kCountLabelTag = 798;
// The tag put on a level icon once it shows the MAX picture. refreshPropLevels checks it, so the
// texture swap and the 12-point shift happen once per icon however often levels are refreshed.
constexpr int kMaxIconTag = 20;

using goodslist::at;
using goodslist::digits;
using popup::sprite;

// A goods cell: one background sprite as its normal and selected look.
KTMenuItemSprite* makeCell(const char* background, KTObject* target, int goodsId,
                           const KTPoint& at) {
    // One sprite serves as both the normal and selected look, so pressing does not change the
    // cell. The selected look is applied by selectGoods through setCellLook.
    KTSprite* look = sprite(kShopFolder, background);
    KTMenuItemSprite* cell =
        KTMenuItemSprite::create(look, look, target, menu_selector(ShopLayer::onGoodsCell));
    cell->setPosition(at);
    // onGoodsCell subtracts the same 1000 to recover the goods id.
    cell->setTag(goodsId + 1000);
    return cell;
}

// Gives a cell a new look for its normal, selected and disabled states.
void setCellLook(KTMenuItemSprite* cell, const char* background) {
    // A null cell is skipped, so callers can hand over a lookup result unchecked.
    if (!cell) {
        return;
    }
    KTSprite* look = sprite(kShopFolder, background);
    cell->setNormalImage(look);
    cell->setSelectedImage(look);
    cell->setDisabledImage(look);
}

void resetCells(KTArray* cells, const char* background) {
    // A null array makes the loop run zero times.
    for (size_t i = 0; cells && i < cells->count(); ++i) {
        setCellLook(at<KTMenuItemSprite>(cells, i), background);
    }
}

// A label with a mark picture on a red tag hanging from a cell's top.
KTSprite* hangingMark(const char* tag, const char* icon) {
    // The picture and the tag are both anchored at their top centre, and the picture sits at the
    // tag's top centre. The picture therefore hangs from the same edge as the tag.
    KTSprite* mark = sprite(kShopFolder, tag);
    mark->setAnchorPoint(KTPoint(0.5f, 1.0f));
    KTSprite* picture = sprite(kShopFolder, icon);
    picture->setAnchorPoint(KTPoint(0.5f, 1.0f));
    picture->setPosition(
        KTPoint(mark->getContentSize().width * 0.5f, mark->getContentSize().height));
    mark->addChild(picture, 2);
    return mark;
}

// The price strip under or beside a cell: a currency icon and a number.
KTSprite* priceStrip(const char* icon, const std::string& amount, const char* digitMap) {
    KTSprite* strip = sprite(kShopFolder, "shop_priceOrAward_bg.png");
    KTSprite* currency = sprite(kShopFolder, icon);
    currency->setAnchorPoint(KTPoint(0.0f, 0.5f));
    currency->setPosition(KTPoint(5.0f, 14.0f));
    strip->addChild(currency);
    KTLabelAtlas* number = digits(amount, digitMap);
    number->setAnchorPoint(KTPoint(0.0f, 0.5f));
    number->setPosition(KTPoint(26.0f, 14.0f));
    number->setScale(0.6f);
    strip->addChild(number);
    return strip;
}

// Rows of three cells: container height and cell centre of the i-th goods.
float gridHeight(size_t n, float first, float step) {
    // The integer division counts the rows after the first. For 7 goods with first 142 and step
    // 122 that is (7-1)/3 = 2, giving 142 + 244 = 386. For 0 goods, -1/3 truncates to 0 and the
    // height is just first.
    return first + step * static_cast<float>((static_cast<int>(n) - 1) / 3);
}

// The columns sit at x 82, 194 and 306, and rows are measured down from the container's top. With
// the prop values (top 66, step 122), goods 4 lands at x 194, y height - 188.
KTPoint gridCell(size_t i, float height, float top, float step) {
    return KTPoint(82.0f + 112.0f * static_cast<float>(i % 3),
                   height - (top + step * static_cast<float>(i / 3)));
}

using goodslist::shop;
using goodslist::user;

} // namespace

ShopLayer* ShopLayer::create() {
    return ktCreate<ShopLayer>();
}

ShopLayer::ShopLayer() {
    // Registration happens in the constructor, before init runs; the destructor undoes it with
    // forgetIfAlive.
    DataCenter::getInstance()->setShopLayer(this);
    ShopPopupScreens::install();
}

ShopLayer::~ShopLayer() {
    DataCenter::forgetIfAlive(this);
    // These are the arrays that the build*Cells methods create retained.
    goodslist::releaseArrays({propCells, propLevelLabels, clothesCells, clothesBuyItems,
                              clothesEquipItems, clothesCountBadges, clothesWornMarks, coinCells});
}

bool ShopLayer::init() {
    if (!KTLayer::init()) {
        return false;
    }
    // Any mode but the embedded one takes the pop-up placement.
    m_mode = DataCenter::getInstance()->getShopMode() == 1 ? 1 : 0;
    ResourceUtil::getInstance()->addSpriteFrames(
        ResourceUtil::getInstance()->getPlistPath("images/Plist/", "boxGuang.plist"));

    KTNode* root = popup::designRoot();
    addChild(root, 0);

    KTSprite* board = sprite(kShopFolder, "shop_right_blueboard.png");
    board->setAnchorPoint(KTPoint(0.5f, 0.0f));
    root->addChild(board, 1);
    m_board = board;
    const KTSize boardSize = board->getContentSize();

    // Its x of -150 places it left of the board's origin. Pop-up mode hides it, so only the
    // embedded layout shows it.
    goodsDescLabel = KTLabelTTF::create("", "Arial", 15);
    goodsDescLabel->setColor(ktc3(155, 65, 0));
    goodsDescLabel->setAnchorPoint(KTPoint(0.5f, 0.5f));
    goodsDescLabel->setPosition(KTPoint(-150.0f, 304.0f));
    board->addChild(goodsDescLabel, 0);

    KTSprite* keeper = sprite("images/Common/", "gemsul.png");
    keeper->setAnchorPoint(KTPoint(1.0f, 0.0f));
    board->addChild(keeper, 10);

    closeItem =
        popup::imageButton("images/Common/", "btn_close_blue_up.png", "btn_close_blue_down.png",
                           this, menu_selector(ShopLayer::onClose));
    closeItem->setPosition(KTPoint(boardSize.width * 0.95f, boardSize.height * 0.95f));

    // Each tab is an invisible 36-high node wrapped in a label item, so the tab art itself is not
    // clickable. The tag is the tab index that onTab reads. The x values chain together (10 + 127
    // = 137, 137 + 110 = 247), so the three areas touch edge to edge.
    auto tabArea = [this](int tag, float width, float x) {
        KTNode* area = KTNode::create();
        area->setContentSize(KTSize(width, 36.0f));
        KTMenuItemLabel* item =
            KTMenuItemLabel::create(area, this, menu_selector(ShopLayer::onTab));
        item->setAnchorPoint(KTPoint(0.0f, 0.0f));
        item->setPosition(KTPoint(x, 374.0f));
        item->setTag(tag);
        return item;
    };
    KTMenuItemLabel* propsTab = tabArea(0, 127.0f, 10.0f);
    KTMenuItemLabel* clothesTab = tabArea(1, 110.0f, 137.0f);
    KTMenuItemLabel* coinsTab = tabArea(2, 90.0f, 247.0f);

    // Buy and get share one spot and the same handler. On the coins tab, selectGoods shows exactly
    // one of them, depending on whether the free goods is selected.
    buyItem = popup::imageButton(kShopFolder, "btn_purchase_up.png", "btn_purchase_down.png", this,
                                 menu_selector(ShopLayer::onBuy));
    buyItem->setPosition(KTPoint(92.0f, 68.0f));
    buyItem->setVisible(false);
    getItem = popup::imageButton(kShopFolder, "shop_btn_get_up.png", "shop_btn_get_down.png", this,
                                 menu_selector(ShopLayer::onBuy));
    getItem->setPosition(KTPoint(92.0f, 68.0f));
    getItem->setVisible(false);
    topLevelItem = popup::imageButton(kShopFolder, "btn_allproptiolevel_up.png",
                                      "btn_allproptiolevel_down.png", this,
                                      menu_selector(ShopLayer::onTopLevel));
    topLevelItem->setPosition(KTPoint(258.0f, 68.0f));
    topLevelItem->setVisible(false);

    KTMenu* menu = KTMenu::create(propsTab, clothesTab, coinsTab, closeItem, buyItem, getItem,
                                  topLevelItem, nullptr);
    menu->setPosition(KTPoint(0.0f, 0.0f));
    menu->setTouchPriority(-179);
    menu->setTag(9527);
    board->addChild(menu, 10);

    // boardSize is captured by reference; it is a local of init and outlives every call to the
    // lambda.
    auto tabLabel = [board, &boardSize](const char* file, float x) {
        KTSprite* label = sprite(kShopFolder, file);
        label->setAnchorPoint(KTPoint(0.0f, 1.0f));
        label->setPosition(KTPoint(x, boardSize.height - 5.0f));
        board->addChild(label, 1);
        return label;
    };
    propsTabLabel = tabLabel("shop_label_item.png", 2.0f);
    clothesTabLabel = tabLabel("shop_label_cloth.png", 129.0f);
    coinsTabLabel = tabLabel("shop_label_coin.png", 239.0f);
    coinsTabLabel->setScaleX(1.05f);
    clothesTabLabel->setVisible(false);
    coinsTabLabel->setVisible(false);

    littleKeeper = KTSprite::create();
    littleKeeper->setAnchorPoint(KTPoint(0.0f, 0.0f));
    littleKeeper->setPosition(KTPoint(-25.0f, 344.0f));
    board->addChild(littleKeeper, 2);
    // The loop's speech callbacks use the two bubbles made just below. The first speech only comes
    // after two blinks and a pause of at least three seconds.
    startKeeperLoop();

    littleKeeperBubble = sprite("images/Scene/Ready/", "ready_speakbg_kz.png");
    littleKeeperBubble->setAnchorPoint(KTPoint(0.0f, 0.0f));
    littleKeeperBubble->setPosition(KTPoint(70.0f, 398.0f));
    // Both bubbles start invisible at scale 0; showSpeech scales them up and back down again.
    littleKeeperBubble->setScale(0.0f);
    board->addChild(littleKeeperBubble, 10);
    keeperBubble = sprite("images/Scene/Ready/", "ready_speakbg_px.png");
    keeperBubble->setAnchorPoint(KTPoint(1.0f, 0.0f));
    keeperBubble->setPosition(KTPoint(333.0f, 127.0f));
    keeperBubble->setScale(0.0f);
    board->addChild(keeperBubble, 10);

    // Each container gets its full content height here, before its build method runs. The builders
    // read that height to place rows from the top.
    ShopManager* goods = shop();
    propsContainer = KTLayer::create();
    propsScrollView =
        goodslist::makeList(propsContainer, KTSize(360.0f, 260.0f),
                            KTSize(360.0f, gridHeight(goods->propGoods.size(), 142.0f, 122.0f)),
                            KTPoint(0.0f, 110.0f), board);
    buildPropCells();
    clothesContainer = KTLayer::create();
    // Clothes use one row per goods, 78 apart. Five goods give 110 + 78 × 4 = 422.
    clothesScrollView = goodslist::makeList(
        clothesContainer, KTSize(375.0f, 340.0f),
        KTSize(375.0f, 110.0f + 78.0f * (static_cast<float>(goods->clothesGoods.size()) - 1.0f)),
        KTPoint(0.0f, 30.0f), board);
    buildClothesCells();
    coinsContainer = KTLayer::create();
    coinsScrollView =
        goodslist::makeList(coinsContainer, KTSize(360.0f, 260.0f),
                            KTSize(360.0f, gridHeight(goods->coinGoods.size(), 120.0f, 126.0f)),
                            KTPoint(0.0f, 110.0f), board);
    buildCoinCells();

    const KTSize rootSize = root->getContentSize();
    // The embedded board sits at three quarters of the width, with no close button and a half-size
    // keeper. The pop-up board is centred, hides the description and grows from scale 0 with an
    // ease-back.
    if (isEmbedded()) {
        board->setPosition(KTPoint(rootSize.width * 0.75f, 30.0f));
        closeItem->setVisible(false);
        keeper->setPosition(KTPoint(boardSize.width + 16.0f, 30.0f));
        keeper->setScale(0.5f);
    } else {
        board->setPosition(KTPoint(rootSize.width * 0.5f, 30.0f));
        keeper->setPosition(KTPoint(boardSize.width + 101.0f, 30.0f));
        keeper->setScale(0.8f);
        goodsDescLabel->setVisible(false);
        board->setScale(0.0f);
        board->runAction(KTEaseBackOut::create(KTScaleTo::create(0.5f, 1.0f)));
    }

    // switchTab selects the first prop, refreshPropLevels fills the empty level labels, and
    // checkPurchase then runs every frame.
    switchTab(0);
    refreshPropLevels();
    schedule(schedule_selector(ShopLayer::checkPurchase));
    return true;
}

void ShopLayer::buildPropCells() {
    ShopManager* goodsList = shop();
    const size_t n = goodsList->propGoods.size();
    // Both arrays are retained and released in the destructor.
    propCells = goodslist::retainedArray(n);
    propLevelLabels = goodslist::retainedArray(n);
    const float height = propsContainer->getContentSize().height;
    for (size_t i = 0; i < n; ++i) {
        const GoodsPropDomain& goods = *goodsList->propGoods[i];
        const KTPoint at = gridCell(i, height, 66.0f, 122.0f);
        propCells->addObject(makeCell("goodsBg_rect_up.png", this, goods.id, at));
        KTSprite* picture = KTSprite::create(goods.image.c_str());
        picture->setPosition(at);
        propsContainer->addChild(picture, 2);
        KTSprite* icon = sprite(kShopFolder, "shop_LVIcon.png");
        icon->setPosition(at + KTPoint(-11.0f, -57.0f));
        propsContainer->addChild(icon, 2);
        // The label starts empty; refreshPropLevels fills it or swaps its icon to MAX.
        KTLabelAtlas* level = digits("");
        level->setAnchorPoint(KTPoint(0.0f, 0.5f));
        level->setPosition(
            KTPoint(icon->getContentSize().width + 5.0f, icon->getContentSize().height * 0.5f));
        level->setScale(0.6f);
        icon->addChild(level, 0);
        propLevelLabels->addObject(level);
    }
    // The cell menu sits at z 1 and the pictures at z 2, so pictures draw over the cells while the
    // cells still take the touches.
    XMenu* menu = XMenu::createWithArray(propCells);
    menu->setPosition(KTPoint(0.0f, 0.0f));
    propsContainer->addChild(menu, 1);
}

void ShopLayer::buildClothesCells() {
    ShopManager* goodsList = shop();
    const size_t n = goodsList->clothesGoods.size();
    clothesCells = goodslist::retainedArray(n);
    clothesBuyItems = goodslist::retainedArray(n);
    clothesEquipItems = goodslist::retainedArray(n);
    clothesCountBadges = goodslist::retainedArray(n);
    clothesWornMarks = goodslist::retainedArray(n);
    const float height = clothesContainer->getContentSize().height;
    for (size_t i = 0; i < n; ++i) {
        const GoodsClothesDomain& goods = *goodsList->clothesGoods[i];
        // Row centres start 50 below the top and step 78. With the container height of 110 +
        // 78(n-1), the last row's centre ends 60 above the bottom.
        const KTPoint at(196.0f, height - (50.0f + 78.0f * static_cast<float>(i)));
        KTMenuItemSprite* cell = makeCell("goodsBg_longrect_up.png", this, goods.id, at);
        clothesCells->addObject(cell);
        const KTSize cellSize = cell->getContentSize();

        KTSprite* picture = KTSprite::create(goods.image.c_str());
        picture->setPosition(at + KTPoint(-135.0f, 0.0f));
        clothesContainer->addChild(picture, 3);
        // A priceKind of 0 shows the coin icon; any other value shows the RMB icon.
        KTSprite* price =
            priceStrip(goods.priceKind == 0 ? "shop_Icon_coin.png" : "shop_Icon_RMB.png",
                       toString(goods.price), "metreNum.png");
        price->setPosition(at + KTPoint(-53.0f, 12.0f));
        clothesContainer->addChild(price, 2);
        KTLabelTTF* name = KTLabelTTF::create(goods.description.c_str(), "Arial", 15);
        name->setColor(ktc3(255, 255, 255));
        name->setAnchorPoint(KTPoint(0.5f, 0.0f));
        name->setPosition(at + KTPoint(0.0f, -27.0f));
        clothesContainer->addChild(name, 2);

        KTSprite* worn = hangingMark("shop_redlabel_down.png", "shop_labelIcon_equip.png");
        worn->setPosition(at + KTPoint(52.0f, cellSize.height * 0.5f));
        clothesContainer->addChild(worn, 2);
        clothesWornMarks->addObject(worn);

        KTMenuItemImage* buy =
            popup::imageButton(kShopFolder, "btn_purchase_up.png", "btn_purchase_down.png", this,
                               menu_selector(ShopLayer::onBuy));
        buy->setPosition(at + KTPoint(137.0f, 0.0f));
        // The buy and equip buttons share a position. The tag offsets 2000 and 3000 let onBuy and
        // onEquip recover the goods id from whichever one was pressed.
        buy->setTag(goods.id + 2000);
        clothesBuyItems->addObject(buy);
        KTMenuItemImage* equip =
            popup::imageButton(kShopFolder, "shop_btn_equip_up.png", "shop_btn_equip_down.png",
                               this, menu_selector(ShopLayer::onEquip));
        equip->setPosition(at + KTPoint(137.0f, 0.0f));
        equip->setTag(goods.id + 3000);
        clothesEquipItems->addObject(equip);

        KTSprite* badge = sprite(kShopFolder, "shop_point_useLimit.png");
        KTLabelAtlas* count = digits(toString(user().getClothesCount(goods.clothType)));
        count->setScale(0.6f);
        count->setAnchorPoint(KTPoint(0.0f, 0.5f));
        count->setPosition(KTPoint(9.0f, 20.0f));
        badge->addChild(count, 5, kCountLabelTag);
        badge->setPosition(at + KTPoint(-175.0f, 32.0f));
        // Badges start hidden; the shared clothes refresh decides what each row shows.
        badge->setVisible(false);
        clothesContainer->addChild(badge, 5);
        clothesCountBadges->addObject(badge);

        XMenu* buttons = XMenu::create(buy, equip, nullptr);
        buttons->setPosition(KTPoint(0.0f, 0.0f));
        clothesContainer->addChild(buttons, 2);
    }
    XMenu* menu = XMenu::createWithArray(clothesCells);
    menu->setPosition(KTPoint(0.0f, 0.0f));
    clothesContainer->addChild(menu, 1);
    // This runs only after all four per-row arrays are filled, since the refresh reads them
    // together.
    refreshClothesList();
}

void ShopLayer::buildCoinCells() {
    ShopManager* goodsList = shop();
    const size_t n = goodsList->coinGoods.size();
    coinCells = goodslist::retainedArray(n);
    const float height = coinsContainer->getContentSize().height;
    for (size_t i = 0; i < n; ++i) {
        const GoodsCoinDomain& goods = *goodsList->coinGoods[i];
        const KTPoint at = gridCell(i, height, 55.0f, 126.0f);
        KTMenuItemSprite* cell = makeCell("goodsBg_rect_up.png", this, goods.id, at);
        coinCells->addObject(cell);
        KTSprite* picture = KTSprite::create(goods.image.c_str());
        picture->setPosition(at);
        coinsContainer->addChild(picture, 2);
        // For the free goods, the strip shows rewardValue with the coin icon in place of a price.
        const bool free = goods.id == kFreeCoinGoodsId;
        KTSprite* price =
            priceStrip(free ? "shop_Icon_coin.png" : "shop_Icon_RMB.png",
                       toString(free ? goods.rewardValue : goods.price), "coinNum.png");
        price->setPosition(at + KTPoint(0.0f, -55.0f));
        coinsContainer->addChild(price, 2);
        if (free) {
            // freeGetMark is kept so hideFreeGetMark can clear it later. It shows only while the
            // reward is at least 1.
            freeGetMark = hangingMark("shop_redlabel_up.png", "shop_labelIcon_freeget.png");
            freeGetMark->setPosition(at + KTPoint(0.0f, cell->getContentSize().height * 0.5f));
            freeGetMark->setVisible(goods.rewardValue >= 1);
            coinsContainer->addChild(freeGetMark, 2);
        }
    }
    XMenu* menu = XMenu::createWithArray(coinCells);
    menu->setPosition(KTPoint(0.0f, 0.0f));
    coinsContainer->addChild(menu, 1);
}

void ShopLayer::switchTab(int tab) {
    // Tags outside 0 to 2 are ignored, so an unknown sender changes nothing.
    if (tab < 0 || tab > 2) {
        return;
    }
    currentTab = tab;
    KTScrollView* lists[] = {propsScrollView, clothesScrollView, coinsScrollView};
    KTSprite* labels[] = {propsTabLabel, clothesTabLabel, coinsTabLabel};
    for (int i = 0; i < 3; ++i) {
        lists[i]->setTouchEnabled(i == tab);
        lists[i]->setVisible(i == tab);
        labels[i]->setVisible(i == tab);
    }
    KTScrollView* shown = lists[tab];
    // The offset is the view height minus the content height, which scrolls the list to its top.
    // For 7 props that is 260 - 386 = -126.
    shown->setContentOffset(
        KTPoint(0.0f, shown->getViewSize().height - shown->getContainer()->getContentSize().height),
        false);
    // Clothes rows carry their own buy buttons, so the shared buy button is only for props and
    // coins. The get button stays hidden until selectGoods picks the free coin goods.
    buyItem->setVisible(tab == 0 || tab == 2);
    topLevelItem->setVisible(tab == 0);
    getItem->setVisible(false);
    const std::vector<int>* ids[] = {&shop()->propGoodsIds, &shop()->clothesGoodsIds,
                                     &shop()->coinGoodsIds};
    // An empty list has no first goods: nothing is selected and the description stays empty.
    if (ids[tab]->empty()) {
        goodsDescLabel->setString("");
        return;
    }
    // Selecting the tab's first goods sets the highlighted cell, the description and, for clothes,
    // the try-on.
    selectGoods(ids[tab]->front());
}

void ShopLayer::dressHeroInWornClothes() {
    // Dressing only happens when the shop is embedded and a ready screen exists. This puts the
    // recorded worn clothes back on after a try-on.
    if (isEmbedded() && DataCenter::getInstance()->getReadyLayer()) {
        ReadyHero::get()->dress(user().getNowClothType());
    }
}

void ShopLayer::selectGoods(int goodsId) {
    ShopManager* goodsList = shop();
    // A negative index would become a huge size_t, which fails every bounds check below.
    const size_t index = static_cast<size_t>(goodsList->getGoodsIndex(goodsId));
    std::string text;
    switch (currentTab) {
        case 0:
            selectedPropId = goodsId;
            // All cells go back to the up look first, then only the selected one gets the down
            // look.
            resetPropCells();
            setCellLook(at<KTMenuItemSprite>(propCells, index), "goodsBg_rect_down.png");
            if (index < goodsList->propGoods.size()) {
                text = goodsList->propGoods[index]->description;
            }
            break;
        case 1: {
            selectedClothesId = goodsId;
            resetClothesCells();
            setCellLook(at<KTMenuItemSprite>(clothesCells, index), "goodsBg_longrect_down.png");
            char key[40];
            // Clothes take their text from DataCenter, keyed by id: goods 7 gives
            // "clothesRollTitles_007".
            std::snprintf(key, sizeof key, "clothesRollTitles_%03d", goodsId);
            text = DataCenter::getInstance()->getText(key);
            // A try-on: the worn clothes in the user record stay as they are.
            if (isEmbedded() && DataCenter::getInstance()->getReadyLayer() &&
                index < goodsList->clothesGoods.size()) {
                ReadyHero::get()->dress(goodsList->clothesGoods[index]->clothType);
            }
            break;
        }
        case 2:
            // Reaching coins undoes any clothes try-on.
            dressHeroInWornClothes();
            selectedCoinId = goodsId;
            resetCoinCells();
            setCellLook(at<KTMenuItemSprite>(coinCells, index), "goodsBg_rect_down.png");
            if (index < goodsList->coinGoods.size()) {
                text = goodsList->coinGoods[index]->description;
            }
            getItem->setVisible(goodsId == kFreeCoinGoodsId);
            buyItem->setVisible(goodsId != kFreeCoinGoodsId);
            break;
        default:
            break;
    }
    // The description is set in every case, so an unknown tab clears it to an empty string.
    goodsDescLabel->setString(text.c_str());
}

void ShopLayer::resetPropCells() {
    resetCells(propCells, "goodsBg_rect_up.png");
}

void ShopLayer::resetClothesCells() {
    resetCells(clothesCells, "goodsBg_longrect_up.png");
}

void ShopLayer::resetCoinCells() {
    resetCells(coinCells, "goodsBg_rect_up.png");
}

void ShopLayer::refreshClothesList() {
    goodslist::refreshClothes(
        {clothesBuyItems, clothesEquipItems, clothesCountBadges, clothesWornMarks});
}

void ShopLayer::refreshPropLevels() {
    ShopManager* goodsList = shop();
    for (size_t i = 0; i < goodsList->propGoods.size(); ++i) {
        auto* label = at<KTLabelAtlas>(propLevelLabels, i);
        if (!label) {
            continue;
        }
        const int level = user().getPropLevel(goodsList->propGoods[i]->propType);
        // Below the maximum, the label shows the level number.
        if (level != kPropMaxLevel) {
            label->setString(toString(level).c_str());
            continue;
        }
        // At the maximum, the number is hidden and the parent icon becomes the MAX picture,
        // shifted 12 points right. An icon whose parent is not a sprite is left as it is.
        label->setVisible(false);
        auto* icon = dynamic_cast<KTSprite*>(label->getParent());
        if (!icon || icon->getTag() == kMaxIconTag) {
            continue;
        }
        // Only the picture changes: the icon keeps its texture rectangle.
        std::string path = menuImage(kShopFolder, "shop_MAXIcon.png");
        if (KTTexture2D* texture = KTTextureCache::sharedTextureCache()->addImage(path.c_str())) {
            icon->setTexture(texture);
        }
        icon->setPositionX(icon->getPositionX() + 12.0f);
        icon->setTag(kMaxIconTag);
    }
}

void ShopLayer::hideFreeGetMark() {
    if (freeGetMark) {
        freeGetMark->setVisible(false);
    }
}

// This polls every frame. It acts only on a succeeded payment whose product index is a coin pack
// (1 to 4) or a prop top level. With 5 props, the top-level products run from
// kTopLevelFirstProduct to kTopLevelFirstProduct + 4. Any other product is left untouched.
void ShopLayer::checkPurchase(float) {
    DataCenter* dc = DataCenter::getInstance();
    const int product = dc->getPayProductIndex();
    const int topLevels = static_cast<int>(shop()->propGoods.size());
    const bool coinPack = product >= 1 && product <= 4;
    const bool topLevel = product >= ShopManager::kTopLevelFirstProduct &&
                          product < ShopManager::kTopLevelFirstProduct + topLevels;
    if (!dc->getIsPaySucceed() || (!coinPack && !topLevel)) {
        return;
    }
    // The coin packs and props' top levels bought here; the coin shop, when open, may have taken
    // a coin pack already, and then the purchase's record is gone and nothing is handed over
    // twice.
    PurchaseLedger::handOver(product);
    // Resetting the index to -1 stops the next frame from handing the same purchase over again.
    dc->setPayProductIndex(-1);
}

void ShopLayer::onTab(KTObject* sender) {
    popup::playClick();
    const int tab = goodslist::tagOf(sender);
    // Going back to props restores the worn clothes. Clothes select their first goods as a try-on,
    // and coins restore the clothes inside selectGoods.
    if (tab == 0) {
        dressHeroInWornClothes();
    }
    switchTab(tab);
}

void ShopLayer::onClose(KTObject* sender) {
    popup::pressed(sender);
    // Removing the layer with cleanup leads to the destructor, which drops it from DataCenter and
    // releases the arrays.
    removeFromParentAndCleanup(true);
}

void ShopLayer::onGoodsCell(KTObject* sender) {
    popup::pressed(sender);
    // The cell tag minus 1000 is the goods id. Outside the three tabs, -1 is passed, and
    // selectGoods then only sets the description to an empty string.
    selectGoods(currentTab >= 0 && currentTab <= 2 ? goodslist::tagOf(sender) - 1000 : -1);
}

void ShopLayer::onBuy(KTObject* sender) {
    popup::pressed(sender);
    int goodsId = -1;
    // Props and coins buy the stored selection, while clothes buy the row whose button was
    // pressed. The get button lands here too and buys selectedCoinId, which is the free goods.
    switch (currentTab) {
        case 0:
            goodsId = selectedPropId;
            break;
        case 1:
            goodsId = goodslist::tagOf(sender) - 2000;
            break;
        case 2:
            goodsId = selectedCoinId;
            break;
        default:
            break;
    }
    shop()->buyGoods(goodsId, this);
}

void ShopLayer::onTopLevel(KTObject* sender) {
    popup::pressed(sender);
    // The top level is bought as the selected prop's id plus kTopLevelOffset.
    shop()->buyGoods(selectedPropId + ShopManager::kTopLevelOffset, this);
}

void ShopLayer::onEquip(KTObject* sender) {
    popup::pressed(sender);
    // The clothes rows are refreshed only when wearClothes reports success.
    if (goodslist::wearClothes(goodslist::tagOf(sender) - 3000)) {
        refreshClothesList();
    }
}

// ---- the shopkeepers ----

KTAction* ShopLayer::createBlinkAction(int times) {
    KTAnimate* blink = GameTools::getInstance()->createAnimate("littleKZ_blink_", 3, 0.1f);
    // The second slot holds an autoreleased copy rather than the same animate a second time. Each
    // pass plays blink, blink, then a one-second pause.
    auto* again = static_cast<KTAnimate*>(blink->copy());
    again->autorelease();
    return KTRepeat::create(KTSequence::create(blink, again, KTDelayTime::create(1.0f), nullptr),
                            static_cast<unsigned int>(times));
}

KTAction* ShopLayer::createSpeakAction(int times) {
    return KTRepeat::create(GameTools::getInstance()->createAnimate("littleKZ_speak_", 4, 0.2f),
                            static_cast<unsigned int>(times));
}

void ShopLayer::resetBlinkFrame() {
    // Puts the first blink frame back, so an animation that ends mid-frame leaves the little
    // keeper with open eyes.
    if (KTSpriteFrame* frame = KTSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
            "littleKZ_blink_001.png")) {
        littleKeeper->setDisplayFrame(frame);
    }
}

void ShopLayer::onLittleKeeperSpeak() {
    showSpeech(0);
}

void ShopLayer::onKeeperSpeak() {
    showSpeech(4);
}

void ShopLayer::startKeeperLoop() {
    GameTools* tools = GameTools::getInstance();
    // Drawn once: every pass of the loop waits the same.
    m_firstPause = tools->randomFloat(3.0f, 7.0f);
    m_secondPause = tools->randomFloat(3.0f, 7.0f);
    // One pass of the loop runs: two blinks, a reset, the first pause, the little keeper's speech
    // bubble with three speaking loops, a reset, the second pause, then the big keeper's bubble.
    KTArray* steps = KTArray::createWithCapacity(8);
    steps->addObject(createBlinkAction(2));
    steps->addObject(KTCallFunc::create(this, callfunc_selector(ShopLayer::resetBlinkFrame)));
    steps->addObject(KTDelayTime::create(m_firstPause));
    steps->addObject(KTCallFunc::create(this, callfunc_selector(ShopLayer::onLittleKeeperSpeak)));
    steps->addObject(createSpeakAction(3));
    steps->addObject(KTCallFunc::create(this, callfunc_selector(ShopLayer::resetBlinkFrame)));
    steps->addObject(KTDelayTime::create(m_secondPause));
    steps->addObject(KTCallFunc::create(this, callfunc_selector(ShopLayer::onKeeperSpeak)));
    littleKeeper->runAction(KTRepeatForever::create(KTSequence::create(steps)));
}

void ShopLayer::showSpeech(int state) {
    KTSprite* bubble = nullptr;
    const char* format = nullptr;
    int number = 0;
    KTPoint at;
    // State 0 is the little keeper (keys "nonsense_KZ_…") and state 4 is the big keeper
    // ("nonsense_PX_…"). Any other state does nothing.
    if (state == 0) {
        bubble = littleKeeperBubble;
        format = "nonsense_KZ_%03d";
        number = GameTools::getInstance()->randomInt(1, 4);
        at = KTPoint(44.0f, 12.0f);
    } else if (state == 4) {
        bubble = keeperBubble;
        format = "nonsense_PX_%03d";
        number = GameTools::getInstance()->randomInt(1, 3);
        at = KTPoint(16.0f, 12.0f);
    } else {
        return;
    }
    char key[32];
    std::snprintf(key, sizeof key, format, number);
    // The text is shown as it stands, never used as a format.
    const std::string text = DataCenter::getInstance()->getText(key);
    // The label is 73 wide, so longer speech wraps inside the bubble.
    KTLabelTTF* label = KTLabelTTF::create(text.c_str(), "Arial", 12, KTSize(73.0f, 0.0f), 0);
    label->setColor(ktc3(0, 0, 0));
    label->setAnchorPoint(KTPoint(0.0f, 0.0f));
    label->setPosition(at);
    bubble->addChild(label);
    // The bubble grows for 0.5 s, holds for 1 s and shrinks for 0.5 s. It then removes all its
    // children, so the next speech's label does not stack on the old one.
    bubble->runAction(KTSequence::create(
        KTEaseBackOut::create(KTScaleTo::create(0.5f, 1.0f)), KTDelayTime::create(1.0f),
        KTEaseBackIn::create(KTScaleTo::create(0.5f, 0.0f)),
        KTCallFunc::create(bubble, callfunc_selector(KTNode::removeAllChildren)), nullptr));
}
