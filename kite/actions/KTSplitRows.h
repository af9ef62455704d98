#pragma once

#include "kite/actions/KTGridAction.h"

namespace kite {

// Slides the rows out of the window, alternately left and right.
class KTSplitRows : public KTTiledGrid3DAction {
public:
    static KTSplitRows* create(float duration, unsigned int rows);
    bool initWithDuration(float duration, unsigned int rows);
    using KTGridAction::initWithDuration;

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;

protected:
    unsigned int m_rows = 0;
    KTSize m_winSize;
};

} // namespace kite
