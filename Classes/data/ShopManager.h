#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/DataTypes.h"

namespace kite {
class KTNode;
} // namespace kite

// The shop's goods from "shopDate.dat": props (upgraded a step at a time to level 20), clothes,
// coin packs and ticket packs, plus two kinds without a row: a prop to top level (its goods id
// plus 1000) and all props to top level (2001). Goods priced in coins are paid and handed over
// at once; the others start a store purchase and are handed over once the store reports success.
struct GoodsPropDomain {
    int id = 0;
    PropType propType = static_cast<PropType>(0);
    std::string image;
    int priceKind = -1;
    std::vector<int> prices;
    int rewardType = -1;
    int rewardValue = 0;
    std::string description;
};

// Goods sold at one price: coin and ticket packs, and clothes, which add their cloth type.
struct GoodsCoinDomain {
    int id = 0;
    std::string image;
    int priceKind = -1;
    int price = 0;
    int rewardType = -1;
    int rewardValue = 0;
    std::string description;
};
using GoodsTicketDomain = GoodsCoinDomain;

struct GoodsClothesDomain : GoodsCoinDomain {
    ClothType clothType = static_cast<ClothType>(0);
};

class ShopManager {
public:
    static constexpr int kAllPropsGoodsId = 2001;
    static constexpr int kTopLevelOffset = 1000;

    static ShopManager* getInstance();
    static void purgeInstance();

    void loadShopData();
    int getGoodsCategory(int id) const;
    int getGoodsIndex(int id) const;
    int getPriceKind(int id) const;
    int getGoodsPrice(int id) const;
    bool canBuyGoods(int id) const;
    void buyGoods(int id, kite::KTNode* parent);
    void deliverGoods(int id);
    bool deliverPropGoods(int id, bool toTopLevel);
    bool deliverClothesGoods(int id);
    bool deliverCoinGoods(int id);
    bool deliverTicketGoods(int id);
    // The store products of the props' top levels: prop goods i is sold to the top level as
    // product kTopLevelFirstProduct + i, for the props that have a top-level price.
    static constexpr int kTopLevelFirstProduct = 9;
    // The store product of real-money goods, or -1 when the store sells none for it.
    int storeProductIndex(int id) const;

    int selectedGoodsId = 0;
    std::vector<std::unique_ptr<GoodsPropDomain>> propGoods;
    std::vector<std::unique_ptr<GoodsClothesDomain>> clothesGoods;
    std::vector<std::unique_ptr<GoodsCoinDomain>> coinGoods;
    std::vector<std::unique_ptr<GoodsTicketDomain>> ticketGoods;
    std::vector<int> propGoodsIds;
    std::vector<int> clothesGoodsIds;
    std::vector<int> coinGoodsIds;
    std::vector<int> propTopLevelIds;
    std::vector<int> ticketGoodsIds;

private:
    ShopManager() = default;
    bool isPropAtTop(const GoodsPropDomain& goods) const;
    // The id list of a category 0-4, or null.
    const std::vector<int>* idList(int category) const;
};
