#pragma once

#include "Classes/hud/HudRunView.h"

// The display's view of the run on screen: the hero (getRunHero), DataCenter's map and the item
// manager. What the run does not have yet (the slow-down, the thrown item, the start-power flag
// and the boss) keeps the do-nothing defaults.
class HudRunLink : public HudRunView {
public:
    bool hasHero() override;
    int heroHp() override;
    int heroMaxHp() override;
    int heroRunCoins() override;
    void setHeroRunCoins(int coins) override;
    int heroClothType() override;
    void heroRecoverSpeed() override;
    void heroStartInvincible(float seconds) override;
    void heroFallBack(float gravityDivisor) override;
    void heroThrowItem() override;
    void heroPlayReady() override;
    void heroAddHp(int amount) override;

    bool hasMap() override;
    bool isSkyDuel() override;
    bool isBossPhase() override;
    kite::KTNode* superManNode() override;
    void superManCheckArrive() override;
    void setSkyState(int state) override;
    void setRuhuaPhase(bool on, int counter) override;
    void stopShake() override;
    kite::KTNode* createItem(int itemType) override;
    void stopMap() override;
};
