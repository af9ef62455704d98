// The map's flying hero. Until it exists the map has none: it never comes to carry the hero.
#include "Classes/run/MapLayer.h"

void MapLayer::createSuperMan() {}

void MapLayer::stepSuperMan(float dt) {
    (void)dt;
}

int MapLayer::getSuperManPhase() {
    return 0;
}

void MapLayer::setSuperManPhase(int phase) {
    (void)phase;
}

void MapLayer::setSuperManCruiseSpeed() {}

void MapLayer::playSuperManMovement(const char* name) {
    (void)name;
}

void MapLayer::removeDuelEnemy() {}
