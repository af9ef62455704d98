#include "kite/actions/KTSplitRows.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"

namespace kite {

KTSplitRows* KTSplitRows::create(float duration, unsigned int rows) {
    return ktCreateWith<KTSplitRows>(
        [&](KTSplitRows* action) { return action->initWithDuration(duration, rows); });
}

bool KTSplitRows::initWithDuration(float duration, unsigned int rows) {
    m_rows = rows;
    // The grid is one tile wide and rows tiles high; m_rows is kept so copies can rebuild the same
    // grid.
    return KTTiledGrid3DAction::initWithDuration(duration, KTSize(1, static_cast<float>(rows)));
}

KTObject* KTSplitRows::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTSplitRows* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTSplitRows*>(zone->m_copyObject);
    } else {
        copy = new KTSplitRows();
        zone = newZone = new KTZone(copy);
    }
    // The grid-action base copy runs first, then init rebuilds the grid size from m_rows.
    KTGridAction::copyWithZone(zone);
    copy->initWithDuration(m_duration, m_rows);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTSplitRows::startWithTarget(KTNode* target) {
    KTTiledGrid3DAction::startWithTarget(target);
    m_winSize = KTDirector::sharedDirector()->getWinSizeInPixels();
}

void KTSplitRows::update(float time) {
    for (unsigned int j = 0; j < static_cast<unsigned int>(m_gridSize.height); ++j) {
        const KTPoint pos(0, static_cast<float>(j));
        // Starting from the original tile each frame makes the offset depend only on time, so any
        // progress value, including a backwards one, lands correctly.
        ktQuad3 coords = originalTile(pos);
        const float direction = (j % 2 == 0) ? -1.0f : 1.0f;
        const float dx = direction * m_winSize.width * time;
        coords.bl.x += dx;
        coords.br.x += dx;
        coords.tl.x += dx;
        coords.tr.x += dx;
        setTile(pos, coords);
    }
}

} // namespace kite
