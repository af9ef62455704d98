/*
 * Checks the level table and the scenery and name tables that DataCenter loads. RankRecord writes
 * one level record in the order the loader reads it. writeRanks saves a count and the records to
 * rankData.dat and can cut bytes from the end. load captures the log while DataCenter::getInstance
 * reads the tables. The tests then check the parsed RankDomain that getCurRankData returns for id
 * 9999: cumulative rate sections, gaps that grow with run distance, shape choice by kind, and how
 * malformed records are logged and dropped.
 */
#include <gtest/gtest.h>

#include "kitetest/LogCapture.h"
#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DeckImageInfo.h"
#include "Classes/data/MapImageInfo.h"
#include "Classes/data/NameTables.h"
#include "Classes/data/RankDomain.h"
#include "Classes/toolkit/GameTools.h"
#include "DataTestSupport.h"
#include "tools/dbwriter/GameDataWriter.h"

using datatest::DataFixture;

namespace {

// One record of the level table, in file order; the defaults make a plain level.
struct RankRecord {
    // 9999 is the id that getCurRankData finds; without a record of that id, that call returns
    // null.
    int16_t id = 9999;
    std::string shapesA = "1,2,3";
    // Each gap string is min,max. The gaps are 100-300 at the start and 200-500 at the grow
    // distance of 1000. That gives per-distance steps of (200 - 100) / 1000 = 0.1 and (500 - 300)
    // / 1000 = 0.2.
    std::string gapStart = "100,300";
    std::string gapEnd = "200,500";
    int32_t grow = 1000;
    // Each rate string is rate,limit. A limit of -1 lets an item type appear however many times it
    // has already appeared.
    std::vector<std::string> itemRates = {"30,5", "30,-1", "10,1", "10,1", "10,1", "5,1", "5,1"};
    std::string shapesB = "9";
    std::vector<std::string> obstacleRates = {"40,-1", "30,2"};
    std::string npcGap = "800,2000";
    std::vector<int32_t> npcRates = {30, 30, 10, 20, 10};
    // Group strings are rate,spacing. Groups are keyed from 1 and their bounds accumulate, so
    // group 2 has bound 60 + 20 = 80 and spacing 160.
    std::vector<std::string> groups = {"60,0", "20,160", "10,140", "6,120", "4,100"};
    int32_t startSpeed = 500;
    int32_t maxSpeed = 1100;
    int32_t acceleration = 250;
    std::string powerShapes = "100,101";
    std::string rewardShapes = "104";

    // Fields are written strictly in the order the loader reads them, and the literal constants
    // fill fields that have no member here. Moving any write shifts every later read.
    void write(GameDataWriter& w) const {
        w.writeShort(id).writeInt(0).writeString(shapesA).writeString(gapStart);
        w.writeString(gapEnd).writeInt(grow);
        for (const auto& r : itemRates)
            w.writeString(r);
        w.writeString(shapesB);
        for (const auto& r : obstacleRates)
            w.writeString(r);
        w.writeString(npcGap);
        for (int32_t r : npcRates)
            w.writeInt(r);
        for (const auto& g : groups)
            w.writeString(g);
        // Acceleration is stored in ten-thousandths, so 250 loads as 0.025. The short 20 loads as
        // powerGaugeStep, and the string 50,80 loads as the power shape gap range.
        w.writeInt(startSpeed).writeInt(maxSpeed).writeInt(acceleration).writeInt(60000);
        w.writeInt(0).writeShort(100).writeShort(20).writeInt(8000).writeString("50,80");
        w.writeString(powerShapes).writeInt(6000).writeString("150,300").writeString(rewardShapes);
    }
};

class GameTablesTest : public DataFixture {
protected:
    // cut drops that many bytes from the end so the last record is truncated. The remaining bytes
    // are saved with writeRaw, so they are not encoded a second time.
    void writeRanks(const std::vector<RankRecord>& records, size_t cut = 0) {
        GameDataWriter w;
        w.writeShort(static_cast<int16_t>(records.size()));
        for (const auto& r : records)
            r.write(w);
        std::vector<uint8_t> bytes = w.bytes();
        bytes.resize(bytes.size() - cut);
        GameDataWriter out;
        out.writeRaw(bytes);
        ASSERT_TRUE(out.saveTo(resources + "data/db/rankData.dat"));
    }
    // The tables are read inside getInstance, so the capture around that call collects the load
    // messages into log for the checks.
    DataCenter* load() {
        kitetest::captureLog();
        DataCenter* dc = DataCenter::getInstance();
        log = kitetest::capturedLog();
        return dc;
    }
    std::string log;
};

TEST_F(GameTablesTest, LevelRecordReadsInFieldOrderWithCumulativeSections) {
    RankRecord r;
    r.itemRates = {"20,5", "20,-1", "20,1", "20,1", "20,1", "20,1", "20,1"};
    writeRanks({r});
    RankDomain* rank = load()->getCurRankData();
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->getId(), 9999);
    EXPECT_EQ(rank->normalShapeIdsA, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(rank->shapeGapStartMax, 300);
    EXPECT_EQ(rank->shapeGapEndMin, 200);
    EXPECT_FLOAT_EQ(rank->shapeGapMinStep, 0.1f);
    EXPECT_FLOAT_EQ(rank->shapeGapMaxStep, 0.2f);
    // Seven rates of 20: sections 1-20 ... 81-100, 101-101 and an empty one (102 above 101).
    const int starts[] = {1, 21, 41, 61, 81, 101, 102};
    // Sections accumulate and stop at 101. The first five rates of 20 cover 1-20 through 81-100,
    // and the sixth gets 101-101. The seventh starts at 102, above its end of 101, so no roll can
    // fall in it.
    const int ends[] = {20, 40, 60, 80, 100, 101, 101};
    for (int t = 0; t < 7; ++t) {
        EXPECT_EQ(rank->itemRates[t].sectionStart, starts[t]) << t;
        EXPECT_EQ(rank->itemRates[t].sectionEnd, ends[t]) << t;
    }
    EXPECT_EQ(rank->itemRates[0].limit, 5);
    // Obstacle rates are keyed from 7 and start their own running total at 1 instead of continuing
    // after the items.
    EXPECT_EQ(rank->obstacleRates[7].sectionEnd, 40); // a new sequence
    EXPECT_EQ(rank->obstacleRates[8].sectionStart, 41);
    EXPECT_EQ(rank->npcGapMax, 2000);
    // NPC bounds are the running totals of 30, 30, 10, 20 and 10, that is 30, 60, 70, 90 and 100,
    // looked up by key.
    EXPECT_EQ(rank->npcTypeBounds[7], 30);
    EXPECT_EQ(rank->npcTypeBounds[2], 70);
    EXPECT_EQ(rank->npcTypeBounds[10], 100);
    EXPECT_EQ(rank->npcGroups[2].bound, 80);
    EXPECT_EQ(rank->npcGroups[2].spacing, 160);
    EXPECT_EQ(rank->heroStartSpeed, 500);
    EXPECT_FLOAT_EQ(rank->heroAcceleration, 0.025f); // ten-thousandths
    EXPECT_EQ(rank->powerGaugeStep, 20);
    EXPECT_EQ(rank->powerShapeGapMax, 80);
    EXPECT_EQ(rank->rewardShapeIds, (std::vector<int32_t>{104}));
}

// These rates give type 0 the section 1-30 with limit 5, type 1 the section 31-60 with no limit,
// type 3 an empty section from its rate of 0, and type 4 the section 62-71 with limit 2. Obstacles
// 7 and 8 cover 1-40 and 41-70, with limit 2 on 8. For example, type 0 passes roll 30 at count 4
// but fails at count 5 or at roll 31. Types 9 and 12 have no rate at all.
TEST_F(GameTablesTest, CanItemAppearFollowsSectionsLimitsAndRunCounts) {
    RankRecord r;
    r.itemRates = {"30,5", "30,-1", "1,3", "0,3", "10,2", "20,0", "9,0"};
    writeRanks({r});
    DataCenter* dc = load();
    RankDomain* rank = dc->getCurRankData();
    ASSERT_NE(rank, nullptr);
    auto& counts = dc->getCurRankDomain()->getItemCounts();
    struct Case {
        int type, roll, count;
        bool expected;
    };
    const Case cases[] = {
        {0, 1, 0, true},     {0, 30, 4, true},   {0, 31, 0, false}, {0, 15, 5, false},
        {1, 31, 1000, true}, {1, 60, 0, true},   {1, 30, 0, false}, {2, 61, 0, false},
        {3, 61, 0, false},   {4, 62, 1, true},   {4, 62, 2, false}, {7, 1, 0, true},
        {8, 41, 2, false},   {12, 50, 0, false}, {9, 50, 0, false},
    };
    for (const Case& c : cases) {
        counts[c.type] = c.count;
        EXPECT_EQ(rank->canItemAppear(c.type, c.roll), c.expected)
            << "type " << c.type << " roll " << c.roll << " count " << c.count;
    }
    // The extra limit of the coming run raises the limit; a type without a count never appears.
    counts[4] = 2;
    // setItemLimitAddNum raises type 4's limit from 2 to 3 for the coming run, so count 2 passes
    // again. Once type 0 has no count entry, it is refused even inside its section.
    dc->setItemLimitAddNum(4, 1);
    EXPECT_TRUE(rank->canItemAppear(4, 62));
    counts.erase(0);
    EXPECT_FALSE(rank->canItemAppear(0, 5));
}

TEST_F(GameTablesTest, GapsGrowWithDistanceAndShapeIdsComeFromTheirKind) {
    writeRanks({RankRecord{}});
    DataCenter* dc = load();
    RankDomain* rank = dc->getCurRankData();
    ASSERT_NE(rank, nullptr);
    CurRankDomain* run = dc->getCurRankDomain();
    EXPECT_EQ(rank->getShapeGapMin(), 100);
    // Gaps move by their steps for each unit of distance: the minimum is 100 + 0.1 × 2000 = 300
    // and the maximum is 300 + 0.2 × 2000 = 700, both beyond the end values of 200 and 500.
    run->setDistance(2000); // twice the grow distance: 2 x end - start, unclamped
    EXPECT_EQ(rank->getShapeGapMin(), 300);
    EXPECT_EQ(rank->getShapeGapMax(), 700);
    // A fixed seed keeps the draws repeatable. Kind 0 draws from shapesA, kind 1 from shapesB,
    // kind 2 from the power shapes and kind 4 from the reward shapes. Kinds 3 and 5 give -1 unless
    // the tutorial hook is on, in which case kind 3 returns the hook's shape id.
    GameTools::getInstance()->seedRandom(7);
    for (int i = 0; i < 20; ++i) {
        int a = rank->getRandomItemShapeId(0);
        EXPECT_TRUE(a >= 1 && a <= 3) << a;
        EXPECT_EQ(rank->getRandomItemShapeId(1), 9);
        int p = rank->getRandomItemShapeId(2);
        EXPECT_TRUE(p == 100 || p == 101) << p;
        EXPECT_EQ(rank->getRandomItemShapeId(4), 104);
    }
    EXPECT_EQ(rank->getRandomItemShapeId(3), -1);
    EXPECT_EQ(rank->getRandomItemShapeId(5), -1);
    hooks.placingTutorialItems = true;
    hooks.tutorialShapeId = 199;
    EXPECT_EQ(rank->getRandomItemShapeId(3), 199);
}

TEST_F(GameTablesTest, MalformedLevelRecordsLogAndNeverCrash) {
    RankRecord zeroGrow;
    zeroGrow.id = 1;
    zeroGrow.grow = 0;
    zeroGrow.gapStart = "150";
    zeroGrow.shapesA = "";
    RankRecord dup;
    dup.id = 1;
    dup.startSpeed = 1;
    // The zero grow distance and the one-number gap string are both logged. The duplicate id 1 and
    // the truncated record are dropped. The first record for id 1 is kept, with the default start
    // speed, a gap step of 0 and an empty shape list.
    writeRanks({zeroGrow, dup, RankRecord{}}, 3); // the third record is cut short
    DataCenter* dc = load();
    EXPECT_NE(log.find("grows its gaps over distance 0"), std::string::npos) << log;
    EXPECT_NE(log.find("fewer than two numbers"), std::string::npos) << log;
    EXPECT_NE(log.find("passes the end"), std::string::npos) << log;
    ASSERT_EQ(dc->getRankMap().size(), 1u); // the duplicate and the cut record are not kept
    RankDomain* rank = dc->getRankMap().at(1).get();
    EXPECT_EQ(rank->heroStartSpeed, 500);
    EXPECT_FLOAT_EQ(rank->shapeGapMinStep, 0.0f);
    EXPECT_EQ(rank->getRandomItemShapeId(0), -1); // an empty list
    EXPECT_EQ(dc->getCurRankData(), nullptr);     // no stage 9999: no layers either
}

TEST_F(GameTablesTest, SceneryTablesAttachTheirLayersToStage9999) {
    // The scenery tables are not written by this test. It expects 20 deck entries, none with id
    // 13, and four layer lists of 11, 16, 12 and 7 entries attached to stage 9999.
    writeRanks({RankRecord{}});
    DataCenter* dc = load();
    EXPECT_EQ(dc->getDeckMap().size(), 20u);
    EXPECT_EQ(dc->getDeckImageInfo(13), nullptr);
    const DeckImageInfo* people = dc->getDeckImageInfo(1);
    ASSERT_NE(people, nullptr);
    EXPECT_EQ(people->images.size(), 20u);
    EXPECT_EQ(people->gapMin, -20);
    EXPECT_FLOAT_EQ(dc->getDeckImageInfo(8)->scale, 0.6f);
    RankDomain* rank = dc->getCurRankData();
    ASSERT_NE(rank, nullptr);
    const size_t layers[] = {11, 16, 12, 7};
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(rank->mapImageInfos[t].size(), layers[t]) << t;
    MapImageInfo* sky = rank->getMapImageInfo(MapType_Sky, 1);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->images, std::vector<std::string>{"3_frontcloud.png"});
    ASSERT_EQ(sky->decks.size(), 1u);
    EXPECT_EQ(sky->decks[0], dc->getDeckImageInfo(20));
    // A lookup outside a list, or for an unknown map type, returns null.
    EXPECT_EQ(rank->getMapImageInfo(MapType_Sky, 2), nullptr);
    EXPECT_EQ(rank->getMapImageInfo(7, 1), nullptr);
    EXPECT_TRUE(rank->mapImageInfos[0][1]->decks.empty()); // row 2: no props
    // Across all the lists, exactly one layer has a reflection: the eleventh entry of list 1.
    int reflections = 0;
    for (auto& [type, list] : rank->mapImageInfos)
        for (MapImageInfo* info : list)
            reflections += info->reflectionOpacity > 0 ? 1 : 0;
    EXPECT_EQ(reflections, 1);
    EXPECT_EQ(rank->mapImageInfos[1][10]->reflectionOpacity, 80); // row 22
    EXPECT_FLOAT_EQ(rank->mapImageInfos[1][11]->scrollFactor, 0.0001f);
}

// Each table answers for its own indices. It returns an empty string for an index outside the
// table, and EventNameTable does the same for an unknown table id.
TEST(NameTablesTest, TablesAnswerTheirEntriesAndNothingOutside) {
    EXPECT_EQ(ClothPrefixTable(14), "WJ_");
    EXPECT_EQ(ClothPrefixTable(18), "WJ_");
    EXPECT_EQ(ClothPrefixTable(0), "fei/");
    EXPECT_EQ(ClothPrefixTable(19), "");
    EXPECT_EQ(HeroArmatureTable(1), "MajorBoy");
    EXPECT_EQ(NpcArmatureTable(6), "yangtuo");
    EXPECT_EQ(NpcArmatureTable(-1), "");
    EXPECT_EQ(EventNameTable(EventTable_Clothes, 6), "null");
    EXPECT_EQ(EventNameTable(EventTable_Clothes, 13), "c_xiTieShi");
    EXPECT_EQ(EventNameTable(EventTable_Prop, 7), "d_lvJuRen");
    EXPECT_EQ(EventNameTable(EventTable_Gold, 27 - 24), "gold4");
    EXPECT_EQ(EventNameTable(EventTable_Ticket, 3), "");
    EXPECT_EQ(EventNameTable(EventTable_Shop, 0), "s_suiji");
    EXPECT_EQ(EventNameTable(2, 0), "");
    EXPECT_EQ(EventNameTableSize(EventTable_Lottery), 3);
}

} // namespace
