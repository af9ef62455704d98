#pragma once

#include <vector>

#include "kite/base/KTObject.h"

namespace kite {

class KTKeypadDelegate;
class KTKeypadHandler;

enum ktKeypadMSGType {
    kTypeBackClicked = 1,
    kTypeMenuClicked,
};

// The registered back-key and menu-key delegates. Registrations changed while keys are being
// dispatched take effect after the dispatch.
class KTKeypadDispatcher : public KTObject {
public:
    KTKeypadDispatcher();
    ~KTKeypadDispatcher() override;

    void addDelegate(KTKeypadDelegate* delegate);
    void removeDelegate(KTKeypadDelegate* delegate);
    void forceAddDelegate(KTKeypadDelegate* delegate);
    void forceRemoveDelegate(KTKeypadDelegate* delegate);

    // Calls every registered delegate, in registration order; true when there was one.
    bool dispatchKeypadMSG(ktKeypadMSGType msgType);

    unsigned int delegateCount() const { return static_cast<unsigned int>(m_delegates.size()); }

protected:
    std::vector<KTKeypadHandler*> m_delegates; // each retained
    bool m_locked = false;
    bool m_toAdd = false;
    bool m_toRemove = false;
    std::vector<KTKeypadDelegate*> m_handlersToAdd;
    std::vector<KTKeypadDelegate*> m_handlersToRemove;
};

} // namespace kite
