#pragma once

#include "kite/actions/KTActionInterval.h"
#include "kite/actions/KTActionInstant.h"
#include "kite/base/KTGeometry.h"
#include "kite/shaders/KTTypes.h"

namespace kite {

class KTGridBase;

// An interval action that gives its target a grid at start and then moves the grid's mesh.
class KTGridAction : public KTActionInterval {
public:
    virtual bool initWithDuration(float duration, const KTSize& gridSize);
    using KTActionInterval::initWithDuration;
    // A new autoreleased grid of the action's size; null in the base or when none can be made.
    virtual KTGridBase* getGrid();

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    KTActionInterval* reverse() override;

    const KTSize& getGridSize() const { return m_gridSize; }

protected:
    KTSize m_gridSize;
};

// Grid actions over a continuous mesh.
class KTGrid3DAction : public KTGridAction {
public:
    KTGridBase* getGrid() override;
    ktVertex3F vertex(const KTPoint& position);
    ktVertex3F originalVertex(const KTPoint& position);
    void setVertex(const KTPoint& position, const ktVertex3F& vertex);
};

// Grid actions over a mesh of separate tiles.
class KTTiledGrid3DAction : public KTGridAction {
public:
    KTGridBase* getGrid() override;
    ktQuad3 tile(const KTPoint& position);
    ktQuad3 originalTile(const KTPoint& position);
    void setTile(const KTPoint& position, const ktQuad3& coords);
};

// Switches the target's grid off, so the node draws normally again.
class KTStopGrid : public KTActionInstant {
public:
    static KTStopGrid* create();
    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
};

} // namespace kite
