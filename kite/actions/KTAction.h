#pragma once

#include "kite/base/KTObject.h"

namespace kite {

class KTNode;

// An object that changes one node over time; started on a node, stepped once per frame by the
// action manager and stopped once it is done.
class KTAction : public KTObject {
public:
    static constexpr int kInvalidTag = -1;

    KTAction();
    ~KTAction() override;

    KTObject* copyWithZone(KTZone* zone) override;

    // Progress from 0 to 1 (ease actions may pass values outside it).
    void update(float time) override;
    virtual bool isDone();
    virtual void startWithTarget(KTNode* target);
    virtual void stop();
    virtual void step(float dt);

    KTNode* getTarget() const { return m_target; }
    void setTarget(KTNode* target) { m_target = target; }
    KTNode* getOriginalTarget() const { return m_originalTarget; }
    void setOriginalTarget(KTNode* target) { m_originalTarget = target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    KTNode* m_originalTarget = nullptr; // where the manager finds the action; kept by stop
    KTNode* m_target = nullptr;
    int m_tag = kInvalidTag;
};

} // namespace kite
