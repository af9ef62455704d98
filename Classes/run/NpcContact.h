#pragma once

#include "Classes/toolkit/Installable.h"

class Role;

// What the hero's collisions ask of a character of the road. The defaults ask the character
// itself when it is an `Npc` and answer "standing still, never met" for any other role; tests
// install their own answers.
class NpcContact : public Installable<NpcContact> {
public:
    virtual ~NpcContact() = default;

    virtual bool getIsMoving(Role* npc);
    virtual int getNpcType(Role* npc);
    virtual void changeState(Role* npc, int state, bool keepActions);
};
