#pragma once

// A GL test with a real director over the offscreen context: a test view of 800x480, the 2D
// projection and a clock that the test moves, so scenes can run frame by frame. Each test ends
// with the director's purge, so the next starts from a fresh one.

#include <vector>

#include "kitetest/GLTestContext.h"

#include "kite/base/KTAutoreleasePool.h"
#include "kite/base/KTObject.h"
#include "kite/director/KTDirector.h"

namespace kitetest {

inline kite::ktTimeval g_directorTestNow{1000, 0};

inline void directorTestClock(kite::ktTimeval* t) {
    *t = g_directorTestNow;
}

class DirectorGLTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        g_directorTestNow = kite::ktTimeval{1000, 0};
        kite::KTDirector::setClock(directorTestClock);
        director = kite::KTDirector::sharedDirector();
        director->setOpenGLView(new TestGLView());
        director->setProjection(kite::kKTDirectorProjection2D);
        clearColor(0, 0, 0, 1);
    }
    void TearDown() override {
        kite::KTDirector::sharedDirector()->end();
        kite::KTDirector::sharedDirector()->mainLoop();
        kite::KTDirector::setClock(nullptr);
        for (kite::KTObject* o : held)
            o->release();
        held.clear();
    }
    // Keeps an object alive to the end of the test, across frames.
    template <typename T>
    T* hold(T* object) {
        object->retain();
        held.push_back(object);
        return object;
    }
    // One frame of the main loop after dt seconds.
    void frame(float dt = 1.0f / 60) {
        long usec = static_cast<long>(dt * 1e6f + 0.5f);
        g_directorTestNow.tv_usec += usec;
        g_directorTestNow.tv_sec += g_directorTestNow.tv_usec / 1000000;
        g_directorTestNow.tv_usec %= 1000000;
        director->mainLoop();
    }

    std::vector<kite::KTObject*> held;
    kite::KTDirector* director = nullptr;
};

// A director test that drains the test's autorelease pool before the director's purge, so the
// objects a test made with create() are gone before the next test starts.
class PooledDirectorGLTest : public DirectorGLTest {
protected:
    void TearDown() override {
        kite::KTPoolManager::sharedPoolManager()->pop();
        DirectorGLTest::TearDown();
    }
};

} // namespace kitetest
