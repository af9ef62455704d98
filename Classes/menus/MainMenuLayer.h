#pragma once

#include <cstdint>

#include "kite/nodes/KTLayer.h"

namespace kite {
class KTScene;
class KTSprite;
namespace extension {
class KTArmature;
} // namespace extension
} // namespace kite

// The title screen: the intro armature with the title lettering, a pulsing touch prompt, the
// daily reward (or an advertisement) once per visit. A touch leads on to the cut-scene the first
// time, else to the ready screen; the back key quits.
class MainMenuLayer : public kite::KTLayer {
public:
    MainMenuLayer();
    ~MainMenuLayer() override;

    static kite::KTScene* scene();

    void update(float dt) override;
    bool init() override;
    bool ktTouchBegan(kite::KTTouch* touch, kite::KTEvent* event) override;
    void keyBackClicked() override;

    void onQuit(kite::KTObject* sender);
    // Runs the daily-log / advertisement check once per visit; answers whether it had run.
    bool checkDailyLog();
    void showTipLabel();
    void enterNextScene(float dt);

    kite::extension::KTArmature* getMenuArmature() const { return menuArmature; }
    kite::extension::KTArmature* getTitleArmature() const { return titleArmature; }
    kite::KTSprite* getTipLabel() const { return tipLabel; }
    int32_t getLoadingRounds() const { return loadingRounds; }
    bool isDailyLogDone() const { return dailyLogDone; }

private:
    kite::extension::KTArmature* menuArmature = nullptr;
    kite::extension::KTArmature* titleArmature = nullptr;
    kite::KTSprite* tipLabel = nullptr;
    int32_t loadingRounds = 0;
    bool dailyLogDone = false;
};
