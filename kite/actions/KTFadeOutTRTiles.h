#pragma once

#include "kite/actions/KTGridAction.h"

namespace kite {

// Fades tiles out by shrinking them, from the bottom left towards the top right.
class KTFadeOutTRTiles : public KTTiledGrid3DAction {
public:
    static KTFadeOutTRTiles* create(float duration, const KTSize& gridSize);
    KTObject* copyWithZone(KTZone* zone) override;
    void update(float time) override;

    // 0: the tile is off; 1 or more: whole; between: shrunk by that much.
    virtual float testFunc(const KTSize& pos, float time);
    virtual void transformTile(const KTPoint& pos, float distance);
    void turnOnTile(const KTPoint& pos);
    void turnOffTile(const KTPoint& pos);

protected:
    template <typename T>
    KTObject* copyAs(KTZone* zone);
};

// From the top right towards the bottom left.
class KTFadeOutBLTiles : public KTFadeOutTRTiles {
public:
    static KTFadeOutBLTiles* create(float duration, const KTSize& gridSize);
    KTObject* copyWithZone(KTZone* zone) override;
    float testFunc(const KTSize& pos, float time) override;
};

// Rows from the bottom up.
class KTFadeOutUpTiles : public KTFadeOutTRTiles {
public:
    static KTFadeOutUpTiles* create(float duration, const KTSize& gridSize);
    KTObject* copyWithZone(KTZone* zone) override;
    float testFunc(const KTSize& pos, float time) override;
    void transformTile(const KTPoint& pos, float distance) override;
};

// Rows from the top down.
class KTFadeOutDownTiles : public KTFadeOutUpTiles {
public:
    static KTFadeOutDownTiles* create(float duration, const KTSize& gridSize);
    KTObject* copyWithZone(KTZone* zone) override;
    float testFunc(const KTSize& pos, float time) override;
};

} // namespace kite
