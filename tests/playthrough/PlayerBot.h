#pragma once

// A player bot: plays the game from a fresh install as a player does, with touches through the GL
// view (as the Linux layer hands on the mouse) and the back key, nothing else. It reads the screen
// (the scene graph and the run's state) to decide where and when to touch: it closes the tips,
// jumps the obstacles, lands on the characters, catches the flying hero and taps the sky duel's
// enemy. A lesson whose tip names a touch (a tap or a hold) is played with that touch only. Frames
// are drawn only for the screenshots; each screenshot is checked for missing resources logged since
// the last one, for flat regions the screen does not draw on purpose and, in a run, for black bands
// across the game view.

#include "layout/ScreenChecks.h"
#include "menus/ScreenTestSupport.h"
#include "playthrough/QuitGame.h"
#include "run/TeachTipWords.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/CurRankDomain.h"
#include "Classes/data/RewardGrant.h"
#include "Classes/data/UserDomain.h"
#include "Classes/hud/CGLayer.h"
#include "Classes/hud/GameResultLayer.h"
#include "Classes/hud/TopLayer.h"
#include "Classes/menus/DailyLogLayer.h"
#include "Classes/menus/MainMenuLayer.h"
#include "Classes/menus/OpenGameLayer.h"
#include "Classes/menus/ReadyLayer.h"
#include "Classes/menus/TipLayer.h"
#include "Classes/run/FlyNpc.h"
#include "Classes/run/ItemManager.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "Classes/run/ItemSprite.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/MapBgNode.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/Npc.h"
#include "Classes/run/RunScene.h"
#include "Classes/run/SkyLayer.h"
#include "Classes/run/TeachFlowManager.h"
#include "Classes/run/TeachMaskLayer.h"
#include "Classes/run/TeachTipLayer.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/draw/KTClippingNode.h"
#include "kite/menus/KTMenuItem.h"
#include "kite/platform/KTPlatform.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTextureCache.h"
#include "proj.linux/GameLinks.h"
#include "proj.linux/ScreenScenes.h"

namespace playbot {

// Where the hero taps the road: clear of the display's buttons.
constexpr float kRoadTapX = 400;
constexpr float kRoadTapY = 200;

// The touch a tip asks for: a tap, released within 0.15 s (9 frames), or a hold, kept longer; any
// touch where it names neither.
enum class Gesture { Any, Tap, Hold };
constexpr int kTapFrames = 9;
// Frames of 1/60 s.
constexpr int kSecond = 60;

class PlayerBot : public menutest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The wallet takes the rewards, as at launch.
        RewardGrant::set(nullptr);
        TeachFlowManager::purgeInstance();
        ItemManager::purgeInstance();
        RunScene::clearRunQueues();
        // Each test's shots in a folder of its own, named after the test: a test clears its
        // folder at its first shot, and would clear another's.
        if (const char* dir = std::getenv("SKYRUN_SHOTS_DIR"); dir && *dir)
            shotsDir = std::string(dir) + "/" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The words by which a tip names a touch, as a player reads them.
        gestureWords = {{"点击", Gesture::Tap}, {"按住", Gesture::Hold}};
    }
    void TearDown() override {
        if (touching)
            lift();
        TeachFlowManager::purgeInstance();
        ScreenTest::TearDown();
        ItemManager::purgeInstance();
        RunScene::clearRunQueues();
    }

    // The game as the application starts it.
    void launch() {
        RunScene::install();
        installGameLinks();
        kite::KTScene* scene = OpenGameLayer::scene();
        ASSERT_NE(scene, nullptr);
        director->runWithScene(scene);
    }

    // The game quits (the director ends and every singleton goes, as with the process) and
    // starts again over the same writable folder; with a screen name, as `skyrun --screen NAME`.
    void quitAndRelaunch(const std::string& screen = "") {
        if (touching)
            lift();
        playing = false;
        director = playthrough::quitGame(director);
        if (screen.empty()) {
            launch();
            return;
        }
        RunScene::install();
        installGameLinks();
        kite::KTScene* named = createNamedScreen(screen);
        ASSERT_NE(named, nullptr) << screen;
        director->runWithScene(named);
    }

    // ---- frames, touches, screenshots

    // One frame of the game, then the bot's look at the run. The scene is drawn only when asked.
    void tick(bool draw = false) {
        SimulatedStore::getInstance()->tick();
        kite::KTScene* scene = draw ? nullptr : director->getRunningScene();
        if (scene) {
            scene->retain();
            scene->setVisible(false);
        }
        frame();
        if (scene) {
            scene->setVisible(true);
            scene->release();
        }
        ++frameNo;
        if (afterFrame)
            afterFrame();
        if (playing)
            playRunFrame();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            tick();
    }
    // Frames until the condition holds, at most limit; false when it never did.
    bool until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            tick();
        }
        return done();
    }

    // A finger down and up at a point in GL coordinates (origin bottom left), as the mouse's.
    void touchDown(float x, float y) {
        int id = 0;
        float xs = x;
        float ys = static_cast<float>(kitetest::kGLTestHeight) - y;
        director->getOpenGLView()->handleTouchesBegin(1, &id, &xs, &ys);
        touching = true;
        touchX = x;
        touchY = y;
    }
    void lift() {
        int id = 0;
        float xs = touchX;
        float ys = static_cast<float>(kitetest::kGLTestHeight) - touchY;
        director->getOpenGLView()->handleTouchesEnd(1, &id, &xs, &ys);
        touching = false;
    }
    void touchAt(float x, float y) {
        if (touching)
            lift();
        touchDown(x, y);
        tick();
        lift();
        tick();
    }
    // A touch at the middle of a node, where a player sees it.
    void touchNode(kite::KTNode* node) {
        ASSERT_NE(node, nullptr);
        const kite::KTSize size = node->getContentSize();
        const kite::KTPoint at =
            node->convertToWorldSpace(kite::KTPoint(size.width / 2, size.height / 2));
        touchAt(at.x, at.y);
    }

    // The longest run of rows of the frame that are black from edge to edge.
    static int longestBlackBand(const std::vector<kite::ktColor4B>& pixels, int w, int h) {
        int longest = 0;
        int band = 0;
        for (int y = 0; y < h; ++y) {
            bool black = true;
            for (int x = 0; x < w && black; ++x) {
                const kite::ktColor4B& c = pixels[static_cast<size_t>(y) * w + x];
                black = c.r < 6 && c.g < 6 && c.b < 6;
            }
            band = black ? band + 1 : 0;
            longest = std::max(longest, band);
        }
        return longest;
    }

    // The last run's shots go, so the folder shows this run alone.
    void clearOldShots() {
        for (const auto& entry : std::filesystem::directory_iterator(shotsDir))
            if (entry.is_regular_file() && entry.path().extension() == ".png")
                std::filesystem::remove(entry.path());
    }

    // A hit in the sky duel blacks the scenery out for a moment, on purpose: every picture of a
    // scenery layer is clear while the hero is carried.
    bool sceneryFlashed() {
        MapLayer* m = map();
        if (!m || !m->isCarried)
            return false;
        for (MapBgNode* layer : m->getBgLayers()) {
            if (layer->getKind() != 0 || !layer->getChildren())
                continue;
            bool shown = false;
            kite::KTObject* child = nullptr;
            KTARRAY_FOREACH(layer->getChildren(), child) {
                auto* colour = dynamic_cast<kite::KTRGBAProtocol*>(child);
                shown = shown || (colour && colour->getOpacity() > 0);
            }
            if (!shown)
                return true;
        }
        return false;
    }

    // Draws a frame, saves it as NN-screen.png when shots are asked for, and checks it. A shot of
    // a run waits out a flash of the scenery.
    void shot(const std::string& screen, bool inRun) {
        if (inRun)
            until([&] { return !sceneryFlashed(); }, 3 * 60);
        tick(true);
        ++shotNo;
        char name[96];
        std::snprintf(name, sizeof(name), "%02d-%s.png", shotNo, screen.c_str());
        const int w = kitetest::kGLTestWidth;
        const int h = kitetest::kGLTestHeight;
        std::vector<kite::ktColor4B> pixels = kitetest::readPixels(0, 0, w, h);
        if (!shotsDir.empty()) {
            std::filesystem::create_directories(shotsDir);
            if (shotNo == 1)
                clearOldShots();
            kite::ktWritePNGFile(shotsDir + "/" + name,
                                 reinterpret_cast<const unsigned char*>(pixels.data()), w, h, true);
        }
        shots.push_back(name);
        if (inRun) {
            EXPECT_LE(longestBlackBand(pixels, w, h), 8)
                << name << ": a band of the game view is black from edge to edge";
        }
        for (const std::string& flat : screenchecks::checkBlank(name))
            ADD_FAILURE() << flat;
        const int missing = missingResourceLines();
        EXPECT_EQ(missing, missingSeen) << "missing resources logged before " << name << "\n"
                                        << logSoFar().substr(logSeen);
        missingSeen = missing;
        logSeen = logSoFar().size();
        const int toasts = data.hooks.count("Show_Toast");
        EXPECT_EQ(toasts, toastsSeen) << "a missing-file toast before " << name;
        toastsSeen = toasts;
    }

    // ---- what is on screen

    template <typename T>
    T* onScreen() {
        kite::KTScene* scene = director->getRunningScene();
        if (!scene || !scene->getChildren())
            return nullptr;
        for (unsigned i = 0; i < scene->getChildrenCount(); ++i) {
            auto* layer = static_cast<kite::KTNode*>(scene->getChildren()->objectAtIndex(i));
            if (auto* found = dynamic_cast<T*>(layer))
                return found;
            for (unsigned j = 0; j < layer->getChildrenCount(); ++j)
                if (auto* found = dynamic_cast<T*>(layer->getChildren()->objectAtIndex(j)))
                    return found;
        }
        return nullptr;
    }
    // Every menu item under a node, shown or not.
    static void menuItems(kite::KTNode* node, std::vector<kite::KTMenuItem*>& out) {
        if (auto* item = dynamic_cast<kite::KTMenuItem*>(node))
            out.push_back(item);
        for (unsigned i = 0; node && i < node->getChildrenCount(); ++i)
            menuItems(static_cast<kite::KTNode*>(node->getChildren()->objectAtIndex(i)), out);
    }
    static kite::KTPoint worldCentre(kite::KTNode* node) {
        const kite::KTSize size = node->getContentSize();
        return node->convertToWorldSpace(kite::KTPoint(size.width / 2, size.height / 2));
    }

    MapLayer* map() { return DataCenter::getInstance()->getMapLayer(); }
    TeachFlowManager* tutorial() { return TeachFlowManager::getInstance(); }
    bool tutorialOver() { return tutorial()->getTeachOver() != 0; }

    // ---- the run

    // What the run looks like, for the failure messages.
    std::string describeRun() {
        MapLayer* m = map();
        MajorRole* hero = getRunHero();
        if (!m || !hero)
            return "no run on screen";
        char line[256];
        std::snprintf(line, sizeof(line),
                      "step %d phase %d; hero x %.0f y %.0f state %d speed %.1f moving %d dead %d; "
                      "view right %.0f; started %d running %d; jumps %d\n",
                      tutorial()->getTeachStep(), tutorial()->getPhase(), hero->getPositionX(),
                      hero->getPositionY(), hero->getState(), hero->getSpeed(), hero->getIsMoving(),
                      hero->getIsDead(), m->camera.getViewRight(), m->isStarted, m->isRunning(),
                      jumps);
        std::string text = line;
        if (Role* flyer = m->superMan) {
            std::snprintf(line, sizeof(line),
                          "  flying hero phase %d x %.0f y %.0f shown %d; pick-ups %d ready %d "
                          "milestone %d of %d; run distance %d; bonus %d carried %d\n",
                          m->getSuperManPhase(), flyer->getPositionX(), flyer->getPositionY(),
                          flyer->isVisible(), m->superManCount, m->superManReady,
                          m->milestoneDistance, m->getMilestoneDistance(),
                          DataCenter::getInstance()->getCurRankDomain()->getDistance(),
                          m->isBonusPhase, m->isCarried);
            text += line;
        }
        for (Npc* npc : m->groundNpcs) {
            std::snprintf(line, sizeof(line), "  character kind %d x %.0f state %d tag %d\n",
                          npc->getNpcType(), npc->getPositionX(), npc->getState(), npc->getTag());
            text += line;
        }
        if (MapBgNode* road = m->getMainBgNode())
            text += road->getChildByTag(1009) ? "  the marker is on the road\n"
                                              : "  no marker on the road\n";
        return text;
    }

    // What the bot meets on the road: its box now and how far it moves a frame.
    struct Thing {
        kite::KTRect box;
        float speed;
        int kind; // 0 board, 1 character, 2 boom pig, 3 the flying hero to catch
    };

    // The hero's path with a touch held for hold frames after delay frames of running (no touch
    // at all when jump is false). The physics are the hero's own: a touch on the ground jumps, a
    // held touch lowers gravity and glides the fall. The score: 0 a hit, or the thing to pass
    // (index mustPass) not passed by the landing; 1 nothing met; 2 a character landed on; 3 the
    // flying hero caught. With no jump, firstHit gets the first thing run into (-1 for none).
    int rate(MajorRole* hero, const std::vector<Thing>& things, int delay, int hold, bool jump,
             int mustPass, int* firstHit = nullptr) {
        const kite::KTRect start = hero->getHitRect();
        const float ground = MajorRole::kGroundLine;
        const float speed = hero->giantFlag ? (hero->isRushing() ? 40.f : 18.f) : hero->getSpeed();
        const float y0 = hero->getPositionY();
        const float baseVs = hero->getBaseVerticalSpeed();
        const float baseG = hero->getBaseGravity();
        float y = y0;
        float vs = baseVs;
        float g = baseG;
        int state = 2;
        bool held = false;
        int score = 1;
        bool passed = mustPass < 0;
        int landedAt = -1;
        bool landedOn = false;
        if (firstHit)
            *firstHit = -1;
        metScratch.assign(things.size(), 0);
        for (int k = 0; k < delay + 150; ++k) {
            if (jump && k == delay) {
                state = 3;
                held = true;
                g = baseG * 0.4f;
                vs = baseVs;
            }
            if (held && k >= delay + hold) {
                held = false;
                g = baseG;
            }
            const float dx = speed * static_cast<float>(k + 1);
            const kite::KTRect me(start.origin.x + dx, start.origin.y + (y - y0), start.size.width,
                                  start.size.height);
            for (size_t i = 0; i < things.size(); ++i) {
                const Thing& t = things[i];
                kite::KTRect box = t.box;
                box.origin.x += t.speed * static_cast<float>(k + 1);
                if (!passed && static_cast<int>(i) == mustPass && me.getMinX() > box.getMaxX())
                    passed = true;
                if (metScratch[i] || !me.intersectsRect(box))
                    continue;
                metScratch[i] = 1;
                if (t.kind == 3) {
                    score = 3;
                    passed = true;
                    continue;
                }
                if (t.kind == 0 || state != 4) {
                    if (firstHit && *firstHit < 0)
                        *firstHit = static_cast<int>(i);
                    if (jump)
                        return 0;
                    continue;
                }
                // Landed on it: the hero bounces up at the speed it fell, and must come down
                // clear of the rest (a character knocked down while the hero runs into the next
                // one is no lesson passed).
                if (static_cast<int>(i) != mustPass && !passed)
                    return 0;
                landedOn = true;
                state = 3;
                continue;
            }
            if (state == 3) {
                if (vs <= 0) {
                    vs = 0;
                    state = 4;
                } else {
                    y += vs;
                    vs -= g;
                }
            } else if (state == 4) {
                if (y <= ground) {
                    state = 2;
                    y = ground;
                    landedAt = k;
                } else {
                    vs = std::min(vs, baseVs);
                    y -= vs;
                    vs = held && hero->getIsFormOn() && !hero->giantFlag ? 2.5f : vs + g;
                }
            }
            // After the landing a few running frames show what it runs into at once.
            if (landedAt >= 0 && k - landedAt > 12)
                break;
            if (!jump && k >= 120)
                break;
        }
        if (!passed)
            return 0;
        if (landedOn && score < 3) {
            // Past the lessons a clean jump over beats a bounce off a group's first member.
            return preferLanding ? value(2) : value(1) - 32;
        }
        return value(score);
    }
    // A path's worth: what it meets first. Coins count for nothing: the bot takes those on its
    // path and neither steers around them nor goes after them.
    static int value(int score) { return score * 64; }

    static kite::KTRect grown(kite::KTRect box, float by) {
        box.origin.x -= by;
        box.origin.y -= by;
        box.size.width += 2 * by;
        box.size.height += 2 * by;
        return box;
    }

    // The things ahead of the hero, within the next two seconds of running.
    void gatherThings(MapLayer* m, MajorRole* hero, std::vector<Thing>& things) {
        things.clear();
        const float heroX = hero->getPositionX();
        const float reach = heroX + 1600;
        auto near = [&](const kite::KTRect& box) {
            return box.getMaxX() > heroX - 200 && box.getMinX() < reach;
        };
        for (kite::KTNode* node : m->boards) {
            auto* board = static_cast<ItemSprite*>(node);
            if (board->getIsHit())
                continue;
            // A margin for what the model of the hero's path leaves out (its poses in the air).
            const kite::KTRect box = grown(board->getCollisionRect(), 12);
            if (near(box))
                things.push_back({box, 0, 0});
        }
        for (kite::KTNode* node : m->specialItems) {
            auto* pig = static_cast<ItemSprite*>(node);
            if (pig->getIsHit())
                continue;
            const kite::KTRect box = pig->getCollisionRect();
            if (near(box))
                things.push_back({box, 0, 2});
        }
        for (std::vector<Npc*>* list : {&m->groundNpcs, &m->crowdNpcs}) {
            for (Npc* npc : *list) {
                const int state = npc->getState();
                if (!npc->getIsMoving() && state != 7 && state != 10)
                    continue;
                if (npc->getNpcType() == 6 && state == 2)
                    continue;
                const kite::KTRect box =
                    grown(npc->getNpcType() == 10 ? npc->boundingBox() : npc->getHitRect(), 6);
                if (!near(box))
                    continue;
                const float speed = npc->getDirection() == 1 ? -3.f : npc->getSpeed();
                things.push_back({box, speed, 1});
            }
        }
        auto* flyer = m->superMan;
        const bool swooping = flyer && m->getSuperManPhase() == 4 && flyer->isVisible();
        if (swooping)
            things.push_back({flyer->boundingBox(), hero->getSpeed() - 1, 3});
    }

    // The hero's moves for one frame: on the ground it picks, among jumps now or later with
    // touches held for a few lengths, the ones that meet nothing (or land on a character, or
    // catch the flying hero), and jumps in the middle of the window in which such a jump works.
    void steerHero(MapLayer* m, MajorRole* hero) {
        const int state = hero->getState();
        if (touching && frameNo >= releaseAt && state != 8) {
            lift();
        }
        if (state == 8) {
            // Flying: hold to rise, let go to sink; the middle of the sky is safe.
            const float y = hero->getPositionY();
            if (!touching && y < 200)
                touchDown(kRoadTapX, kRoadTapY);
            else if (touching && y > 260)
                lift();
            return;
        }
        const bool onGround = hero->getPositionY() <= MajorRole::kGroundLine + 5 && state != 3 &&
                              state != 13 && hero->getIsMoving();
        if (!onGround || touching) {
            return;
        }
        if (wantDeath) {
            // Stops jumping: the next obstacles do the rest.
            return;
        }
        gatherThings(m, hero, things);
        preferLanding = !tutorialOver();
        int first = -1;
        const int stay = rate(hero, things, 0, 0, false, -1, &first);
        if (first < 0 && stay >= value(1) && !hasTarget(things)) {
            windowFrames = 0;
            return;
        }
        // A jump must pass the first thing the run would meet; with none, it must do better than
        // running on (catch the flying hero).
        const int least = first >= 0 ? 1 : stay + 1;
        // The touch lengths tried: those of the gesture the lesson's tip names.
        static const std::vector<int> taps = {1, 3, 6, kTapFrames};
        static const std::vector<int> longHolds = {20, 32, 60};
        static const std::vector<int> anyHolds = {1, 6, 12, 20, 32, 60};
        const Gesture asked = askedGesture();
        const std::vector<int>& holds = asked == Gesture::Tap    ? taps
                                        : asked == Gesture::Hold ? longHolds
                                                                 : anyHolds;
        int bestScore = 0;
        int bestHold = 1;
        int bestRun = 0;
        for (int hold : holds) {
            const int now = rate(hero, things, 0, hold, true, first);
            if (now < least)
                continue;
            int run = 1;
            while (run < 40 && rate(hero, things, run, hold, true, first) >= now)
                ++run;
            if (now > bestScore || (now == bestScore && run > bestRun)) {
                bestScore = now;
                bestHold = hold;
                bestRun = run;
            }
        }
        if (bestScore == 0) {
            windowFrames = 0;
            return;
        }
        // A later jump that scores higher is worth waiting for.
        for (int hold : holds)
            for (int later = 1; later < 40; later += 3)
                if (rate(hero, things, later, hold, true, first) > bestScore) {
                    windowFrames = 0;
                    return;
                }
        // The middle of the window in which the jump works.
        if (windowFrames + 1 < bestRun) {
            ++windowFrames;
            return;
        }
        windowFrames = 0;
        touchDown(kRoadTapX, kRoadTapY);
        releaseAt = frameNo + bestHold;
        ++jumps;
        if (asked != Gesture::Any)
            lessonTouches.push_back({tutorial()->getTeachStep(), bestHold});
    }

    // The gesture the last tip named, while the tutorial stays at the step that showed it.
    Gesture askedGesture() {
        if (gestureStep < 0 || tutorialOver() || tutorial()->getTeachStep() != gestureStep)
            return Gesture::Any;
        return gesture;
    }

    // Reads a tip as a player does: which picture it shows, and which touch its words name (the
    // words of the pictures are those the manifests draw into them).
    void readTip(TeachTipLayer* tip) {
        static const std::map<std::string, std::string> words = teachtips::tipWords();
        kite::KTNode* panel = tip->getPanel();
        std::string picture;
        for (unsigned i = 0; panel && i < panel->getChildrenCount() && picture.empty(); ++i) {
            auto* sprite = dynamic_cast<kite::KTSprite*>(panel->getChildren()->objectAtIndex(i));
            for (const auto& [name, text] : words) {
                const std::string path = std::string(teachtips::kTipFolder) + name;
                kite::KTTexture2D* shown =
                    kite::KTTextureCache::sharedTextureCache()->textureForKey(path.c_str());
                if (sprite && shown && sprite->getTexture() == shown)
                    picture = name;
            }
        }
        if (picture.empty())
            return;
        std::vector<Gesture> named;
        for (const auto& [word, touch] : gestureWords)
            if (words.at(picture).find(word) != std::string::npos)
                named.push_back(touch);
        if (named.size() > 1)
            ADD_FAILURE() << picture << " names more than one touch: " << words.at(picture);
        if (named.size() == 1) {
            gesture = named.front();
            gestureStep = tutorial()->getTeachStep();
            gesturesRead[gestureStep] = gesture;
        }
    }
    static bool hasTarget(const std::vector<Thing>& things) {
        for (const Thing& t : things)
            if (t.kind == 3)
                return true;
        return false;
    }

    // Closes what the run shows and steers the hero, once a frame while playing.
    void playRunFrame() {
        MapLayer* m = map();
        if (!m)
            return;
        lookForItemTip();
        if (handleDialogs())
            return;
        MajorRole* hero = getRunHero();
        if (!hero || hero->getIsDead())
            return;
        if (m->isCarried) {
            if (touching)
                lift();
            if (fightsDuel)
                tapEnemy();
            return;
        }
        steerHero(m, hero);
    }

    // The first tip of an item picked up (magnet, shield, power), shot as it stands.
    void lookForItemTip() {
        TopLayer* top = DataCenter::getInstance()->getTopLayer();
        if (!tipShots || itemTipShot || !top || !shotLater.empty())
            return;
        kite::KTTextureCache* cache = kite::KTTextureCache::sharedTextureCache();
        for (const char* name :
             {"itemtip_lodestone.png", "itemtip_shield.png", "itemtip_power.png"}) {
            const std::string path = std::string("images/Scene/MainGame/effect/") + name;
            kite::KTTexture2D* texture = cache->textureForKey(path.c_str());
            for (unsigned i = 0; texture && i < top->getChildrenCount(); ++i) {
                auto* tip = dynamic_cast<kite::KTSprite*>(top->getChildren()->objectAtIndex(i));
                if (tip && tip->getTexture() == texture) {
                    itemTipShot = true;
                    // Once it has slid in.
                    shotLater = "item-tip";
                    shotAt = frameNo + 30;
                    return;
                }
            }
        }
    }

    kite::KTNode* pauseButton() {
        TopLayer* top = DataCenter::getInstance()->getTopLayer();
        return top ? top->getPauseItem() : nullptr;
    }

    // The largest part of r that over leaves uncovered, as one rectangle: what lies below,
    // above, left or right of it.
    static kite::KTRect uncovered(const kite::KTRect& r, const kite::KTRect& over) {
        const kite::KTRect covered = layoutcheck::intersection(r, over);
        if (covered.size.width <= 0 || covered.size.height <= 0)
            return r;
        const kite::KTRect parts[] = {
            layoutcheck::intersection(r, kite::KTRect(r.getMinX(), r.getMinY(), r.size.width,
                                                      over.getMinY() - r.getMinY())),
            layoutcheck::intersection(r, kite::KTRect(r.getMinX(), over.getMaxY(), r.size.width,
                                                      r.getMaxY() - over.getMaxY())),
            layoutcheck::intersection(r, kite::KTRect(r.getMinX(), r.getMinY(),
                                                      over.getMinX() - r.getMinX(), r.size.height)),
            layoutcheck::intersection(r, kite::KTRect(over.getMaxX(), r.getMinY(),
                                                      r.getMaxX() - over.getMaxX(), r.size.height)),
        };
        kite::KTRect best(r.getMinX(), r.getMinY(), 0, 0);
        for (const kite::KTRect& part : parts)
            if (part.size.width > 0 && part.size.height > 0 &&
                part.size.width * part.size.height > best.size.width * best.size.height)
                best = part;
        return best;
    }

    // The sky duel: taps on the flying enemy while the duel is on, on the part of it a player
    // sees: inside the window and not under the duel's bar or the display's pause button.
    void tapEnemy() {
        SkyLayer* sky = DataCenter::getInstance()->getSkyLayer();
        MapLayer* m = map();
        if (!sky || !sky->flyNpc || !m || m->getSuperManState() != 3 || frameNo < nextTap)
            return;
        FlyNpc* enemy = sky->flyNpc;
        kite::KTRect shown = layoutcheck::intersection(
            layoutcheck::worldBox(enemy->getParent(), enemy->boundingBox()),
            kite::KTRect(0, 0, static_cast<float>(kitetest::kGLTestWidth),
                         static_cast<float>(kitetest::kGLTestHeight)));
        for (kite::KTNode* cover : {static_cast<kite::KTNode*>(sky->hudFrame), pauseButton()}) {
            if (!cover)
                continue;
            const kite::KTSize size = cover->getContentSize();
            kite::KTRect over =
                layoutcheck::worldBox(cover, kite::KTRect(0, 0, size.width, size.height));
            // The pause button takes touches a little beyond its picture.
            if (cover != sky->hudFrame)
                over = kite::KTRect(over.getMinX() - 10, over.getMinY() - 10, over.size.width + 20,
                                    over.size.height + 20);
            shown = uncovered(shown, over);
        }
        if (shown.size.width < 2 || shown.size.height < 2)
            return;
        const kite::KTPoint at(shown.getMidX(), shown.getMidY());
        nextTap = frameNo + 12;
        duelTaps++;
        int id = 0;
        float xs = at.x;
        float ys = static_cast<float>(kitetest::kGLTestHeight) - at.y;
        director->getOpenGLView()->handleTouchesBegin(1, &id, &xs, &ys);
        director->getOpenGLView()->handleTouchesEnd(1, &id, &xs, &ys);
    }

    // The tutorial's tips and mask, the end-of-run offers (the free first relive is shown the way
    // by a mask too): true while one is open.
    bool handleDialogs() {
        TopLayer* top = DataCenter::getInstance()->getTopLayer();
        if (TeachTipLayer* tip = onScreen<TeachTipLayer>()) {
            if (touching) {
                lift();
                return true;
            }
            if (tip->m_objectId != lastTip) {
                lastTip = tip->m_objectId;
                tipSeenAt = frameNo;
                tipsShown.push_back(tip->getTipType());
                readTip(tip);
                if (tipShots) {
                    shotLater = "tip-" + std::to_string(tip->getTipType());
                    shotAt = frameNo + 25;
                }
            }
            // Tip 5 sweeps by itself; the others close on a touch once read.
            if (tip->getTipType() != 5 && frameNo - tipSeenAt > 30)
                pendingTouch = kite::KTPoint(400, 240);
            return tip->getTipType() != 5;
        }
        if (TipLayer* offer = top ? findChild<TipLayer>(top) : nullptr) {
            if (touching) {
                // The finger comes up first (which may close what it was on); a look next frame.
                lift();
                return true;
            }
            if (offer->m_objectId != lastOffer) {
                lastOffer = offer->m_objectId;
                tipSeenAt = frameNo;
                offers.push_back(offer->getTipType());
                shotLater = offer->getTipType() == TipKind_Relive ? "relive-offer" : "flash-sale";
                shotAt = frameNo + 25;
            }
            if (frameNo - tipSeenAt > 40)
                answerOffer(offer);
            return true;
        }
        if (top && !tutorialOver()) {
            if (auto* mask = dynamic_cast<TeachMaskLayer*>(top->getChildByTag(1435))) {
                if (touching) {
                    lift();
                    return true;
                }
                if (mask->m_objectId != lastMask) {
                    lastMask = mask->m_objectId;
                    tipSeenAt = frameNo;
                    if (tipShots) {
                        shotLater = "progress-bar-mask";
                        shotAt = frameNo + 25;
                    }
                }
                if (frameNo - tipSeenAt > 30) {
                    // The hole lies in the mask's clipping node (its stencil has no parent).
                    kite::KTNode* hole = mask->getStencil();
                    pendingTouch = mask->getClipper()->convertToWorldSpace(hole->getPosition());
                }
                return true;
            }
        }
        if (GameResultLayer* dialog = top ? findChild<GameResultLayer>(top) : nullptr) {
            // A pause dialog opened by a stray touch: back to the run.
            if (dialog->getResultType() == GameResult_Pause && frameNo - tipSeenAt > 30 &&
                dialog->getResumeItem()) {
                pendingTouch = worldCentre(dialog->getResumeItem());
                ++strayPauses;
            }
            return true;
        }
        return false;
    }
    template <typename T>
    static T* findChild(kite::KTNode* parent) {
        for (unsigned i = 0; i < parent->getChildrenCount(); ++i)
            if (auto* found = dynamic_cast<T*>(parent->getChildren()->objectAtIndex(i)))
                return found;
        return nullptr;
    }
    // The relive offer: the free first relive is taken (the guide leaves no other choice); a later
    // one is refused when the bot means to end the run, else bought. The flash sale is closed.
    void answerOffer(TipLayer* offer) {
        std::vector<kite::KTMenuItem*> items;
        menuItems(offer, items);
        if (items.empty())
            return;
        auto byX = [](kite::KTMenuItem* a, kite::KTMenuItem* b) {
            return worldCentre(a).x < worldCentre(b).x;
        };
        std::sort(items.begin(), items.end(), byX);
        kite::KTNode* choice = nullptr;
        if (offer->getTipType() == TipKind_Relive) {
            const bool free =
                DataCenter::getInstance()->getUserDomain().getIsCostFirstRelive() == 0;
            // The continue button is on the right, the refusal on the left.
            choice = free || !wantDeath ? items.back() : items.front();
            if (free)
                freeRelives++;
        } else {
            // The close button sits at the top right.
            auto byY = [](kite::KTMenuItem* a, kite::KTMenuItem* b) {
                return worldCentre(a).y < worldCentre(b).y;
            };
            choice = *std::max_element(items.begin(), items.end(), byY);
        }
        pendingTouch = worldCentre(choice);
        lastOffer = 0;
        tipSeenAt = frameNo + 1000000;
    }

    // Plays frames (the bot steering) until the condition holds; touches asked for by the dialog
    // handling and screenshots asked for by it are done between frames.
    bool play(const std::function<bool()>& done, int limit) {
        playing = true;
        shotLater.clear();
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            tick();
            if (!shotLater.empty() && frameNo >= shotAt) {
                std::string name = shotLater;
                shotLater.clear();
                shot(name, false);
            }
            if (pendingTouch) {
                const kite::KTPoint at = *pendingTouch;
                pendingTouch.reset();
                // What the touch opens is seen afresh.
                tipSeenAt = frameNo + 1000000;
                touchAt(at.x, at.y);
            }
        }
        return done();
    }

    // ---- the route

    // The opening, the day's reward and the title; true on the title with its prompt.
    bool toTitle() {
        launch();
        ticks(8);
        shot("opening", false);
        MainMenuLayer* menu = nullptr;
        if (!until([&] { return (menu = running<MainMenuLayer>()) != nullptr; }, 30 * kSecond)) {
            ADD_FAILURE() << "the opening never reached the main menu";
            return false;
        }
        // The day's reward of a fresh install shows on the menu before its prompt.
        DailyLogLayer* daily = nullptr;
        until(
            [&] {
                daily = findChild<DailyLogLayer>(menu);
                return daily || menu->getTipLabel()->isVisible();
            },
            20 * kSecond);
        EXPECT_NE(daily, nullptr) << "no daily log on a fresh install";
        if (daily) {
            ticks(kSecond / 2);
            shot("daily-log", false);
            const int gold = user().getGoldCount();
            const int tickets = user().getTicket();
            touchNode(daily->getAcquireItem());
            ticks(kSecond);
            EXPECT_TRUE(user().getGoldCount() > gold || user().getTicket() > tickets)
                << "the day's reward was not collected";
        }
        if (!until(
                [&] { return menu->getTipLabel()->isVisible() && !findChild<DailyLogLayer>(menu); },
                20 * kSecond)) {
            ADD_FAILURE() << "the title's prompt never showed";
            return false;
        }
        shot("title", false);
        return true;
    }

    // From the title's prompt through the cut-scene into the first run.
    bool titleToFirstRun() {
        MainMenuLayer* menu = running<MainMenuLayer>();
        touchNode(menu->getTipLabel());
        if (!until([&] { return running<CGLayer>() != nullptr; }, 10 * kSecond)) {
            ADD_FAILURE() << "a fresh install did not show the cut-scene";
            return false;
        }
        ticks(kSecond);
        shot("cut-scene", false);
        // A touch skips to the next step of the story.
        for (int i = 0; i < 40 && !map(); ++i) {
            touchAt(400, 240);
            ticks(kSecond / 2);
        }
        if (!until([&] { return map() != nullptr; }, 10 * kSecond)) {
            ADD_FAILURE() << "the cut-scene never started the first run";
            return false;
        }
        return true;
    }

    // Every lesson of the tutorial, passed by playing; the steps in the order they came.
    std::vector<int> playTutorial(int limitSeconds) {
        std::vector<int> steps;
        int lastStep = -1;
        bool shapeShown = false;
        play(
            [&] {
                const int step = tutorial()->getTeachStep();
                if (step != lastStep) {
                    lastStep = step;
                    steps.push_back(step);
                    shapeShown = false;
                    if (tipShots && map())
                        shotLater = "lesson-" + std::to_string(step);
                }
                // The first lessons' shapes as they come into view.
                kite::KTNode* marker = map() && map()->getMainBgNode()
                                           ? map()->getMainBgNode()->getChildByTag(1009)
                                           : nullptr;
                if (tipShots && step <= 1 && !shapeShown && marker &&
                    marker->getPositionX() < map()->camera.getViewRight() - 80) {
                    shapeShown = true;
                    shotLater = "lesson-" + std::to_string(step) + "-shape";
                    shotAt = frameNo;
                }
                return tutorialOver();
            },
            limitSeconds * kSecond);
        return steps;
    }

    // A fresh install played from the opening through every lesson, on into the first run;
    // false (and a failure) when the tutorial did not end.
    bool playThroughTheTutorial() {
        if (!toTitle() || !titleToFirstRun())
            return false;
        playTutorial(600);
        if (!tutorialOver())
            ADD_FAILURE() << "the tutorial did not end\n" << describeRun();
        return tutorialOver();
    }

    // Plays on to a death and answers the offers until the result dialog shows.
    GameResultLayer* playToResult(int limitSeconds) {
        wantDeath = true;
        GameResultLayer* result = nullptr;
        play(
            [&] {
                TopLayer* top = DataCenter::getInstance()->getTopLayer();
                result = top ? findChild<GameResultLayer>(top) : nullptr;
                return result != nullptr;
            },
            limitSeconds * kSecond);
        wantDeath = false;
        return result;
    }

    UserDomain& user() { return DataCenter::getInstance()->getUserDomain(); }

    std::string shotsDir;
    int shotNo = 0;
    std::vector<std::string> shots;
    int missingSeen = 0;
    int toastsSeen = 0;
    size_t logSeen = 0;
    long frameNo = 0;
    bool playing = false;
    bool touching = false;
    float touchX = 0;
    float touchY = 0;
    long releaseAt = 0;
    long nextTap = 0;
    int windowFrames = 0;
    int jumps = 0;
    int duelTaps = 0;
    int freeRelives = 0;
    int strayPauses = 0;
    bool wantDeath = false;
    // False: the bot leaves the sky duel's enemy alone and loses the duel.
    bool fightsDuel = true;
    // A test's look at every frame, after the frame and before the bot's moves.
    std::function<void()> afterFrame;
    bool tipShots = true;
    bool itemTipShot = false;
    std::vector<Thing> things;
    bool preferLanding = true;
    std::vector<char> metScratch;
    // The dialogs last seen, by their objects' serial numbers: a new dialog may be allocated where
    // a closed one stood, so an address cannot tell them apart.
    unsigned int lastTip = 0;
    unsigned int lastMask = 0;
    unsigned int lastOffer = 0;
    long tipSeenAt = 0;
    std::vector<int> tipsShown;
    // Words of the tips that name a touch, and the touch they name.
    std::vector<std::pair<std::string, Gesture>> gestureWords;
    Gesture gesture = Gesture::Any;
    int gestureStep = -1;
    // Per tutorial step, the gesture its tip named; the touches (step, frames held) made for it.
    std::map<int, Gesture> gesturesRead;
    std::vector<std::pair<int, int>> lessonTouches;
    std::vector<int> offers;
    std::string shotLater;
    long shotAt = 0;
    std::optional<kite::KTPoint> pendingTouch;
};

} // namespace playbot
