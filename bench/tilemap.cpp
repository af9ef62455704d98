// Tile map: a 200 x 200 map of 32 x 32 tiles (three layers sharing the rows, since one layer
// holds at most 16384 tiles) read from a TMX file, scrolled diagonally every frame in a
// headless 960 x 640 window; each frame ends with glFinish. Prints one line:
//   tiles=T layers=L frames=F load_ms=X wall_ms_per_frame=Y cpu_ms_per_frame=Z
// (Z is the process CPU time, all threads, the software renderer's included.)
// Usage: bench_tilemap [--frames F]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/BenchSupport.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/KTFileUtils.h"
#include "kite/platform/KTGL.h"
#include "kite/platform/KTPlatform.h"
#include "kite/platform/linux/KTEGLView.h"
#include "kite/tilemaps/KTTMXLayer.h"
#include "kite/tilemaps/KTTMXTiledMap.h"

using namespace kite;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
// 200 x 200 tiles at 32 px make a 6400 x 6400 px map. Against the 960 x 640 window, that leaves
// 5440 px of horizontal and 5760 px of vertical scroll for Scroller.
constexpr int kMapTiles = 200;
constexpr int kTile = 32;
constexpr int kLayers = 3;

// Writes the map beside a copy of the bundle's ground tiles; returns the map's path.
std::string writeMap(const fs::path& dir) {
    fs::create_directories(dir);
    // Resolves the image inside the bundle folder, so it needs the application info that main sets
    // before calling writeMap.
    std::string tiles = KTFileUtils::sharedFileUtils()->fullPathForFilename("demo/ground.png");
    // The tileset's image source is relative, so the image must sit in the map's folder.
    // Overwriting lets a folder left by an earlier run with the same pid be reused.
    fs::copy_file(tiles, dir / "ground.png", fs::copy_options::overwrite_existing);
    std::string t = std::to_string(kTile), n = std::to_string(kMapTiles);
    std::string xml = "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" "
                      "width=\"" +
                      n + "\" height=\"" + n + "\" tilewidth=\"" + t + "\" tileheight=\"" + t +
                      "\">\n<tileset firstgid=\"1\" name=\"ground\" "
                      "tilewidth=\"" +
                      t + "\" tileheight=\"" + t + "\"><image source=\"ground.png\"/></tileset>\n";
    // Rows are dealt out in turn, with layer L taking the rows where y % 3 == L. Layer 0 gets 67
    // rows (13,400 tiles) and layers 1 and 2 get 66 rows each (13,200 tiles), 40,000 in all.
    for (int layer = 0; layer < kLayers; ++layer) {
        xml += "<layer name=\"rows" + std::to_string(layer) + "\" width=\"" + n + "\" height=\"" +
               n + "\"><data encoding=\"csv\">\n";
        for (int y = 0; y < kMapTiles; ++y) {
            for (int x = 0; x < kMapTiles; ++x) {
                // Gid 0 leaves a cell empty, and owned cells get gids 1 to 4 from the tileset
                // starting at firstgid 1. For example, x=2, y=3 falls in layer 0 and gives 1 + 23
                // % 4 = 4.
                int gid = (y % kLayers == layer) ? 1 + (x * 7 + y * 3) % 4 : 0;
                xml += std::to_string(gid);
                // Every value is followed by a comma except the layer's last one, since the CSV
                // data runs on across the line breaks.
                if (x + 1 < kMapTiles || y + 1 < kMapTiles)
                    xml += ',';
            }
            xml += '\n';
        }
        xml += "</data></layer>\n";
    }
    xml += "</map>\n";
    fs::path path = dir / "bench.tmx";
    // The temporary stream closes, and so flushes, at the end of this statement, before the map is
    // loaded.
    std::ofstream(path) << xml;
    return path.string();
}

// Scrolls the map back and forth across its whole extent.
class Scroller : public KTLayer {
public:
    static Scroller* create(KTNode* map) {
        auto* s = new Scroller();
        s->init();
        s->autorelease();
        s->m_map = map;
        s->scheduleUpdate();
        return s;
    }
    // The step is a fixed 4 px per frame and dt is ignored, so every run scrolls the same path
    // whatever the frame times.
    void update(float) override {
        const float range = kMapTiles * kTile - kWidth;
        m_step += m_dir * 4.0f;
        // The step may pass an end by up to 4 px before it turns: at 5440 it moves to 5444, the
        // direction flips, and the next frame brings it back to 5440.
        if (m_step < 0 || m_step > range)
            m_dir = -m_dir;
        // The vertical offset is the horizontal one scaled by 5760 / 5440, so both far edges of
        // the map are reached at the same step.
        m_map->setPosition(KTPoint(-m_step, -m_step * (kMapTiles * kTile - kHeight) / range));
    }

private:
    KTNode* m_map = nullptr;
    float m_step = 0;
    float m_dir = 1;
};

} // namespace

int main(int argc, char** argv) {
    int frames = bench::argValue(argc, argv, "--frames", 300);
    if (frames < 1) {
        std::fprintf(stderr, "usage: %s [--frames F]\n", argv[0]);
        return 2;
    }
    // The tiles come from the generated bundle.
    KTApplicationInfo app;
    app.bundleFolder = SKYRUN_BENCH_BUNDLE;
    ktSetApplicationInfo(app);
    if (!bench::startHeadless(kWidth, kHeight)) {
        std::fprintf(stderr, "tilemap: no GL view\n");
        return 1;
    }
    KTDirector* director = KTDirector::sharedDirector();

    // The pid in the folder name keeps concurrent runs from sharing a folder.
    fs::path dir = fs::temp_directory_path() / ("bench-tilemap-" + std::to_string(getpid()));
    std::string path = writeMap(dir);
    // Only the parse and build of the map are timed, not the writing of the file.
    auto loadStart = std::chrono::steady_clock::now();
    KTTMXTiledMap* map = KTTMXTiledMap::create(path.c_str());
    auto loadEnd = std::chrono::steady_clock::now();
    if (!map) {
        std::fprintf(stderr, "tilemap: %s not loaded\n", path.c_str());
        return 1;
    }
    unsigned int tiles = 0;
    for (int layer = 0; layer < kLayers; ++layer)
        tiles += map->layerNamed(("rows" + std::to_string(layer)).c_str())->getTileCount();

    KTScene* scene = KTScene::create();
    scene->addChild(map);
    scene->addChild(Scroller::create(map));
    director->runWithScene(scene);
    // Ten untimed frames keep first-frame costs out of the numbers.
    for (int i = 0; i < 10; ++i) {
        director->mainLoop();
        // Waiting for the GL work makes each frame's rendering finish inside the loop that
        // measures it.
        glFinish();
    }
    auto start = std::chrono::steady_clock::now();
    double cpuStart = bench::processCpuMs();
    for (int i = 0; i < frames; ++i) {
        director->mainLoop();
        glFinish();
    }
    double cpu = (bench::processCpuMs() - cpuStart) / frames;
    auto end = std::chrono::steady_clock::now();
    double loadMs = std::chrono::duration<double, std::milli>(loadEnd - loadStart).count();
    double ms = std::chrono::duration<double, std::milli>(end - start).count() / frames;
    std::printf(
        "tiles=%u layers=%d frames=%d load_ms=%.1f wall_ms_per_frame=%.3f cpu_ms_per_frame=%.3f\n",
        tiles, kLayers, frames, loadMs, ms, cpu);

    director->end();
    // One more frame lets the director act on end() before the autorelease pools are purged.
    director->mainLoop();
    KTPoolManager::purgePoolManager();
    // The error_code overload keeps a failed cleanup from throwing after the result has been
    // printed.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return 0;
}
