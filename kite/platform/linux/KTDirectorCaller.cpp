/*
 * Paces frames in real time. One lazily created caller holds an interval in 60 Hz refreshes and
 * the time of the next tick. startMainLoop, which every interval change also runs, arms a restart.
 * The first tickDue after a restart fires at once, and later calls fire once per period. doCaller
 * runs the director's main loop for each tick the application takes.
 */
#include "kite/platform/linux/KTDirectorCaller.h"

#include "kite/director/KTDirector.h"

namespace kite {

namespace {
KTDirectorCaller* s_sharedDirectorCaller = nullptr;
constexpr double kRefreshRate = 60.0;
} // namespace

KTDirectorCaller* KTDirectorCaller::sharedDirectorCaller() {
    if (!s_sharedDirectorCaller)
        s_sharedDirectorCaller = new KTDirectorCaller();
    return s_sharedDirectorCaller;
}

void KTDirectorCaller::destroy() {
    delete s_sharedDirectorCaller;
    s_sharedDirectorCaller = nullptr;
}

void KTDirectorCaller::startMainLoop() {
    m_running = true;
    m_restart = true;
}

void KTDirectorCaller::setAnimationInterval(double seconds) {
    // Truncates: 0.5 s gives 30 refreshes, and 0.01 s gives 0, which getFrameSeconds treats as 1.
    m_interval = static_cast<int>(seconds * kRefreshRate);
    startMainLoop();
}

void KTDirectorCaller::doCaller() {
    KTDirector::sharedDirector()->mainLoop();
}

double KTDirectorCaller::getFrameSeconds() const {
    return (m_interval < 1 ? 1 : m_interval) / kRefreshRate;
}

bool KTDirectorCaller::tickDue(double now) {
    if (!m_running)
        return false;
    if (m_restart) {
        m_restart = false;
        m_nextTick = now + getFrameSeconds();
        return true;
    }
    if (now < m_nextTick)
        return false;
    // With a period of 1/30 s and the next tick at 10.0667, a call at 10.2 steps to 10.1, still
    // past, so the next tick moves to 10.2333.
    m_nextTick += getFrameSeconds();
    if (m_nextTick <= now)
        m_nextTick = now + getFrameSeconds();
    return true;
}

double KTDirectorCaller::secondsUntilNextTick(double now) const {
    if (!m_running || m_restart || now >= m_nextTick)
        return 0;
    return m_nextTick - now;
}

} // namespace kite
