/*
 * The input delegate keeps three enable flags plus a touch mode and priority. It joins or leaves
 * the director's touch and keypad dispatchers and the accelerometer only when a flag actually
 * changes. Each setter returns early when nothing changes, so repeated calls never register twice.
 * A change of mode or priority takes effect by leaving and rejoining the touch dispatcher.
 * KTComController combines this delegate with a component whose hooks are empty and is registered
 * with the factory under its class name.
 */
#include "extensions/editor/Components/KTComController.h"

#include "extensions/editor/Components/KTComRecord.h"
#include "extensions/editor/reader/ObjectFactory.h"

#include "kite/director/KTDirector.h"
#include "kite/input/AccelerometerDispatcher.h"
#include "kite/input/KTAccelerometer.h"
#include "kite/input/KTKeypadDispatcher.h"
#include "kite/input/KTTouchDispatcher.h"

namespace kite::extension {

static ObjectFactory::TInfo s_comControllerType("KTComController",
                                                &KTComController::createInstance);

KTInputDelegate::KTInputDelegate() = default;

KTInputDelegate::~KTInputDelegate() {
    // Not through the setters: they are virtual, and the derived part is gone by now.
    KTDirector* director = KTDirector::sharedDirector();
    if (m_touchEnabled)
        director->getTouchDispatcher()->removeDelegate(this);
    if (m_keypadEnabled)
        director->getKeypadDispatcher()->removeDelegate(this);
    // The accelerometer is cleared only while this object is still its delegate, so a delegate
    // that has taken over since is left in place.
    if (m_accelerometerEnabled &&
        AccelerometerDispatcher::sharedAccelerometerDispather()->delegate() == this)
        director->getAccelerometer()->setDelegate(nullptr);
}

bool KTInputDelegate::isTouchEnabled() {
    return m_touchEnabled;
}

void KTInputDelegate::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled)
        return;
    m_touchEnabled = enabled;
    KTTouchDispatcher* dispatcher = KTDirector::sharedDirector()->getTouchDispatcher();
    // Mode 0 joins as a standard delegate at priority 0, ignoring m_touchPriority. Any other mode
    // joins as a targeted, swallowing delegate at m_touchPriority; for example, mode 1 with
    // priority -5 is targeted at -5.
    if (!enabled)
        dispatcher->removeDelegate(this);
    else if (m_touchMode == 0)
        dispatcher->addStandardDelegate(this, 0);
    else
        dispatcher->addTargetedDelegate(this, m_touchPriority, true);
}

bool KTInputDelegate::isAccelerometerEnabled() {
    return m_accelerometerEnabled;
}

void KTInputDelegate::setAccelerometerEnabled(bool enabled) {
    if (m_accelerometerEnabled == enabled)
        return;
    m_accelerometerEnabled = enabled;
    // The accelerometer holds a single delegate. Enabling replaces any other delegate, and
    // disabling clears it unconditionally, unlike the destructor.
    KTDirector::sharedDirector()->getAccelerometer()->setDelegate(enabled ? this : nullptr);
}

bool KTInputDelegate::isKeypadEnabled() {
    return m_keypadEnabled;
}

void KTInputDelegate::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled)
        return;
    m_keypadEnabled = enabled;
    KTKeypadDispatcher* dispatcher = KTDirector::sharedDirector()->getKeypadDispatcher();
    if (enabled)
        dispatcher->addDelegate(this);
    else
        dispatcher->removeDelegate(this);
}

// Off and on again, so a new mode or priority takes effect.
void KTInputDelegate::reregisterTouch() {
    // When touches are off, nothing is registered now, and the new mode or priority applies at the
    // next enable.
    if (m_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void KTInputDelegate::setTouchMode(int mode) {
    if (m_touchMode == mode)
        return;
    m_touchMode = mode;
    // reregisterTouch goes through the virtual setTouchEnabled, so a subclass's override runs here
    // too.
    reregisterTouch();
}

int KTInputDelegate::getTouchMode() {
    return m_touchMode;
}

void KTInputDelegate::setTouchPriority(int priority) {
    if (m_touchPriority == priority)
        return;
    m_touchPriority = priority;
    reregisterTouch();
}

int KTInputDelegate::getTouchPriority() {
    return m_touchPriority;
}

KTComController::KTComController() {
    m_name = "KTComController";
}

KTComController::~KTComController() = default;

KTComController* KTComController::create() {
    return ktCreateComponent<KTComController>();
}

KTObject* KTComController::createInstance() {
    return create();
}

} // namespace kite::extension
