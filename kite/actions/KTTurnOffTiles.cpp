#include "kite/actions/KTTurnOffTiles.h"

#include <cstdlib>

#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

KTTurnOffTiles::~KTTurnOffTiles() {
    delete[] m_pTilesOrder;
}

KTTurnOffTiles* KTTurnOffTiles::create(float duration, const KTSize& gridSize) {
    return create(duration, gridSize, 0);
}

KTTurnOffTiles* KTTurnOffTiles::create(float duration, const KTSize& gridSize, unsigned int seed) {
    KTTurnOffTiles* action = new KTTurnOffTiles();
    if (action->initWithDuration(duration, gridSize, seed)) {
        action->autorelease();
        return action;
    }
    action->release();
    return nullptr;
}

bool KTTurnOffTiles::initWithDuration(float duration, const KTSize& gridSize, unsigned int seed) {
    if (!KTGridAction::initWithDuration(duration, gridSize))
        return false;
    m_nSeed = seed;
    delete[] m_pTilesOrder;
    m_pTilesOrder = nullptr;
    return true;
}

KTObject* KTTurnOffTiles::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTTurnOffTiles* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<KTTurnOffTiles*>(zone->m_pCopyObject);
    } else {
        copy = new KTTurnOffTiles();
        zone = newZone = new KTZone(copy);
    }
    KTGridAction::copyWithZone(zone);
    copy->initWithDuration(m_duration, m_gridSize, m_nSeed);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTTurnOffTiles::startWithTarget(KTNode* target) {
    KTTiledGrid3DAction::startWithTarget(target);
    if (m_nSeed != 0xffffffffu)
        std::srand(m_nSeed);
    m_nTilesCount = static_cast<unsigned int>(m_gridSize.width * m_gridSize.height);
    delete[] m_pTilesOrder;
    m_pTilesOrder = new unsigned int[m_nTilesCount];
    for (unsigned int i = 0; i < m_nTilesCount; ++i)
        m_pTilesOrder[i] = i;
    for (int i = static_cast<int>(m_nTilesCount) - 1; i >= 0; --i) {
        const unsigned int j =
            static_cast<unsigned int>(std::rand()) % static_cast<unsigned int>(i + 1);
        const unsigned int v = m_pTilesOrder[i];
        m_pTilesOrder[i] = m_pTilesOrder[j];
        m_pTilesOrder[j] = v;
    }
}

void KTTurnOffTiles::turnOnTile(const KTPoint& pos) {
    setTile(pos, originalTile(pos));
}

void KTTurnOffTiles::turnOffTile(const KTPoint& pos) {
    setTile(pos, ktQuad3{});
}

void KTTurnOffTiles::update(float time) {
    const unsigned int l = static_cast<unsigned int>(static_cast<float>(m_nTilesCount) * time);
    const unsigned int rows = static_cast<unsigned int>(m_gridSize.height);
    if (rows == 0 || !m_pTilesOrder)
        return;
    for (unsigned int i = 0; i < m_nTilesCount; ++i) {
        const unsigned int t = m_pTilesOrder[i];
        const KTPoint tilePos(static_cast<float>(t / rows), static_cast<float>(t % rows));
        if (i < l)
            turnOffTile(tilePos);
        else
            turnOnTile(tilePos);
    }
}

} // namespace kite
