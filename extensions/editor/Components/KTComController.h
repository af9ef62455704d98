#pragma once

#include "kite/input/KTAccelerometerDelegate.h"
#include "kite/input/KTKeypadDelegate.h"
#include "kite/input/KTTouchDelegate.h"
#include "kite/nodes/KTComponent.h"

namespace kite::extension {

// Input switches for a component: touches (all at once in mode 0, else one at a time and
// swallowed), the accelerometer and the back/menu keys, registered as they are switched.
class KTInputDelegate : public KTTouchDelegate,
                        public KTAccelerometerDelegate,
                        public KTKeypadDelegate {
public:
    KTInputDelegate();
    // Leaves every dispatcher it joined, so none keeps a pointer to it.
    ~KTInputDelegate() override;

    void didAccelerate(KTAcceleration* acceleration) override {}
    virtual bool isTouchEnabled();
    virtual void setTouchEnabled(bool enabled);
    virtual bool isAccelerometerEnabled();
    virtual void setAccelerometerEnabled(bool enabled);
    virtual bool isKeypadEnabled();
    virtual void setKeypadEnabled(bool enabled);
    virtual void setTouchMode(int mode);
    virtual int getTouchMode();
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority();

    // Claims every touch offered.
    bool ktTouchBegan(KTTouch* touch, KTEvent* event) override { return true; }

protected:
    void reregisterTouch();

    bool m_touchEnabled = false;
    bool m_accelerometerEnabled = false;
    bool m_keypadEnabled = false;
    int m_touchPriority = 0;
    int m_touchMode = 0;
};

// A component with empty hooks and input callbacks, for subclasses to fill.
class KTComController : public KTComponent, public KTInputDelegate {
public:
    KTComController();
    ~KTComController() override;

    static KTComController* create();
    // The class-name factory\'s creator.
    static KTObject* createInstance();

    void update(float delta) override {}
    bool init() override { return true; }
    void onEnter() override {}
    void onExit() override {}
    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
};

} // namespace kite::extension
