/*
 * Registers a layer with the director's touch dispatcher, accelerometer and keypad dispatcher
 * according to its enabled flags. While the layer is not running, the setters only store a flag.
 * onEnter registers whatever is enabled and onExit removes it, so registration follows the running
 * state. Changing the touch mode or priority while touch is enabled re-registers by switching the
 * flag off and on. The input callbacks do nothing by default, except that a targeted touch is
 * claimed.
 */
#include "kite/nodes/KTLayer.h"

#include "kite/base/KTCreator.h"
#include "kite/director/KTDirector.h"
#include "kite/input/KTAccelerometer.h"
#include "kite/input/KTKeypadDispatcher.h"
#include "kite/input/KTTouchDispatcher.h"

namespace kite {

KTLayer::KTLayer() {
    // With the anchor ignored for position, nodeToParentTransform adds the anchor offset back. An
    // unscaled, unrotated layer's lower-left corner then sits at its position, while scaling and
    // rotation still pivot on the centre anchor.
    m_ignoreAnchorPointForPosition = true;
    setAnchorPoint(KTPoint(0.5f, 0.5f));
}

KTLayer::~KTLayer() {
    // Only resets the stored script touch values; dispatcher delegates are removed by onExit, not
    // here.
    unregisterScriptTouchHandler();
}

KTLayer* KTLayer::create() {
    return ktCreate<KTLayer>();
}

bool KTLayer::init() {
    KTDirector* director = KTDirector::sharedDirector();
    // Without a director there is no window size to take, so init fails.
    if (!director)
        return false;
    setContentSize(director->getWinSize());
    // Both flags start off, so a fresh layer registers for no touches or accelerometer when it
    // enters.
    m_touchEnabled = false;
    m_accelerometerEnabled = false;
    return true;
}

// --- input registration ----------------------------------------------------------------------

void KTLayer::registerWithTouchDispatcher() {
    KTTouchDispatcher* dispatcher = KTDirector::sharedDirector()->getTouchDispatcher();
    // A stored script registration takes precedence over the mode and priority fields. The
    // multi-touch case uses a standard delegate at priority 0; otherwise a targeted delegate gets
    // the script's priority and swallow setting.
    if (m_scriptTouch.set) {
        if (m_scriptTouch.multiTouches)
            dispatcher->addStandardDelegate(this, 0);
        else
            dispatcher->addTargetedDelegate(this, m_scriptTouch.priority, m_scriptTouch.swallows);
        return;
    }
    // One-by-one mode always swallows the touches it claims, and all-at-once mode ignores
    // m_touchPriority.
    if (m_touchMode == kKTTouchesOneByOne)
        dispatcher->addTargetedDelegate(this, m_touchPriority, true);
    else
        dispatcher->addStandardDelegate(this, 0);
}

void KTLayer::registerScriptTouchHandler(int handler, bool isMultiTouches, int priority,
                                         bool swallowsTouches) {
    // The handler value itself is not stored; only the multi-touch flag, priority and swallow flag
    // affect registerWithTouchDispatcher.
    unregisterScriptTouchHandler();
    m_scriptTouch.set = true;
    m_scriptTouch.multiTouches = isMultiTouches;
    m_scriptTouch.priority = priority;
    m_scriptTouch.swallows = swallowsTouches;
}

void KTLayer::unregisterScriptTouchHandler() {
    m_scriptTouch = ScriptTouch();
}

bool KTLayer::isTouchEnabled() {
    return m_touchEnabled;
}

void KTLayer::setTouchEnabled(bool enabled) {
    // Returning early on an unchanged value keeps the dispatcher from seeing a duplicate add or
    // remove.
    if (m_touchEnabled == enabled)
        return;
    m_touchEnabled = enabled;
    // When the layer is not running, only the flag changes and onEnter registers later.
    if (m_running) {
        if (enabled)
            registerWithTouchDispatcher();
        else
            KTDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    }
}

void KTLayer::setTouchMode(int mode) {
    if (m_touchMode != mode) {
        m_touchMode = mode;
        if (m_touchEnabled) {
            // Switching off then on removes the old delegate and registers again under the new
            // mode; when not running, this just flips the flag twice.
            setTouchEnabled(false);
            setTouchEnabled(true);
        }
    }
}

int KTLayer::getTouchMode() {
    return m_touchMode;
}

void KTLayer::setTouchPriority(int priority) {
    if (m_touchPriority != priority) {
        m_touchPriority = priority;
        if (m_touchEnabled) {
            // The same off-on switch as in setTouchMode, so the dispatcher sees the new priority.
            setTouchEnabled(false);
            setTouchEnabled(true);
        }
    }
}

int KTLayer::getTouchPriority() {
    return m_touchPriority;
}

bool KTLayer::isAccelerometerEnabled() {
    return m_accelerometerEnabled;
}

void KTLayer::setAccelerometerEnabled(bool enabled) {
    if (enabled == m_accelerometerEnabled)
        return;
    m_accelerometerEnabled = enabled;
    if (m_running) {
        KTAccelerometer* acc = KTDirector::sharedDirector()->getAccelerometer();
        // A null delegate detaches this layer from the accelerometer.
        acc->setDelegate(enabled ? this : nullptr);
    }
}

void KTLayer::setAccelerometerInterval(double interval) {
    // The interval is forwarded only while this layer is enabled and running; otherwise it is
    // dropped, not stored for later.
    if (m_accelerometerEnabled && m_running)
        KTDirector::sharedDirector()->getAccelerometer()->setAccelerometerInterval(
            static_cast<float>(interval));
}

bool KTLayer::isKeypadEnabled() {
    return m_keypadEnabled;
}

void KTLayer::setKeypadEnabled(bool enabled) {
    if (enabled == m_keypadEnabled)
        return;
    m_keypadEnabled = enabled;
    if (m_running) {
        KTKeypadDispatcher* dispatcher = KTDirector::sharedDirector()->getKeypadDispatcher();
        if (enabled)
            dispatcher->addDelegate(this);
        else
            dispatcher->removeDelegate(this);
    }
}

// --- default callbacks -----------------------------------------------------------------------

bool KTLayer::ktTouchBegan(KTTouch*, KTEvent*) {
    // A targeted layer that does not override this claims every touch.
    return true;
}

void KTLayer::ktTouchMoved(KTTouch*, KTEvent*) {}
void KTLayer::ktTouchEnded(KTTouch*, KTEvent*) {}
void KTLayer::ktTouchCancelled(KTTouch*, KTEvent*) {}
void KTLayer::ktTouchesBegan(KTSet*, KTEvent*) {}
void KTLayer::ktTouchesMoved(KTSet*, KTEvent*) {}
void KTLayer::ktTouchesEnded(KTSet*, KTEvent*) {}
void KTLayer::ktTouchesCancelled(KTSet*, KTEvent*) {}
void KTLayer::didAccelerate(KTAcceleration*) {}
void KTLayer::keyBackClicked() {}
void KTLayer::keyMenuClicked() {}

// --- lifecycle -------------------------------------------------------------------------------

void KTLayer::onEnter() {
    KTDirector* director = KTDirector::sharedDirector();
    // Registered before the children enter, so a child of equal priority is asked first.
    if (m_touchEnabled)
        registerWithTouchDispatcher();
    KTNode::onEnter();
    // The accelerometer and keypad are attached after the children have entered, unlike touches.
    if (m_accelerometerEnabled)
        director->getAccelerometer()->setDelegate(this);
    if (m_keypadEnabled)
        director->getKeypadDispatcher()->addDelegate(this);
}

void KTLayer::onExit() {
    KTDirector* director = KTDirector::sharedDirector();
    // Each removal is gated on the same flag that made onEnter register, so only what was added is
    // removed.
    if (m_touchEnabled)
        director->getTouchDispatcher()->removeDelegate(this);
    if (m_accelerometerEnabled)
        director->getAccelerometer()->setDelegate(nullptr);
    if (m_keypadEnabled)
        director->getKeypadDispatcher()->removeDelegate(this);
    // The base call pauses this node's scheduled work and exits the children once this layer no
    // longer receives input.
    KTNode::onExit();
}

void KTLayer::onEnterTransitionDidFinish() {
    // Sets the accelerometer delegate again when the transition ends; onEnter has already made the
    // same assignment.
    if (m_accelerometerEnabled)
        KTDirector::sharedDirector()->getAccelerometer()->setDelegate(this);
    KTNode::onEnterTransitionDidFinish();
}

} // namespace kite
