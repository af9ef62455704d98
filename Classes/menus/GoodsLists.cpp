/*
 * Helpers shared by the shop and upgrade screens: access to the shop and user singletons, retained
 * cell arrays, hidden vertical scroll lists, digit labels and the refresh of clothes cells from
 * the user's counts. refreshClothes reads four cell arrays in step with the shop's clothes list,
 * so callers fill them index for index.
 */
#include "Classes/menus/GoodsLists.h"

#include "Classes/data/DataCenter.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/ShopManager.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "extensions/scrollview/KTScrollView.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/nodes/KTLayer.h"

using namespace kite;
using kite::extension::KTScrollView;

namespace goodslist {

namespace {
// Tag of the count label inside each clothes badge; refreshClothes looks it up by this tag.
constexpr int kCountLabelTag = 798;
} // namespace

ShopManager* shop() {
    return ShopManager::getInstance();
}

UserDomain& user() {
    return DataCenter::getInstance()->getUserDomain();
}

KTArray* retainedArray(size_t capacity) {
    KTArray* array = KTArray::createWithCapacity(static_cast<unsigned int>(capacity));
    // This extra retain is the one releaseArrays balances later.
    array->retain();
    return array;
}

void releaseArrays(std::initializer_list<KTArray*> arrays) {
    for (KTArray* array : arrays) {
        if (array) {
            array->release();
        }
    }
}

int tagOf(KTObject* sender) {
    // dynamic_cast yields null for a sender that is not a node, and that case returns -1.
    auto* node = dynamic_cast<KTNode*>(sender);
    return node ? node->getTag() : -1;
}

KTScrollView* makeList(KTLayer* container, const KTSize& view, const KTSize& content,
                       const KTPoint& at, KTNode* board) {
    container->setContentSize(content);
    KTScrollView* list = KTScrollView::create(view);
    list->setContainer(container);
    list->setContentSize(container->getContentSize());
    list->setTouchEnabled(false);
    list->setVisible(false);
    list->setDirection(kite::extension::kKTScrollViewDirectionVertical);
    // The offset depends on the view and container sizes, both set above, so it must come after
    // them.
    scrollToTop(list);
    list->setAnchorPoint(KTPoint(0.0f, 0.0f));
    list->setPosition(at);
    board->addChild(list, 0);
    return list;
}

// Offset y is the view height minus the content height. A 300-high view over 800 of content gives
// -500, which lifts the container's top to the view's top. With 200 of content it gives +100.
void scrollToTop(KTScrollView* list) {
    // The container's top at the view's top, also for a list shorter than the view.
    list->setContentOffset(
        KTPoint(0.0f, list->getViewSize().height - list->getContainer()->getContentSize().height),
        false);
}

KTLabelAtlas* digits(const std::string& text, const char* map) {
    std::string path = ResourceUtil::getInstance()->getImagePath("images/Scene/MainGame/top/", map);
    return KTLabelAtlas::create(text.c_str(), path.c_str(), 25, 32, '0');
}

void refreshClothes(const ClothesCells& cells) {
    ShopManager* shop = ShopManager::getInstance();
    UserDomain& user = DataCenter::getInstance()->getUserDomain();
    const ClothType worn = user.getNowClothType();
    for (size_t i = 0; i < shop->clothesGoods.size(); ++i) {
        const GoodsClothesDomain& clothes = *shop->clothesGoods[i];
        const int count = user.getClothesCount(clothes.clothType);
        auto* badge = at<KTNode>(cells.countBadges, i);
        auto* buy = at<KTNode>(cells.buyItems, i);
        auto* equip = at<KTNode>(cells.equipItems, i);
        // A cell lacking any of these three nodes is skipped; the worn mark is optional and
        // checked separately.
        if (!badge || !buy || !equip) {
            continue;
        }
        buy->setVisible(count == 0);
        equip->setVisible(count != 0);
        // A count of 0 shows buy only. A count from 1 below kClothesForGood shows equip with the
        // badge. kClothesForGood or more shows equip without a badge.
        const bool limited = count >= 1 && count < kClothesForGood;
        badge->setVisible(limited);
        if (auto* label = dynamic_cast<KTLabelAtlas*>(badge->getChildByTag(kCountLabelTag));
            label && limited) {
            label->setString(toString(count).c_str());
        }
        if (auto* mark = at<KTNode>(cells.wornMarks, i)) {
            mark->setVisible(worn == clothes.clothType);
        }
    }
}

bool wearClothes(int goodsId) {
    ShopManager* shop = ShopManager::getInstance();
    const size_t index = static_cast<size_t>(shop->getGoodsIndex(goodsId));
    // A negative index converts to a huge size_t, so it fails this same bounds check.
    if (index >= shop->clothesGoods.size()) {
        return false;
    }
    DataCenter::getInstance()->getUserDomain().changeNowClothType(
        shop->clothesGoods[index]->clothType);
    return true;
}

} // namespace goodslist
