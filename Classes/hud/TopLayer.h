#pragma once

#include <vector>

#include "Classes/data/RunControl.h"
#include "Classes/run/RunHud.h"
#include "extensions/editor/widgets/UIWidget.h"
#include "kite/nodes/KTLayerColor.h"

namespace kite {
class KTFiniteTimeAction;
class KTMenuItemSprite;
class KTProgressTimer;
class KTSprite;
} // namespace kite

class ItemTimerNode;
class Message;
class XLabelAltas;

// The heads-up display of a run, topmost in the run scene: coins and metres, the hero's hearts,
// the item timers, the bonus gauge and the pause button. It follows the run only through its
// message queue (MessageQueue::topLayerQueue, which outlives every display), drained every
// frame, and opens the end-of-run popups and the banners of
// the run's special phases.
class TopLayer : public kite::KTLayerColor, public HudControl, public RunHud {
public:
    static constexpr int kPauseDialogTag = 453;
    // The tutorial's mask over the guided first relive.
    static constexpr int kTutorialMaskTag = 1435;

    static TopLayer* create();

    TopLayer();
    ~TopLayer() override;
    bool init() override;
    // The back key pauses the run; pressed while the pause dialog is open, it resumes it.
    void keyBackClicked() override;

    void onPause(kite::KTObject* sender);
    void onSlowButtonTouch(kite::KTObject* widget, kite::ui::WidgetTouchEvent touchEvent);
    void refreshHp();
    void updateHud(float dt);

    // The run's pause reaches the game panel.
    void pauseHud() override;
    void resumeHud() override;
    void removeTutorialMask() override;

    // What the map sets on the display while it drives the bonus phase.
    void setBossChaseValue(int value) override { bonusPoints = value; }
    void setBossChaseProgress(float percent) override;
    void setPhaseFlag(bool value) override { isBonusFull = value; }
    // A white flash over the run: in over 0.3 s, the callback, out over 0.5 s.
    void flash(kite::KTObject* target, kite::SEL_CallFunc callback) override;
    kite::KTNode* getHudLayer() override { return this; }
    kite::KTNode* getProgressBarBackground() override;
    kite::KTNode* getInfoLayer() override;

    void onCoinArrived(kite::KTNode* coin);
    void onBonusFlightDone();
    void onReadyGoDone();
    void onSkyWonShown(kite::KTNode* banner);
    void onSkyLostShown(kite::KTNode* banner);
    void addRewardCoins(bool fromBoss);
    int pickRewardCoins();
    void onRewardCoinsDone();
    void onSuperManTipDone(kite::KTNode* tip);
    void onBeginShopHeart(kite::KTObject* sender);
    void onBeginShopPower(kite::KTObject* sender);
    void onBeginShopClosed(kite::KTNode* panel);
    void onExplosionShown(kite::KTNode* explosion);
    void onBigExplosionDone();
    void onBossBroken();

    // The bonus target now: base + growth x bonus phases done; base 100 during the tutorial.
    float bonusTarget();

    kite::KTNode* getHudPanel() const { return hudPanel; }
    kite::KTNode* getGamePanel() const { return gamePanel; }
    kite::KTNode* getTopLeftPanel() const { return topLeftPanel; }
    XLabelAltas* getCoinLabel() const { return coinLabel; }
    XLabelAltas* getMetreLabel() const { return metreLabel; }
    kite::KTSprite* getCoinIcon() const { return coinIcon; }
    const std::vector<kite::KTSprite*>& getHpSprites() const { return hpSprites; }
    const std::vector<kite::KTSprite*>& getHpBackSprites() const { return hpBackSprites; }
    ItemTimerNode* getItemTimer(int index) const {
        return index >= 0 && index < 3 ? itemTimers[index] : nullptr;
    }
    kite::KTMenuItemSprite* getPauseItem() const { return pauseItem; }
    kite::KTSprite* getBonusBar() const { return bonusBar; }
    kite::KTProgressTimer* getBonusTimer() const { return bonusTimer; }
    kite::KTSprite* getBonusMarker() const { return bonusMarker; }
    int getBonusPoints() const { return bonusPoints; }
    void setBonusPoints(int points) { bonusPoints = points; }
    bool getIsBonusFull() const { return isBonusFull; }
    void setIsBonusFull(bool full) { isBonusFull = full; }
    int getRewardCoins() const { return rewardCoins; }

private:
    void handleMessage(Message* message);
    void onBonusPoints(int points);
    void showReadyGo();
    void showSkyResult(bool won);
    void showSuperManTip();
    void showRuhuaBanner();
    void showItemTip(int kind);
    void startItemTimer(int index, float seconds);
    void showCoinShower();
    void showPopup(int kind);
    void showStartShop();
    void showTaskCompleted(int taskId);
    void burstCoinsAtBoss();
    void showBossBroken();
    void showBottleBreak();
    // A point of the boss's place in topLeftPanel's space; false while no boss is on the map.
    bool bossPoint(kite::KTPoint& out);
    void flyCoinToIcon(kite::KTNode* coin, kite::KTFiniteTimeAction* before);
    kite::KTPoint coinIconCentre();

    kite::KTNode* hudPanel = nullptr;
    kite::KTNode* gamePanel = nullptr;
    kite::KTNode* topLeftPanel = nullptr;
    XLabelAltas* coinLabel = nullptr;
    XLabelAltas* metreLabel = nullptr;
    int m_shownCoins = -1;
    int m_shownMetres = -1;
    kite::KTSprite* coinIcon = nullptr;
    std::vector<kite::KTSprite*> hpSprites;
    std::vector<kite::KTSprite*> hpBackSprites;
    ItemTimerNode* itemTimers[3] = {nullptr, nullptr, nullptr};
    kite::KTMenuItemSprite* pauseItem = nullptr;
    kite::KTSprite* bonusBar = nullptr;
    kite::KTProgressTimer* bonusTimer = nullptr;
    kite::KTSprite* bonusMarker = nullptr;
    int bonusPoints = 0;
    bool isBonusFull = false;
    int rewardCoins = 0;
    bool explosionsDone = false;
    // The kind of the item tip on the layer, if one is.
    int itemTipKind = 0;
};
