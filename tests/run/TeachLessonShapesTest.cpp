// The first lessons' shapes ask for the touches their tips name: a tap (released within 0.15 s)
// clears each obstacle of the first lesson's row, while no tap clears the second lesson's wall and
// a held touch does; in the third lesson a tap stomps the first passer-by and another tap clears
// the next one. The run's own hero, map and characters play it; a sweep over the moment of the
// touch and the hero's speed stands in for players.
#include "RunTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/data/DataTypes.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/Npc.h"
#include "Classes/run/RunTutorial.h"
#include "Classes/run/TeachFlowManager.h"
#include "kite/scheduler/KTScheduler.h"

using namespace kite;

namespace {

constexpr int kFirstLessonShape = 107;
constexpr int kSecondLessonShape = 199;
// A tap is released within 0.15 s: 9 steps of 1/60 s.
constexpr int kLongestTap = 9;
constexpr unsigned kRowSeed = 7;
// A gap no passer-by comes within: no tap.
constexpr float kNoTap = -1000;

// The lessons' conditions: the tutorial runs with nothing of its own switched on, so the map lays
// nothing but the lesson and a hit costs the hero nothing.
class LessonTutorial : public RunTutorial {
public:
    int getTeachOver() override { return 0; }
};

class TeachLessonShapesTest : public runtest::RunWorldTest {
protected:
    void SetUp() override {
        RunWorldTest::SetUp();
        RunTutorial::set(&lesson);
        buildMap();
        hero()->startRunning();
    }
    void TearDown() override {
        RunTutorial::set(nullptr);
        RunWorldTest::TearDown();
    }

    // Lays the shape ahead of the hero running at a speed and touches for the given steps each
    // time an obstacle of it comes within gap of the hero (its hit boxes' edges); true when the
    // hero is past the shape, on the road, and nothing hit it.
    bool passes(int shapeId, int kind, float speed, float gap, int frames) {
        MajorRole* h = hero();
        h->setIsInvincible(false);
        h->setState(kHeroRun);
        h->setPositionY(MajorRole::kGroundLine);
        h->setIsHit(false);
        // What an earlier try left ahead goes.
        map->clearMap();
        map->placeShapeAhead(shapeId, kind);
        std::vector<ItemSprite*> row;
        for (size_t i = 0; i < map->boards.size(); ++i)
            row.push_back(static_cast<ItemSprite*>(map->boards[i]));
        std::sort(row.begin(), row.end(), [](ItemSprite* a, ItemSprite* b) {
            return a->getPositionX() < b->getPositionX();
        });
        size_t next = 0;
        // One touch an obstacle: the one it is still ahead for.
        size_t touchedFor = row.size();
        int heldFor = -1;
        for (int step = 0; step < 900; ++step) {
            h->setSpeed(speed);
            const KTRect me = h->getHitRect();
            while (next < row.size() && row[next]->getCollisionRect().getMaxX() < me.getMinX())
                ++next;
            const bool running = h->getState() == kHeroRun;
            if (next == row.size() && running)
                return !h->getIsHit();
            if (heldFor < 0 && running && next < row.size() && touchedFor != next &&
                row[next]->getCollisionRect().getMinX() - me.getMaxX() <= gap) {
                h->touchDown(nullptr, map->touchFlag);
                heldFor = 0;
                touchedFor = next;
            }
            map->updateMap(MapLayer::kStep);
            // The armatures move, and with them the hit boxes.
            director->getScheduler()->update(MapLayer::kStep);
            if (heldFor >= 0 && ++heldFor == frames) {
                h->touchUp(nullptr, map->touchFlag);
                heldFor = -1;
            }
            if (h->getIsHit())
                break;
        }
        if (heldFor >= 0)
            h->touchUp(nullptr, map->touchFlag);
        return false;
    }

    // The distances from the obstacle, in steps of 20 from -20 to 400, at which a touch of the
    // given steps passes the shape.
    std::vector<int> passingGaps(int shapeId, int kind, float speed, int frames) {
        std::vector<int> gaps;
        for (int gap = -20; gap <= 400; gap += 20)
            if (passes(shapeId, kind, speed, static_cast<float>(gap), frames))
                gaps.push_back(gap);
        return gaps;
    }

    // What a try at the knock lesson came to.
    struct KnockTry {
        bool stomped = false; // the first passer-by went down under the hero, unhurt
        bool passed = false;  // the lesson's own verdict once the hero is past the row
    };

    // Lays the knock lesson's row ahead of the hero, which starts at a speed (the passers-by keep
    // pace as in the run), and taps for the given steps once the first passer-by comes within
    // firstGap of the hero (their hit boxes' edges), then, once the first one is down, again as
    // the second comes within secondGap; in the air that tap does what a touch there does.
    KnockTry knockTry(float speed, int frames, float firstGap, float secondGap) {
        MajorRole* h = hero();
        if (h->getIsInvincible())
            h->onInvincibleEnd(0);
        h->setState(kHeroRun);
        h->setPositionY(MajorRole::kGroundLine);
        h->setIsHit(false);
        h->setSpeed(speed);
        map->clearMap();
        // Every try meets the same row (its kind and its walkers' strides are drawn at random):
        // the tries differ in their touches only.
        GameTools::getInstance()->seedRandom(kRowSeed);
        TeachRunLink* run = TeachRunLink::get();
        TeachFlowManager::placeKnockRow(run);
        std::vector<Npc*> row = map->groundNpcs;
        KnockTry result;
        if (row.size() != 2u) {
            ADD_FAILURE() << "the knock lesson lays " << row.size() << " characters";
            return result;
        }
        std::sort(row.begin(), row.end(),
                  [](Npc* a, Npc* b) { return a->getPositionX() < b->getPositionX(); });
        int taps = 0;
        int heldFor = -1;
        bool knocked = false;
        for (int step = 0; step < 1200; ++step) {
            if (TeachFlowManager::watchKnockRow(run, knocked)) {
                result.passed = knocked && !h->getIsHit();
                break;
            }
            const KTRect me = h->getHitRect();
            const bool firstDown = row[0]->getState() != kNpcRun;
            Npc* coming = taps == 0 ? row[0] : taps == 1 && firstDown ? row[1] : nullptr;
            const float gap = taps == 0 ? firstGap : secondGap;
            if (heldFor < 0 && coming && coming->getHitRect().getMinX() - me.getMaxX() <= gap) {
                h->touchDown(nullptr, map->touchFlag);
                heldFor = 0;
                ++taps;
            }
            map->updateMap(MapLayer::kStep);
            director->getScheduler()->update(MapLayer::kStep);
            if (heldFor >= 0 && ++heldFor == frames) {
                h->touchUp(nullptr, map->touchFlag);
                heldFor = -1;
            }
            if (!firstDown && row[0]->getState() == kNpcDown)
                result.stomped = !h->getIsHit();
            // A hit fails the lesson whatever follows.
            if (h->getIsHit())
                break;
        }
        if (heldFor >= 0)
            h->touchUp(nullptr, map->touchFlag);
        return result;
    }

    LessonTutorial lesson;
};

TEST_F(TeachLessonShapesTest, ATapClearsTheFirstLessonsRowAndOnlyAHoldTheSecondLessonsWall) {
    // The lessons judge the hero by its hits: each shape lays obstacles.
    for (int shape : {kFirstLessonShape, kSecondLessonShape}) {
        map->clearMap();
        map->placeShapeAhead(shape, shape == kFirstLessonShape ? ItemType_LowObstacle : -1);
        ASSERT_FALSE(map->boards.empty()) << "shape " << shape << " lays no obstacle";
    }
    // The hero meets the lessons at about 11 units a step and runs faster with every try.
    for (float speed : {10.0f, 13.0f, 16.0f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        // Each obstacle of the row, tapped at the right moment: a window of 60 units at least.
        for (int frames : {1, 5, kLongestTap})
            EXPECT_GE(passingGaps(kFirstLessonShape, ItemType_LowObstacle, speed, frames).size(),
                      3u)
                << "a tap of " << frames << " steps over the first lesson's row";
        // No tap clears the wall, whenever it comes.
        for (int frames = 1; frames <= kLongestTap; ++frames)
            EXPECT_TRUE(passingGaps(kSecondLessonShape, -1, speed, frames).empty())
                << "a tap of " << frames << " steps clears the second lesson's wall";
        // A touch held for half a second or longer does.
        for (int frames : {32, 60})
            EXPECT_GE(passingGaps(kSecondLessonShape, -1, speed, frames).size(), 3u)
                << "a hold of " << frames << " steps over the second lesson's wall";
    }
}

// The third lesson's tip asks for a stomp and no hit. Its row used to stand 130 to 150 apart: a
// tap that stomped the first passer-by could bounce the hero down right in front of the second,
// too close for any tap to clear it.
TEST_F(TeachLessonShapesTest, ATapStompsTheThirdLessonsFirstWalkerAndAnotherClearsTheNext) {
    for (float speed : {10.0f, 13.0f, 16.0f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        for (int frames : {1, 5, kLongestTap}) {
            // The first passer-by, stomped by a tap at the right moment: 60 units at least.
            std::vector<int> stomping;
            for (int gap = -20; gap <= 400; gap += 20)
                if (knockTry(speed, frames, static_cast<float>(gap), kNoTap).stomped)
                    stomping.push_back(gap);
            EXPECT_GE(stomping.size(), 3u) << "a tap of " << frames << " steps stomps the first at "
                                           << ::testing::PrintToString(stomping);
            // After any such stomp, a tap as the second comes clears it too, and the lesson passes.
            for (int first : stomping) {
                std::vector<int> clearing;
                for (int gap = -20; gap <= 400; gap += 20) {
                    const KnockTry t =
                        knockTry(speed, frames, static_cast<float>(first), static_cast<float>(gap));
                    if (t.stomped && t.passed)
                        clearing.push_back(gap);
                }
                EXPECT_GE(clearing.size(), 3u)
                    << "after a tap of " << frames << " steps at " << first
                    << " stomped the first, the second is cleared by taps at "
                    << ::testing::PrintToString(clearing);
            }
        }
    }
}

} // namespace
