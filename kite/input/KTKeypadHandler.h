#pragma once

#include "kite/base/KTObject.h"

namespace kite {

class KTKeypadDelegate;

// One registration with the keypad dispatcher; holds a reference to its delegate's object.
class KTKeypadHandler : public KTObject {
public:
    KTKeypadHandler();
    ~KTKeypadHandler() override;

    static KTKeypadHandler* handlerWithDelegate(KTKeypadDelegate* delegate);
    virtual bool initWithDelegate(KTKeypadDelegate* delegate);

    KTKeypadDelegate* getDelegate() const { return m_delegate; }
    void setDelegate(KTKeypadDelegate* delegate);

protected:
    KTKeypadDelegate* m_delegate = nullptr;
};

} // namespace kite
