// Sprite stress: N sprites of 32 x 32 from one 256 x 256 sheet of 64 frames bounce around a
// headless 960 x 640 window, drawn through one batch node (or, with --plain, as N plain sprites
// of the layer, which the renderer batches). Each frame is waited for (glFinish), so the times
// are whole frames, not the share before the renderer catches up. Prints one line:
//   sprites=N frames=F wall_ms_per_frame=X cpu_ms_per_frame=Y cpu_ns_per_sprite=Z
//   driver_ms_per_frame=D draws_per_frame=K
// X and Y time the director's whole frame (Y is the process CPU time, all threads, the
// software renderer's included). Z is the engine's own main-thread time per sprite, the driver
// excluded: a second pass runs the same frames phase by phase, timing on the main thread's CPU
// clock only the scheduler's update (which moves the sprites) and the scene's visit (which
// transforms them and queues their quads, issuing no GL call: the bench checks that nothing was
// drawn by then). D is the rest of that frame on the main thread: the clear, the renderer's
// upload and draw, the swap and the wait.
// Usage: bench_sprite_stress [--sprites N] [--frames F] [--plain 1]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

#include "bench/BenchSupport.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/KTImage.h"
#include "kite/platform/KTGL.h"
#include "kite/platform/linux/KTEGLView.h"
#include "kite/base/KTFrameState.h"
#include "kite/math/GL/matrix.h"
#include "kite/scheduler/KTScheduler.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kSheet = 256;
constexpr int kCell = 32;

// 8 x 8 cells, each a disc of its own colour on transparent.
KTTexture2D* makeSheet() {
    std::vector<unsigned char> px(kSheet * kSheet * 4, 0);
    for (int y = 0; y < kSheet; ++y)
        for (int x = 0; x < kSheet; ++x) {
            int cell = (y / kCell) * 8 + x / kCell;
            float dx = (x % kCell) - 15.5f, dy = (y % kCell) - 15.5f;
            if (dx * dx + dy * dy > 15.0f * 15.0f)
                continue;
            unsigned char* p = &px[(y * kSheet + x) * 4];
            p[0] = static_cast<unsigned char>(64 + (cell * 37) % 192);
            p[1] = static_cast<unsigned char>(64 + (cell * 71) % 192);
            p[2] = static_cast<unsigned char>(64 + (cell * 113) % 192);
            p[3] = 255;
        }
    KTImage* image = new KTImage();
    image->initWithImageData(px.data(), static_cast<int>(px.size()), KTImage::kFmtRawData, kSheet,
                             kSheet, 8);
    KTTexture2D* texture =
        KTTextureCache::sharedTextureCache()->addUIImage(image, "sprite_stress_sheet");
    image->release();
    return texture;
}

// Moves every sprite by its velocity each frame (fixed step), bouncing off the window edges.
class StressLayer : public KTLayer {
public:
    static StressLayer* create(int count, bool plain) {
        StressLayer* layer = new StressLayer();
        if (!layer->initWithCount(count, plain)) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    void update(float) override {
        const float half = kCell / 2.0f;
        for (size_t i = 0; i < m_sprites.size(); ++i) {
            KTSprite* s = m_sprites[i];
            KTPoint p = s->getPosition();
            KTPoint& v = m_velocities[i];
            p.x += v.x;
            p.y += v.y;
            if (p.x < half || p.x > kWidth - half) {
                v.x = -v.x;
                p.x = std::fmin(std::fmax(p.x, half), kWidth - half);
            }
            if (p.y < half || p.y > kHeight - half) {
                v.y = -v.y;
                p.y = std::fmin(std::fmax(p.y, half), kHeight - half);
            }
            s->setPosition(p);
        }
    }

private:
    bool initWithCount(int count, bool plain) {
        init();
        KTTexture2D* sheet = makeSheet();
        if (!sheet)
            return false;
        KTSpriteFrame* frames[64];
        for (int i = 0; i < 64; ++i)
            frames[i] = KTSpriteFrame::createWithTexture(
                sheet, KTRect(float((i % 8) * kCell), float((i / 8) * kCell), kCell, kCell));
        KTSpriteBatchNode* batch =
            KTSpriteBatchNode::createWithTexture(sheet, static_cast<unsigned int>(count));
        if (!batch)
            return false;
        KTNode* holder = plain ? static_cast<KTNode*>(this) : batch;
        if (!plain)
            addChild(batch);
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> px(kCell, kWidth - kCell), py(kCell, kHeight - kCell);
        std::uniform_real_distribution<float> speed(-4.0f, 4.0f);
        m_sprites.reserve(count);
        m_velocities.reserve(count);
        for (int i = 0; i < count; ++i) {
            KTSprite* s = KTSprite::createWithSpriteFrame(frames[i % 64]);
            if (!s)
                return false;
            s->setPosition(KTPoint(px(rng), py(rng)));
            holder->addChild(s);
            m_sprites.push_back(s);
            m_velocities.push_back(KTPoint(speed(rng), speed(rng)));
        }
        scheduleUpdate();
        return true;
    }

    std::vector<KTSprite*> m_sprites;
    std::vector<KTPoint> m_velocities;
};

} // namespace

int main(int argc, char** argv) {
    int sprites = bench::argValue(argc, argv, "--sprites", 10000);
    int frames = bench::argValue(argc, argv, "--frames", 300);
    bool plain = bench::argValue(argc, argv, "--plain", 0) != 0;
    if (sprites < 1 || frames < 1) {
        std::fprintf(stderr, "usage: %s [--sprites N] [--frames F] [--plain 1]\n", argv[0]);
        return 2;
    }

    if (!bench::startHeadless(kWidth, kHeight)) {
        std::fprintf(stderr, "sprite_stress: no GL view\n");
        return 1;
    }
    KTDirector* director = KTDirector::sharedDirector();

    KTScene* scene = KTScene::create();
    StressLayer* layer = scene ? StressLayer::create(sprites, plain) : nullptr;
    if (!layer) {
        std::fprintf(stderr, "sprite_stress: cannot make %d sprites in one batch\n", sprites);
        director->end();
        director->mainLoop();
        KTPoolManager::purgePoolManager();
        return 1;
    }
    scene->addChild(layer);
    director->runWithScene(scene);

    // The renderer may queue frames; each one is waited for so the timer sees all of it.
    auto frame = [director] {
        director->mainLoop();
        glFinish();
    };
    // A few frames first: scene entry, the first full upload, the driver's warm-up.
    for (int i = 0; i < 10; ++i)
        frame();

    auto clockMs = [](clockid_t id) {
        timespec t{};
        clock_gettime(id, &t);
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    auto start = std::chrono::steady_clock::now();
    double cpuStart = clockMs(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; ++i)
        frame();
    double cpu = (clockMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) / frames;
    auto end = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(end - start).count() / frames;
    const unsigned int draws = KTRenderer::getInstance()->getLastFrameDraws();

    // The same frames phase by phase: what the engine does, then what the driver does.
    KTRenderer* renderer = KTRenderer::getInstance();
    KTScheduler* scheduler = director->getScheduler();
    double engineMs = 0, driverMs = 0;
    bool drewEarly = false;
    for (int i = 0; i < frames; ++i) {
        const double t0 = clockMs(CLOCK_THREAD_CPUTIME_ID);
        scheduler->update(1.0f / 60);
        mxGLPushMatrix();
        scene->visit();
        mxGLPopMatrix();
        const double t1 = clockMs(CLOCK_THREAD_CPUTIME_ID);
        drewEarly = drewEarly || g_uNumberOfDraws != 0;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer->endFrame();
        g_uNumberOfDraws = 0;
        director->getOpenGLView()->swapBuffers();
        glFinish();
        KTPoolManager::sharedPoolManager()->pop();
        engineMs += t1 - t0;
        driverMs += clockMs(CLOCK_THREAD_CPUTIME_ID) - t1;
    }
    const double nsPerSprite = engineMs * 1e6 / frames / sprites;
    std::printf("sprites=%d frames=%d wall_ms_per_frame=%.3f cpu_ms_per_frame=%.3f "
                "cpu_ns_per_sprite=%.1f driver_ms_per_frame=%.3f draws_per_frame=%u%s%s\n",
                sprites, frames, ms, cpu, nsPerSprite, driverMs / frames, draws,
                plain ? " plain" : "", drewEarly ? " (the visit drew: driver time included)" : "");

    director->end();
    director->mainLoop();
    KTPoolManager::purgePoolManager();
    return 0;
}
