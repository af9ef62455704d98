/*
 * Hides grid tiles over time: each update scores every tile with testFunc, then removes it,
 * shrinks it toward its centre or restores it. The four classes differ in the score, and the row
 * variants shrink tiles only vertically. Two templates let each class create and copy objects of
 * its own type.
 */
#include "kite/actions/KTFadeOutTRTiles.h"

#include <cmath>

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/effects/KTGridBase.h"
#include "kite/nodes/KTNode.h"

namespace kite {

namespace {
// Every create function goes through here, each passing its own type.
template <typename T>
T* make(float duration, const KTSize& gridSize) {
    return ktCreateWith<T>([&](T* action) { return action->initWithDuration(duration, gridSize); });
}
} // namespace

// Reuses a copy already in the zone; otherwise makes a T with a temporary zone, and only that
// temporary zone is freed.
template <typename T>
KTObject* KTFadeOutTRTiles::copyAs(KTZone* zone) {
    KTZone* newZone = nullptr;
    T* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<T*>(zone->m_copyObject);
    } else {
        copy = new T();
        zone = newZone = new KTZone(copy);
    }
    KTGridAction::copyWithZone(zone);
    KT_SAFE_DELETE(newZone);
    return copy;
}

KTFadeOutTRTiles* KTFadeOutTRTiles::create(float duration, const KTSize& gridSize) {
    return make<KTFadeOutTRTiles>(duration, gridSize);
}

KTObject* KTFadeOutTRTiles::copyWithZone(KTZone* zone) {
    return copyAs<KTFadeOutTRTiles>(zone);
}

float KTFadeOutTRTiles::testFunc(const KTSize& pos, float time) {
    // n is the grid size times time: on a 10 x 10 grid at time 0.5, tile (2, 3) scores (5/10)^6 ≈
    // 0.016, while tile (6, 6) scores about 3 and stays whole.
    const KTPoint n = KTPoint(m_gridSize.width, m_gridSize.height) * time;
    // At time 0 every tile stays whole instead of dividing by zero.
    if (n.x + n.y == 0.0f)
        return 1.0f;
    return std::pow((pos.width + pos.height) / (n.x + n.y), 6);
}

void KTFadeOutTRTiles::turnOnTile(const KTPoint& pos) {
    setTile(pos, originalTile(pos));
}

void KTFadeOutTRTiles::turnOffTile(const KTPoint& pos) {
    setTile(pos, ktQuad3{});
}

void KTFadeOutTRTiles::transformTile(const KTPoint& pos, float distance) {
    ktQuad3 coords = originalTile(pos);
    const KTPoint step = m_target->getGrid()->getStep();
    // With a 20-unit step and distance 0.25, each corner moves 7.5 inward on both axes, leaving a
    // 5-unit tile.
    coords.bl.x += (step.x / 2) * (1.0f - distance);
    coords.bl.y += (step.y / 2) * (1.0f - distance);
    coords.br.x -= (step.x / 2) * (1.0f - distance);
    coords.br.y += (step.y / 2) * (1.0f - distance);
    coords.tl.x += (step.x / 2) * (1.0f - distance);
    coords.tl.y -= (step.y / 2) * (1.0f - distance);
    coords.tr.x -= (step.x / 2) * (1.0f - distance);
    coords.tr.y -= (step.y / 2) * (1.0f - distance);
    setTile(pos, coords);
}

void KTFadeOutTRTiles::update(float time) {
    // Without a grid (none could be made) there is nothing to move.
    if (!m_target || !m_target->getGrid())
        return;
    for (int i = 0; i < static_cast<int>(m_gridSize.width); ++i) {
        for (int j = 0; j < static_cast<int>(m_gridSize.height); ++j) {
            const KTPoint pos(static_cast<float>(i), static_cast<float>(j));
            const float distance =
                testFunc(KTSize(static_cast<float>(i), static_cast<float>(j)), time);
            // Shrinking also starts from the original quad, so nothing builds up across frames.
            if (distance == 0)
                turnOffTile(pos);
            else if (distance < 1)
                transformTile(pos, distance);
            else
                turnOnTile(pos);
        }
    }
}

KTFadeOutBLTiles* KTFadeOutBLTiles::create(float duration, const KTSize& gridSize) {
    return make<KTFadeOutBLTiles>(duration, gridSize);
}

KTObject* KTFadeOutBLTiles::copyWithZone(KTZone* zone) {
    return copyAs<KTFadeOutBLTiles>(zone);
}

float KTFadeOutBLTiles::testFunc(const KTSize& pos, float time) {
    // Uses remaining time and an inverted ratio: at time 0.5 on a 10 x 10 grid, tile (9, 9) scores
    // (10/18)^6 ≈ 0.029, so far tiles go first.
    const KTPoint n = KTPoint(m_gridSize.width, m_gridSize.height) * (1.0f - time);
    // Tile (0, 0) would divide by zero, so it stays whole.
    if (pos.width + pos.height == 0)
        return 1.0f;
    return std::pow((n.x + n.y) / (pos.width + pos.height), 6);
}

KTFadeOutUpTiles* KTFadeOutUpTiles::create(float duration, const KTSize& gridSize) {
    return make<KTFadeOutUpTiles>(duration, gridSize);
}

KTObject* KTFadeOutUpTiles::copyWithZone(KTZone* zone) {
    return copyAs<KTFadeOutUpTiles>(zone);
}

float KTFadeOutUpTiles::testFunc(const KTSize& pos, float time) {
    // Only the row counts: with 10 rows at time 0.5, row 4 scores 0.8^6 ≈ 0.26, and rows 5 and up
    // stay whole.
    const KTPoint n = KTPoint(m_gridSize.width, m_gridSize.height) * time;
    if (n.y == 0.0f)
        return 1.0f;
    return std::pow(pos.height / n.y, 6);
}

void KTFadeOutUpTiles::transformTile(const KTPoint& pos, float distance) {
    ktQuad3 coords = originalTile(pos);
    const KTPoint step = m_target->getGrid()->getStep();
    // Only y moves, so the tile flattens but keeps its full width.
    coords.bl.y += (step.y / 2) * (1.0f - distance);
    coords.br.y += (step.y / 2) * (1.0f - distance);
    coords.tl.y -= (step.y / 2) * (1.0f - distance);
    coords.tr.y -= (step.y / 2) * (1.0f - distance);
    setTile(pos, coords);
}

KTFadeOutDownTiles* KTFadeOutDownTiles::create(float duration, const KTSize& gridSize) {
    return make<KTFadeOutDownTiles>(duration, gridSize);
}

KTObject* KTFadeOutDownTiles::copyWithZone(KTZone* zone) {
    return copyAs<KTFadeOutDownTiles>(zone);
}

float KTFadeOutDownTiles::testFunc(const KTSize& pos, float time) {
    // With 10 rows at time 0.5, row 9 scores (5/9)^6 ≈ 0.029; row 0 is kept whole by the guard.
    const KTPoint n = KTPoint(m_gridSize.width, m_gridSize.height) * (1.0f - time);
    if (pos.height == 0)
        return 1.0f;
    return std::pow(n.y / pos.height, 6);
}

} // namespace kite
