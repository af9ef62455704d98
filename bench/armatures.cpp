// Armature stress: 50 armatures of 20 bones, each playing a looping movement, drawn in a
// headless 960 x 640 window; every frame waits for the GPU. Prints one line:
//   armatures=N ms_per_frame=X
// Usage: bench_armatures [--armatures N] [--frames F]
#include <chrono>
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
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

using namespace kite;
using namespace kite::extension;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kBones = 20;

// One 64 x 64 page of four 32 x 32 parts, registered as bench_part0.png .. bench_part3.png.
void makeParts() {
    std::vector<unsigned char> px(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int cell = (y / 32) * 2 + x / 32;
            unsigned char* p = &px[(y * 64 + x) * 4];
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
        std::string parent = i == 0 ? "" : i <= 2 ? "b0" : "b" + std::to_string(i - 2);
        bones += (i ? "," : "") + std::string("{\"name\": \"") + name + "\", \"parent\": \"" +
                 parent + "\", \"x\": " +
                 (i == 0  ? "0"
                  : i % 2 ? "-10"
                          : "10") +
                 ", \"y\": 12, \"z\": " + std::to_string(i) +
                 ", \"display_data\": [{\"name\": \"bench_part" + std::to_string(i % 4) +
                 ".png\", \"skin_data\": [{\"kX\": 0, \"kY\": 0}]}]}";
        tracks += (i ? "," : "") + std::string("{\"name\": \"") + name +
                  "\", \"frame_data\": [{\"fi\": 0, \"kX\": -0.3, \"kY\": 0.3}, {\"fi\": 15, "
                  "\"kX\": 0.3, \"kY\": -0.3}, {\"fi\": 29, \"kX\": -0.3, \"kY\": 0.3}]}";
    }
    return "{\"armature_data\": [{\"name\": \"bench\", \"version\": 1.6, \"bone_data\": [" + bones +
           "]}], \"animation_data\": [{\"name\": \"bench\", \"mov_data\": [{\"name\": \"swing\", "
           "\"dr\": 30, \"to\": 0, \"drTW\": 30, \"lp\": true, \"mov_bone_data\": [" +
           tracks + "]}]}]}";
}

} // namespace

int main(int argc, char** argv) {
    int count = bench::argValue(argc, argv, "--armatures", 50);
    int frames = bench::argValue(argc, argv, "--frames", 300);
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
    director->runWithScene(scene);

    // A few frames first: scene entry, the first full upload, the driver's warm-up.
    for (int i = 0; i < 10; ++i) {
        director->mainLoop();
        glFinish();
    }
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        director->mainLoop();
        glFinish();
    }
    auto end = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(end - start).count() / frames;
    std::printf("armatures=%d ms_per_frame=%.3f\n", count, ms);

    director->end();
    director->mainLoop();
    KTArmatureDataManager::purge();
    KTPoolManager::purgePoolManager();
    return 0;
}
