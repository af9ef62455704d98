// The hero's item effects, power modes, collisions and dress-up. Until those parts are built
// these do nothing, so the hero runs, jumps and falls without meeting anything.
#include "Classes/run/MajorRole.h"

void MajorRole::setDress(int value) {
    m_dress = value;
}

void MajorRole::applyPropUpgrades() {}

void MajorRole::applyWornCloth() {}

void MajorRole::updateMagnetFlag() {}

void MajorRole::checkCollisions() {}

void MajorRole::startGiant(float seconds) {
    (void)seconds;
}

void MajorRole::endGiant(bool fromRush) {
    (void)fromRush;
}

void MajorRole::startInvincible(float seconds) {
    (void)seconds;
}

void MajorRole::showHitSpark(int kind) {
    (void)kind;
}

void MajorRole::clearMilestoneFlags() {}

void MajorRole::recoverSpeed() {}
