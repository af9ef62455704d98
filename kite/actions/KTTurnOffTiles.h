/*
 * Declares the tile-hiding grid action. create and initWithDuration store a duration, grid size
 * and seed; startWithTarget builds a shuffled visiting order of every grid cell, and update hides
 * the leading share of it. The action owns and frees the order array, which stays null until a
 * start.
 */
#pragma once

#include "kite/actions/KTGridAction.h"

namespace kite {

// Switches tiles off one by one in a shuffled order.
class KTTurnOffTiles : public KTTiledGrid3DAction {
public:
    ~KTTurnOffTiles() override;

    static KTTurnOffTiles* create(float duration, const KTSize& gridSize);
    static KTTurnOffTiles* create(float duration, const KTSize& gridSize, unsigned int seed);
    bool initWithDuration(float duration, const KTSize& gridSize, unsigned int seed);
    using KTGridAction::initWithDuration;

    KTObject* copyWithZone(KTZone* zone) override;
    void startWithTarget(KTNode* target) override;
    void update(float time) override;

    void turnOnTile(const KTPoint& pos);
    void turnOffTile(const KTPoint& pos);
    unsigned int getTilesCount() const { return m_tilesCount; }
    const unsigned int* getTilesOrder() const { return m_tilesOrder; }

protected:
    unsigned int m_seed = 0;
    unsigned int m_tilesCount = 0;
    unsigned int* m_tilesOrder = nullptr;
};

} // namespace kite
