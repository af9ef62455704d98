#pragma once

#include "kite/base/KTObject.h"

namespace kite {

class KTTouchDelegate;

// One registration with the touch dispatcher; holds a reference to its delegate.
class KTTouchHandler : public KTObject {
public:
    KTTouchHandler();
    ~KTTouchHandler() override;

    virtual bool initWithDelegate(KTTouchDelegate* delegate, int priority);

    KTTouchDelegate* getDelegate() const { return m_delegate; }
    void setDelegate(KTTouchDelegate* delegate);
    int getPriority() const { return m_priority; }
    void setPriority(int priority) { m_priority = priority; }
    int getEnabledSelectors() const { return m_enabledSelectors; }
    void setEnalbedSelectors(int value) { m_enabledSelectors = value; }

protected:
    KTTouchDelegate* m_delegate = nullptr;
    int m_priority = 0;
    int m_enabledSelectors = 0;
};

// A delegate's object, reached through its delegate interface (every delegate is an object).
KTObject* ktTouchDelegateObject(KTTouchDelegate* delegate);

} // namespace kite
