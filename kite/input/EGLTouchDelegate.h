#pragma once

namespace kite {

class KTSet;
class KTEvent;

// Receiver of the touch sets of the GL view; the touch dispatcher implements it.
class EGLTouchDelegate {
public:
    virtual ~EGLTouchDelegate() = default;
    virtual void touchesBegan(KTSet* touches, KTEvent* event) = 0;
    virtual void touchesMoved(KTSet* touches, KTEvent* event) = 0;
    virtual void touchesEnded(KTSet* touches, KTEvent* event) = 0;
    virtual void touchesCancelled(KTSet* touches, KTEvent* event) = 0;
};

} // namespace kite
