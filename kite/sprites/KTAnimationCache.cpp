/*
 * Keeps one lazily created, process-wide dictionary of animations keyed by name. The first
 * sharedAnimationCache call builds it and registers purgeSharedAnimationCache with the director as
 * a purge step. Purging releases the cache and nulls the pointer, so the next call builds a fresh,
 * empty one.
 */
#include "kite/sprites/KTAnimationCache.h"

#include "kite/base/KTDictionary.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/sprites/KTAnimation.h"

namespace kite {

namespace {
KTAnimationCache* s_sharedAnimationCache = nullptr;
} // namespace

KTAnimationCache::KTAnimationCache() = default;

KTAnimationCache::~KTAnimationCache() {
    KT_SAFE_RELEASE(m_animations);
}

KTAnimationCache* KTAnimationCache::sharedAnimationCache() {
    if (!s_sharedAnimationCache) {
        s_sharedAnimationCache = new KTAnimationCache();
        s_sharedAnimationCache->init();
        KTDirector::setPurgeStep(kKTPurgeAnimationCache,
                                 &KTAnimationCache::purgeSharedAnimationCache);
    }
    return s_sharedAnimationCache;
}

void KTAnimationCache::purgeSharedAnimationCache() {
    KT_SAFE_RELEASE_NULL(s_sharedAnimationCache);
}

bool KTAnimationCache::init() {
    m_animations = new KTDictionary();
    return true;
}

void KTAnimationCache::addAnimation(KTAnimation* animation, const char* name) {
    // A null animation or a null name is ignored and nothing is stored.
    if (animation && name)
        m_animations->setObject(animation, name);
}

void KTAnimationCache::removeAnimationByName(const char* name) {
    if (name)
        m_animations->removeObjectForKey(name);
}

KTAnimation* KTAnimationCache::animationByName(const char* name) {
    return name ? static_cast<KTAnimation*>(m_animations->objectForKey(name)) : nullptr;
}

} // namespace kite
