#pragma once

// A real director over the offscreen GL context with a fixed clock, for running transitions
// frame by frame, and a scene that logs its lifecycle calls.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/GLTestContext.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTScene.h"

namespace kitetest {

inline std::vector<std::string>* g_transitionLog = nullptr;
inline kite::ktTimeval g_transitionNow{1000, 0};

inline void transitionClock(kite::ktTimeval* t) {
    *t = g_transitionNow;
}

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

class TransitionTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        g_transitionLog = &log;
        g_transitionNow = kite::ktTimeval{1000, 0};
        kite::KTDirector::setClock(transitionClock);
        director = kite::KTDirector::sharedDirector();
        director->setOpenGLView(new TestGLView());
        director->setProjection(kite::kKTDirectorProjection2D);
    }
    void TearDown() override {
        kite::KTDirector::sharedDirector()->end();
        kite::KTDirector::sharedDirector()->mainLoop();
        kite::KTDirector::setClock(nullptr);
        g_transitionLog = nullptr;
        for (kite::KTObject* o : held)
            o->release();
    }
    // A logged scene that lives to the end of the test, across frames.
    LoggedScene* scene(const char* name, const kite::ktColor4B& color) {
        LoggedScene* s = LoggedScene::make(name, color);
        s->retain();
        held.push_back(s);
        return s;
    }
    // One frame of the main loop after dt seconds.
    void frame(float dt = 1.0f / 60) {
        long usec = static_cast<long>(dt * 1e6f + 0.5f);
        g_transitionNow.tv_usec += usec;
        g_transitionNow.tv_sec += g_transitionNow.tv_usec / 1000000;
        g_transitionNow.tv_usec %= 1000000;
        director->mainLoop();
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
    std::vector<kite::KTObject*> held;
    kite::KTDirector* director = nullptr;
};

} // namespace kitetest
