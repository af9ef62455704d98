#pragma once

#include "Classes/data/WalletListener.h"
#include "kite/nodes/KTLayer.h"

namespace kite {
class KTArray;
class KTLabelTTF;
namespace extension {
class KTScale9Sprite;
} // namespace extension
} // namespace kite

// The boost panel of the ready screen: four rows bought with coins (a boost lottery draw, the
// charge, coin and heart items) for the coming run. It also starts the run, for one ticket.
class PromoteLayer : public kite::KTLayer, public WalletListener {
public:
    static constexpr int kRowCount = 4;
    // Coins each row costs, in row order.
    static const int kPrices[kRowCount];

    PromoteLayer();
    ~PromoteLayer() override;

    static PromoteLayer* create();
    bool init() override;

    void refreshPromoteItems() override;
    // Spends a ticket and the items and starts the run 1.3 s later; with no ticket only the
    // no-ticket popup opens. A second call while the run is starting does nothing.
    void startRun(kite::KTObject* sender);

    void onSelectRow(kite::KTObject* sender);
    void onBuyPromote(kite::KTObject* sender);
    void onTicketFlown(kite::KTNode* ticket);
    void enterRun();

    void selectRow(int row);
    void resetScrolls();
    void showLotteryResult(int prize);

    bool isStartingRun() const { return m_isStartingRun; }
    float getChargeFactor() const { return chargeFactor; }
    float getCoinFactor() const { return coinFactor; }
    kite::KTLabelTTF* getStartHint() const { return startHint; }
    kite::KTLabelTTF* getHpLimitLabel() const { return hpLimitLabel; }
    kite::KTArray* getCountBadges() const { return countBadges; }
    kite::KTArray* getItemRows() const { return itemRows; }
    kite::KTArray* getDescScrolls() const { return descScrolls; }

private:
    kite::extension::KTScale9Sprite* board = nullptr;
    kite::KTLabelTTF* startHint = nullptr;
    kite::KTLabelTTF* hpLimitLabel = nullptr;
    kite::KTNode* startButton = nullptr;
    kite::KTArray* countBadges = nullptr;
    kite::KTArray* itemRows = nullptr;
    kite::KTArray* descScrolls = nullptr;
    float chargeFactor = 1.0f;
    float coinFactor = 1.0f;
    bool m_isStartingRun = false;
};
