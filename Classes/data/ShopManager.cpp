/*
 * Holds the shop's goods loaded from shopDate.dat and carries a purchase from check to delivery.
 * Loading fills four owning lists (props, clothes, coin packs, ticket packs), each with a parallel
 * id list, plus top-level ids at prop id + kTopLevelOffset. An id resolves through
 * getGoodsCategory to a category 0 to 5 and through getGoodsIndex to a position in that category's
 * list; price, price kind, buyability and store product all follow from that pair. buyGoods either
 * charges coins and calls deliverGoods at once, or records a store product and starts a platform
 * payment; deliverGoods grants rewards through DataCenter, logs events and refreshes wallet
 * listeners.
 */
#include "Classes/data/ShopManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Classes/data/DataCenter.h"
#include "Classes/data/EconomyHooks.h"
#include "Classes/data/GameDataReader.h"
#include "Classes/data/PlatformFacade.h"
#include "Classes/data/SaveDatabase.h"
#include "Classes/data/WalletListener.h"
#include "Classes/toolkit/GameTools.h"
#include "Classes/toolkit/ResourceUtil.h"
#include "Classes/toolkit/SoundGroupManager.h"
#include "kite/base/KTLog.h"

namespace {

// Created on the first getInstance, which also loads the file; purgeInstance deletes it, so the
// next call loads afresh.
ShopManager* g_shop = nullptr;

// The free daily coins: read and skipped by the loader, so its free-get handling never runs.
constexpr int kFreeCoinGoodsId = 23;
// Price of each prop's top level, by position in propTopLevelIds: only the first eight props have
// one, and later ones get price -1 and no store product.
constexpr int kTopLevelPrices[] = {4, 4, 4, 4, 4, 4, 4, 4};
// Price of goods 2001, all props to top level.
constexpr int kAllPropsPrice = 30;

// First position of id, or -1; with a duplicated id the first copy wins.
int indexOf(const std::vector<int>& ids, int id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

// Base-10 strtol: leading spaces and a sign are taken, parsing stops at the first other character,
// and text with no digits gives 0.
int toNumber(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

std::string description(int id) {
    // %03d pads to at least three digits: id 7 looks up goodsDesc_007 and id 1234 looks up
    // goodsDesc_1234.
    char key[32];
    std::snprintf(key, sizeof key, "goodsDesc_%03d", id);
    return DataCenter::getInstance()->getText(key);
}

UserDomain& user() {
    return DataCenter::getInstance()->getUserDomain();
}

} // namespace

ShopManager* ShopManager::getInstance() {
    if (!g_shop) {
        g_shop = new ShopManager();
        g_shop->loadShopData();
        g_shop->selectedGoodsId = 0;
    }
    return g_shop;
}

void ShopManager::purgeInstance() {
    delete g_shop;
    g_shop = nullptr;
}

// Each record holds nine fields in fixed order; a record cut short by a failed read is dropped and
// stops the loading, keeping the records before it.
void ShopManager::loadShopData() {
    ResourceUtil* util = ResourceUtil::getInstance();
    GameDataReader reader(util->getDataPath("data/db/", "shopDate.dat"), true);
    if (!reader.isLoaded()) {
        kite::KTLog("shopDate.dat not loaded, the shop sells nothing");
    }
    int count = reader.readShort();
    for (int i = 0; i < count && !reader.isFailed(); ++i) {
        int id = reader.readShort();
        int category = reader.readShort();
        int clothType = reader.readShort();
        int propType = reader.readShort();
        std::string image = reader.readString();
        int priceKind = reader.readShort();
        std::string value = reader.readString();
        int rewardType = reader.readShort();
        int rewardValue = reader.readInt();
        if (reader.isFailed()) {
            break;
        }
        std::string imagePath = util->getImagePath("images/Scene/Shop/", image);
        // Fills the fields shared by clothes, coin and ticket goods; for these, value holds their
        // one price.
        auto fillSinglePriced = [&](GoodsCoinDomain& goods) {
            goods.id = id;
            goods.image = imagePath;
            goods.priceKind = priceKind;
            goods.price = toNumber(value);
            goods.rewardType = rewardType;
            goods.rewardValue = rewardValue;
            goods.description = description(id);
        };
        if (category == 0) {
            auto goods = std::make_unique<GoodsPropDomain>();
            goods->id = id;
            goods->propType = static_cast<PropType>(propType);
            goods->image = imagePath;
            goods->priceKind = priceKind;
            // For props, value holds one price per level: 10,20,30 gives prices {10, 20, 30}, and
            // a prop at level 1 then costs 20.
            std::vector<std::string> pieces;
            GameTools::getInstance()->splitString(value, ",", pieces);
            for (const auto& piece : pieces) {
                goods->prices.push_back(toNumber(piece));
            }
            goods->rewardType = rewardType;
            goods->rewardValue = rewardValue;
            goods->description = description(id);
            propGoods.push_back(std::move(goods));
            propGoodsIds.push_back(id);
            // The top-level id is pushed with each prop, so propTopLevelIds matches propGoods
            // position for position; canBuyGoods and getGoodsPrice rely on that.
            propTopLevelIds.push_back(id + kTopLevelOffset);
        } else if (category == 1 && priceKind != 2) {
            // Clothes priced with kind 2 are skipped, as are rows of any category above 3.
            auto goods = std::make_unique<GoodsClothesDomain>();
            fillSinglePriced(*goods);
            goods->clothType = static_cast<ClothType>(clothType);
            clothesGoods.push_back(std::move(goods));
            clothesGoodsIds.push_back(id);
        } else if ((category == 2 && id != kFreeCoinGoodsId) || category == 3) {
            // Category 2 except the free coins, and all of category 3, share the single-priced
            // type and differ only in the list they join.
            auto goods = std::make_unique<GoodsCoinDomain>();
            fillSinglePriced(*goods);
            if (category == 2) {
                coinGoods.push_back(std::move(goods));
                coinGoodsIds.push_back(id);
            } else {
                ticketGoods.push_back(std::move(goods));
                ticketGoodsIds.push_back(id);
            }
        }
    }
}

const std::vector<int>* ShopManager::idList(int category) const {
    // Array position is the category number: 4 is the top-level ids; 5, the all-props goods, has
    // no list.
    const std::vector<int>* lists[] = {&propGoodsIds, &clothesGoodsIds, &coinGoodsIds,
                                       &ticketGoodsIds, &propTopLevelIds};
    return category >= 0 && category < 5 ? lists[category] : nullptr;
}

int ShopManager::getGoodsCategory(int id) const {
    // 2001 sits in no list, so it is answered first.
    if (id == kAllPropsGoodsId) {
        return 5;
    }
    // A later list holding the id wins.
    for (int category = 4; category >= 0; --category) {
        if (indexOf(*idList(category), id) >= 0) {
            return category;
        }
    }
    // An id in no list gives -1.
    return -1;
}

int ShopManager::getGoodsIndex(int id) const {
    const std::vector<int>* ids = idList(getGoodsCategory(id));
    int index = ids ? indexOf(*ids, id) : -1;
    // An id in no list, and 2001, gives index 0 rather than -1.
    return index < 0 ? 0 : index;
}

namespace {
// Clothes, coin and ticket goods (categories 1 to 3) carry one price; null for the others.
const GoodsCoinDomain* singlePriced(const ShopManager& shop, int category, int index) {
    switch (category) {
        case 1:
            return shop.clothesGoods[index].get();
        case 2:
            return shop.coinGoods[index].get();
        case 3:
            return shop.ticketGoods[index].get();
        default:
            return nullptr;
    }
}
} // namespace

int ShopManager::getPriceKind(int id) const {
    int index = getGoodsIndex(id);
    int category = getGoodsCategory(id);
    if (const GoodsCoinDomain* goods = singlePriced(*this, category, index)) {
        return goods->priceKind;
    }
    switch (category) {
        case 0:
            return propGoods[index]->priceKind;
        // Top-level and all-props goods are sold only for real money; unknown ids give -1.
        case 4:
        case 5:
            return 1;
        default:
            return -1;
    }
}

int ShopManager::getGoodsPrice(int id) const {
    int index = getGoodsIndex(id);
    int category = getGoodsCategory(id);
    if (const GoodsCoinDomain* goods = singlePriced(*this, category, index)) {
        return goods->price;
    }
    switch (category) {
        case 0: {
            const GoodsPropDomain& goods = *propGoods[index];
            // The price is the one for the prop's current level, so it rises as the prop is
            // upgraded; a level past the last price gives -1.
            int level = user().getPropLevel(goods.propType);
            return level >= 0 && level < static_cast<int>(goods.prices.size()) ? goods.prices[level]
                                                                               : -1;
        }
        // Goods at index 8 or later in propTopLevelIds have no price and give -1.
        case 4:
            return index < static_cast<int>(std::size(kTopLevelPrices)) ? kTopLevelPrices[index]
                                                                        : -1;
        case 5:
            return kAllPropsPrice;
        // Unknown ids cost 0.
        default:
            return 0;
    }
}

bool ShopManager::isPropAtTop(const GoodsPropDomain& goods) const {
    // A prop counts as at top from kPropMaxLevel up.
    return user().getPropLevel(goods.propType) >= kPropMaxLevel;
}

bool ShopManager::canBuyGoods(int id) const {
    int index = getGoodsIndex(id);
    switch (getGoodsCategory(id)) {
        // A top-level goods shares its index with its prop, since the two lists run in step.
        case 0:
        case 4:
            if (isPropAtTop(*propGoods[index])) {
                ShopScreens::get()->showTextTip("tip_string_proptoplevel");
                return false;
            }
            return true;
        case 1:
            // Clothes are refused only when the count equals kClothesForGood exactly.
            if (user().getClothesCount(clothesGoods[index]->clothType) == kClothesForGood) {
                ShopScreens::get()->showTextTip("tip_string_acqedclothes");
                return false;
            }
            return true;
        case 2:
        case 3:
            return true;
        // All props stay buyable while any one is below top level; no tip is shown when none is.
        case 5:
            return std::any_of(propGoods.begin(), propGoods.end(),
                               [this](const auto& goods) { return !isPropAtTop(*goods); });
        default:
            return false;
    }
}

int ShopManager::storeProductIndex(int id) const {
    // Ids 24 to 27 map to products 1 to 4 (26 gives 3).
    if (id >= 24 && id <= 27) {
        return id - 23;
    }
    if (id == kAllPropsGoodsId) {
        return 0;
    }
    // A top-level goods at index i is product kTopLevelFirstProduct + i: the third prop's (index
    // 2) is 11.
    if (getGoodsCategory(id) == 4) {
        int index = getGoodsIndex(id);
        return index < static_cast<int>(std::size(kTopLevelPrices)) ? kTopLevelFirstProduct + index
                                                                    : -1;
    }
    // Every other id, including clothes, coin packs outside 24 to 27 and ticket packs, has no
    // product.
    return -1;
}

void ShopManager::buyGoods(int id, kite::KTNode* parent) {
    if (!canBuyGoods(id)) {
        return;
    }
    int price = getGoodsPrice(id);
    // Price kind 0 is coins; any other kind goes through the store.
    bool realMoney = getPriceKind(id) != 0;
    int product = realMoney ? storeProductIndex(id) : -1;
    if (price < 0 || (realMoney && product < 0)) {
        // Nothing to charge, or no store product that sells it: paying would buy whatever was
        // bought last. The button still answers.
        kite::KTLog("goods %d are not for sale", id);
        ShopScreens::get()->showNotForSale(parent);
        return;
    }
    if (realMoney) {
        // The product index is recorded on DataCenter before the payment starts; nothing is handed
        // over here for a store purchase.
        DataCenter::getInstance()->setPayProductIndex(product);
        PlatformFacade::getInstance()->pay(product);
        ShopScreens::get()->showPurchaseWait(parent);
        return;
    }
    // Goods are delivered only when addGoldCount accepts the charge.
    if (user().addGoldCount(-price)) {
        deliverGoods(id);
    }
}

void ShopManager::deliverGoods(int id) {
    // The purchase sound plays before the category is known, so an unknown id still plays it and
    // then only logs.
    SoundGroupManager::getInstance()->playGroupEffect(SoundGroupManager::kModeRandom,
                                                      GROUP_PURCHASE_SUCCEED);
    PlatformFacade* facade = PlatformFacade::getInstance();
    int playCount = DataCenter::getInstance()->getPlayCount();
    switch (getGoodsCategory(id)) {
        case 0:
            deliverPropGoods(id, false);
            break;
        case 1:
            deliverClothesGoods(id);
            facade->logEvent(0, id - 9, playCount);
            break;
        case 2:
            deliverCoinGoods(id);
            facade->logEvent(3, id - 24, playCount);
            break;
        case 3:
            deliverTicketGoods(id);
            facade->logEvent(4, id - 28, playCount);
            break;
        case 4:
            // Top-level goods map back to their prop by subtracting kTopLevelOffset.
            deliverPropGoods(id - kTopLevelOffset, true);
            break;
        case 5:
            // Every prop is raised to top level, including those already there.
            facade->logEvent(9, playCount, 0);
            for (const auto& goods : propGoods) {
                deliverPropGoods(goods->id, true);
            }
            break;
        default:
            kite::KTLog("------------------------- ID错误----------------------------");
            break;
    }
}

bool ShopManager::deliverPropGoods(int id, bool toTopLevel) {
    int index = indexOf(propGoodsIds, id);
    // An id that is not a prop's goods id grants nothing and returns false.
    if (index < 0) {
        return false;
    }
    const GoodsPropDomain& goods = *propGoods[index];
    DataCenter* dc = DataCenter::getInstance();
    if (toTopLevel) {
        // To top level grants kPropMaxLevel as the value instead of the goods' rewardValue; only
        // an ordinary upgrade logs its event, with the level after the grant.
        dc->grantReward(goods.rewardType, kPropMaxLevel, goods.propType, true);
    } else {
        dc->grantReward(goods.rewardType, goods.rewardValue, goods.propType, true);
        PlatformFacade::getInstance()->logEvent(1, id, user().getPropLevel(goods.propType));
    }
    WalletListener::notifyAll(&WalletListener::refreshPropList);
    return true;
}

bool ShopManager::deliverClothesGoods(int id) {
    int index = indexOf(clothesGoodsIds, id);
    if (index < 0) {
        return false;
    }
    const GoodsClothesDomain& goods = *clothesGoods[index];
    // Grants kClothesForGood of the cloth type whatever rewardValue holds, then asks the screens
    // to equip the goods.
    DataCenter::getInstance()->grantReward(goods.rewardType, kClothesForGood, goods.clothType,
                                           true);
    WalletListener::notifyAll(&WalletListener::refreshClothesList);
    ShopScreens::get()->equipClothes(id);
    return true;
}

namespace {
// Grants a coin or ticket pack; null when the id is not in the list.
GoodsCoinDomain* grantPack(const std::vector<int>& ids,
                           const std::vector<std::unique_ptr<GoodsCoinDomain>>& packs, int id) {
    int index = indexOf(ids, id);
    if (index < 0) {
        return nullptr;
    }
    GoodsCoinDomain* goods = packs[index].get();
    // Packs grant rewardValue with 0 as the third argument.
    DataCenter::getInstance()->grantReward(goods->rewardType, goods->rewardValue, 0, true);
    return goods;
}
} // namespace

bool ShopManager::deliverCoinGoods(int id) {
    GoodsCoinDomain* goods = grantPack(coinGoodsIds, coinGoods, id);
    if (!goods) {
        return false;
    }
    // Only the free coins are a one-time award; a paid pack keeps what it gives.
    if (id == kFreeCoinGoodsId) {
        // rewardValue is zeroed in memory, so a later delivery of the same goods in this launch
        // grants 0; the award and its save row are zeroed too, so it stays spent after a restart.
        goods->rewardValue = 0;
        user().setNewRecordAward(0);
        SaveDatabase::getInstance()->write(DB_NEW_RECORD_AWARD, toString(0));
        ShopScreens::get()->hideFreeGetBadge();
    }
    return true;
}

bool ShopManager::deliverTicketGoods(int id) {
    // True when the id is a ticket goods and was granted.
    return grantPack(ticketGoodsIds, ticketGoods, id) != nullptr;
}
