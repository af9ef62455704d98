#pragma once

namespace kite {

// The frame timer that stands in for a display link: it ticks every
// `interval` refreshes of a 60 Hz screen and each tick runs the director's
// main loop. The application's loop asks it when the next tick is due.
class KTDirectorCaller {
public:
    static KTDirectorCaller* sharedDirectorCaller();
    static void destroy();

    // (Re)starts ticking at the current interval; the first tick is due at once.
    void startMainLoop();
    // interval = trunc(seconds x 60) refreshes; restarts the timer.
    void setAnimationInterval(double seconds);
    // One tick: the director's main loop.
    void doCaller();

    int getInterval() const { return m_interval; }
    void setInterval(int interval) { m_interval = interval; }
    // Seconds between ticks; an interval below 1 ticks every refresh.
    double getFrameSeconds() const;
    bool isRunning() const { return m_running; }

    // Against a monotonic time in seconds: true when a tick is due now, and
    // moves the next tick one period on (never into the past, so a stall
    // gives one late frame rather than a burst).
    bool tickDue(double now);
    // Seconds from now until the next tick (0 when due or not running).
    double secondsUntilNextTick(double now) const;

private:
    KTDirectorCaller() = default;

    int m_interval = 1;
    bool m_running = false;
    bool m_restart = true;
    double m_nextTick = 0;
};

} // namespace kite
