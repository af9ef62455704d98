#pragma once

#include "Classes/toolkit/Installable.h"

class Role;

// What the hero's collisions ask of a character of the road (an Npc in the map's lists). The
// characters install their answers; the defaults answer "standing still, never met", so a map
// without characters of its own never hurts the hero through them.
class NpcContact : public Installable<NpcContact> {
public:
    virtual ~NpcContact() = default;

    virtual bool getIsMoving(Role* npc) {
        (void)npc;
        return false;
    }
    virtual int getNpcType(Role* npc) {
        (void)npc;
        return 0;
    }
    virtual void changeState(Role* npc, int state, bool keepActions) {
        (void)npc;
        (void)state;
        (void)keepActions;
    }
};
