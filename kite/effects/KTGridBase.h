#pragma once

#include "kite/base/KTObject.h"

namespace kite {

class KTNode;

// Base of the grid effects a node can carry: while active, the node's visit is drawn into the
// grid between beforeDraw and afterDraw.
class KTGridBase : public KTObject {
public:
    ~KTGridBase() override = default;

    bool isActive() const { return m_active; }
    virtual void setActive(bool active) { m_active = active; }

    virtual void beforeDraw() {}
    virtual void afterDraw(KTNode* target) {}

protected:
    bool m_active = false;
};

} // namespace kite
