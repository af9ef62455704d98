#pragma once

#include <string>
#include <vector>

#include "Classes/toolkit/DialogLayer.h"
#include "Classes/toolkit/Installable.h"
#include "kite/base/KTGeometry.h"

namespace kite {
class KTArray;
class KTLabelTTF;
class KTMenuItemImage;
class KTNode;
class KTObject;
class KTSprite;
class KTTouch;
class KTEvent;
namespace extension {
class KTScale9Sprite;
} // namespace extension
} // namespace kite

// The popup kinds, chosen by number at creation.
enum TipKind {
    TipKind_Relive = 0,
    TipKind_FlashSale = 1,
    TipKind_AwardListBig = 2,
    TipKind_AwardListSmall = 3,
    TipKind_NoTicket = 4,
    TipKind_NoCoin = 5,
    TipKind_Message = 6,
    TipKind_LotteryResult = 7,
    TipKind_PurchaseWait = 8,
};

// The tutorial's mask over the guided first relive. The run's tutorial installs the maker; until
// it does, the first relive is offered without a mask (still free and still not refusable).
class ReliveGuide : public Installable<ReliveGuide> {
public:
    virtual ~ReliveGuide() = default;
    // A new mask with its hole of holeSize around holeWorld (world space), its finger and its
    // tip panel; null when there is none.
    virtual kite::KTNode* createMask(const kite::KTPoint& holeWorld, const kite::KTSize& holeSize) {
        (void)holeWorld;
        (void)holeSize;
        return nullptr;
    }
};

// The game's one general popup: tells, offers, sells and waits for the store. It is modal, dims
// what lies below and removes itself when it closes.
class TipLayer : public DialogLayer {
public:
    // Null (with a log line) for a kind outside 0-8: such a popup could never be closed.
    static TipLayer* create(int tipType, bool isSwallowTouch, int tipParam,
                            const std::string& tipText);

    ~TipLayer() override;

    bool ktTouchBegan(kite::KTTouch* touch, kite::KTEvent* event) override;
    void onEnter() override;
    void onExit() override;

    virtual int getTipType() const { return tipType; }
    virtual void setTipType(int value) { tipType = value; }
    virtual bool getIsSwallowTouch() const { return isSwallowTouch; }
    virtual void setIsSwallowTouch(bool value) { isSwallowTouch = value; }
    virtual int getTipParam() const { return tipParam; }
    virtual void setTipParam(int value) { tipParam = value; }
    virtual std::string getTipText() const { return tipText; }
    virtual void setTipText(const std::string& value) { tipText = value; }

    // True while a purchase or restore wait box is on stage: screens ignore the back key then, so
    // the screen that sold the goods is not left with its wait box open.
    static bool isPurchaseWaiting();

    void closeNow();
    void onClose(kite::KTObject* sender);
    void onBuy(kite::KTObject* sender);
    void onReliveContinue(kite::KTObject* sender);
    void onOpenActivities(kite::KTObject* sender);
    void checkOfferPurchase(float dt);
    void checkPurchaseWait(float dt);
    void onWaitOk(kite::KTObject* sender);
    void onPopInDone();

    // The lottery result.
    void nextLotteryPrize();
    void showLotteryPrize(int rewardType, int amount);
    void finishLotteryPrizes();
    kite::KTSprite* createPrizeIcon(int rewardType, int amount);
    int findPrizeIndex(int rewardType);
    void mergePrize(kite::KTNode* icon);
    void playFireworks();

    kite::extension::KTScale9Sprite* getPanel() const { return panel; }
    kite::KTNode* getGuideMask() const { return guideMask; }
    kite::KTMenuItemImage* getResultOkItem() const { return resultOkItem; }
    kite::KTSprite* getResultBoard() const { return resultBoard; }
    kite::KTArray* getPrizeIcons() const { return prizeIcons; }
    const std::vector<int>& getPrizeTotals() const { return prizeTotals; }
    kite::KTMenuItemImage* getBuyItem() const { return buyItem; }
    kite::KTSprite* getWaitIcon() const { return waitIcon; }
    kite::KTLabelTTF* getWaitLabel() const { return waitLabel; }
    kite::KTMenuItemImage* getWaitOkItem() const { return waitOkItem; }

private:
    TipLayer(int tipType, bool isSwallowTouch, int tipParam, const std::string& tipText);

    void buildContent();
    void buildWaitBox();
    void buildOfferBoard();
    kite::extension::KTScale9Sprite* buildCommonBoard();
    void buildRelive(kite::extension::KTScale9Sprite* board);
    void buildFlashSale(kite::extension::KTScale9Sprite* board);
    void buildLotteryResult();
    void buildAwardList(int package);
    void buildShortage(bool noTicket);
    void buildMessage();
    void popOut();
    void popOutAfter(float delay);
    void pushTopLayerMessage(int type);
    void finishWait(const char* text);
    kite::KTPoint lotteryBoxPlace() const;
    void closeLotteryResult();

    int tipType;
    bool isSwallowTouch;
    int tipParam;
    std::string tipText;
    bool popAnimated = true;
    kite::KTNode* contentRoot = nullptr;
    kite::extension::KTScale9Sprite* panel = nullptr;
    kite::KTNode* guideMask = nullptr;
    kite::KTMenuItemImage* resultOkItem = nullptr;
    kite::KTArray* prizeIcons = nullptr;
    float prizeMergeDelay = 0.0f;
    float prizeNextDelay = 0.0f;
    float prizeScaleTime = 0.0f;
    float prizeMoveTime = 0.0f;
    kite::KTSprite* resultBoard = nullptr;
    std::vector<int> prizeTotals;
    kite::KTMenuItemImage* buyItem = nullptr;
    kite::KTSprite* waitIcon = nullptr;
    kite::KTLabelTTF* waitLabel = nullptr;
    kite::KTMenuItemImage* waitOkItem = nullptr;
    bool m_waitCounted = false;
    bool m_closing = false;
    // The first relive of the save, offered free and not refusable.
    bool m_guided = false;
};
