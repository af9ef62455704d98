// Armature stress: 50 armatures of 20 bones, each playing a looping movement, drawn in a
// headless 960 x 640 window, against as many plain sprites as the armatures have skins (the
// same parts, laid out the same way, each turning a little every frame). The two scenes run in
// turn, a block of frames each, several rounds; every frame waits for the renderer (glFinish).
// Prints one line of medians over the rounds:
//   armatures=N skins=S ms_per_frame=X cpu_ms_per_frame=Y sprites_ms_per_frame=A
//   sprites_cpu_ms_per_frame=B ratio=X/A cpu_ratio=Y/B draws_per_frame=D sprites_draws=E
// (the ms are wall time per frame, the cpu_ms the process CPU time, all threads.)
// Usage: bench_armatures [--armatures N] [--frames F]
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "extensions/editor/Armature/utils/KTDataReaderHelper.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/KTGL.h"
#include "kite/platform/KTImage.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;
using namespace kite::extension;

namespace {

// The grid below has 10 columns 92 px apart and rows 120 px apart, which fits this window for 50
// armatures: five rows, the last starting at y 520.
constexpr int kWidth = 960;
constexpr int kHeight = 640;
// Bones per armature, and so sprites per armature in the comparison scene.
constexpr int kBones = 20;

// One 64 x 64 page of four 32 x 32 parts, registered as bench_part0.png .. bench_part3.png.
void makeParts() {
    std::vector<unsigned char> px(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Quadrant index 0 to 3, left to right then top to bottom: x 40, y 10 is cell 1.
            int cell = (y / 32) * 2 + x / 32;
            unsigned char* p = &px[(y * 64 + x) * 4];
            // Each quadrant gets its own flat colour: cell 0 is (80, 200, 120), cell 3 is (230,
            // 80, 210).
            p[0] = static_cast<unsigned char>(80 + cell * 50);
            p[1] = static_cast<unsigned char>(200 - cell * 40);
            p[2] = static_cast<unsigned char>(120 + cell * 30);
            p[3] = 255;
        }
    KTImage* image = new KTImage();
    image->initWithImageData(px.data(), static_cast<int>(px.size()), KTImage::kFmtRawData, 64, 64,
                             8);
    KTTexture2D* page = KTTextureCache::sharedTextureCache()->addUIImage(image, "bench_parts");
    image->release();
    for (int i = 0; i < 4; ++i) {
        KTSpriteFrame* frame = KTSpriteFrame::createWithTexture(
            page, KTRect(float((i % 2) * 32), float((i / 2) * 32), 32, 32));
        KTSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            frame, ("bench_part" + std::to_string(i) + ".png").c_str());
    }
}

// A chain of bones in two arms from a root, each bone swinging through a 30-frame loop.
std::string benchExport() {
    std::string bones, tracks;
    for (int i = 0; i < kBones; ++i) {
        std::string name = "b" + std::to_string(i);
        // b0 is the root, b1 and b2 hang from it, and every later bone hangs from the one two
        // before, so odd bones form one arm and even ones the other.
        std::string parent = i == 0 ? "" : i <= 2 ? "b0" : "b" + std::to_string(i - 2);
        // Odd bones sit 10 left and even ones 10 right of their parent, 12 along y, with z equal
        // to the index; skins cycle through the four parts.
        bones += (i ? "," : "") + std::string("{\"name\": \"") + name + "\", \"parent\": \"" +
                 parent + "\", \"x\": " +
                 (i == 0  ? "0"
                  : i % 2 ? "-10"
                          : "10") +
                 ", \"y\": 12, \"z\": " + std::to_string(i) +
                 ", \"display_data\": [{\"name\": \"bench_part" + std::to_string(i % 4) +
                 ".png\", \"skin_data\": [{\"kX\": 0, \"kY\": 0}]}]}";
        // Three keys at 0, 15 and 29 swing the skew from -0.3 to 0.3 and back, so the loop closes
        // where it began.
        tracks += (i ? "," : "") + std::string("{\"name\": \"") + name +
                  "\", \"frame_data\": [{\"fi\": 0, \"kX\": -0.3, \"kY\": 0.3}, {\"fi\": 15, "
                  "\"kX\": 0.3, \"kY\": -0.3}, {\"fi\": 29, \"kX\": -0.3, \"kY\": 0.3}]}";
    }
    return "{\"armature_data\": [{\"name\": \"bench\", \"version\": 1.6, \"bone_data\": [" + bones +
           "]}], \"animation_data\": [{\"name\": \"bench\", \"mov_data\": [{\"name\": \"swing\", "
           "\"dr\": 30, \"to\": 0, \"drTW\": 30, \"lp\": true, \"mov_bone_data\": [" +
           tracks + "]}]}]}";
}

// The plain-sprite counterpart: one sprite per skin, turning every frame.
class SpritesLayer : public KTLayer {
public:
    // Lays sprites out on the armatures' grid with the same per-bone offsets: armature 12, bone 5
    // lands at (222, 184).
    static SpritesLayer* create(int armatures) {
        auto* layer = new SpritesLayer();
        layer->init();
        layer->autorelease();
        const int columns = 10;
        for (int i = 0; i < armatures; ++i)
            for (int b = 0; b < kBones; ++b) {
                KTSprite* s = KTSprite::createWithSpriteFrameName(
                    ("bench_part" + std::to_string(b % 4) + ".png").c_str());
                s->setPosition(KTPoint(48.0f + (i % columns) * 92.0f + (b % 2 ? -10 : 10),
                                       40.0f + (i / columns) * 120.0f + 12.0f * (b / 2)));
                // Bone index as z order, matching the armatures' z values.
                layer->addChild(s, b);
                layer->m_sprites.push_back(s);
            }
        layer->scheduleUpdate();
        return layer;
    }
    void update(float) override {
        // All sprites share one angle, which grows by a degree each frame.
        m_angle += 1.0f;
        for (KTSprite* s : m_sprites)
            s->setRotation(m_angle);
    }

private:
    std::vector<KTSprite*> m_sprites;
    float m_angle = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // Sorts a copy; with an even count the upper middle value is taken, and with five rounds it is
    // the third.
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int count = bench::argValue(argc, argv, "--armatures", 50);
    int frames = bench::argValue(argc, argv, "--frames", 300);
    // Zero or negative options stop with a usage line and status 2.
    if (count < 1 || frames < 1) {
        std::fprintf(stderr, "usage: %s [--armatures N] [--frames F]\n", argv[0]);
        return 2;
    }

    if (!bench::startHeadless(kWidth, kHeight)) {
        std::fprintf(stderr, "armatures: no GL view\n");
        return 1;
    }
    KTDirector* director = KTDirector::sharedDirector();

    makeParts();
    std::string text = benchExport();
    _DataInfo info;
    info.fileName = "bench.ExportJson";
    // Feeds the generated text to the reader as the contents of bench.ExportJson.
    KTDataReaderHelper::addDataFromJsonCache(text.data(), text.size(), &info);

    KTScene* scene = KTScene::create();
    KTLayer* layer = KTLayer::create();
    scene->addChild(layer);
    const int columns = 10;
    for (int i = 0; i < count; ++i) {
        KTArmature* armature = KTArmature::create("bench");
        if (!armature) {
            std::fprintf(stderr, "armatures: the bench armature did not build\n");
            return 1;
        }
        armature->setPosition(
            KTPoint(48.0f + (i % columns) * 92.0f, 40.0f + (i / columns) * 120.0f));
        layer->addChild(armature);
        armature->getAnimation()->play("swing");
        // Each at its own point of the loop.
        armature->getAnimation()->gotoAndPlay(i % 30);
    }
    KTScene* spriteScene = KTScene::create();
    spriteScene->addChild(SpritesLayer::create(count));
    // Held by the bench so both scenes outlive being swapped in and out each round; released after
    // the report.
    scene->retain();
    spriteScene->retain();

    auto processMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    // Runs `n` frames of the scene after a few unmeasured ones; wall and CPU ms per frame.
    bool first = true;
    auto run = [&](KTScene* s, int n, double* wall, double* cpu, unsigned int* draws) {
        // The first call starts the director; later calls swap scenes.
        if (first)
            director->runWithScene(s);
        else
            director->replaceScene(s);
        first = false;
        // Ten unmeasured frames let the new scene settle before timing.
        for (int i = 0; i < 10; ++i) {
            director->mainLoop();
            // glFinish makes each frame's wall time include the renderer's work, not just its
            // submission.
            glFinish();
        }
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processMs();
        // Timed frames; afterwards wall and CPU time are divided by n, and the draw count is the
        // last frame's alone.
        for (int i = 0; i < n; ++i) {
            director->mainLoop();
            glFinish();
        }
        *cpu = (processMs() - cpuStart) / n;
        *wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count() /
                n;
        *draws = KTRenderer::getInstance()->getLastFrameDraws();
    };
    const int rounds = 5;
    // Frames are split over the rounds: 300 gives 60 per scene per round, and fewer than five
    // frames still runs one per round.
    const int block = std::max(1, frames / rounds);
    std::vector<double> armWall, armCpu, spriteWall, spriteCpu;
    unsigned int armDraws = 0, spriteDraws = 0;
    // Alternating the scenes each round spreads any slow drift over both.
    for (int r = 0; r < rounds; ++r) {
        double wall = 0, cpu = 0;
        run(scene, block, &wall, &cpu, &armDraws);
        armWall.push_back(wall);
        armCpu.push_back(cpu);
        run(spriteScene, block, &wall, &cpu, &spriteDraws);
        spriteWall.push_back(wall);
        spriteCpu.push_back(cpu);
    }
    const double aw = median(armWall), ac = median(armCpu);
    const double sw = median(spriteWall), sc = median(spriteCpu);
    std::printf("armatures=%d skins=%d ms_per_frame=%.3f cpu_ms_per_frame=%.3f "
                "sprites_ms_per_frame=%.3f sprites_cpu_ms_per_frame=%.3f ratio=%.2f "
                "cpu_ratio=%.2f draws_per_frame=%u sprites_draws=%u\n",
                count, count * kBones, aw, ac, sw, sc, aw / sw, ac / sc, armDraws, spriteDraws);
    scene->release();
    spriteScene->release();

    // One more loop after end lets the director act on it before the caches are purged.
    director->end();
    director->mainLoop();
    KTArmatureDataManager::purge();
    KTPoolManager::purgePoolManager();
    return 0;
}
