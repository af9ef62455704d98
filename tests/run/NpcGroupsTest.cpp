// The map's character groups and run phases: seeded ground groups, the crowd run, the carry and
// the bonus stretch.
#include "RunTestSupport.h"

#include "Classes/data/BossWarDomain.h"
#include "Classes/data/RankDomain.h"
#include "Classes/run/DuelOpponent.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/Npc.h"
#include "Classes/run/RunTutorial.h"
#include "Classes/run/TeachFlowManager.h"

#include <set>

using runtest::drainTypes;
using runtest::RunWorldTest;
using namespace kite;

namespace {

// Tutorial answers the tests can change. The defaults are a finished tutorial (teachOver 1) with
// groups and kind 10 both off.
struct TutorialStub : RunTutorial {
    int getTeachOver() override { return teachOver; }
    bool getIsNpcGroupOn() override { return groupsOn; }
    bool getIsNpc10On() override { return npc10On; }
    int teachOver = 1;
    bool groupsOn = false;
    bool npc10On = false;
};

// Duel result reported to the map. 0 keeps the duel going and 3 ends it.
struct Opponent : KTObject, DuelOpponent {
    int getDuelResult() override { return result; }
    int result = 0;
};

struct Spawned {
    int type;
    float x;
    // The floats are compared exactly, so a seeded re-run must repeat every position to the bit.
    bool operator==(const Spawned& o) const { return type == o.type && x == o.x; }
};

class NpcGroupsTest : public RunWorldTest {
protected:
    // The hero runs at speed 6 from x 1000, with the camera's hero position matched to it. The
    // stub tutorial stays installed until TearDown.
    void SetUp() override {
        RunWorldTest::SetUp();
        buildMap();
        hero()->setState(kHeroRun);
        hero()->setPosition(KTPoint(1000, MajorRole::kGroundLine));
        hero()->setSpeed(6);
        hero()->setIsMoving(true);
        map->camera.heroPos = hero()->getPosition();
        map->camera.currentX = 200;
        RunTutorial::set(&tutorial);
    }
    void TearDown() override {
        RunTutorial::set(nullptr);
        RunWorldTest::TearDown();
    }
    RankDomain* rank() { return DataCenter::getInstance()->getCurRankData(); }
    // Group kinds that always win: the given one takes every roll.
    void onlyGroup(int group, int spacing = 140) {
        // Thresholds are 0 below the given kind and 101 from it on, so every roll lands on that
        // kind. For example, onlyGroup(3) zeroes kinds 1 and 2. The second field is the member
        // spacing.
        for (int g = 1; g <= 5; ++g)
            rank()->npcGroups[g] = NpcGroupInfo{static_cast<int8_t>(g >= group ? 101 : 0),
                                                static_cast<int16_t>(spacing)};
    }
    void onlyType(int type) {
        // Bounds are cumulative in the order 7, 8, 2, 9, 10.
        bool after = false;
        // onlyType(2) zeroes 7 and 8 and sets 2, 9 and 10 to 101, so every draw gives type 2.
        for (int t : {7, 8, 2, 9, 10}) {
            after = after || t == type;
            rank()->npcTypeBounds[t] = after ? 101 : 0;
        }
    }
    // Moves the view on by a distance.
    void moveView(float distance) { map->camera.heroPos.x += distance; }
    // Arms the group gap, runs it and places.
    void spawnGroup() {
        // The first call arms a gap. Covering exactly that gap lets the second call place the
        // group.
        map->placeNpcGroups();
        moveView(map->groupGap);
        map->placeNpcGroups();
    }
    std::vector<Spawned> ground() {
        std::vector<Spawned> out;
        for (Npc* npc : map->groundNpcs)
            out.push_back({npc->getNpcType(), npc->getPositionX()});
        return out;
    }

    TutorialStub tutorial;
};

} // namespace

// The tutorial's row of passers-by is laid beyond the view's right edge: at every speed of the
// hero, up to the top speed a long run reaches, it comes into view and meets the hero.
TEST_F(NpcGroupsTest, ARowLaidAheadMeetsTheHeroAtEverySpeed) {
    // teachOver 0 means the tutorial is running, which placeKnockRow's row needs.
    tutorial.teachOver = 0;
    for (float speed : {8.0f, 12.0f, static_cast<float>(rank()->heroMaxSpeed)}) {
        map->removeAllNpcs();
        hero()->setSpeed(speed);
        TeachFlowManager::placeKnockRow(TeachRunLink::get());
        ASSERT_EQ(map->groundNpcs.size(), 2u);
        Npc* last = map->groundNpcs.back();
        // Retained so the pointer stays valid even if a map step takes the character off.
        last->retain();
        bool inView = false;
        bool met = false;
        // The cap is 12 s of 60 steps a second. The row must first pass the view's right edge and
        // then reach the hero's x.
        for (int i = 0; i < 12 * 60 && !met; ++i) {
            map->updateMap(MapLayer::kStep);
            inView = inView || last->getPositionX() < map->camera.getViewRight();
            met = last->getPositionX() <= hero()->getPositionX();
        }
        EXPECT_TRUE(inView) << "at speed " << speed;
        EXPECT_TRUE(met) << "at speed " << speed << " the row runs " << last->getSpeed()
                         << " ahead of the hero's " << hero()->getSpeed();
        last->release();
    }
}

TEST_F(NpcGroupsTest, ARollAboveEveryThresholdSpawnsNothingAndKeepsTheGap) {
    // All thresholds are 0, so no roll ever picks a group.
    for (int g = 1; g <= 5; ++g)
        rank()->npcGroups[g] = NpcGroupInfo{0, 100};
    map->placeNpcGroups();
    ASSERT_TRUE(map->groupArmed);
    const float gap = map->groupGap;
    EXPECT_GE(gap, rank()->npcGapMin);
    EXPECT_LE(gap, rank()->npcGapMax);
    moveView(gap);
    // After the gap is covered, five more calls spawn nothing, stay armed and keep the same gap
    // rather than drawing a new one.
    for (int i = 0; i < 5; ++i)
        map->placeNpcGroups();
    EXPECT_TRUE(map->groundNpcs.empty());
    EXPECT_TRUE(map->groupArmed);
    EXPECT_FLOAT_EQ(map->groupGap, gap);
}

TEST_F(NpcGroupsTest, NothingSpawnsWhileTheHeroStandsOrIsCarried) {
    onlyGroup(1);
    onlyType(7);
    map->placeNpcGroups();
    moveView(map->groupGap);
    hero()->setIsMoving(false);
    map->placeNpcGroups();
    EXPECT_TRUE(map->groundNpcs.empty());
    hero()->setIsMoving(true);
    map->isCarried = true;
    // Being carried both blocks spawning and disarms the gap.
    map->placeNpcGroups();
    EXPECT_TRUE(map->groundNpcs.empty());
    EXPECT_FALSE(map->groupArmed);
}

TEST_F(NpcGroupsTest, SeededGroupsPlaceTheSameMembersSpacedAhead) {
    onlyGroup(3);
    // Each run reseeds with 11 and resets the state, so two runs must place the same members at
    // the same x.
    auto run = [this] {
        GameTools::getInstance()->seedRandom(11);
        map->removeAllNpcs();
        map->groupArmed = false;
        map->camera.heroPos.x = 1000;
        map->groupSize = 0;
        spawnGroup();
        return ground();
    };
    const std::vector<Spawned> first = run();
    ASSERT_EQ(first.size(), 3u);
    // Three members leave groupSize at 2, one for each member after the first.
    EXPECT_EQ(map->groupSize, 2);
    EXPECT_FALSE(map->groupArmed);
    const float right = map->camera.getViewRight();
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(first[i].type >= 7 && first[i].type <= 9);
        const float w = map->groundNpcs[i]->boundingBox().size.width;
        // Members start 100 past the view's right edge and sit 140 apart, centred by half their
        // width, within 35. For example, member 2 is at right + 380 - w/2.
        EXPECT_NEAR(first[i].x, right + 100 + i * 140 - w / 2, 35.01f);
        EXPECT_EQ(map->groundNpcs[i]->getZOrder(), kMapZCharacters);
        EXPECT_EQ(map->groundNpcs[i]->getParent(), map->getMainBgNode());
    }
    EXPECT_EQ(run(), first);
    // The next gap starts 500 further on for each member beyond the first.
    map->placeNpcGroups();
    // Two extra members push the next gap to at least npcGapMin + 1000.
    EXPECT_GE(map->groupGap, rank()->npcGapMin + 2 * 500);
}

TEST_F(NpcGroupsTest, SinglesFollowTheTypeRatesAndKindTenWaitsForTheTutorial) {
    onlyGroup(1);
    onlyType(2);
    spawnGroup();
    ASSERT_EQ(map->groundNpcs.size(), 1u);
    EXPECT_EQ(map->groundNpcs[0]->getNpcType(), 2);
    // A single spawn leaves groupSize at 0.
    EXPECT_EQ(map->groupSize, 0);

    map->removeAllNpcs();
    onlyType(10);
    tutorial.teachOver = 0;
    tutorial.groupsOn = true;
    // Type 10 is held back while the tutorial runs and has not enabled it. The gap stays armed, so
    // the next call places it once npc10On is set.
    spawnGroup();
    EXPECT_TRUE(map->groundNpcs.empty());
    EXPECT_TRUE(map->groupArmed);
    tutorial.npc10On = true;
    map->placeNpcGroups();
    ASSERT_EQ(map->groundNpcs.size(), 1u);
    EXPECT_EQ(map->groundNpcs[0]->getNpcType(), 10);
    // While the tutorial keeps groups off nothing comes at all.
    tutorial.groupsOn = false;
    map->groupArmed = false;
    map->placeNpcGroups();
    // With tutorial groups off, placeNpcGroups does not even arm a gap.
    EXPECT_FALSE(map->groupArmed);
}

TEST_F(NpcGroupsTest, TheBonusDuelSendsOnlyMirroredSingles) {
    onlyGroup(5);
    map->isBonusPhase = true;
    // Bonus state 7 spawns nothing. State 3, the duel, uses the duel's own gap range instead of
    // the rank's.
    map->setBonusState(7);
    spawnGroup();
    EXPECT_TRUE(map->groundNpcs.empty());
    map->setBonusState(3);
    map->milestoneCount = 2;
    BossWarDomain* duel = DataCenter::getInstance()->getBossWarDomain();
    duel->setNpcGapMin(400);
    duel->setNpcGapMax(1000);
    for (int i = 0; i < 12; ++i) {
        spawnGroup();
        EXPECT_GE(map->groupGap, 400);
        // The gap drawn from 400 to 1000 stays within 400 to 700 here.
        EXPECT_LE(map->groupGap, 1000 - 300);
    }
    ASSERT_EQ(map->groundNpcs.size(), 12u);
    std::set<int> types;
    for (Npc* npc : map->groundNpcs) {
        types.insert(npc->getNpcType());
        // Each duel character comes one at a time, faces the other way at scale -0.7 and runs
        // toward the hero at speed -3. Only kinds 7, 8 and 9 appear.
        EXPECT_FLOAT_EQ(npc->getScaleX(), -0.7f);
        EXPECT_FLOAT_EQ(npc->getSpeed(), -3.0f);
    }
    EXPECT_EQ(types, (std::set<int>{7, 8, 9}));
}

TEST_F(NpcGroupsTest, CrowdGathersFiveFollowersThenRunsItsLengthAndEnds) {
    map->isCrowdMode = true;
    int frames = 0;
    // The loop is capped at 50 calls. Each call covers 1600 of view distance, enough for the next
    // follower.
    while (map->crowdCount < 5 && frames++ < 50) {
        map->placeCrowdNpcs();
        moveView(1600);
    }
    ASSERT_EQ(map->crowdNpcs.size(), 5u);
    EXPECT_EQ(map->getCrowdState(), 1);
    for (size_t i = 0; i < 5; ++i) {
        const int kind = map->crowdNpcs[i]->getNpcType();
        EXPECT_TRUE(kind == 0 || kind == 1 || kind == 3 || kind == 4 || kind == 5) << kind;
        // Follow distances grow by 80 per follower: 160, 240, 320, 400, 480.
        EXPECT_EQ(map->crowdNpcs[i]->getFollowDistance(), static_cast<int>(i + 1) * 80 + 80);
    }
    // Running: the followers spread out; the length ends it; the crowd then leaves.
    map->setFrameDistance(100);
    map->updateCrowd(MapLayer::kStep);
    // Once running, one update widens the last follower's distance from 480 to 600.
    EXPECT_EQ(map->crowdNpcs[4]->getFollowDistance(), 5 * 80 + 200);
    int steps = 0;
    while (map->getCrowdState() == 1 && steps++ < 100)
        map->updateCrowd(MapLayer::kStep);
    // State 2 comes only once crowdDistance reaches crowdLength.
    EXPECT_EQ(map->getCrowdState(), 2);
    EXPECT_GE(map->crowdDistance, rank()->crowdLength);
    map->removeAllNpcs();
    map->updateCrowd(MapLayer::kStep);
    // With no followers left the state moves to 3, and the next update ends crowd mode and resets
    // the count.
    EXPECT_EQ(map->getCrowdState(), 3);
    map->updateCrowd(MapLayer::kStep);
    EXPECT_FALSE(map->isCrowdMode);
    EXPECT_EQ(map->getCrowdState(), 0);
    EXPECT_EQ(map->crowdCount, 0);
}

TEST_F(NpcGroupsTest, ARunningCrowdTopsUpOneFollowerAFrame) {
    map->isCrowdMode = true;
    map->crowdCount = 5;
    map->setCrowdState(1);
    // Three followers against a count of 5: each update adds exactly one until there are five.
    for (int i = 0; i < 3; ++i)
        map->addCrowdNpc();
    map->updateCrowd(MapLayer::kStep);
    EXPECT_EQ(map->crowdNpcs.size(), 4u);
    map->updateCrowd(MapLayer::kStep);
    EXPECT_EQ(map->crowdNpcs.size(), 5u);
    map->updateCrowd(MapLayer::kStep);
    EXPECT_EQ(map->crowdNpcs.size(), 5u);
}

TEST_F(NpcGroupsTest, OnlyStoppedFollowersGoAtTheLeftBandAndAreReplaced) {
    map->isCrowdMode = true;
    map->addCrowdNpc();
    map->addCrowdNpc();
    const float left = map->camera.getRemoveLeft();
    map->crowdNpcs[0]->setPositionX(left - 10);
    map->crowdNpcs[1]->setPositionX(left - 10);
    // Only the knocked-down follower past the left edge is removed. The one still moving stays,
    // and a respawn is flagged.
    map->crowdNpcs[1]->changeState(kNpcDown, true);
    map->pruneCrowdNpcs();
    ASSERT_EQ(map->crowdNpcs.size(), 1u);
    EXPECT_TRUE(map->crowdNpcs[0]->getIsMoving());
    EXPECT_TRUE(map->crowdRespawn);
    // The flagged respawn adds one follower and clears the flag.
    map->placeCrowdNpcs();
    EXPECT_EQ(map->crowdNpcs.size(), 2u);
    EXPECT_FALSE(map->crowdRespawn);
    // Past the right band anyone goes.
    map->crowdNpcs[0]->setPositionX(map->camera.getRemoveRight());
    map->pruneCrowdNpcs();
    EXPECT_EQ(map->crowdNpcs.size(), 1u);
}

TEST_F(NpcGroupsTest, ALateFollowerInViewIsSentToRush) {
    map->isCrowdMode = true;
    map->crowdCount = 3;
    map->setCrowdState(1);
    for (int i = 0; i < 3; ++i) {
        map->addCrowdNpc();
        map->crowdNpcs.back()->setPositionX(map->camera.getViewLeft() + 100 * i);
    }
    // A huge length stops the crowd run from ending during the search.
    rank()->crowdLength = 1 << 30;
    Npc* rusher = nullptr;
    for (int tries = 0; tries < 60 && !rusher; ++tries) {
        map->updateCrowd(MapLayer::kStep);
        // Pinning every follower at the view's left edge after each jump makes them late, so one
        // of them is sent to rush.
        moveView(2500);
        for (Npc* npc : map->crowdNpcs)
            npc->setPositionX(map->camera.getViewLeft());
        map->updateCrowd(MapLayer::kStep);
        for (Npc* npc : map->crowdNpcs)
            if (npc->rushing)
                rusher = npc;
    }
    ASSERT_NE(rusher, nullptr);
    EXPECT_EQ(rusher, map->crowdNpcs.back());
    // The rusher is the newest follower and is drawn one layer above the other characters.
    EXPECT_EQ(rusher->getZOrder(), kMapZCharacters + 1);
}

TEST_F(NpcGroupsTest, CarryEndsTheCrowdAndTellsTheDisplay) {
    map->isCrowdMode = true;
    map->addCrowdNpc();
    drainTypes(MessageQueue::topLayerQueue());
    // startCarry ends crowd mode and clears its followers. It reports to the top layer once at the
    // start and once at the end.
    map->startCarry();
    EXPECT_TRUE(map->isCarried);
    EXPECT_EQ(map->getSuperManState(), 0);
    EXPECT_FALSE(map->isCrowdMode);
    EXPECT_TRUE(map->crowdNpcs.empty());
    map->endCarry();
    EXPECT_FALSE(map->isCarried);
    EXPECT_EQ(drainTypes(MessageQueue::topLayerQueue()),
              std::vector<int>({TopLayerMsg_CarryStarted, TopLayerMsg_CarryEnded}));
}

TEST_F(NpcGroupsTest, AfterBonusLaysMagnetsOpensBonusItemsAndEndsWithItsMessage) {
    map->isBonusPhase = true;
    map->setBonusState(7);
    map->milestoneCount = 1;
    map->milestoneDistance = 5000;
    map->superManReady = false;
    CurRankDomain* run = DataCenter::getInstance()->getCurRankDomain();
    run->setRankFlag(false);
    // The first update sets the rank flag, and the second lays magnets as coins.
    map->updateBonus(MapLayer::kStep);
    EXPECT_TRUE(run->getRankFlag());
    map->updateBonus(MapLayer::kStep);
    ASSERT_FALSE(map->coins.empty());
    for (KTNode* node : map->coins)
        EXPECT_EQ(static_cast<ItemSprite*>(node)->domain.getType(), ItemType_Magnet);
    int frames = 0;
    while (!run->getStateFlagB() && frames++ < 60)
        map->updateBonus(MapLayer::kStep);
    // Flag B is set about 30 frames into the stretch.
    EXPECT_NEAR(frames, 30, 1);
    // A frame distance of 200 makes the stretch's distance pass quickly, so flag B clears within
    // the cap.
    map->setFrameDistance(200);
    while (run->getStateFlagB() && frames++ < 1000)
        map->updateBonus(MapLayer::kStep);
    EXPECT_FALSE(run->getStateFlagB());
    EXPECT_EQ(map->milestoneDistance, 0);
    EXPECT_TRUE(map->superManReady);
    EXPECT_EQ(map->afterBonusStep, 0);
    // The end of the bonus comes through a queued message, so the phase stays on until
    // handleMessages runs.
    map->handleMessages();
    EXPECT_FALSE(map->isBonusPhase);
    EXPECT_EQ(map->getBonusState(), 0);
}

TEST_F(NpcGroupsTest, BonusDuelEndsWhenTheOpponentSaysSo) {
    map->isBonusPhase = true;
    map->setBonusState(3);
    // Without an opponent the duel cannot end, so state 3 holds.
    map->updateBonus(MapLayer::kStep); // no opponent: the state stays
    EXPECT_EQ(map->getBonusState(), 3);
    Opponent opponent;
    map->duelOpponent = &opponent;
    map->placeNpcRow(2, 7, 1500);
    map->updateBonus(MapLayer::kStep);
    EXPECT_EQ(map->getBonusState(), 3);
    EXPECT_EQ(map->groundNpcs.size(), 2u);
    // A result of 3 ends the duel: the state moves to 4 and the ground characters are cleared.
    opponent.result = 3;
    map->updateBonus(MapLayer::kStep);
    EXPECT_EQ(map->getBonusState(), 4);
    EXPECT_TRUE(map->groundNpcs.empty());
    map->duelOpponent = nullptr;
    // State 1 clears the map and goes on to the after-bonus stretch.
    map->setBonusState(1);
    map->updateBonus(MapLayer::kStep);
    EXPECT_EQ(map->getBonusState(), 7);
    EXPECT_FALSE(DataCenter::getInstance()->getCurRankDomain()->getRankFlag());
}

TEST_F(NpcGroupsTest, ARowKeepsItsFirstKindAndMarksItsLastCharacter) {
    GameTools::getInstance()->seedRandom(3);
    // Kind -1 leaves the kind to the random draw, and every member of the row keeps the first one
    // drawn.
    map->placeNpcRow(4, -1, 1500);
    ASSERT_EQ(map->groundNpcs.size(), 4u);
    const int kind = map->groundNpcs[0]->getNpcType();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(map->groundNpcs[i]->getNpcType(), kind);
        // Only the last of the four is tagged 1009, and it is the one the main background finds by
        // that tag.
        EXPECT_EQ(map->groundNpcs[i]->getTag() == 1009, i == 3);
    }
    EXPECT_EQ(map->getMainBgNode()->getChildByTag(1009), map->groundNpcs[3]);
    const float w = map->groundNpcs[1]->boundingBox().size.width;
    // The second member sits 130 to 150 past the row's start x of 1500, centred by half its width.
    EXPECT_GE(map->groundNpcs[1]->getPositionX(), 1500 + 130 - w / 2);
    EXPECT_LE(map->groundNpcs[1]->getPositionX(), 1500 + 150 - w / 2);
}

TEST_F(NpcGroupsTest, RunningWithEveryPhaseSwitchedOnKeepsGoing) {
    // The map's own step with groups, a crowd run and a bonus phase along the way.
    hero()->startRunning();
    // Plain running first, then a crowd run, then a milestone bonus. Each spell lasts long enough
    // for the phase to run through.
    for (int i = 0; i < 600; ++i)
        map->updateMap(MapLayer::kStep);
    map->isCrowdMode = true;
    for (int i = 0; i < 1200; ++i)
        map->updateMap(MapLayer::kStep);
    map->enterMilestone();
    for (int i = 0; i < 1200; ++i)
        map->updateMap(MapLayer::kStep);
    // The crowd run has ended on its own, and every ground character is still attached to the main
    // background.
    EXPECT_FALSE(map->isCrowdMode);
    for (Npc* npc : map->groundNpcs)
        EXPECT_EQ(npc->getParent(), map->getMainBgNode());
}
