#pragma once

#include "kite/actions/KTGridAction.h"

namespace kite {

// Bends a continuous grid like a page turned from its lower right corner.
class KTPageTurn3D : public KTGrid3DAction {
public:
    static KTPageTurn3D* create(float duration, const KTSize& gridSize);
    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;
};

} // namespace kite
