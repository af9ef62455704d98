#pragma once

#include "Classes/data/EconomyHooks.h"
#include "Classes/data/RunControl.h"

class MapLayer;

// What the data layer asks of the run while a map is on screen: pausing and resuming it, the
// hero's speed after a pause, and reviving the hero. The map installs it while it lives.
class RunControls : public RunControl, public ReliveControl {
public:
    explicit RunControls(MapLayer* map) : m_map(map) {}

    void install();
    // Goes back to the defaults unless another map installed its own since.
    void uninstall();

    void pauseRun() override;
    void resumeRun() override;
    bool isRunPaused() override { return m_paused; }
    void recoverHeroSpeed() override;
    bool isRunOnScreen() override { return true; }
    void reliveHero(int sub) override;

private:
    MapLayer* m_map;
    bool m_paused = false;
};
