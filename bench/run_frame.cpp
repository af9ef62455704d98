// A run of the game headless: the map with its background, hero, items and decks, stepped at the
// fixed 60 Hz the run uses and drawn each frame; each frame is waited for (glFinish). The hero is
// kept invincible, so the run goes on for every step. Prints
//   steps=N running_steps=R ms_per_step=X wall_ms_per_step=W cpu_ms_per_frame=Y
//   mean_draws_per_frame=D max_draws_per_frame=M distance=..
// X is the main thread's CPU time per step (the step and issuing the draws), W the wall time,
// Y the process CPU time per frame (all threads, the software renderer's included); D and M the
// mean and the most draw calls of the measured frames in which the hero was running (R of them).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "Classes/data/BossWarDomain.h"
#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/DataStartup.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/RunScene.h"
#include "Classes/run/RunSceneHooks.h"
#include "Classes/toolkit/GameTools.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/KTGL.h"
#include "kite/platform/KTPlatform.h"
#include "kite/shaders/KTRenderer.h"

using namespace kite;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;

// Every reading moves the clock by exactly one step, so each frame runs one run step.
void stepClock(ktTimeval* t) {
    static ktTimeval now{100, 0};
    now.tv_usec += 16667;
    if (now.tv_usec >= 1000000) {
        now.tv_usec -= 1000000;
        now.tv_sec += 1;
    }
    *t = now;
}

} // namespace

int main(int argc, char** argv) {
    const int steps = bench::argValue(argc, argv, "--steps", 3600);
    if (steps < 1) {
        std::fprintf(stderr, "usage: %s [--steps N]\n", argv[0]);
        return 2;
    }
    char folder[] = "/tmp/skyrun-bench-run-XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "run_frame: no temporary folder\n");
        return 1;
    }
    ktSetResourceRoot(SKYRUN_BUNDLE_DIR);
    ktSetWritableRoot(folder);
    if (!bench::startHeadless(kWidth, kHeight)) {
        std::fprintf(stderr, "run_frame: no GL view\n");
        return 1;
    }
    KTDirector* director = KTDirector::sharedDirector();
    director->setAnimationInterval(1.0 / 60);
    KTDirector::setClock(stepClock);
    GameTools::getInstance()->adaptToWindow(KTSize(kWidth, kHeight));
    GameTools::getInstance()->seedRandom(1);
    DataStartup::readSaveData();
    // No milestone in the measured stretch: the map keeps laying items all along.
    DataCenter::getInstance()->getBossWarDomain()->setFirstBossDistance(1 << 30);
    RunScene::loadResources();

    KTScene* scene = KTScene::create();
    MapLayer* map = MapLayer::create();
    if (!map || !getRunHero()) {
        std::fprintf(stderr, "run_frame: the run could not be built\n");
        return 1;
    }
    scene->addChild(map, kRunZOrderMap);
    director->runWithScene(scene);
    MajorRole* hero = getRunHero();
    hero->setPosition(KTPoint(200, MajorRole::kGroundLine));
    hero->startRunning();

    // The hero jumps now and then, holding the touch for a while. Invincible (as after a power
    // item, without its cover), nothing ends the run; a power item's own end is undone.
    int step = 0;
    auto frame = [&] {
        if (!hero->getIsInvincible())
            hero->setIsInvincible(true);
        if (step % 90 == 0)
            hero->touchDown(nullptr, true);
        if (step % 90 == 20)
            hero->touchUp(nullptr, true);
        ++step;
        director->mainLoop();
        glFinish();
    };
    for (int i = 0; i < 120; ++i)
        frame();

    auto clockMs = [](clockid_t id) {
        timespec t{};
        clock_gettime(id, &t);
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = clockMs(CLOCK_THREAD_CPUTIME_ID);
    const double processStart = clockMs(CLOCK_PROCESS_CPUTIME_ID);
    unsigned int mostDraws = 0;
    unsigned long long allDraws = 0;
    int running = 0;
    for (int i = 0; i < steps; ++i) {
        frame();
        if (hero->getIsDead() || hero->getState() == kHeroDie)
            continue;
        const unsigned int draws = KTRenderer::getInstance()->getLastFrameDraws();
        mostDraws = draws > mostDraws ? draws : mostDraws;
        allDraws += draws;
        ++running;
    }
    const double cpu = (clockMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart) / steps;
    const double processCpu = (clockMs(CLOCK_PROCESS_CPUTIME_ID) - processStart) / steps;
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        steps;
    // The main thread's own time (the step and issuing the draws); the wall time also waits for
    // the renderer's threads.
    std::printf("steps=%d running_steps=%d ms_per_step=%.3f wall_ms_per_step=%.3f "
                "cpu_ms_per_frame=%.3f mean_draws_per_frame=%.2f max_draws_per_frame=%u "
                "distance=%d\n",
                steps, running, cpu, wall, processCpu,
                running ? static_cast<double>(allDraws) / running : 0.0, mostDraws,
                DataCenter::getInstance()->getCurRankDomain()->getDistance());

    director->end();
    director->mainLoop();
    KTPoolManager::purgePoolManager();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
