// Every theme's layers cover the whole view wherever the run's camera goes: along the road, lifted
// by a jump, a shake or the flying hero's carry, and in the bonus phase with only the special layer
// behind the road. Drawn over the generated bundle on the offscreen context and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackgroundTestSupport.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/RankDomain.h"
#include "Classes/run/MapBgNode.h"
#include "Classes/toolkit/GameTools.h"

using namespace kite;

namespace {

struct CoverHost : MapBgHost {
    KTNode* getBgParent() override { return world; }
    std::vector<MapBgNode*>& getBgLayers() override { return layers; }
    KTPoint getBgViewOrigin() override { return origin; }
    KTNode* getBgActionNode() override { return world; }

    KTNode* world = nullptr;
    std::vector<MapBgNode*> layers;
    KTPoint origin;
};

class SceneryCoverageTest : public bgtest::BackgroundGLTest {
protected:
    void SetUp() override {
        BackgroundGLTest::SetUp();
        host.world = world;
        // A colour no picture uses: what shows it is uncovered.
        kitetest::clearColor(1, 0, 1, 1);
    }

    // Rows of the view in which the clear colour shows, as "first-last" bands.
    static std::string uncoveredBands() {
        std::vector<ktColor4B> px =
            kitetest::readPixels(0, 0, kitetest::kGLTestWidth, kitetest::kGLTestHeight);
        std::string bands;
        int start = -1;
        for (int y = 0; y <= kitetest::kGLTestHeight; ++y) {
            bool open = false;
            for (int x = 0; y < kitetest::kGLTestHeight && x < kitetest::kGLTestWidth && !open;
                 ++x) {
                const ktColor4B& c = px[static_cast<size_t>(y * kitetest::kGLTestWidth + x)];
                open = c.r > 250 && c.g < 5 && c.b > 250;
            }
            if (open && start < 0)
                start = y;
            if (!open && start >= 0) {
                // Reported from the top of the view, as on screen.
                bands += std::to_string(kitetest::kGLTestHeight - y) + "-" +
                         std::to_string(kitetest::kGLTestHeight - 1 - start) + " ";
                start = -1;
            }
        }
        return bands;
    }

    CoverHost host;
};

struct Phase {
    int mapType;
    bool bonus;
    // How far the world is lifted below the view: jumps, the shake, the carry's climb.
    std::vector<float> lifts;
};

TEST_F(SceneryCoverageTest, EveryThemeAndPhaseCoversTheViewAtEveryCameraPosition) {
    // A window taller than the design's shows 120 more above: the last lift of each list.
    const std::vector<float> running = {0, 40, 260, 560, 680};
    // The boss chase holds the camera at the hero's flying height; only the shake moves it.
    const std::vector<float> chase = {0, 20, 40, 160};
    // The default 1136 x 640 window shows the design's height and 52 units more to the right.
    GameTools* tools = GameTools::getInstance();
    tools->adaptToWindow(KTSize(1136, 640));
    const float wider = 1136 / tools->fitScale - kitetest::kGLTestWidth;
    const Phase phases[] = {{0, false, running}, {1, false, running}, {2, false, running},
                            {3, false, chase},   {0, true, running},  {1, true, running},
                            {2, true, running}};
    for (const Phase& phase : phases) {
        SCOPED_TRACE("map type " + std::to_string(phase.mapType) +
                     (phase.bonus ? ", bonus phase" : ""));
        for (MapBgNode* layer : host.layers)
            layer->removeFromParentAndCleanup(true);
        host.layers.clear();
        host.origin = KTPoint(0, 0);
        MapBgTheme::addLayers(host, phase.mapType, true);
        ASSERT_FALSE(host.layers.empty());
        if (phase.bonus) {
            MapBgTheme::setSceneryOpacity(host.layers, 0);
            MapBgNode* special = MapBgTheme::findLayer(host.layers, 2);
            ASSERT_NE(special, nullptr);
            special->setOpacityNow(255, false);
        }
        // Uneven steps put every picture and gap of the strips under the view in turn.
        for (int step = 0; step < 7; ++step) {
            host.origin.x += 911.7f;
            for (MapBgNode* layer : host.layers)
                layer->updateWithCamera(host.origin, 1.0f / 60);
            // Out of the bonus phase the special layer's backdrop costs no drawing.
            if (MapBgNode* special = MapBgTheme::findLayer(host.layers, 2)) {
                EXPECT_EQ(special->isVisible(), phase.bonus);
            }
            for (float lift : phase.lifts) {
                for (float right : {0.0f, wider}) {
                    world->setPosition(KTPoint(-right, -lift));
                    frame(0);
                    EXPECT_EQ(uncoveredBands(), "")
                        << "camera x " << host.origin.x << ", world lifted by " << lift
                        << ", view's right edge at " << 800 + right;
                }
            }
        }
        world->setPosition(KTPoint(0, 0));
    }
}

} // namespace
