#pragma once

#include "kite/base/KTSet.h"
#include "kite/director/KTDirector.h"
#include "kite/input/KTTouch.h"
#include "kite/input/KTTouchDispatcher.h"

namespace kitetest {

// One finger for screen tests: touch phases (0 began, 1 moved, 2 ended) at GL coordinates of the
// 480-high test view, sent through the director's touch dispatcher.
class TestFinger {
public:
    TestFinger() : m_touch(new kite::KTTouch()), m_touches(new kite::KTSet()) {
        m_touches->addObject(m_touch);
    }
    ~TestFinger() {
        m_touches->release();
        m_touch->release();
    }
    TestFinger(const TestFinger&) = delete;
    TestFinger& operator=(const TestFinger&) = delete;

    kite::KTTouch* touch() { return m_touch; }

    void send(int phase, float x, float y) {
        m_touch->setTouchInfo(0, x, 480 - y);
        kite::KTTouchDispatcher* d = kite::KTDirector::sharedDirector()->getTouchDispatcher();
        if (phase == 0)
            d->touchesBegan(m_touches, nullptr);
        else if (phase == 1)
            d->touchesMoved(m_touches, nullptr);
        else
            d->touchesEnded(m_touches, nullptr);
    }

private:
    kite::KTTouch* m_touch;
    kite::KTSet* m_touches;
};

} // namespace kitetest
