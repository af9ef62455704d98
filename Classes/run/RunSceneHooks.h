#pragma once

namespace kite {
class KTNode;
} // namespace kite

// Z-orders of the run scene's layers.
inline constexpr int kRunZOrderMap = 10;
inline constexpr int kRunZOrderSky = 15;
inline constexpr int kRunZOrderGameInfo = 20;
inline constexpr int kRunZOrderTop = 25;

// What starting and settling a run need of the run's layers, hero and task manager. Each piece
// installs its entry when it exists; a missing layer creator leaves that layer out of the scene,
// a missing hero settles no coins.
struct RunSceneHooks {
    using LayerCreator = kite::KTNode* (*)();

    LayerCreator createMapLayer = nullptr;
    LayerCreator createSkyLayer = nullptr;
    LayerCreator createGameInfoLayer = nullptr;
    LayerCreator createTopLayer = nullptr;

    // Makes sure a current task exists and saves task and achievement progress.
    void (*saveTaskAndAchieveProgress)() = nullptr;
    // The running hero's coins of this run; null when the map holds no hero.
    int* (*heroRunCoins)() = nullptr;
    // The current task's reward when it is finished, else 0.
    int (*finishedTaskReward)() = nullptr;

    static RunSceneHooks& get();
};
