#include "Classes/run/RunControls.h"

#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/run/SkyLayer.h"
#include "Classes/data/DataCenter.h"

namespace {
// Invincibility after a revive: the bought relive offer, and the free one.
constexpr float kOfferReliveSeconds = 8.0f;
constexpr float kFreeReliveSeconds = 20.0f;
} // namespace

void RunControls::install() {
    RunControl::set(this);
    ReliveControl::set(this);
}

void RunControls::uninstall() {
    if (RunControl::get() == this) {
        RunControl::set(nullptr);
    }
    if (ReliveControl::get() == this) {
        ReliveControl::set(nullptr);
    }
}

void RunControls::pauseRun() {
    m_map->pauseSchedulerAndActions();
    if (SkyLayer* sky = DataCenter::getInstance()->getSkyLayer()) {
        sky->pauseDuel(true);
    }
}

void RunControls::resumeRun() {
    m_map->resumeSchedulerAndActions();
    if (SkyLayer* sky = DataCenter::getInstance()->getSkyLayer()) {
        sky->pauseDuel(false);
    }
    if (MajorRole* hero = getRunHero()) {
        hero->touchUp(nullptr, m_map->touchFlag);
    }
}

void RunControls::recoverHeroSpeed() {
    if (MajorRole* hero = getRunHero()) {
        hero->recoverSpeed();
    }
}

void RunControls::reliveHero(int sub) {
    MajorRole* hero = getRunHero();
    if (!hero) {
        return;
    }
    hero->setFormFlag();
    hero->setHp(0);
    hero->setIsDead(false);
    hero->setState(kHeroRun);
    if (sub == 0) {
        // The bought relive also takes the clothes off.
        hero->setDress(0);
        hero->startInvincible(kOfferReliveSeconds);
    } else {
        hero->startInvincible(kFreeReliveSeconds);
    }
    m_map->resetGameOverFlags();
    // The best-record marker of the ended run goes, so a new record can show again.
    if (MapBgNode* road = m_map->getMainBgNode()) {
        if (kite::KTNode* marker = road->getChildByTag(kMapTagRecordMarker)) {
            marker->stopAllActions();
            marker->removeFromParentAndCleanup(true);
        }
    }
}
