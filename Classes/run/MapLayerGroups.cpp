// The map's characters: their step and knock-overs, the ground groups drawn from the level's
// rates, the crowd run's followers, rows laid by the tutorial and the character thrown out of a
// vehicle.
//
// Spawning allocates (the character's armature, its bones and displays); the step of characters
// already on the road allocates nothing.
#include "Classes/run/MapLayer.h"

#include <algorithm>

#include "Classes/data/BossWarDomain.h"
#include "Classes/data/CurRankDomain.h"
#include "Classes/data/DataCenter.h"
#include "Classes/data/RankDomain.h"
#include "Classes/run/MajorRole.h"
#include "Classes/run/Npc.h"
#include "Classes/run/RunTutorial.h"
#include "Classes/toolkit/GameTools.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTRotateBy.h"
#include "kite/actions/KTSpawn.h"
#include "kite/base/KTLog.h"

using namespace kite;

namespace {

// The tutorial finds the last character of a row by this tag.
constexpr int kTeachMarkerTag = 1009;
// Caps the counted crowd followers and is also the largest ground group looked up.
constexpr int kMaxFollowers = 5;

// Crowd follower kinds by a roll of 1 to 5.
constexpr int kCrowdKinds[] = {0, 4, 5, 3, 1};

// A boss chase stops both ground groups and crowd followers.
bool hasBossChase() {
    CurRankDomain* run = DataCenter::getInstance()->getCurRankDomain();
    return run && run->getStateFlagA();
}

bool heroMoving() {
    MajorRole* hero = getRunHero();
    return hero && hero->getIsMoving();
}

// Starts a character's movement at a random frame, so a row does not run in step.
void startAtRandomFrame(Npc* npc) {
    const int frame = GameTools::getInstance()->randomInt(1, 30);
    npc->getAnimation()->gotoAndPlay(frame);
}

} // namespace

void MapLayer::stepNpcs(float dt) {
    // Crowd followers step before ground characters.
    for (size_t i = 0; i < crowdNpcs.size(); ++i) {
        crowdNpcs[i]->step(dt);
    }
    for (size_t i = 0; i < groundNpcs.size(); ++i) {
        groundNpcs[i]->step(dt);
    }
}

void MapLayer::knockOnNpcs() {
    for (size_t i = 0; i < groundNpcs.size(); ++i) {
        Npc* down = groundNpcs[i];
        // Each downed character knocks on every character after it in the list, except those of
        // type 10, so list order decides who can topple whom.
        if (down->getState() != kNpcDown) {
            continue;
        }
        for (size_t j = i + 1; j < groundNpcs.size(); ++j) {
            if (groundNpcs[j]->getNpcType() != 10) {
                down->knockOn(groundNpcs[j]);
            }
        }
    }
}

void MapLayer::placeNpcGroups() {
    RunTutorial* tutorial = RunTutorial::get();
    if (hasBossChase() || (tutorial->getTeachOver() == 0 && !tutorial->getIsNpcGroupOn()) ||
        (isBonusPhase && bonusState != 3)) {
        return;
    }
    if (isCarried) {
        groupArmed = false;
        return;
    }
    GameTools* tools = GameTools::getInstance();
    RankDomain* rank = DataCenter::getInstance()->getCurRankData();
    // A group is armed once: the view origin is recorded and a distance gap drawn. In the bonus
    // phase the duel's upper bound shrinks with milestones: 3 milestones cut 600, so a range of
    // 500 to 2000 becomes 500 to 1400, and 4 or more cut 1000. Otherwise the lower bound grows by
    // 500 per extra member of the last group, for example npcGapMin + 1000 after a group of 3.
    if (!groupArmed) {
        groupArmed = true;
        groupStart = camera.getViewOrigin();
        if (isBonusPhase) {
            BossWarDomain* duel = DataCenter::getInstance()->getBossWarDomain();
            const int low = duel ? duel->getNpcGapMin() : 0;
            const int high = duel ? duel->getNpcGapMax() : 0;
            const int cut = milestoneCount >= 4 ? 1000 : (milestoneCount - 1) * 300;
            groupGap = static_cast<float>(tools->randomInt(low, high - cut));
        } else {
            const int low = rank ? rank->npcGapMin + groupSize * 500 : 0;
            const int high = rank ? rank->npcGapMax : 0;
            groupGap = static_cast<float>(tools->randomInt(low, high));
        }
    }
    // Until the camera has moved groupGap past groupStart and the hero moves, the group stays
    // armed and waits.
    if (camera.getViewOrigin().x - groupStart.x < groupGap || !heroMoving()) {
        return;
    }
    if (isBonusPhase) {
        const int roll = tools->randomInt(1, 3);
        // A bonus-phase spawn is one character of kind 7, 8 or 9, mirrored by the negative x
        // scale.
        if (Npc* npc = Npc::create(roll == 3 ? 9 : roll == 2 ? 8 : 7)) {
            npc->setScaleX(-0.7f);
            groundNpcs.push_back(npc);
            addToRoad(npc, kMapZCharacters);
        }
        groupArmed = false;
        return;
    }
    if (!rank) {
        return;
    }
    const int roll = tools->randomInt(0, 100);
    int group = 0;
    // The bounds act as cumulative cut points: with bounds 40, 70 and 100 for groups 1 to 3, a
    // roll of 55 gives group 2.
    for (int g = 1; g <= kMaxFollowers; ++g) {
        auto found = rank->npcGroups.find(g);
        if (found != rank->npcGroups.end() && found->second.bound > roll) {
            group = g;
            break;
        }
    }
    // No group leaves groupArmed set, so the next step rolls again against the same gap; an
    // undrawn type below does the same.
    if (group == 0) {
        return;
    }
    // A single character resets groupSize, so the next gap gets no extra distance.
    if (group == 1) {
        groupSize = 0;
        const int typeRoll = tools->randomInt(0, 100);
        int type = -1;
        for (int candidate : {7, 8, 2, 9, 10}) {
            auto found = rank->npcTypeBounds.find(candidate);
            if (found != rank->npcTypeBounds.end() && found->second > typeRoll) {
                type = candidate;
                break;
            }
        }
        // Type 10 waits during the tutorial until the tutorial turns it on.
        if (type == 10 && tutorial->getTeachOver() == 0 && !tutorial->getIsNpc10On()) {
            type = -1;
        }
        if (type == -1) {
            return;
        }
        if (Npc* npc = Npc::create(type)) {
            groundNpcs.push_back(npc);
            addToRoad(npc, kMapZCharacters);
        }
        groupArmed = false;
        return;
    }
    // groupSize widens the next gap through the lower bound above.
    groupSize = group - 1;
    const float spacing = static_cast<float>(rank->npcGroups[group].spacing);
    for (int i = 0; i < group; ++i) {
        const int kindRoll = tools->randomInt(0, 5);
        Npc* npc = Npc::create(kindRoll <= 1 ? 7 : kindRoll <= 3 ? 8 : 9);
        if (!npc) {
            continue;
        }
        // Each member is centred on its slot, spaced from 100 past the view's right edge. Groups
        // of 3 or more are jittered by up to 35 units, and groups of up to 4 start out of step.
        float x = camera.getViewRight() + 100 + i * spacing - npc->boundingBox().size.width / 2;
        if (group >= 3) {
            x += static_cast<float>(tools->randomInt(-35, 35));
        }
        npc->setPositionX(x);
        if (group <= 4) {
            startAtRandomFrame(npc);
        }
        groundNpcs.push_back(npc);
        addToRoad(npc, kMapZCharacters);
    }
    groupArmed = false;
}

void MapLayer::placeCrowdNpcs() {
    if (hasBossChase()) {
        return;
    }
    // crowdRespawn is set by pruneCrowdNpcs. The replacement comes only in crowd state 0 and does
    // not count towards crowdCount.
    if (crowdState == 0 && crowdRespawn) {
        addCrowdNpc();
        crowdRespawn = false;
    }
    if (crowdCount >= kMaxFollowers) {
        return;
    }
    GameTools* tools = GameTools::getInstance();
    if (!crowdArmed) {
        crowdArmed = true;
        // A new follower is due 800 to 1600 units after the last one was armed.
        crowdGap = static_cast<float>(tools->randomInt(800, 1600));
        crowdStart = camera.getViewOrigin();
    }
    if (camera.getViewOrigin().x - crowdStart.x < crowdGap || !heroMoving()) {
        return;
    }
    crowdArmed = false;
    // The roll of 1 to 5 indexes kCrowdKinds from 0.
    Npc* npc = Npc::create(kCrowdKinds[tools->randomInt(1, 5) - 1]);
    if (!npc) {
        return;
    }
    crowdCount += 1;
    MajorRole* hero = getRunHero();
    if (crowdCount == 1 && hero &&
        (hero->getState() == kHeroRun || hero->getState() == kHeroDriveRun)) {
        // The hero's run movement depends on the crowd run.
        hero->setState(hero->getState());
    }
    cameraModeCrowd = false;
    crowdNpcs.push_back(npc);
    // Follow distance grows 80 per place in the list: the first follower keeps 160, the second
    // 240.
    npc->setFollowDistance(static_cast<int>(crowdNpcs.size()) * 80 + 80);
    addToRoad(npc, kMapZCharacters);
    // The fifth counted follower moves the crowd to state 1.
    if (crowdCount == kMaxFollowers) {
        setCrowdState(1);
    }
}

void MapLayer::addCrowdNpc() {
    Npc* npc = Npc::create(kCrowdKinds[GameTools::getInstance()->randomInt(1, 5) - 1]);
    if (!npc) {
        return;
    }
    crowdNpcs.push_back(npc);
    npc->setFollowDistance(static_cast<int>(crowdNpcs.size()) * 80 + 80);
    addToRoad(npc, kMapZCharacters);
}

void MapLayer::pruneCrowdNpcs() {
    const float left = camera.getRemoveLeft();
    const float right = camera.getRemoveRight();
    auto gone = [this, left, right](Npc* npc) {
        const float x = npc->getPositionX();
        // A follower goes when it has stopped at or left of the remove edge, or at any speed at or
        // past the right edge.
        if ((!npc->getIsMoving() && x <= left) || x >= right) {
            npc->removeFromParentAndCleanup(true);
            if (crowdState == 0 || crowdState == 1) {
                crowdRespawn = true;
            }
            return true;
        }
        return false;
    };
    crowdNpcs.erase(std::remove_if(crowdNpcs.begin(), crowdNpcs.end(), gone), crowdNpcs.end());
}

void MapLayer::removeAllNpcs() {
    // Both lists are emptied after their characters leave the scene.
    for (std::vector<Npc*>* list : {&crowdNpcs, &groundNpcs}) {
        for (Npc* npc : *list) {
            npc->removeFromParentAndCleanup(true);
        }
        list->clear();
    }
}

void MapLayer::placeNpcRow(int count, int npcType, float x, float spacingMin, float spacingMax,
                           float slowBy) {
    GameTools* tools = GameTools::getInstance();
    for (int i = 0; i < count; ++i) {
        if (npcType == -1) {
            // The rest of the row keeps the first draw.
            constexpr int kRowKinds[] = {7, 9, 7, 8, 9, 8};
            npcType = kRowKinds[tools->randomInt(0, 5)];
        }
        Npc* npc = Npc::create(npcType);
        if (!npc) {
            continue;
        }
        // The last of the row gets the tutorial's marker tag; addToRoad passes each character's
        // own tag along.
        if (i == count - 1) {
            npc->setTag(kTeachMarkerTag);
        }
        // The spacing is drawn anew for each character and multiplied by its index, so gaps are
        // uneven. From x 1000, draws of 140 and 135 give 1140 and 1270, less half the width.
        npc->setPositionX(x + tools->randomFloat(spacingMin, spacingMax) * i -
                          npc->boundingBox().size.width / 2);
        npc->setSpeed(npc->getSpeed() - slowBy);
        startAtRandomFrame(npc);
        groundNpcs.push_back(npc);
        addToRoad(npc, kMapZCharacters, npc->getTag());
    }
}

void MapLayer::throwNpcAway() {
    Npc* npc = Npc::create(10);
    if (!npc) {
        return;
    }
    groundNpcs.push_back(npc);
    addToRoad(npc, kMapZCharacters);
    // It starts down, so knockOnNpcs lets it topple the characters listed after it. It appears 30
    // units right of the hero and spins four turns while sliding 500 units over 2 s.
    npc->changeState(kNpcDown, false);
    MajorRole* hero = getRunHero();
    const KTPoint from = hero ? hero->getPosition() : npc->getPosition();
    npc->setPosition(from + KTPoint(30, 0));
    npc->setAnchorPoint(KTPoint(0.5f, 0.5f));
    npc->runAction(KTSpawn::createWithTwoActions(KTRotateBy::create(2.0f, 1440),
                                                 KTMoveBy::create(2.0f, KTPoint(500, 0))));
}
