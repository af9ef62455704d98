/*
 * A fixture template that puts the engine demo layer on a test GL view of type View. It stores the
 * layer's child of type Part in demo and runs one frame, so each test starts with the scene
 * entered and drawn. click sends a tap, and TearDown ends the director and purges the autorelease
 * pool.
 */
#pragma once

// The engine demo scene running on a test view, with one of its parts picked out by type.

#include <gtest/gtest.h>

#include "kitetest/GLTestContext.h"

#include "kite/base/KTArray.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTScene.h"
#include "proj.linux/KiteDemoLayer.h"

namespace apptest {

template <typename Part, typename View = kitetest::TestGLView>
class DemoSceneTest : public kitetest::GLTest {
protected:
    void SetUp() override {
        kitetest::GLTest::SetUp();
        view = new View();
        kite::KTDirector* director = kite::KTDirector::sharedDirector();
        director->setOpenGLView(view);
        director->setProjection(kite::kKTDirectorProjection2D);
        layer = KiteDemoLayer::create();
        ASSERT_NE(layer, nullptr);
        kite::KTObject* obj = nullptr;
        KTARRAY_FOREACH(layer->getChildren(), obj) {
            // If the layer has several children of type Part, the last one wins; if it has none,
            // demo stays null for the test to check.
            if (auto* node = dynamic_cast<Part*>(obj))
                demo = node;
        }
        kite::KTScene* scene = kite::KTScene::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        // This single mainLoop pass enters the scene and draws its first frame.
        director->mainLoop();
    }
    void TearDown() override {
        kite::KTDirector::sharedDirector()->end();
        kite::KTDirector::sharedDirector()->mainLoop();
        kite::KTPoolManager::purgePoolManager();
    }
    // A tap at a point in window coordinates (origin bottom left).
    void click(const kite::KTPoint& at) {
        int id = 1;
        // The view takes y measured from the top, so the point's y is subtracted from
        // kGLTestHeight.
        float x = at.x, y = kitetest::kGLTestHeight - at.y;
        // A begin and an end with the same id 1 at the same spot, with no move between them, make
        // a tap.
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    }

    View* view = nullptr;
    KiteDemoLayer* layer = nullptr;
    Part* demo = nullptr;
};

} // namespace apptest
