// The map's side of the flying hero: it is made with the map and stepped right after the hero.
#include "Classes/run/MapLayer.h"

#include "Classes/data/DataCenter.h"
#include "Classes/run/SkyLayer.h"
#include "Classes/run/SuperMan.h"

namespace {

SuperMan* asSuperMan(Role* role) {
    return static_cast<SuperMan*>(role);
}

} // namespace

void MapLayer::createSuperMan() {
    // Without its armature the run goes on with no flying hero (and so no sky duel).
    superMan = SuperMan::create();
    addToRoad(superMan, kMapZCharacters);
}

void MapLayer::stepSuperMan(float dt) {
    if (superMan) {
        asSuperMan(superMan)->step(dt);
    }
}

int MapLayer::getSuperManPhase() {
    return superMan ? asSuperMan(superMan)->getPhase() : 0;
}

void MapLayer::setSuperManPhase(int phase) {
    if (superMan) {
        asSuperMan(superMan)->setPhase(phase);
    }
}

void MapLayer::setSuperManCruiseSpeed() {
    if (superMan) {
        asSuperMan(superMan)->setCruiseSpeed();
    }
}

void MapLayer::playSuperManMovement(const char* name) {
    if (superMan) {
        superMan->playAnimation(name, true);
    }
}

void MapLayer::removeDuelEnemy() {
    if (SkyLayer* sky = DataCenter::getInstance()->getSkyLayer()) {
        sky->removeFlyNpc();
    }
}
