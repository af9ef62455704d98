#pragma once

#include "Classes/data/WalletListener.h"
#include "kite/nodes/KTLayer.h"

namespace kite {
class KTAction;
class KTArray;
class KTLabelTTF;
class KTMenuItemImage;
class KTSprite;
namespace extension {
class KTScrollView;
} // namespace extension
} // namespace kite

// The shop of props, clothes and coin packs: a board with three tabs, one scrolling list of goods
// cells each, shared buy buttons and two shopkeepers who blink, talk and speak in bubbles. The
// screen that opens it adds it as a child; the close button takes it away again. While it lives
// it is DataCenter's `shopLayer` and follows prop levels and clothes.
class ShopLayer : public kite::KTLayer, public WalletListener {
public:
    static ShopLayer* create();

    ShopLayer();
    ~ShopLayer() override;

    bool init() override;

    // Tab 0 props, 1 clothes, 2 coins; other values do nothing.
    void switchTab(int tab);
    void selectGoods(int goodsId);
    void resetPropCells();
    void resetClothesCells();
    void resetCoinCells();
    void refreshPropLevels();
    void refreshClothesList() override;
    void refreshPropList() override { refreshPropLevels(); }
    // The free coins were taken: their mark goes.
    void hideFreeGetMark();
    // Hands over the coin packs the store reported paid while no coin shop took them.
    void checkPurchase(float dt);

    void onTab(kite::KTObject* sender);
    void onClose(kite::KTObject* sender);
    void onGoodsCell(kite::KTObject* sender);
    void onBuy(kite::KTObject* sender);
    void onTopLevel(kite::KTObject* sender);
    void onEquip(kite::KTObject* sender);

    // The shopkeeper loop's pieces.
    kite::KTAction* createBlinkAction(int times);
    kite::KTAction* createSpeakAction(int times);
    void resetBlinkFrame();
    void onLittleKeeperSpeak();
    void onKeeperSpeak();
    // State 0 the small shopkeeper speaks, 4 the large one; others nothing.
    void showSpeech(int state);

    int getCurrentTab() const { return currentTab; }
    int getSelectedPropId() const { return selectedPropId; }
    int getSelectedClothesId() const { return selectedClothesId; }
    int getSelectedCoinId() const { return selectedCoinId; }
    kite::KTLabelTTF* getGoodsDescLabel() const { return goodsDescLabel; }
    kite::KTSprite* getFreeGetMark() const { return freeGetMark; }
    kite::KTLayer* getPropsContainer() const { return propsContainer; }
    kite::KTLayer* getClothesContainer() const { return clothesContainer; }
    kite::KTLayer* getCoinsContainer() const { return coinsContainer; }
    kite::extension::KTScrollView* getPropsScrollView() const { return propsScrollView; }
    kite::extension::KTScrollView* getClothesScrollView() const { return clothesScrollView; }
    kite::extension::KTScrollView* getCoinsScrollView() const { return coinsScrollView; }
    kite::KTSprite* getPropsTabLabel() const { return propsTabLabel; }
    kite::KTSprite* getClothesTabLabel() const { return clothesTabLabel; }
    kite::KTSprite* getCoinsTabLabel() const { return coinsTabLabel; }
    kite::KTMenuItemImage* getGetItem() const { return getItem; }
    kite::KTMenuItemImage* getBuyItem() const { return buyItem; }
    kite::KTMenuItemImage* getTopLevelItem() const { return topLevelItem; }
    kite::KTMenuItemImage* getCloseItem() const { return closeItem; }
    kite::KTArray* getPropCells() const { return propCells; }
    kite::KTArray* getPropLevelLabels() const { return propLevelLabels; }
    kite::KTArray* getClothesCells() const { return clothesCells; }
    kite::KTArray* getClothesBuyItems() const { return clothesBuyItems; }
    kite::KTArray* getClothesEquipItems() const { return clothesEquipItems; }
    kite::KTArray* getClothesCountBadges() const { return clothesCountBadges; }
    kite::KTArray* getClothesWornMarks() const { return clothesWornMarks; }
    kite::KTArray* getCoinCells() const { return coinCells; }
    kite::KTSprite* getLittleKeeper() const { return littleKeeper; }
    kite::KTSprite* getLittleKeeperBubble() const { return littleKeeperBubble; }
    kite::KTSprite* getKeeperBubble() const { return keeperBubble; }
    kite::KTNode* getBoard() const { return m_board; }
    float getFirstPause() const { return m_firstPause; }
    float getSecondPause() const { return m_secondPause; }

private:
    void buildPropCells();
    void buildClothesCells();
    void buildCoinCells();
    void startKeeperLoop();
    // Puts the worn clothes back on the ready screen's hero (embedded shop only).
    void dressHeroInWornClothes();
    bool isEmbedded() const { return m_mode == 1; }

    kite::KTLabelTTF* goodsDescLabel = nullptr;
    kite::KTSprite* freeGetMark = nullptr;
    kite::KTLayer* propsContainer = nullptr;
    kite::KTLayer* clothesContainer = nullptr;
    kite::KTLayer* coinsContainer = nullptr;
    kite::extension::KTScrollView* propsScrollView = nullptr;
    kite::extension::KTScrollView* clothesScrollView = nullptr;
    kite::extension::KTScrollView* coinsScrollView = nullptr;
    kite::KTSprite* propsTabLabel = nullptr;
    kite::KTSprite* clothesTabLabel = nullptr;
    kite::KTSprite* coinsTabLabel = nullptr;
    kite::KTMenuItemImage* getItem = nullptr;
    kite::KTMenuItemImage* buyItem = nullptr;
    kite::KTMenuItemImage* topLevelItem = nullptr;
    kite::KTArray* propCells = nullptr;
    kite::KTArray* propLevelLabels = nullptr;
    kite::KTArray* clothesCells = nullptr;
    kite::KTArray* clothesBuyItems = nullptr;
    kite::KTArray* clothesEquipItems = nullptr;
    kite::KTArray* clothesCountBadges = nullptr;
    kite::KTArray* clothesWornMarks = nullptr;
    kite::KTArray* coinCells = nullptr;
    int currentTab = -1;
    int selectedPropId = -1;
    int selectedClothesId = -1;
    int selectedCoinId = -1;
    kite::KTSprite* littleKeeper = nullptr;
    kite::KTSprite* littleKeeperBubble = nullptr;
    kite::KTSprite* keeperBubble = nullptr;

    kite::KTMenuItemImage* closeItem = nullptr;
    kite::KTNode* m_board = nullptr;
    int m_mode = 0;
    float m_firstPause = 0.0f;
    float m_secondPause = 0.0f;
};
