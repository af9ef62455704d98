#pragma once

#include "Classes/data/WalletListener.h"
#include "Classes/toolkit/DialogLayer.h"

namespace kite {
class KTArray;
class KTLayer;
class KTObject;
class KTSprite;
namespace extension {
class KTScrollView;
} // namespace extension
} // namespace kite

// The opening tab of the coin and ticket shop.
enum CoinTicketShopLabel_ID {
    CoinTicketShopLabel_Coin = 0,
    CoinTicketShopLabel_Ticket = 1,
};

// The coin and ticket shop: coin packs sold for money, ticket packs for coins, on two tabs of
// horizontally scrolling cells. Registered in DataCenter while it lives.
class CoinTicketShopLayer : public DialogLayer, public WalletListener {
public:
    static CoinTicketShopLayer* create(int label);

    ~CoinTicketShopLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // 0 the coin tab, 1 the ticket tab; other values change nothing.
    void switchLabel(int label);
    void onLabel(kite::KTObject* sender);
    void onBuy(kite::KTObject* sender);
    void onClose(kite::KTObject* sender);
    void checkPurchase(float dt);

    // A coin shortage found while the shop is open: the no-coin popup goes on the shop.
    bool showNoCoinTip() override;

    // The tag of a goods id's cell button.
    static constexpr int kButtonTagBase = 4356;

    kite::KTSprite* getBgSprite() const { return bgSprite; }
    kite::extension::KTScrollView* getCoinScrollView() const { return coinScrollView; }
    kite::extension::KTScrollView* getTicketScrollView() const { return ticketScrollView; }
    kite::KTSprite* getCoinLabelSprite() const { return coinLabelSprite; }
    kite::KTSprite* getTicketLabelSprite() const { return ticketLabelSprite; }
    kite::KTArray* getCoinButtons() const { return coinButtons; }
    kite::KTArray* getTicketButtons() const { return ticketButtons; }

private:
    explicit CoinTicketShopLayer(int label);
    // One tab's list from a goods list; coin tab when coins is set.
    void buildTab(bool coins);

    int initialLabel;
    kite::KTSprite* bgSprite = nullptr;
    kite::KTLayer* coinContainer = nullptr;
    kite::extension::KTScrollView* coinScrollView = nullptr;
    kite::KTLayer* ticketContainer = nullptr;
    kite::extension::KTScrollView* ticketScrollView = nullptr;
    kite::KTSprite* coinLabelSprite = nullptr;
    kite::KTSprite* ticketLabelSprite = nullptr;
    kite::KTArray* coinButtons = nullptr;
    kite::KTArray* ticketButtons = nullptr;
    bool m_closing = false;
};
