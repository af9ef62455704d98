#pragma once

#include "kite/base/KTObject.h"

namespace kite {
class KTNode;
} // namespace kite

namespace kite::extension {

class KTColliderDetector;
class KTDisplayData;

// One entry of a bone's display list: the node, its data and its collision bodies.
class KTDecorativeDisplay : public KTObject {
public:
    static KTDecorativeDisplay* create();
    ~KTDecorativeDisplay() override;
    virtual bool init() { return true; }

    virtual KTNode* getDisplay() { return m_display; }
    virtual void setDisplay(KTNode* display);
    virtual KTDisplayData* getDisplayData() { return m_displayData; }
    virtual void setDisplayData(KTDisplayData* data);
    virtual KTColliderDetector* getColliderDetector() { return m_colliderDetector; }
    virtual void setColliderDetector(KTColliderDetector* detector);

private:
    KTNode* m_display = nullptr;
    KTDisplayData* m_displayData = nullptr;
    KTColliderDetector* m_colliderDetector = nullptr;
};

} // namespace kite::extension
