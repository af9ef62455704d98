#pragma once

#include "extensions/editor/Armature/KTArmature.h"
#include "kite/base/KTGeometry.h"

// Base of every character of the run: an armature that carries the motion values its subclass
// integrates each frame, a state number, the ground line and collision boxes measured from the
// collider bodies of its bones. Subclasses own all behaviour.
class Role : public kite::extension::KTArmature {
public:
    Role();
    ~Role() override;

    virtual float getSpeed() { return m_speed; }
    virtual void setSpeed(float value) { m_speed = value; }
    virtual float getVerticalSpeed() { return m_verticalSpeed; }
    virtual void setVerticalSpeed(float value) { m_verticalSpeed = value; }
    virtual float getGravity() { return m_gravity; }
    virtual void setGravity(float value) { m_gravity = value; }
    virtual float getBaseGravity() { return m_baseGravity; }
    virtual void setBaseGravity(float value) { m_baseGravity = value; }
    virtual float getBaseVerticalSpeed() { return m_baseVerticalSpeed; }
    virtual void setBaseVerticalSpeed(float value) { m_baseVerticalSpeed = value; }
    virtual int getDirection() { return m_direction; }
    virtual void setDirection(int value) { m_direction = value; }
    virtual bool getIsAttackMode() { return m_isAttackMode; }
    virtual void setIsAttackMode(bool value) { m_isAttackMode = value; }
    virtual bool getIsDead() { return m_isDead; }
    virtual void setIsDead(bool value) { m_isDead = value; }
    virtual int getIndex() { return m_index; }
    virtual void setIndex(int value) { m_index = value; }
    virtual int getHp() { return m_hp; }
    virtual void setHp(int value) { m_hp = value; }

    // Plays a movement of the armature with the timings of its data; stopActions first stops
    // every action running on the node.
    void playAnimation(const char* movementName, bool stopActions);

    // The box around the collider vertices of one bone; (0, 0, 0, 0) when it has none.
    kite::KTRect getBoneRect(const char* boneName);
    // The box around the collider vertices of every bone but "Layer12".
    kite::KTRect getHitRect();
    // An 80-unit box ahead of the hit box.
    kite::KTRect getFrontRect();
    // 0 apart; 1 when overlapping while falling (states 4 and 14); 2 when overlapping otherwise.
    int checkCollision(const kite::KTRect& a, const kite::KTRect& b);

    // Read and written directly by subclasses and the map.
    int state = 2;
    float groundLine = 0;
    kite::KTRect hitRect;

protected:
    float m_speed = 0;
    float m_verticalSpeed = 0;
    float m_gravity = 0;
    float m_baseGravity = 0;
    float m_baseVerticalSpeed = 0;
    int m_direction = 0;
    bool m_isAttackMode = false;
    bool m_isDead = false;
    int m_index = -1;
    int m_hp = 0;
};
