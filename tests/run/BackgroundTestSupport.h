#pragma once

// A background test over the generated bundle: a real director on the offscreen context, the data
// layer on a fresh install reading the bundle's tables, and a scene with a world node.

#include <cstdlib>
#include <string>

#include "Classes/toolkit/GameTools.h"
#include "data/DataTestSupport.h"
#include "kitetest/DirectorGLTest.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/nodes/KTNode.h"
#include "kite/nodes/KTScene.h"

namespace bgtest {

inline std::string bundleDir() {
    const char* b = std::getenv("SKYRUN_BUNDLE_DIR");
    return b ? b : "";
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
