/*
 * Builds and updates the node each bone shows. createDisplay dispatches on the display data's type
 * to make a skin from a sprite frame, a nested armature or a particle system, and stores it on the
 * decorative display entry. Sprite skins also take their anchor and any collider from texture
 * data. updateDisplay works on the display manager's current render node: sprites recompute only
 * when the bone is dirty, nested armatures and particles advance every call, and a dirty entry's
 * collider follows the display's transform.
 */
#include "extensions/editor/Armature/display/KTBoneDisplayBuilder.h"

#include <string>

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/display/KTDecorativeDisplay.h"
#include "extensions/editor/Armature/display/KTDisplayManager.h"
#include "extensions/editor/Armature/display/KTSkin.h"
#include "extensions/editor/Armature/physics/KTColliderDetector.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "extensions/editor/Armature/utils/KTPoseTransform.h"
#include "kite/base/KTLog.h"
#include "kite/particles/KTParticleSystemQuad.h"

namespace kite::extension {

namespace {
// The name without its last extension: "a.b.png" -> "a.b".
std::string withoutExtension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
} // namespace

void KTBoneDisplayBuilder::createDisplay(KTBone* bone, KTDecorativeDisplay* entry) {
    switch (entry->getDisplayData()->displayType) {
        case KT_DISPLAY_ARMATURE:
            createArmatureDisplay(bone, entry);
            break;
        case KT_DISPLAY_PARTICLE:
            createParticleDisplay(bone, entry);
            break;
        case KT_DISPLAY_SPRITE:
        // Unknown types and KT_DISPLAY_NONE fall through to a sprite display.
        default:
            createSpriteDisplay(bone, entry);
            break;
    }
}

void KTBoneDisplayBuilder::createSpriteDisplay(KTBone* bone, KTDecorativeDisplay* entry) {
    auto* data = static_cast<KTSpriteDisplayData*>(entry->getDisplayData());
    // The extension is replaced by .png: displayName "arm.jpg" looks up frame "arm.png", and an
    // empty name gives a skin with no frame.
    std::string name = withoutExtension(data->displayName);
    KTSkin* skin = name.empty() ? KTSkin::create()
                                : KTSkin::createWithSpriteFrameName((name + ".png").c_str());
    entry->setDisplay(skin);
    if (!skin) {
        KTLog("Armature: bone \"%s\" shows \"%s.png\", which no loaded sheet holds",
              bone->getName().c_str(), name.c_str());
        return;
    }
    skin->setBone(bone);
    initSpriteDisplay(bone, entry, data->displayName.c_str(), skin);
    // Skin data is set only when the bone has an armature. Data of version 0.3 or later uses the
    // display's own skinData, and older data or no armature data uses the bone's rest pose.
    if (KTArmature* armature = bone->getArmature()) {
        KTArmatureData* armatureData = armature->getArmatureData();
        // Sprite displays of other kinds keep the default skin.
        auto* spriteData = dynamic_cast<KTSpriteDisplayData*>(data);
        if (armatureData && armatureData->dataVersion >= 0.3f && spriteData)
            skin->setSkinData(spriteData->skinData);
        else
            skin->setSkinData(*bone->getBoneData());
    }
}

void KTBoneDisplayBuilder::initSpriteDisplay(KTBone* bone, KTDecorativeDisplay* entry,
                                             const char* displayName, KTSkin* skin) {
    std::string name = withoutExtension(displayName ? displayName : "");
    // Textures are keyed by the name without extension, matching how the sprite frame name was
    // built.
    KTTextureData* texture =
        KTArmatureDataManager::sharedArmatureDataManager()->getTextureData(name.c_str());
    // Missing texture data leaves the skin's default anchor and no collider.
    if (!texture)
        return;
    skin->setAnchorPoint(KTPoint(texture->pivotX, texture->pivotY));
    if (texture->contourDataList->count() > 0) {
        KTColliderDetector* detector = KTColliderDetector::create(bone);
        detector->addContourDataList(texture->contourDataList);
        entry->setColliderDetector(detector);
    }
}

void KTBoneDisplayBuilder::createArmatureDisplay(KTBone* bone, KTDecorativeDisplay* entry) {
    KTArmature* armature = KTArmature::create(entry->getDisplayData()->displayName.c_str(), bone);
    entry->setDisplay(armature);
}

void KTBoneDisplayBuilder::createParticleDisplay(KTBone* bone, KTDecorativeDisplay* entry) {
    const std::string& file = entry->getDisplayData()->displayName;
    KTParticleSystemQuad* system = KTParticleSystemQuad::create(file.c_str());
    if (!system) {
        KTLog("Armature: bone \"%s\" shows particles \"%s\", which do not load",
              bone->getName().c_str(), file.c_str());
        return;
    }
    // Drawn by the armature inside its own transform, so it is nobody's child; its parent
    // pointer stays empty, so nothing points back into an armature being destroyed.
    system->removeFromParentAndCleanup(true);
    entry->setDisplay(system);
}

void KTBoneDisplayBuilder::restartParticleDisplay(KTNode* display) {
    if (auto* system = dynamic_cast<KTParticleSystem*>(display))
        system->resetSystem();
}

void KTBoneDisplayBuilder::updateDisplay(KTBone* bone, float dt, bool dirty) {
    KTDisplayManager* manager = bone->getDisplayManager();
    KTNode* display = manager->getDisplayRenderNode();
    if (!display)
        return;
    switch (manager->getDisplayRenderNodeType()) {
        case KT_DISPLAY_SPRITE:
            // Skins recompute only when the bone changed, while armatures and particles animate
            // themselves and update on every call.
            if (dirty)
                static_cast<KTSkin*>(display)->updateArmatureTransform();
            break;
        case KT_DISPLAY_ARMATURE:
            updateArmatureDisplay(bone, display, dt);
            break;
        case KT_DISPLAY_PARTICLE:
            updateParticleDisplay(bone, display, dt);
            break;
        default:
            // Any other node type is placed by handing it the bone's transform within the
            // armature.
            display->setAdditionalTransform(bone->getNodeToArmatureTransform());
            break;
    }

    KTDecorativeDisplay* entry = manager->getCurrentDecorativeDisplay();
    if (dirty && entry && entry->getColliderDetector()) {
        // The collider's transform is the display's node-to-parent transform with its translation
        // replaced by the anchor point mapped through it, then carried into the armature's parent
        // space. With a pure translation of (5, 5) and an anchor at (10, 20) in points, tx and ty
        // become (15, 25).
        KTAffineTransform t = display->nodeToParentTransform();
        KTPoint anchor = KTPointApplyAffineTransform(display->getAnchorPointInPoints(), t);
        t.tx = anchor.x;
        t.ty = anchor.y;
        t = KTAffineTransformConcat(t, bone->getArmature()->nodeToParentTransform());
        entry->getColliderDetector()->updateTransform(t);
    }
}

void KTBoneDisplayBuilder::updateArmatureDisplay(KTBone* bone, KTNode* display, float dt) {
    auto* armature = dynamic_cast<KTArmature*>(display);
    // A node reported as an armature but of another class is left alone.
    if (!armature)
        return;
    // Children are sorted before the nested armature advances.
    armature->sortAllChildren();
    armature->update(dt);
}

void KTBoneDisplayBuilder::updateParticleDisplay(KTBone* bone, KTNode* display, float dt) {
    KTBaseData pose;
    // Only position and scale from the decomposed bone transform reach the particle node; skew and
    // rotation are not applied.
    KTPoseTransform::matrixToNode(bone->getNodeToArmatureTransform(), pose);
    display->setPosition(KTPoint(pose.x, pose.y));
    display->setScaleX(pose.scaleX);
    display->setScaleY(pose.scaleY);
    display->update(dt);
}

} // namespace kite::extension
