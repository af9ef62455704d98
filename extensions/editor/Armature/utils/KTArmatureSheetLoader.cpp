/*
 * Forwards sprite-sheet loading to the shared sprite-frame cache through one function-local static
 * instance.
 */
#include "extensions/editor/Armature/utils/KTArmatureSheetLoader.h"

#include "kite/sprites/KTSpriteFrameCache.h"

namespace kite::extension {

KTArmatureSheetLoader* KTArmatureSheetLoader::sharedLoader() {
    // Built on the first call.
    static KTArmatureSheetLoader loader;
    return &loader;
}

void KTArmatureSheetLoader::addSpriteFrameFromFile(const char* plistPath, const char* imagePath) {
    KTSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plistPath, imagePath);
}

} // namespace kite::extension
