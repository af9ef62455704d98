#pragma once

namespace kite {
class KTNode;
} // namespace kite

namespace kite::extension {

class KTBone;
class KTDecorativeDisplay;
class KTSkin;

// Turns display data into nodes and keeps the shown node placed on its bone.
class KTBoneDisplayBuilder {
public:
    static void createDisplay(KTBone* bone, KTDecorativeDisplay* entry);
    static void createSpriteDisplay(KTBone* bone, KTDecorativeDisplay* entry);
    static void initSpriteDisplay(KTBone* bone, KTDecorativeDisplay* entry, const char* displayName,
                                  KTSkin* skin);
    static void createArmatureDisplay(KTBone* bone, KTDecorativeDisplay* entry);
    static void createParticleDisplay(KTBone* bone, KTDecorativeDisplay* entry);

    static void updateDisplay(KTBone* bone, float dt, bool dirty);
    static void updateArmatureDisplay(KTBone* bone, KTNode* display, float dt);
    static void updateParticleDisplay(KTBone* bone, KTNode* display, float dt);

    // A particle display starts emitting afresh each time it is shown.
    static void restartParticleDisplay(KTNode* display);
};

} // namespace kite::extension
