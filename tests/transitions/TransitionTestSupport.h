#pragma once

// A real director over the offscreen GL context with a fixed clock, for running transitions
// frame by frame, and a scene that logs its lifecycle calls.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kitetest/DirectorGLTest.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTScene.h"

namespace kitetest {

inline std::vector<std::string>* g_transitionLog = nullptr;

class LoggedScene : public kite::KTScene {
public:
    // A scene filled with one colour.
    static LoggedScene* make(const char* name, const kite::ktColor4B& color) {
        auto* s = new LoggedScene();
        s->name = name;
        s->init();
        s->addChild(kite::KTLayerColor::create(color));
        s->autorelease();
        return s;
    }
    void onEnter() override {
        log("enter");
        KTScene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log("finish");
        KTScene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log("start");
        KTScene::onExitTransitionDidStart();
    }
    void onExit() override {
        log("exit");
        KTScene::onExit();
    }
    void cleanup() override {
        log("cleanup");
        KTScene::cleanup();
    }
    std::string name;

private:
    void log(const char* what) {
        if (g_transitionLog)
            g_transitionLog->push_back(std::string(what) + ":" + name);
    }
};

class TransitionTest : public DirectorGLTest {
protected:
    void SetUp() override {
        DirectorGLTest::SetUp();
        g_transitionLog = &log;
    }
    void TearDown() override {
        DirectorGLTest::TearDown();
        g_transitionLog = nullptr;
    }
    // A logged scene that lives to the end of the test.
    LoggedScene* scene(const char* name, const kite::ktColor4B& color) {
        return hold(LoggedScene::make(name, color));
    }
    // Frames until the running scene is the given one; false after the limit.
    bool runUntilRunning(kite::KTScene* scene, int limit = 600) {
        for (int i = 0; i < limit && director->getRunningScene() != scene; ++i)
            frame();
        return director->getRunningScene() == scene;
    }
    std::string take() {
        std::string s;
        for (auto& e : log)
            s += (s.empty() ? "" : " ") + e;
        log.clear();
        return s;
    }
    bool dispatching() { return director->getTouchDispatcher()->isDispatchEvents(); }

    std::vector<std::string> log;
};

} // namespace kitetest
