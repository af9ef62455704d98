#pragma once

#include "kite/base/KTObject.h"

namespace kite {

class KTAnimation;
class KTDictionary;

// Process-wide table of animations by name.
class KTAnimationCache : public KTObject {
public:
    KTAnimationCache();
    ~KTAnimationCache() override;

    static KTAnimationCache* sharedAnimationCache();
    static void purgeSharedAnimationCache();

    bool init();
    // Stores (retains) the animation, replacing any stored under that name.
    void addAnimation(KTAnimation* animation, const char* name);
    void removeAnimationByName(const char* name);
    KTAnimation* animationByName(const char* name);

private:
    KTDictionary* m_animations = nullptr;
};

} // namespace kite
