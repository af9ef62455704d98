#pragma once

// A background test over the generated bundle: a real director on the offscreen context, the data
// layer on a fresh install reading the bundle's tables, and a scene with a world node.

#include <cmath>
#include <cstdlib>
#include <string>

#include "Classes/data/MapImageInfo.h"
#include "Classes/run/MapBgNode.h"
#include "Classes/toolkit/GameTools.h"
#include "data/DataTestSupport.h"
#include "kitetest/DirectorGLTest.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/nodes/KTNode.h"
#include "kite/nodes/KTScene.h"
#include "kite/sprites/KTSprite.h"

namespace bgtest {

inline std::string bundleDir() {
    const char* b = std::getenv("SKYRUN_BUNDLE_DIR");
    return b ? b : "";
}

inline constexpr float kViewWidth = 800.0f;

inline float rightOf(kite::KTNode* node) {
    return node->getPositionX() + node->getContentSize().width * node->getScaleX();
}

// A strip of a gapless row: every sprite, in ring order, begins where the one before ends, and
// the strip covers the view from its left edge to its right.
inline ::testing::AssertionResult seamless(MapBgNode* layer, const kite::KTPoint& origin) {
    const MapBgDomain& s = *layer->strip;
    int n = static_cast<int>(s.sprites.size());
    float p = origin.x * layer->getInfo()->scrollFactor;
    for (int k = 0; k + 1 < n; ++k) {
        kite::KTSprite* a = s.sprites[(s.first + k) % n];
        kite::KTSprite* b = s.sprites[(s.first + k + 1) % n];
        if (std::abs(b->getPositionX() - rightOf(a)) > 0.01f)
            return ::testing::AssertionFailure() << "join " << k << " at p " << p << ": "
                                                 << rightOf(a) << " then " << b->getPositionX();
    }
    if (s.sprites[s.first]->getPositionX() > p + 0.01f)
        return ::testing::AssertionFailure() << "left edge uncovered at p " << p;
    if (rightOf(s.sprites[s.last]) < p + kViewWidth)
        return ::testing::AssertionFailure() << "right edge uncovered at p " << p;
    return ::testing::AssertionSuccess();
}

// The data layer's fresh install, usable beside the GL fixture.
struct DataEnv : datatest::DataFixture {
    void TestBody() override {}
    using DataFixture::SetUp;
    using DataFixture::TearDown;
};

class BackgroundGLTest : public kitetest::DirectorGLTest {
protected:
    void SetUp() override {
        DirectorGLTest::SetUp();
        ASSERT_FALSE(bundleDir().empty()) << "SKYRUN_BUNDLE_DIR is not set";
        data.SetUp();
        datatest::useResourceFolder(bundleDir() + "/");
        kite::KTPoolManager::sharedPoolManager()->push();
        scene = hold(kite::KTScene::create());
        world = kite::KTNode::create();
        scene->addChild(world);
        director->runWithScene(scene);
        frame();
        GameTools::getInstance()->seedRandom(1234);
    }
    void TearDown() override {
        kite::KTPoolManager::sharedPoolManager()->pop();
        DirectorGLTest::TearDown();
        data.TearDown();
    }

    DataEnv data;
    kite::KTScene* scene = nullptr;
    kite::KTNode* world = nullptr;
};

} // namespace bgtest
