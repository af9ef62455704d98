/*
 * Answers the game's fixed name tables by index: costume prefixes, hero and NPC armatures, and
 * analytics event names. Every lookup goes through pick, which checks bounds and returns a
 * reference. For event names, eventTable first maps the kind to its table, and kinds 2, 5 and 6
 * map to none.
 */
#include "Classes/data/NameTables.h"

#include <vector>

#include "kite/base/KTLog.h"

namespace {

// Returns a reference into the table, or to a function-local static empty string, so the result
// stays valid after the call on both paths. name only labels the log line.
const std::string& pick(const std::vector<std::string>& table, int index, const char* name) {
    static const std::string empty;
    if (index < 0 || static_cast<size_t>(index) >= table.size()) {
        kite::KTLog("%s has no entry %d", name, index);
        return empty;
    }
    return table[static_cast<size_t>(index)];
}

// Nineteen entries, one for each ClothType 0-18.
const std::vector<std::string> kClothPrefixes = {
    "fei/", "2",   "XC_", "XJC_", "MW_", "SBD_", "LG_", "GLQ_", "8",  "9",
    "XY_",  "YT_", "12",  "HD_",  "WJ_", "WCW_", "16",  "DZ_",  "WJ_"};
// Role indexes 0 and 1 give the same armature.
const std::vector<std::string> kHeroArmatures = {"MajorBoy", "MajorBoy"};
const std::vector<std::string> kNpcArmatures = {"pikazhu", "duolameng",   "jiaoshou", "heigui",
                                                "rufa",    "weidiaochan", "yangtuo",  "NPC01",
                                                "NPC02",   "NPC03",       "xiaozu"};
const std::vector<std::string> kClothesEvents = {
    "c_paoMianTou", "c_saMaTe", "c_xiJianCui",  "c_siBaDa",  "c_LuoJi",
    "c_ganLanQiu",  "null",     "null",         "c_xinYun",  "c_xiYangYang",
    "null",         "c_haiDao", "c_weijingRen", "c_xiTieShi"};
const std::vector<std::string> kPropEvents = {"d_congFeng", "d_xiTieSi", "d_cloth",    "d_xin",
                                              "d_dun",      "d_liLiang", "d_superMan", "d_lvJuRen"};
const std::vector<std::string> kGoldEvents = {"gold1", "gold2", "gold3", "gold4"};
const std::vector<std::string> kTicketEvents = {"ticket1", "ticket2", "ticket3"};
const std::vector<std::string> kLotteryEvents = {"rand1", "rand2", "rand3"};
const std::vector<std::string> kShopEvents = {"s_suiji", "s_congFeng", "s_jinBi", "s_xin"};

// A kind with no case (2, 5, 6 or any other) yields null. EventNameTable logs that and answers
// empty, and EventNameTableSize counts it as 0.
const std::vector<std::string>* eventTable(int eventKind) {
    switch (eventKind) {
        case EventTable_Clothes:
            return &kClothesEvents;
        case EventTable_Prop:
            return &kPropEvents;
        case EventTable_Gold:
            return &kGoldEvents;
        case EventTable_Ticket:
            return &kTicketEvents;
        case EventTable_Lottery:
            return &kLotteryEvents;
        case EventTable_Shop:
            return &kShopEvents;
        default:
            return nullptr;
    }
}

} // namespace

const std::string& ClothPrefixTable(int clothType) {
    return pick(kClothPrefixes, clothType, "ClothPrefixTable");
}

const std::string& HeroArmatureTable(int role) {
    return pick(kHeroArmatures, role, "HeroArmatureTable");
}

const std::string& NpcArmatureTable(int npcType) {
    return pick(kNpcArmatures, npcType, "NpcArmatureTable");
}

// Needs its own empty string because the unknown-kind path returns before pick is reached.
const std::string& EventNameTable(int eventKind, int index) {
    static const std::string empty;
    const std::vector<std::string>* table = eventTable(eventKind);
    if (!table) {
        kite::KTLog("no event table of kind %d", eventKind);
        return empty;
    }
    return pick(*table, index, "event table");
}

int EventNameTableSize(int eventKind) {
    const std::vector<std::string>* table = eventTable(eventKind);
    return table ? static_cast<int>(table->size()) : 0;
}
