#pragma once

#include "kite/input/KTAccelerometerDelegate.h"
#include "kite/input/KTKeypadDelegate.h"
#include "kite/input/KTTouchDelegate.h"
#include "kite/nodes/KTNode.h"

namespace kite {

enum {
    kKTTouchesAllAtOnce = 0, // standard delegate: all touches of a phase as a set
    kKTTouchesOneByOne = 1,  // targeted delegate: one touch at a time, swallowing
};

// A window-sized node that takes input; it registers for touches, the accelerometer and the
// keypad while it runs and drops them when it leaves.
class KTLayer : public KTNode,
                public KTTouchDelegate,
                public KTAccelerometerDelegate,
                public KTKeypadDelegate {
public:
    KTLayer();
    ~KTLayer() override;

    static KTLayer* create();
    bool init() override;

    bool ktTouchBegan(KTTouch* touch, KTEvent* event) override;
    void ktTouchMoved(KTTouch* touch, KTEvent* event) override;
    void ktTouchEnded(KTTouch* touch, KTEvent* event) override;
    void ktTouchCancelled(KTTouch* touch, KTEvent* event) override;
    void ktTouchesBegan(KTSet* touches, KTEvent* event) override;
    void ktTouchesMoved(KTSet* touches, KTEvent* event) override;
    void ktTouchesEnded(KTSet* touches, KTEvent* event) override;
    void ktTouchesCancelled(KTSet* touches, KTEvent* event) override;
    void didAccelerate(KTAcceleration* accelerationValue) override;

    virtual void registerWithTouchDispatcher();
    virtual void registerScriptTouchHandler(int handler, bool isMultiTouches = false,
                                            int priority = INT32_MIN, bool swallowsTouches = false);
    virtual void unregisterScriptTouchHandler();

    virtual bool isTouchEnabled();
    virtual void setTouchEnabled(bool enabled);
    virtual void setTouchMode(int mode);
    virtual int getTouchMode();
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority();
    virtual bool isAccelerometerEnabled();
    virtual void setAccelerometerEnabled(bool enabled);
    virtual void setAccelerometerInterval(double interval);
    virtual bool isKeypadEnabled();
    virtual void setKeypadEnabled(bool enabled);
    void keyBackClicked() override;
    void keyMenuClicked() override;

    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

protected:
    bool m_touchEnabled = false;
    bool m_accelerometerEnabled = false;
    bool m_keypadEnabled = false;
    int m_touchPriority = 0;
    int m_touchMode = kKTTouchesAllAtOnce;

private:
    // Values of the script touch registration; no script engine is installed, so they are
    // only kept.
    struct ScriptTouch {
        bool set = false;
        bool multiTouches = false;
        int priority = 0;
        bool swallows = false;
    } m_scriptTouch;
};

} // namespace kite
