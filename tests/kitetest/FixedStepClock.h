#pragma once

#include "kite/director/KTDirector.h"

namespace kitetest {
// A director clock that moves exactly 1/60 s per reading, so measured frames are alike.
inline void fixedStepClock(kite::ktTimeval* t) {
    static kite::ktTimeval now{100, 0};
    now.tv_usec += 16667;
    if (now.tv_usec >= 1000000) {
        now.tv_usec -= 1000000;
        now.tv_sec += 1;
    }
    *t = now;
}
} // namespace kitetest
