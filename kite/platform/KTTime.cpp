/*
 * Supplies a clock that normally reads system time but can switch to a stepped mode. In that mode
 * it freezes at the moment of switching and moves only through advance. The state lives at file
 * level, so every caller sees the same clock.
 */
#include "kite/platform/KTTime.h"

#include <cmath>

namespace kite {

namespace {

bool s_stepped = false;
// Microseconds since the epoch, read only while stepped.
long long s_steppedMicros = 0;

long long realMicros() {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<long long>(tv.tv_sec) * 1000000LL + tv.tv_usec;
}

} // namespace

int KTTime::getTimeOfDay(struct timeval* tp, void*) {
    if (!tp)
        return 0;
    if (s_stepped) {
        tp->tv_sec = static_cast<time_t>(s_steppedMicros / 1000000LL);
        tp->tv_usec = static_cast<suseconds_t>(s_steppedMicros % 1000000LL);
    } else {
        gettimeofday(tp, nullptr);
    }
    return 0;
}

void KTTime::setStepped(bool stepped) {
    // Enabling it again while already stepped keeps the current value instead of jumping to real
    // time.
    if (stepped && !s_stepped)
        s_steppedMicros = realMicros();
    s_stepped = stepped;
}

bool KTTime::isStepped() {
    return s_stepped;
}

void KTTime::advance(double seconds) {
    // Values of zero or below are ignored. For example, 1/60 s rounds to 16667 µs.
    if (seconds > 0)
        s_steppedMicros += static_cast<long long>(std::llround(seconds * 1e6));
}

double KTTime::timersubKT(const struct timeval* start, const struct timeval* end) {
    if (!start || !end)
        return 0;
    // A negative microsecond difference borrows correctly: start {1, 900000} and end {2, 100000}
    // give 1 - 0.8 = 0.2 s.
    return static_cast<double>(end->tv_sec - start->tv_sec) +
           static_cast<double>(end->tv_usec - start->tv_usec) / 1000000.0;
}

} // namespace kite
