#pragma once

#include "kite/actions/KTActionInstant.h"
#include "kite/actions/KTActionInterval.h"

namespace kite {
class KTMenuItem;
} // namespace kite

// Moves the target randomly around where it started, by up to the strength times t.
class KTShake : public kite::KTActionInterval {
public:
    bool initWithDuration(float duration, float strengthX, float strengthY);
    void startWithTarget(kite::KTNode* target) override;
    void update(float t) override;
    void stop() override;

protected:
    void shakeBy(float rate);

    float m_startX = 0.0f;
    float m_startY = 0.0f;
    float m_strengthX = 0.0f;
    float m_strengthY = 0.0f;
};

// A shake strongest at the start that dies away linearly.
class KTFallOffShake : public KTShake {
public:
    static KTFallOffShake* create(float duration, float strengthX, float strengthY);
    void update(float t) override;
};

// Flips the target's rotation between start - angle and start + angle, swings times over the
// duration.
class KTRoll : public kite::KTActionInterval {
public:
    bool initWithDuration(float duration, unsigned int swings, float angle);
    void startWithTarget(kite::KTNode* target) override;
    void update(float t) override;
    void stop() override;

protected:
    void rollBy(float t, float amplitude);

    float m_startAngle = 0.0f;
    float m_angle = 0.0f;
    float m_period = 1.0f;
};

// A roll whose swing dies away linearly.
class KTFallOffRoll : public KTRoll {
public:
    static KTFallOffRoll* create(float duration, unsigned int swings, float angle);
    void update(float t) override;
};

// Sets the target's rotation as one step of a sequence.
class KTSetRotate : public kite::KTActionInstant {
public:
    static KTSetRotate* create(float angle);
    void update(float t) override;

private:
    float m_angle = 0.0f;
};

// Adds a child to the target as one step of a sequence. The action holds the child from its
// creation until it is destroyed, so an autoreleased child survives the wait before the step.
class KTAddChild : public kite::KTActionInstant {
public:
    static KTAddChild* create(kite::KTNode* child);
    static KTAddChild* create(kite::KTNode* child, int zOrder);
    static KTAddChild* create(kite::KTNode* child, int zOrder, int tag);
    ~KTAddChild() override;
    void update(float t) override;

private:
    kite::KTNode* m_child = nullptr;
    int m_zOrder = 0;
    int m_tag = 0;
};

// Disables the target menu item for the duration, so a second press is not delivered.
class KTTouchDelay : public kite::KTActionInterval {
public:
    static KTTouchDelay* create(float duration);
    ~KTTouchDelay() override;
    void startWithTarget(kite::KTNode* target) override;
    void update(float t) override;
    void stop() override;

private:
    void enableItem();

    kite::KTMenuItem* m_item = nullptr;
};

// Counts a number label (a KTLabelAtlas) from one value to another.
class KTRollNumberFromTo : public kite::KTActionInterval {
public:
    static KTRollNumberFromTo* create(float duration, int from, int to);
    bool initWithDuration(float duration, int from, int to);
    kite::KTObject* copyWithZone(kite::KTZone* zone) override;
    void update(float t) override;
    kite::KTActionInterval* reverse() override;

private:
    int m_to = 0;
    int m_from = 0;
};
