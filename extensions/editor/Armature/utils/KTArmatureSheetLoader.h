#pragma once

namespace kite::extension {

// Loads a sprite sheet into the shared sprite-frame cache for the armature data manager.
class KTArmatureSheetLoader {
public:
    static KTArmatureSheetLoader* sharedLoader();
    void addSpriteFrameFromFile(const char* plistPath, const char* imagePath);
};

} // namespace kite::extension
