/*
 * Gives widget tests a fixture that, for each test, pushes an autorelease pool, makes a temporary
 * folder named after the process, runs a scene holding one touch group and renders one frame.
 * Helpers write solid-colour PNG fixtures into that folder and drive press, move and release
 * through the group's touch handlers with a single reused touch object. TouchRecorder logs the
 * events and senders a widget's listener reports. TearDown frees any leftover touch and pops the
 * pool before the base teardown, then empties the texture cache and deletes the folder.
 */
#pragma once

// Widgets on a running scene of the test director: images written as fixtures into a fresh
// folder, and touches fed straight into a touch group (GL coordinates, origin bottom left).

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "kitetest/DirectorGLTest.h"

#include "extensions/editor/widgets/UITouchGroup.h"
#include "extensions/editor/widgets/UIWidget.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/input/KTTouch.h"
#include "kite/nodes/KTScene.h"
#include "kite/platform/KTPlatform.h"
#include "kite/textures/KTTextureCache.h"

namespace widgettest {

// Records what a widget's touch listener hears.
class TouchRecorder : public kite::KTObject {
public:
    // Appends one entry to each vector per callback, which keeps the two in step until a test
    // clears one of them.
    void onTouch(kite::KTObject* sender, kite::ui::WidgetTouchEvent event) {
        events.push_back(event);
        senders.push_back(sender);
    }
    void listenTo(kite::ui::Widget* widget) {
        widget->addTouchEventListener(this, toucheventselector(TouchRecorder::onTouch));
    }
    std::vector<int> events;
    std::vector<kite::KTObject*> senders;
};

class WidgetTest : public kitetest::DirectorGLTest {
protected:
    void SetUp() override {
        DirectorGLTest::SetUp();
        // A fresh pool for this test; TearDown pops it before the base teardown runs.
        kite::KTPoolManager::sharedPoolManager()->push();
        // Named after the process id, so test processes running side by side get separate folders;
        // every test in one process reuses the same path, which TearDown removes.
        dir =
            std::filesystem::temp_directory_path() / ("kite_widgets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        scene = hold(kite::KTScene::create());
        group = hold(kite::ui::TouchGroup::create());
        scene->addChild(group);
        director->runWithScene(scene);
        frame();
    }
    void TearDown() override {
        // Frees a touch left by a press that had no matching release.
        delete touch;
        touch = nullptr;
        kite::KTPoolManager::sharedPoolManager()->pop();
        DirectorGLTest::TearDown();
        // Cached textures are dropped because the next test writes its fixtures to the same file
        // paths.
        kite::KTTextureCache::sharedTextureCache()->removeAllTextures();
        std::filesystem::remove_all(dir);
    }

    // A w x h image of one colour.
    std::string solidImage(const char* name, int w, int h, kite::ktColor4B c) {
        // Four bytes per pixel in RGBA order, sized in size_t so w*h*4 is not computed in int; a 3
        // by 2 image takes 24 bytes.
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = c.r;
            px[i + 1] = c.g;
            px[i + 2] = c.b;
            px[i + 3] = c.a;
        }
        const std::string path = (dir / name).string();
        // A failed write marks the test failed, but the path is still returned.
        EXPECT_TRUE(kite::ktWritePNGFile(path, px.data(), w, h, false));
        return path;
    }

    kite::KTTouch* touchAt(float x, float y) {
        if (!touch)
            touch = new kite::KTTouch();
        // Tests give y with the origin at the bottom left, and the touch gets it flipped against
        // kGLTestHeight, so y = 10 becomes kGLTestHeight - 10; every touch uses id 0.
        touch->setTouchInfo(0, x, kitetest::kGLTestHeight - y);
        return touch;
    }
    // Returns whether the group claimed the touch; move and release reuse the same object, so only
    // one touch is tracked at a time.
    bool press(float x, float y) { return group->ktTouchBegan(touchAt(x, y), nullptr); }
    void move(float x, float y) { group->ktTouchMoved(touchAt(x, y), nullptr); }
    void release(float x, float y) {
        group->ktTouchEnded(touchAt(x, y), nullptr);
        // Deleted after the end so the next press starts on a new touch object.
        delete touch;
        touch = nullptr;
    }

    std::filesystem::path dir;
    kite::KTScene* scene = nullptr;
    kite::ui::TouchGroup* group = nullptr;
    kite::KTTouch* touch = nullptr;
};

} // namespace widgettest
