#pragma once

#include <map>
#include <string>
#include <vector>

#include "kite/particles/KTParticleSystemQuad.h"

// The game's particle effects, by number.
enum PARTICLE_ID {
    PARTICLE_EAT_COIN = 0,
    PARTICLE_EAT_COIN2 = 1,
    PARTICLE_FIREWORK = 2,
    PARTICLE_READY_BG = 3,
    PARTICLE_COIN_LEFT = 4,
    PARTICLE_COIN_MID = 5,
    PARTICLE_COIN_RIGHT = 6,
    PARTICLE_PROMOTE_FLY_TICKET = 7,
    PARTICLE_FIREWORKS = 8,
};

// The pooled effects the run fires often.
enum ptGroupType {
    PT_GROUP_EAT_COIN2 = 0,
    PT_GROUP_EAT_COIN = 1,
    PT_GROUP_FIREWORK = 2,
};

// Makes a fresh particle system for an effect number.
class ParticleManager {
public:
    static ParticleManager* getInstance();

    // A new autoreleased system; null for an unknown id or a file that does not load. The
    // caller adds it to a parent (or retains it) in the same frame.
    kite::KTParticleSystemQuad* createParticle(PARTICLE_ID id);

private:
    ParticleManager();
    std::map<int, std::string> m_paths;
};

// A particle system of a pool group: when its last particle dies and it is set to remove itself
// on finish, it goes back to the pool instead of being destroyed.
class XParitcleSystem : public kite::KTParticleSystemQuad {
public:
    void update(float dt) override;
    void updateQuadWithParticle(kite::sKTParticle* particle,
                                const kite::KTPoint& newPosition) override;
    void postStep() override;

    virtual int getGroupType() const { return groupType; }
    virtual void setGroupType(int type) { groupType = type; }

private:
    int groupType = -1;
};

// Hands out reusable systems per group, taking them back when they finish. The pool holds one
// reference to every system it made; idle systems wait in their group's list.
class XParitcleSystemPool {
public:
    static XParitcleSystemPool* getInstance();

    // A system ready to be added to a parent: the last idle one restarted, or a new one; null
    // for an unknown group or a file that does not load.
    XParitcleSystem* getParticleSystem(ptGroupType group);
    void recycle(XParitcleSystem* system);
    void addGroup(ptGroupType group, const std::string& fileName);

    // Idle systems of a group (for checks).
    size_t idleCount(ptGroupType group) const;

private:
    XParitcleSystemPool();
    std::map<int, std::string> m_paths;
    std::map<int, std::vector<XParitcleSystem*>> m_idle;
    // Every system made, each holding the pool's reference.
    std::vector<XParitcleSystem*> m_made;
};
