#pragma once

#include "Classes/data/WalletListener.h"
#include "kite/nodes/KTLayer.h"

namespace kite {
class KTArray;
class KTMenuItemLabel;
class KTSprite;
namespace extension {
class KTScrollView;
} // namespace extension
} // namespace kite

// The upgrade panel of the ready screen: props raised a level at a time with coins (or all to the
// top level with one store purchase), and clothes bought and put on. The ready screen makes it
// once and keeps it for its own life; while it lives it is DataCenter's `updateLayer` and follows
// every change of prop levels, clothes counts and the worn clothes.
class UpdateLayer : public kite::KTLayer, public WalletListener {
public:
    static UpdateLayer* create();

    UpdateLayer();
    ~UpdateLayer() override;

    bool init() override;

    // Tab 0 props, 1 clothes; other values do nothing.
    void switchTab(int tab);
    void selectGoods(int goodsId);
    void refreshPropList() override;
    void refreshClothesList() override;
    void equipClothes(int goodsId);
    // Hands over the all-to-top-level purchase the store reported.
    void checkPurchase(float dt);
    void resetPropDescScrolls();
    void resetClothesTitleScrolls();

    void onTabClicked(kite::KTObject* sender);
    void onRowClicked(kite::KTObject* sender);
    void onBuyClicked(kite::KTObject* sender);
    void onEquipClicked(kite::KTObject* sender);
    void onAllTopLevelClicked(kite::KTObject* sender);

    int getCurTab() const { return curTab; }
    int getSelectedPropId() const { return selectedPropId; }
    int getSelectedClothesId() const { return selectedClothesId; }
    kite::KTLayer* getPropContainer() const { return propContainer; }
    kite::KTLayer* getClothesContainer() const { return clothesContainer; }
    kite::extension::KTScrollView* getPropScrollView() const { return propScrollView; }
    kite::extension::KTScrollView* getClothesScrollView() const { return clothesScrollView; }
    kite::KTSprite* getPropTabLabel() const { return propTabLabel; }
    kite::KTSprite* getClothesTabLabel() const { return clothesTabLabel; }
    kite::KTMenuItemLabel* getAllTopLevelItem() const { return allTopLevelItem; }
    kite::KTArray* getPropRows() const { return propRows; }
    kite::KTArray* getPropLevelLabels() const { return propLevelLabels; }
    kite::KTArray* getPropLevelBars() const { return propLevelBars; }
    kite::KTArray* getPropPriceLabels() const { return propPriceLabels; }
    kite::KTArray* getPropDescs() const { return propDescs; }
    kite::KTArray* getClothesRows() const { return clothesRows; }
    kite::KTArray* getClothesBuyItems() const { return clothesBuyItems; }
    kite::KTArray* getClothesEquipItems() const { return clothesEquipItems; }
    kite::KTArray* getClothesCountMarks() const { return clothesCountMarks; }
    kite::KTArray* getClothesWornMarks() const { return clothesWornMarks; }
    kite::KTArray* getClothesTitles() const { return clothesTitles; }

private:
    void buildPropList(kite::KTNode* board);
    void buildClothesList(kite::KTNode* board);
    void buildPropRow(int index, float containerHeight);
    void buildClothesRow(int index, float containerHeight);

    kite::KTLayer* propContainer = nullptr;
    kite::KTLayer* clothesContainer = nullptr;
    kite::extension::KTScrollView* propScrollView = nullptr;
    kite::extension::KTScrollView* clothesScrollView = nullptr;
    kite::KTSprite* propTabLabel = nullptr;
    kite::KTSprite* clothesTabLabel = nullptr;
    int curTab = -1;
    int selectedPropId = -1;
    int selectedClothesId = -1;
    kite::KTArray* propRows = nullptr;
    kite::KTArray* propLevelLabels = nullptr;
    kite::KTArray* propLevelBars = nullptr;
    kite::KTArray* propPriceLabels = nullptr;
    kite::KTArray* propDescs = nullptr;
    kite::KTArray* clothesRows = nullptr;
    kite::KTArray* clothesBuyItems = nullptr;
    kite::KTArray* clothesEquipItems = nullptr;
    kite::KTArray* clothesCountMarks = nullptr;
    kite::KTArray* clothesWornMarks = nullptr;
    kite::KTArray* clothesTitles = nullptr;
    kite::KTMenuItemLabel* allTopLevelItem = nullptr;
};
