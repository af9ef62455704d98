#pragma once

#include <string>

// The fixed name tables of the game: costume picture prefixes, the armatures of the hero and the
// NPCs, and the analytics event names of the goods. Each is indexed by a small number of the
// game; an index outside a table answers "" (and logs), so a stray number never reads past it.

// By ClothType 0-18.
const std::string& ClothPrefixTable(int clothType);
// By the hero's role index 0-1.
const std::string& HeroArmatureTable(int role);
// By NPC_TYPE 0-10.
const std::string& NpcArmatureTable(int npcType);

// The analytics event tables, by event kind.
enum EventTable : int {
    EventTable_Clothes = 0,
    EventTable_Prop = 1,
    EventTable_Gold = 3,
    EventTable_Ticket = 4,
    EventTable_Lottery = 7,
    EventTable_Shop = 8,
};
// The event name at index of the table of an event kind; "" for an unknown kind or index.
const std::string& EventNameTable(int eventKind, int index);
// Number of entries of the table of an event kind (0 for an unknown kind).
int EventNameTableSize(int eventKind);
