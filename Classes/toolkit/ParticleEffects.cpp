/*
 * Gives out particle systems in two ways: ParticleManager resolves one path per effect number at
 * construction and builds a fresh system on each request, while the pool keeps systems of three
 * groups for reuse. A pooled system's update notices when its last particle dies and hands itself
 * back to the pool, which detaches it and queues it as idle until getParticleSystem restarts it.
 */
#include "Classes/toolkit/ParticleEffects.h"

#include <iterator>

#include "Classes/toolkit/ResourceUtil.h"

using namespace kite;

namespace {

const char* const kParticleFolder = "particles/";

const char* const kParticleFiles[] = {
    "eatcoin.plist",   "eatcoin2.plist", "yanhua.plist",     "ready_bg_plist.plist",
    "coin_left.plist", "coin_mid.plist", "coin_right.plist", "promote_flyticketeft.plist",
    "fireworks.plist",
};

} // namespace

ParticleManager* ParticleManager::getInstance() {
    static ParticleManager* instance = new ParticleManager();
    return instance;
}

ParticleManager::ParticleManager() {
    ResourceUtil* resources = ResourceUtil::getInstance();
    // The id is the array index, so kParticleFiles must list the files in PARTICLE_ID order.
    for (int id = 0; id < static_cast<int>(std::size(kParticleFiles)); ++id) {
        // A missing file leaves the reported path in the map, so the failure shows only when
        // createParticle tries to load it.
        m_paths.emplace(id, resources->getParticlePath(kParticleFolder, kParticleFiles[id]));
    }
}

KTParticleSystemQuad* ParticleManager::createParticle(PARTICLE_ID id) {
    auto it = m_paths.find(id);
    if (it == m_paths.end()) {
        return nullptr;
    }
    return KTParticleSystemQuad::create(it->second.c_str());
}

void XParitcleSystem::update(float dt) {
    // The base removes a finished system from its parent with clean-up; a pooled one goes back
    // to the pool, keeping its schedule for the next burst.
    bool pooled = m_isAutoRemoveOnFinish;
    // Counting before the step means only the update in which the last live particle dies
    // recycles; a system that is already empty does not go back twice.
    unsigned int before = m_particleCount;
    m_isAutoRemoveOnFinish = false;
    KTParticleSystemQuad::update(dt);
    m_isAutoRemoveOnFinish = pooled;
    if (pooled && before > 0 && m_particleCount == 0) {
        XParitcleSystemPool::getInstance()->recycle(this);
    }
}

void XParitcleSystem::updateQuadWithParticle(sKTParticle* particle, const KTPoint& newPosition) {
    KTParticleSystemQuad::updateQuadWithParticle(particle, newPosition);
}

void XParitcleSystem::postStep() {
    KTParticleSystemQuad::postStep();
}

XParitcleSystemPool* XParitcleSystemPool::getInstance() {
    static XParitcleSystemPool* instance = new XParitcleSystemPool();
    return instance;
}

XParitcleSystemPool::XParitcleSystemPool() {
    addGroup(PT_GROUP_EAT_COIN2, "eatcoin2.plist");
    addGroup(PT_GROUP_EAT_COIN, "eatcoin.plist");
    addGroup(PT_GROUP_FIREWORK, "yanhua.plist");
}

// emplace leaves an existing group's path and idle list untouched when the group is added again.
void XParitcleSystemPool::addGroup(ptGroupType group, const std::string& fileName) {
    m_paths.emplace(group, ResourceUtil::getInstance()->getParticlePath(kParticleFolder, fileName));
    m_idle.emplace(group, std::vector<XParitcleSystem*>());
}

XParitcleSystem* XParitcleSystemPool::getParticleSystem(ptGroupType group) {
    auto idle = m_idle.find(group);
    auto path = m_paths.find(group);
    if (idle == m_idle.end() || path == m_paths.end()) {
        return nullptr;
    }
    // Idle systems are reused last in, first out; resetSystem restarts emission.
    if (!idle->second.empty()) {
        XParitcleSystem* system = idle->second.back();
        idle->second.pop_back();
        system->resetSystem();
        return system;
    }
    auto* system = new XParitcleSystem();
    if (!system->initWithFile(path->second.c_str())) {
        delete system;
        return nullptr;
    }
    system->setGroupType(group);
    // Autorelease plus retain leaves the pool's single reference once the autorelease pool drains;
    // the parent the caller adds it to holds its own.
    system->autorelease();
    system->retain(); // the pool's reference, kept for good
    m_made.push_back(system);
    return system;
}

void XParitcleSystemPool::recycle(XParitcleSystem* system) {
    // A system whose group type was never set (-1) or is not a pool group is left where it is.
    auto idle = m_idle.find(system->getGroupType());
    if (idle == m_idle.end()) {
        return;
    }
    system->removeFromParentAndCleanup(false);
    idle->second.push_back(system);
}

size_t XParitcleSystemPool::idleCount(ptGroupType group) const {
    auto idle = m_idle.find(group);
    return idle == m_idle.end() ? 0 : idle->second.size();
}
