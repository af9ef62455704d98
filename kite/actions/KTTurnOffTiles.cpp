/*
 * Hides a tiled grid's tiles in shuffled order as the action runs. Each start shuffles the cell
 * indices with a generator seeded from the stored seed, or draws from one shared stream for the
 * all-ones seed. Every update then blanks the leading share of that order and restores all other
 * tiles from the original grid, so time running back turns tiles on again.
 */
#include "kite/actions/KTTurnOffTiles.h"

#include <random>

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTNode.h"

namespace kite {

namespace {

// Draws for actions made without a seed: one stream that runs on from action to action.
std::minstd_rand& unseededDraws() {
    // Default-constructed once and shared, so each unseeded start continues where the previous one
    // stopped.
    static std::minstd_rand draws;
    return draws;
}

} // namespace

KTTurnOffTiles::~KTTurnOffTiles() {
    delete[] m_tilesOrder;
}

KTTurnOffTiles* KTTurnOffTiles::create(float duration, const KTSize& gridSize) {
    return create(duration, gridSize, 0);
}

KTTurnOffTiles* KTTurnOffTiles::create(float duration, const KTSize& gridSize, unsigned int seed) {
    return ktCreateWith<KTTurnOffTiles>(
        [&](KTTurnOffTiles* action) { return action->initWithDuration(duration, gridSize, seed); });
}

bool KTTurnOffTiles::initWithDuration(float duration, const KTSize& gridSize, unsigned int seed) {
    if (!KTGridAction::initWithDuration(duration, gridSize))
        return false;
    m_seed = seed;
    // Re-initialising drops any order from an earlier run; update returns early until the next
    // start rebuilds it.
    delete[] m_tilesOrder;
    m_tilesOrder = nullptr;
    return true;
}

KTObject* KTTurnOffTiles::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTTurnOffTiles* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTTurnOffTiles*>(zone->m_copyObject);
    } else {
        copy = new KTTurnOffTiles();
        zone = newZone = new KTZone(copy);
    }
    KTGridAction::copyWithZone(zone);
    // The copy gets the same seed, so a seeded copy shuffles its tiles in the same order.
    copy->initWithDuration(m_duration, m_gridSize, m_seed);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTTurnOffTiles::startWithTarget(KTNode* target) {
    KTTiledGrid3DAction::startWithTarget(target);
    // Its own generator: the process's random numbers (particles, the game's draws) are left
    // as they were.
    std::minstd_rand seeded(m_seed);
    std::minstd_rand& draws = m_seed != 0xffffffffu ? seeded : unseededDraws();
    m_tilesCount = static_cast<unsigned int>(m_gridSize.width * m_gridSize.height);
    delete[] m_tilesOrder;
    m_tilesOrder = new unsigned int[m_tilesCount];
    for (unsigned int i = 0; i < m_tilesCount; ++i)
        m_tilesOrder[i] = i;
    // Fisher–Yates shuffle: each slot, from the end, swaps with a drawn slot at or before it; with
    // 6 tiles, i = 5 picks j in 0..5.
    for (int i = static_cast<int>(m_tilesCount) - 1; i >= 0; --i) {
        const unsigned int j =
            static_cast<unsigned int>(draws()) % static_cast<unsigned int>(i + 1);
        const unsigned int v = m_tilesOrder[i];
        m_tilesOrder[i] = m_tilesOrder[j];
        m_tilesOrder[j] = v;
    }
}

void KTTurnOffTiles::turnOnTile(const KTPoint& pos) {
    setTile(pos, originalTile(pos));
}

void KTTurnOffTiles::turnOffTile(const KTPoint& pos) {
    setTile(pos, ktQuad3{});
}

void KTTurnOffTiles::update(float time) {
    // Tiles to hide now: 6 tiles at time 0.5 gives 3, so the first three indices of the order are
    // off.
    const unsigned int l = static_cast<unsigned int>(static_cast<float>(m_tilesCount) * time);
    const unsigned int rows = static_cast<unsigned int>(m_gridSize.height);
    if (rows == 0 || !m_tilesOrder)
        return;
    for (unsigned int i = 0; i < m_tilesCount; ++i) {
        const unsigned int t = m_tilesOrder[i];
        // Index t is column-major: with 3 rows, t = 4 maps to (1, 1).
        const KTPoint tilePos(static_cast<float>(t / rows), static_cast<float>(t % rows));
        if (i < l)
            turnOffTile(tilePos);
        else
            turnOnTile(tilePos);
    }
}

} // namespace kite
