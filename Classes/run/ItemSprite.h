#pragma once

#include "Classes/data/ItemDomain.h"
#include "kite/sprites/KTSprite.h"

// One item on the road: a coin, a pick-up, an obstacle or a boom pig. It carries a copy of its
// kind's record, so the hero and the characters read kind, value and hit rectangle from it.
class ItemSprite : public kite::KTSprite {
public:
    // Tag of the clothes item's bob, which a flying pick-up stops.
    static constexpr int kClothesBobTag = 1011;

    static ItemSprite* create(const char* fileName);
    static ItemSprite* createWithTexture(kite::KTTexture2D* texture);

    ItemSprite();
    ~ItemSprite() override;

    virtual bool getIsHit() { return isHit; }
    virtual void setIsHit(bool value) { isHit = value; }

    // The obstacles' and the boom pig's own hit rectangles; other kinds keep the table's.
    void setHitRectByType(int kind);
    // The hit area in the parent's space (obstacles and boom pigs).
    kite::KTRect& getCollisionRect();
    void runIdleAnimation();

    // The boom pig's hit sequence.
    void playBoomEffect();
    void showBoomPigDie();
    void scatterPigs();
    void addPigSmoke(kite::KTNode* pig);
    void onPigFlyEnd(kite::KTNode* pig);

    ItemDomain domain;
    bool isHit = false;
    // Receives the flying pigs and their smoke (the road layer for boom pigs); not retained.
    kite::KTNode* effectParent = nullptr;
    kite::KTRect collisionRect;
};
