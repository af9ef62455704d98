#pragma once

namespace kite {

class KTEvent;
class KTSet;
class KTTouch;

// Receiver of touches. Targeted delegates use the single-touch calls (claiming a touch by
// answering true in ktTouchBegan); standard delegates get whole sets. The event is always null.
// Every delegate is also a KTObject: handlers retain it.
class KTTouchDelegate {
public:
    KTTouchDelegate() = default;
    virtual ~KTTouchDelegate() = default;

    virtual bool ktTouchBegan(KTTouch* touch, KTEvent* event) { return false; }
    virtual void ktTouchMoved(KTTouch* touch, KTEvent* event) {}
    virtual void ktTouchEnded(KTTouch* touch, KTEvent* event) {}
    virtual void ktTouchCancelled(KTTouch* touch, KTEvent* event) {}

    virtual void ktTouchesBegan(KTSet* touches, KTEvent* event) {}
    virtual void ktTouchesMoved(KTSet* touches, KTEvent* event) {}
    virtual void ktTouchesEnded(KTSet* touches, KTEvent* event) {}
    virtual void ktTouchesCancelled(KTSet* touches, KTEvent* event) {}
};

} // namespace kite
