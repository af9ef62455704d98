#pragma once

#include "kite/actions/KTGridAction.h"

namespace kite {

// Slides the columns out of the window, alternately down and up.
class KTSplitCols : public KTTiledGrid3DAction {
public:
    static KTSplitCols* create(float duration, unsigned int cols);
    bool initWithDuration(float duration, unsigned int cols);
    using KTGridAction::initWithDuration;

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;

protected:
    unsigned int m_cols = 0;
    KTSize m_winSize;
};

} // namespace kite
