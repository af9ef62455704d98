#pragma once

#include <cstdint>

#include "kite/nodes/KTLayerColor.h"

namespace kite {
class KTScene;
} // namespace kite

// The first scene: the maker's logo on white. Its init reads the save; then one loading stage
// runs per frame (eleven in all) and the last one fades over to the main menu.
class OpenGameLayer : public kite::KTLayerColor {
public:
    static kite::KTScene* scene();

    bool init() override;

    void preloadStep(float dt);
    void goToMainMenu();

    int32_t getLoadStep() const { return loadStep; }

private:
    int32_t loadStep = 0;
};
