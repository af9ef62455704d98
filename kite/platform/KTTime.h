#pragma once

#include <sys/time.h>

namespace kite {

// The engine's wall clock. Headless runs switch it to a stepped clock that
// only moves when the frame timer advances it, so their frame times are exact.
class KTTime {
public:
    // Fills tp (when given) with the current time of day; tzp is ignored. Always 0.
    static int getTimeOfDay(struct timeval* tp, void* tzp);

    // Stepped clock: starts at the current real time and moves only by advance.
    static void setStepped(bool stepped);
    static bool isStepped();
    static void advance(double seconds);

    // Seconds between two time values (end - start).
    static double timersubKT(const struct timeval* start, const struct timeval* end);
};

} // namespace kite
