// The player bot's route from an empty data folder, touches and the back key only: the opening,
// the day's reward, the title, the cut-scene, every lesson of the tutorial passed by playing (with
// the touch its tip names, a tap or a hold), the first free run to a death, the relive offer and
// the result, again through the ready screen and the boost view into a run that catches the flying
// hero and fights a sky duel to its end, the result, the ready screen and back to the main menu.
// A second route quits after the first run and starts the game again from the folder on disk.
#include "playthrough/PlayerBot.h"

#include "Classes/data/SettingDomain.h"
#include "Classes/data/UserDomain.h"
#include "kite/input/KTKeypadDispatcher.h"
#include "kite/scheduler/KTScheduler.h"

#include <set>

using namespace kite;

namespace {

using playbot::Gesture;
using playbot::kSecond;

class PlayerBotTest : public playbot::PlayerBot {
protected:
    // Every touch made for a lesson's tip was the touch it names, and there was one.
    void expectTouchesAsNamed(int step, Gesture named) {
        int count = 0;
        for (const auto& [at, frames] : lessonTouches) {
            if (at != step)
                continue;
            ++count;
            EXPECT_EQ(frames <= playbot::kTapFrames, named == Gesture::Tap)
                << "step " << step << ": a touch of " << frames << " frames";
        }
        EXPECT_GT(count, 0) << "step " << step << " was passed without a touch";
    }
};

TEST_F(PlayerBotTest, PlaysTheWholeRouteFromAFreshInstall) {
    ASSERT_TRUE(toTitle());
    ASSERT_TRUE(titleToFirstRun());
    shot("first-run", true);

    // Every lesson, in the tutorial's own order, passed by playing.
    const std::vector<int> steps = playTutorial(600);
    ASSERT_TRUE(tutorialOver()) << "the tutorial stopped at step " << tutorial()->getTeachStep()
                                << " phase " << tutorial()->getPhase() << " after " << steps.size()
                                << " steps\n"
                                << describeRun();
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 4, 10, 3, 11, 5, 13, 7, 12, 9}));
    for (int tip : {0, 1, 2, 3, 5, 6, 7, 9})
        EXPECT_NE(std::find(tipsShown.begin(), tipsShown.end(), tip), tipsShown.end())
            << "tip " << tip << " never showed";
    EXPECT_EQ(data.rowsOnDisk()[DB_TEACH_STATE], std::string("1"));
    // The lessons whose tips name a touch were played with that touch alone, every lesson passed
    // at its first try: a tip naming the wrong touch leaves its lesson unpassed.
    EXPECT_EQ(gesturesRead,
              (std::map<int, Gesture>{
                  {0, Gesture::Tap}, {1, Gesture::Hold}, {5, Gesture::Tap}, {7, Gesture::Hold}}));
    for (const auto& [step, named] : gesturesRead)
        expectTouchesAsNamed(step, named);
    EXPECT_EQ(std::count(tipsShown.begin(), tipsShown.end(), 4), 0) << "a lesson was tried again";

    // The first free run, to a death, the guided relive, a second death and the result.
    play([] { return false; }, 5 * kSecond);
    shot("free-run", true);
    const int offersBefore = static_cast<int>(offers.size());
    // The bot stops jumping: the obstacles end the run.
    wantDeath = true;
    play([&] { return freeRelives > 0; }, 120 * kSecond);
    wantDeath = false;
    ASSERT_EQ(freeRelives, 1) << "no relive offer after a death";
    play([] { return false; }, 2 * kSecond);
    shot("after-relive", true);
    GameResultLayer* result = playToResult(180);
    ASSERT_NE(result, nullptr) << "no result after the relive offer was refused";
    EXPECT_GT(static_cast<int>(offers.size()), offersBefore + 1);
    EXPECT_EQ(result->getResultType(), GameResult_RunResult);
    ticks(kSecond);
    shot("result", false);
    const int bestAfterFirst = user().getDistance();
    EXPECT_GT(bestAfterFirst, 0);

    // Again: the ready screen swaps to the boost view; the start spends a ticket.
    std::vector<KTMenuItem*> items;
    menuItems(result, items);
    KTMenuItem* again = nullptr;
    for (KTMenuItem* item : items)
        if (!again || worldCentre(item).x > worldCentre(again).x)
            again = item;
    ASSERT_NE(again, nullptr);
    playing = false;
    touchNode(again);
    ReadyLayer* ready = nullptr;
    ASSERT_TRUE(until([&] { return (ready = running<ReadyLayer>()) != nullptr; }, 5 * kSecond));
    ticks(kSecond / 4);
    shot("ready", false);
    ticks(kSecond);
    EXPECT_TRUE(ready->getIsPromoteShown()) << "again leads to the boost view";
    shot("boost", false);
    const int tickets = user().getTicket();
    touchNode(ready->getStartItem());
    EXPECT_EQ(user().getTicket(), tickets - 1);
    ASSERT_TRUE(
        until([&] { return map() != nullptr && running<ReadyLayer>() == nullptr; }, 5 * kSecond));

    // A run that catches the flying hero and fights the sky duel to its end, taking the coins on
    // its way as they come.
    play([&] { return map() && map()->isStarted; }, 10 * kSecond);
    shot("second-run", true);
    // It swoops once the run is long enough; the bonus phases and the gauge's bonus flight send
    // it away, and it comes again later. The gauge fills slowly enough that the first or the
    // second swoop is caught.
    int swoops = 0;
    for (int tries = 0; tries < 2 && !map()->isCarried; ++tries) {
        if (!play([&] { return map()->getSuperManPhase() == 4; }, 150 * kSecond))
            break;
        if (++swoops == 1)
            shot("flying-hero-swoops", true);
        play([&] { return map()->isCarried || map()->getSuperManPhase() != 4; }, 40 * kSecond);
    }
    ASSERT_TRUE(map()->isCarried) << "the flying hero was not caught in " << swoops << " swoops\n"
                                  << describeRun();
    // The run's distance counts 40 units a metre.
    EXPECT_LE(DataCenter::getInstance()->getCurRankDomain()->getDistance() / 40, 3000)
        << "caught late, at swoop " << swoops;
    shot("carried", true);
    ASSERT_TRUE(play([&] { return map()->getSuperManState() == 3; }, 20 * kSecond))
        << "the sky duel did not start";
    play([] { return false; }, kSecond);
    shot("sky-duel", true);
    ASSERT_TRUE(play([&] { return !map()->isCarried; }, 90 * kSecond))
        << "the sky duel never ended; " << duelTaps << " taps, carry state "
        << map()->getSuperManState() << "\n"
        << describeRun();
    EXPECT_GT(duelTaps, 0);
    play([] { return false; }, 2 * kSecond);
    shot("after-sky-duel", true);

    // To the result again, the ready screen and the main menu with the back key.
    result = playToResult(240);
    ASSERT_NE(result, nullptr);
    ticks(kSecond);
    shot("result-2", false);
    items.clear();
    menuItems(result, items);
    KTMenuItem* toReady = nullptr;
    for (KTMenuItem* item : items)
        if (!toReady || worldCentre(item).x < worldCentre(toReady).x)
            toReady = item;
    playing = false;
    touchNode(toReady);
    ASSERT_TRUE(until([&] { return (ready = running<ReadyLayer>()) != nullptr; }, 5 * kSecond));
    ticks(kSecond);
    shot("ready-2", false);
    pressBack();
    ASSERT_TRUE(until([&] { return running<MainMenuLayer>() != nullptr; }, 5 * kSecond));
    ticks(kSecond);
    shot("main-menu", false);
    EXPECT_TRUE(itemTipShot) << "no item was picked up in two runs";

    // The shop, which the game opens with `skyrun --screen shop`; the back key leaves it for the
    // main menu.
    quitAndRelaunch("shop");
    ticks(kSecond);
    shot("shop", false);
    pressBack();
    ASSERT_TRUE(until([&] { return running<MainMenuLayer>() != nullptr; }, 10 * kSecond));
}

} // namespace

// The first run of a fresh install, the sound switched off in the pause dialog on the way; then
// the game quits and starts again from the folder on disk, and finds what it left.
TEST_F(PlayerBotTest, StartsAgainWithTheFirstRunsRecords) {
    tipShots = false;
    ASSERT_TRUE(playThroughTheTutorial());

    // The pause button, the sound switch, and back to the run.
    TopLayer* top = DataCenter::getInstance()->getTopLayer();
    ASSERT_NE(top, nullptr);
    const bool soundWasOn = DataCenter::getInstance()->getSettingDomain().getIsSoundOn();
    playing = false;
    if (touching)
        lift();
    touchNode(top->getPauseItem());
    ticks(kSecond / 2);
    GameResultLayer* pause = findChild<GameResultLayer>(top);
    ASSERT_NE(pause, nullptr) << "the pause button opened no dialog";
    EXPECT_EQ(pause->getResultType(), GameResult_Pause);
    shot("pause", false);
    touchNode(pause->getSoundItem());
    ticks(kSecond / 4);
    touchNode(pause->getResumeItem());
    ticks(kSecond / 4);
    ASSERT_EQ(findChild<GameResultLayer>(top), nullptr);
    EXPECT_NE(DataCenter::getInstance()->getSettingDomain().getIsSoundOn(), soundWasOn);

    GameResultLayer* result = playToResult(240);
    ASSERT_NE(result, nullptr);
    ticks(kSecond);
    UserDomain& left = user();
    const int coins = left.getGoldCount();
    const int best = left.getDistance();
    const int tickets = left.getTicket();
    const bool music = DataCenter::getInstance()->getSettingDomain().getIsMusicOn();
    const bool sound = DataCenter::getInstance()->getSettingDomain().getIsSoundOn();
    EXPECT_GT(best, 0);

    quitAndRelaunch();
    ASSERT_TRUE(until([&] { return running<MainMenuLayer>() != nullptr; }, 30 * kSecond));
    ticks(2 * kSecond);
    shot("relaunched", false);
    UserDomain& found = user();
    EXPECT_EQ(found.getGoldCount(), coins);
    EXPECT_EQ(found.getDistance(), best);
    EXPECT_EQ(found.getTicket(), tickets);
    EXPECT_EQ(DataCenter::getInstance()->getSettingDomain().getIsMusicOn(), music);
    EXPECT_EQ(DataCenter::getInstance()->getSettingDomain().getIsSoundOn(), sound);
    EXPECT_TRUE(tutorialOver()) << "the tutorial starts again after a relaunch";
}

// The first lesson's tip pauses the first run. A player who pauses there and resumes (the back
// key twice) finds the run still waiting under the tip; closing the tip goes on.
TEST_F(PlayerBotTest, APauseOverALessonsTipLeavesTheRunWaitingForTheTip) {
    tipShots = false;
    ASSERT_TRUE(toTitle());
    ASSERT_TRUE(titleToFirstRun());
    ASSERT_TRUE(play([&] { return onScreen<TeachTipLayer>() != nullptr; }, 60 * kSecond))
        << describeRun();
    playing = false;
    kite::KTScheduler* scheduler = director->getScheduler();
    MajorRole* hero = getRunHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(scheduler->isTargetPaused(map()));
    pressBack();
    ticks(kSecond / 2);
    TopLayer* top = DataCenter::getInstance()->getTopLayer();
    ASSERT_NE(findChild<GameResultLayer>(top), nullptr) << "the back key opened no pause dialog";
    pressBack();
    ticks(kSecond / 2);
    EXPECT_EQ(findChild<GameResultLayer>(top), nullptr) << "the back key left the pause dialog";
    const float x = hero->getPositionX();
    ticks(kSecond);
    EXPECT_TRUE(scheduler->isTargetPaused(map())) << "the run went on under the tip";
    EXPECT_FLOAT_EQ(hero->getPositionX(), x);
    EXPECT_NE(onScreen<TeachTipLayer>(), nullptr);
    // The tip closed as it asks, the run goes on.
    ASSERT_TRUE(play([&] { return onScreen<TeachTipLayer>() == nullptr; }, 10 * kSecond));
    ticks(kSecond);
    EXPECT_FALSE(scheduler->isTargetPaused(map()));
    EXPECT_GT(hero->getPositionX(), x);
}

namespace {

// The lessons that lay their obstacle before their tip shows: the step, its tip and whether it
// lays a shape (with an obstacle) or a character.
struct LaidLesson {
    int step;
    int tip;
    bool shape;
};
constexpr LaidLesson kLaidLessons[] = {{3, 3, false}, {5, 6, true}, {7, 7, true}};

const LaidLesson* laidLesson(int step) {
    for (const LaidLesson& lesson : kLaidLessons)
        if (lesson.step == step)
            return &lesson;
    return nullptr;
}

// A road on which a death falls between a lesson's lay and its tip.
constexpr unsigned kDeathBeforeTipSeed = 13;

} // namespace

// A player who stops jumping at the end of the free stretches and in the lessons (step 7 once its
// shape is laid) runs into what is left on the road and dies: the dying hero slides on past the
// lesson, and the relive puts it back on its feet. Each lesson's tip still shows with its
// obstacle ahead, and the lesson lasts until the hero has met it.
TEST_F(PlayerBotTest, ALessonsTipShowsWithItsObstacleAheadAfterARelive) {
    tipShots = false;
    GameTools::getInstance()->seedRandom(kDeathBeforeTipSeed);
    ASSERT_TRUE(toTitle());
    ASSERT_TRUE(titleToFirstRun());

    std::set<int> diedIn;      // lessons whose hero died with the lesson laid, before its tip
    std::set<int> tipsChecked; // lessons whose tip was seen
    unsigned int seenTip = 0;
    // Where the obstacle the last lesson tip showed stands, until the hero is past it.
    float shownX = -1;
    int shownStep = -1;
    play(
        [&] {
            MapLayer* m = map();
            MajorRole* hero = getRunHero();
            if (!m || !hero)
                return tutorialOver();
            const int step = tutorial()->getTeachStep();
            const int phase = tutorial()->getPhase();
            const LaidLesson* lesson = laidLesson(step);
            MapBgNode* road = m->getMainBgNode();
            KTNode* marker = road ? road->getChildByTag(1009) : nullptr;
            TeachTipLayer* tip = onScreen<TeachTipLayer>();
            const bool pending = lesson && !tipsChecked.count(step);
            const bool stretchEnd = (step == 10 && phase >= 1) || (step == 11 && phase >= 3) ||
                                    (step == 13 && phase >= 3);
            const bool dying = hero->getIsDead() || hero->getState() == kHeroDie;
            // The relive offer is answered as by a player who wants to go on.
            if (dying) {
                if (wantDeath && pending && marker)
                    diedIn.insert(step);
                wantDeath = false;
            } else if (!tip && (stretchEnd || (pending && (step != 7 || marker)))) {
                wantDeath = true;
            }
            if (tip && tip->m_objectId != seenTip) {
                seenTip = tip->m_objectId;
                wantDeath = false;
                if (pending && tip->getTipType() == lesson->tip) {
                    tipsChecked.insert(step);
                    const float heroX = hero->getPositionX();
                    const float reach = hero->getHitRect().getMaxX();
                    EXPECT_TRUE(marker && marker->getPositionX() > heroX)
                        << "tip " << lesson->tip << " shows with its lesson behind the hero\n"
                        << describeRun();
                    bool ahead = false;
                    if (lesson->shape) {
                        shownX = -1;
                        for (KTNode* node : m->boards) {
                            auto* board = static_cast<ItemSprite*>(node);
                            if (!board->getIsHit() && board->getCollisionRect().getMinX() > reach &&
                                (shownX < 0 || board->getPositionX() < shownX))
                                shownX = board->getPositionX();
                        }
                        ahead = shownX >= 0;
                        shownStep = step;
                    } else {
                        // Step 3's character walks ahead of the hero; its lesson ends by distance.
                        for (Npc* npc : m->groundNpcs)
                            ahead =
                                ahead || (npc->getNpcType() == 10 && npc->getPositionX() > heroX);
                    }
                    EXPECT_TRUE(ahead)
                        << "tip " << lesson->tip << " shows with nothing of its lesson ahead\n"
                        << describeRun();
                }
            }
            // The lesson does not end before the hero has met the obstacle its tip showed.
            if (shownX >= 0 && hero->getPositionX() > shownX) {
                shownX = -1;
            } else if (shownX >= 0 && step != shownStep) {
                ADD_FAILURE() << "step " << shownStep << " ended before its obstacle was met";
                shownX = -1;
            }
            return tutorialOver();
        },
        600 * kSecond);
    ASSERT_TRUE(tutorialOver()) << describeRun();
    EXPECT_EQ(tipsChecked, (std::set<int>{3, 5, 7}));
    // The route met what it is about.
    EXPECT_FALSE(diedIn.empty()) << "no hero died with a lesson laid before its tip";
    EXPECT_GE(freeRelives, 1);
}
