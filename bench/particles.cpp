// Particles: 20 systems of 500 particles (gravity and radius modes in turn), each one quad per
// particle in one draw call, updated and drawn every frame in a headless 960 x 640 window.
// With --gravity every system is in gravity mode, as in the LOVE peer (which has no radius
// mode). Each frame ends with glFinish, so the time is the frame's. Allocations made during the
// timed frames are counted (there must be none). Prints one line:
//   systems=S particles=P live=L frames=F wall_ms_per_frame=X cpu_ms_per_frame=Y
//   update_ms_per_frame=U allocations=A
// Y is the process CPU time, all threads, the software renderer's included; U is the main
// thread's time in the particle systems' updates (emission, motion, filling the quads).
// Usage: bench_particles [--systems S] [--particles P] [--frames F] [--gravity]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/BenchSupport.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTScene.h"
#include "kite/particles/KTParticleSystemQuad.h"
#include "kite/platform/KTImage.h"
#include "kite/platform/KTGL.h"
#include "kite/platform/linux/KTEGLView.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;

#ifdef KITE_BENCH_COUNTS_ALLOCATIONS
#include "kitetest/AllocationCounter.h"
using kitetest::g_allocations;
using kitetest::g_counting;
#else
namespace {
// Without the tests' counter (tests not built) nothing is counted.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace
#endif

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;

// A soft white dot.
KTTexture2D* makeDot() {
    const int n = 32;
    std::vector<unsigned char> px(n * n * 4, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = x - 15.5f, dy = y - 15.5f;
            float d = 1.0f - (dx * dx + dy * dy) / (16.0f * 16.0f);
            unsigned char a = d > 0 ? static_cast<unsigned char>(d * 255) : 0;
            unsigned char* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = a;
        }
    KTImage* image = new KTImage();
    image->initWithImageData(px.data(), static_cast<int>(px.size()), KTImage::kFmtRawData, n, n, 8);
    KTTexture2D* texture = KTTextureCache::sharedTextureCache()->addUIImage(image, "bench_dot");
    image->release();
    return texture;
}

KTParticleSystemQuad* makeSystem(int i, unsigned int count, KTTexture2D* dot, bool gravityOnly) {
    KTParticleSystemQuad* s = KTParticleSystemQuad::createWithTotalParticles(count);
    s->setTexture(dot);
    s->setBlendAdditive(true);
    s->setDuration(-1);
    s->setLife(1.5f);
    s->setLifeVar(0.3f);
    s->setEmissionRate(count / 1.2f);
    s->setStartSize(14);
    s->setStartSizeVar(4);
    s->setEndSize(4);
    s->setStartColor(ktColor4F{1, 0.6f, 0.2f, 1});
    s->setStartColorVar(ktColor4F{0, 0.2f, 0.2f, 0});
    s->setEndColor(ktColor4F{0.2f, 0.2f, 1, 0});
    s->setStartSpinVar(180);
    s->setEndSpinVar(180);
    s->setAngle(90);
    s->setAngleVar(40);
    if (gravityOnly || i % 2 == 0) {
        s->setSpeed(120);
        s->setSpeedVar(40);
        s->setGravity(KTPoint(0, -60));
        s->setRadialAccel(-10);
        s->setTangentialAccel(20);
    } else {
        s->setEmitterMode(kKTParticleModeRadius);
        s->setStartRadius(90);
        s->setStartRadiusVar(20);
        s->setEndRadius(5);
        s->setRotatePerSecond(120);
    }
    s->setPosition(KTPoint(80.0f + (i % 5) * 200.0f, 100.0f + (i / 5) * 150.0f));
    return s;
}

} // namespace

int main(int argc, char** argv) {
    int systems = bench::argValue(argc, argv, "--systems", 20);
    int particles = bench::argValue(argc, argv, "--particles", 500);
    int frames = bench::argValue(argc, argv, "--frames", 300);
    bool gravityOnly = false;
    for (int i = 1; i < argc; ++i)
        gravityOnly = gravityOnly || std::strcmp(argv[i], "--gravity") == 0;
    if (systems < 1 || particles < 1 || frames < 1) {
        std::fprintf(stderr, "usage: %s [--systems S] [--particles P] [--frames F] [--gravity]\n",
                     argv[0]);
        return 2;
    }

    if (!bench::startHeadless(kWidth, kHeight)) {
        std::fprintf(stderr, "particles: no GL view\n");
        return 1;
    }
    KTDirector* director = KTDirector::sharedDirector();

    KTScene* scene = KTScene::create();
    KTTexture2D* dot = makeDot();
    std::vector<KTParticleSystemQuad*> all;
    for (int i = 0; i < systems; ++i) {
        KTParticleSystemQuad* s =
            makeSystem(i, static_cast<unsigned int>(particles), dot, gravityOnly);
        if (!s) {
            std::fprintf(stderr, "particles: a system of %d particles was refused\n", particles);
            return 1;
        }
        scene->addChild(s);
        all.push_back(s);
    }
    director->runWithScene(scene);

    // Until the systems are full: scene entry, the first uploads, the driver's warm-up.
    for (int i = 0; i < 120; ++i) {
        director->mainLoop();
        glFinish();
    }

    g_allocations = 0;
    g_counting = true;
    auto start = std::chrono::steady_clock::now();
    double cpuStart = bench::processCpuMs();
    for (int i = 0; i < frames; ++i) {
        director->mainLoop();
        glFinish();
    }
    double cpu = (bench::processCpuMs() - cpuStart) / frames;
    auto end = std::chrono::steady_clock::now();
    // The updates alone, on the main thread, without drawing: the same systems stepped by the
    // same frame time.
    const float dt = static_cast<float>(director->getAnimationInterval());
    auto updateStart = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        for (KTParticleSystemQuad* s : all)
            s->update(dt);
    auto updateEnd = std::chrono::steady_clock::now();
    g_counting = false;
    unsigned long live = 0;
    for (KTParticleSystemQuad* s : all)
        live += s->getParticleCount();
    double ms = std::chrono::duration<double, std::milli>(end - start).count() / frames;
    double updateMs =
        std::chrono::duration<double, std::milli>(updateEnd - updateStart).count() / frames;
    std::printf("systems=%d particles=%d live=%lu frames=%d wall_ms_per_frame=%.3f "
                "cpu_ms_per_frame=%.3f update_ms_per_frame=%.3f allocations=%ld\n",
                systems, particles, live, frames, ms, cpu, updateMs, g_allocations.load());

    director->end();
    director->mainLoop();
    KTPoolManager::purgePoolManager();
    return g_allocations.load() == 0 ? 0 : 1;
}
