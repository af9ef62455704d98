#include "Classes/run/RunControls.h"

#include "Classes/run/MajorRole.h"
#include "Classes/run/MapLayer.h"
#include "Classes/data/DataCenter.h"
#include "Classes/run/SkyLayer.h"
#include "kite/base/KTArray.h"

namespace {
// Invincibility after a revive: the bought relive offer, and the free one.
constexpr float kOfferReliveSeconds = 8.0f;
constexpr float kFreeReliveSeconds = 20.0f;

// The whole tree stops and starts, as leaving and entering the scene would: the hero's power
// timers and every effect on the road wait with the run.
void setTreePaused(kite::KTNode* node, bool paused) {
    if (paused) {
        node->pauseSchedulerAndActions();
    } else {
        node->resumeSchedulerAndActions();
    }
    kite::KTArray* children = node->getChildren();
    if (!children) {
        return;
    }
    kite::KTObject* child = nullptr;
    KTARRAY_FOREACH(children, child) {
        setTreePaused(static_cast<kite::KTNode*>(child), paused);
    }
}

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
    m_paused = true;
    setTreePaused(m_map, true);
    if (SkyLayer* sky = DataCenter::getInstance()->getSkyLayer()) {
        sky->pauseDuel(true);
    }
}

void RunControls::resumeRun() {
    m_paused = false;
    setTreePaused(m_map, false);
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
    // The relived hero runs on the road: a carry left on would keep the road deaf to touches
    // and count the flying hero's speed as run.
    if (m_map->isCarried) {
        m_map->endCarry();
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
