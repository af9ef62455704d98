// The map's character groups, crowd run, carry and bonus phase. Until the characters and their
// groups exist these do nothing: the map keeps no characters and never enters those phases.
#include "Classes/run/MapLayer.h"

void MapLayer::stepNpcs(float dt) {
    (void)dt;
}

void MapLayer::knockOnNpcs() {}

void MapLayer::updateNpcGroups(float dt) {
    (void)dt;
}

void MapLayer::updateCrowdFollowers(float dt) {
    (void)dt;
}

void MapLayer::pruneCrowdFollowers() {}

void MapLayer::updateBonusPhase(float dt) {
    (void)dt;
}

void MapLayer::updateCrowdRun(float dt) {
    (void)dt;
}

void MapLayer::endCrowdRun() {}

void MapLayer::startCarry() {}

void MapLayer::endCarry() {}

void MapLayer::throwNpcAway() {}
