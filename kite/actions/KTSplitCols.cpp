/*
 * Splits a node's grid into one row of tiles, one per column, and slides the columns vertically.
 * Even columns move down and odd columns up, each by the window's pixel height times progress, so
 * at t = 1 every column has moved one full window height. The window size is read from the
 * director at start. Tiles are rebuilt each update from their original positions.
 */
#include "kite/actions/KTSplitCols.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"

namespace kite {

KTSplitCols* KTSplitCols::create(float duration, unsigned int cols) {
    return ktCreateWith<KTSplitCols>(
        [&](KTSplitCols* action) { return action->initWithDuration(duration, cols); });
}

bool KTSplitCols::initWithDuration(float duration, unsigned int cols) {
    m_cols = cols;
    // The grid is cols tiles wide and one tile high; m_cols is kept so copies can rebuild the same
    // grid.
    return KTTiledGrid3DAction::initWithDuration(duration, KTSize(static_cast<float>(cols), 1));
}

KTObject* KTSplitCols::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTSplitCols* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTSplitCols*>(zone->m_copyObject);
    } else {
        copy = new KTSplitCols();
        zone = newZone = new KTZone(copy);
    }
    // The grid-action base copy runs first, then init rebuilds the grid size from m_cols.
    KTGridAction::copyWithZone(zone);
    copy->initWithDuration(m_duration, m_cols);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTSplitCols::startWithTarget(KTNode* target) {
    KTTiledGrid3DAction::startWithTarget(target);
    m_winSize = KTDirector::sharedDirector()->getWinSizeInPixels();
}

void KTSplitCols::update(float time) {
    for (unsigned int i = 0; i < static_cast<unsigned int>(m_gridSize.width); ++i) {
        const KTPoint pos(static_cast<float>(i), 0);
        // Starting from the original tile each frame makes the offset depend only on time, so any
        // progress value, including a backwards one, lands correctly.
        ktQuad3 coords = originalTile(pos);
        const float direction = (i % 2 == 0) ? -1.0f : 1.0f;
        const float dy = direction * m_winSize.height * time;
        coords.bl.y += dy;
        coords.br.y += dy;
        coords.tl.y += dy;
        coords.tr.y += dy;
        setTile(pos, coords);
    }
}

} // namespace kite
