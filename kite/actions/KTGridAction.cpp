/*
 * Grid actions attach a mesh to the target node when they start, and their subclasses bend that
 * mesh each frame. getGrid makes a fresh grid of the right kind. startWithTarget either reuses the
 * node's grid or swaps in the new one. The vertex and tile helpers then read and write the node's
 * current grid, not the one this action made. KTStopGrid switches the grid off again. Each
 * copyWithZone fills a copy passed in through the zone, so a subclass copy gets these fields, or
 * else makes its own copy with a temporary zone.
 */
#include "kite/actions/KTGridAction.h"

#include "kite/actions/KTReverseTime.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/effects/KTGrid3D.h"
#include "kite/effects/KTTiledGrid3D.h"
#include "kite/nodes/KTNode.h"

namespace kite {

// The grid size is stored only when the base interval init succeeds, so a failed init leaves it
// unchanged.
bool KTGridAction::initWithDuration(float duration, const KTSize& gridSize) {
    if (!KTActionInterval::initWithDuration(duration))
        return false;
    m_gridSize = gridSize;
    return true;
}

KTGridBase* KTGridAction::getGrid() {
    return nullptr;
}

KTObject* KTGridAction::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTGridAction* copy = nullptr;
    // A subclass has already made its copy and passed it in the zone; otherwise this class makes
    // the copy and owns the temporary zone until the end.
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTGridAction*>(zone->m_copyObject);
    } else {
        copy = new KTGridAction();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    // The qualified call runs this class's init even when a subclass overrides it.
    copy->KTGridAction::initWithDuration(m_duration, m_gridSize);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTGridAction::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    // Made before the reuse check, so it exists on both paths.
    KTGridBase* newGrid = getGrid();
    KTGridBase* targetGrid = target->getGrid();
    // A positive reuse count keeps the node's current grid. It is restarted only when it is active
    // and has the same width and height as this action's grid; otherwise it is left as it is.
    if (targetGrid && targetGrid->getReuseGrid() > 0) {
        if (targetGrid->isActive() && targetGrid->getGridSize().width == m_gridSize.width &&
            targetGrid->getGridSize().height == m_gridSize.height)
            targetGrid->reuse();
        return;
    }
    // The old grid is deactivated before the swap, so only the new grid is active on the node.
    if (targetGrid && targetGrid->isActive())
        targetGrid->setActive(false);
    // Called even when newGrid is null, which leaves the node with no grid.
    target->setGrid(newGrid);
    if (newGrid)
        newGrid->setActive(true);
    else
        KTLog("grid action: no grid could be made; the node is drawn without the effect");
}

KTActionInterval* KTGridAction::reverse() {
    return KTReverseTime::create(this);
}

KTGridBase* KTGrid3DAction::getGrid() {
    return KTGrid3D::create(m_gridSize);
}

// The target's current grid, when it is a mesh of the kind asked for.
template <typename Grid>
static Grid* targetGrid(KTNode* target) {
    // dynamic_cast gives null when the node's grid is of the other kind, so the helpers below do
    // nothing on a tiled grid when a continuous one is asked for, and the reverse.
    return target ? dynamic_cast<Grid*>(target->getGrid()) : nullptr;
}

ktVertex3F KTGrid3DAction::vertex(const KTPoint& position) {
    KTGrid3D* g = targetGrid<KTGrid3D>(m_target);
    // With no matching grid, a zero vertex is returned instead of failing.
    return g ? g->vertex(position) : ktVertex3F{0, 0, 0};
}

ktVertex3F KTGrid3DAction::originalVertex(const KTPoint& position) {
    KTGrid3D* g = targetGrid<KTGrid3D>(m_target);
    return g ? g->originalVertex(position) : ktVertex3F{0, 0, 0};
}

void KTGrid3DAction::setVertex(const KTPoint& position, const ktVertex3F& vertex) {
    if (KTGrid3D* g = targetGrid<KTGrid3D>(m_target))
        g->setVertex(position, vertex);
}

KTGridBase* KTTiledGrid3DAction::getGrid() {
    return KTTiledGrid3D::create(m_gridSize);
}

ktQuad3 KTTiledGrid3DAction::tile(const KTPoint& position) {
    KTTiledGrid3D* g = targetGrid<KTTiledGrid3D>(m_target);
    return g ? g->tile(position) : ktQuad3{};
}

ktQuad3 KTTiledGrid3DAction::originalTile(const KTPoint& position) {
    KTTiledGrid3D* g = targetGrid<KTTiledGrid3D>(m_target);
    return g ? g->originalTile(position) : ktQuad3{};
}

void KTTiledGrid3DAction::setTile(const KTPoint& position, const ktQuad3& coords) {
    if (KTTiledGrid3D* g = targetGrid<KTTiledGrid3D>(m_target))
        g->setTile(position, coords);
}

KTStopGrid* KTStopGrid::create() {
    KTStopGrid* action = new KTStopGrid();
    action->autorelease();
    return action;
}

KTObject* KTStopGrid::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTStopGrid* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTStopGrid*>(zone->m_copyObject);
    } else {
        copy = new KTStopGrid();
        zone = newZone = new KTZone(copy);
    }
    KTActionInstant::copyWithZone(zone);
    KT_SAFE_DELETE(newZone);
    return copy;
}

// The grid is only deactivated; it stays set on the node, so a later grid action with reuse can
// find it there.
void KTStopGrid::startWithTarget(KTNode* target) {
    KTActionInstant::startWithTarget(target);
    KTGridBase* grid = target->getGrid();
    if (grid && grid->isActive())
        grid->setActive(false);
}

} // namespace kite
