/*
 * Answers the hero's collision questions only for roles that are Npcs; any other role, or null,
 * gets the same answers as the defaults: not moving, kind 0, and no state change.
 */
#include "Classes/run/NpcContact.h"

#include "Classes/run/Npc.h"

bool NpcContact::getIsMoving(Role* npc) {
    Npc* character = dynamic_cast<Npc*>(npc);
    return character && character->getIsMoving();
}

int NpcContact::getNpcType(Role* npc) {
    Npc* character = dynamic_cast<Npc*>(npc);
    return character ? character->getNpcType() : 0;
}

void NpcContact::changeState(Role* npc, int state, bool keepActions) {
    if (Npc* character = dynamic_cast<Npc*>(npc))
        character->changeState(state, keepActions);
}
