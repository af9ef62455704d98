/*
 * Updates one bone of a skeleton. Its animated local pose sits in the tween frame and its rest
 * pose in the bone data; the result goes to a world info record and to m_worldTransform in
 * armature space. Each update adds the node's own position, scale, skew and rotation to the pose,
 * then folds in the parent bone's world data, or for a root bone of a nested armature, the bone
 * holding that armature. It then refreshes the display and updates the child bones, so a parent's
 * result is ready before its children read it. Colour and opacity set on the bone reach the
 * current display node multiplied by the tween colour.
 */
#include "extensions/editor/Armature/KTBone.h"

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/animation/KTTween.h"
#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/display/KTBoneDisplayBuilder.h"
#include "extensions/editor/Armature/display/KTDecorativeDisplay.h"
#include "extensions/editor/Armature/display/KTDisplayManager.h"
#include "extensions/editor/Armature/physics/KTColliderDetector.h"
#include "extensions/editor/Armature/utils/KTPoseTransform.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"

namespace kite::extension {

KTBone* KTBone::create(const char* name) {
    return ktCreate<KTBone>(name);
}

KTBone::KTBone() = default;

KTBone::~KTBone() {
    KT_SAFE_RELEASE(m_childBones);
    KT_SAFE_RELEASE(m_tweenData);
    KT_SAFE_RELEASE(m_tween);
    KT_SAFE_RELEASE(m_displayManager);
    KT_SAFE_RELEASE(m_worldInfo);
    KT_SAFE_RELEASE(m_boneData);
    KT_SAFE_RELEASE(m_childArmature);
}

// A re-init replaces every component; the tween and the display manager keep a back pointer to
// this bone.
bool KTBone::init(const char* name) {
    if (!KTNodeRGBA::init())
        return false;
    if (name)
        m_name = name;

    KT_SAFE_RELEASE(m_tweenData);
    m_tweenData = new KTFrameData();

    KT_SAFE_RELEASE(m_tween);
    m_tween = new KTTween();
    m_tween->init(this);

    KT_SAFE_RELEASE(m_boneData);
    m_boneData = new KTBoneData();
    m_boneData->init();

    KT_SAFE_RELEASE(m_displayManager);
    m_displayManager = new KTDisplayManager();
    m_displayManager->init(this);

    KT_SAFE_RELEASE(m_worldInfo);
    m_worldInfo = new KTBaseData();
    return true;
}

void KTBone::setBoneData(KTBoneData* boneData) {
    if (!boneData)
        return;
    if (boneData != m_boneData)
        KT_SAFE_ASSIGN_RETAIN(m_boneData, boneData);
    // Name and z order are taken from the data, replacing the name the bone was created with.
    m_name = m_boneData->name;
    m_zOrder = m_boneData->zOrder;
    m_displayManager->initDisplayList(m_boneData);
}

void KTBone::setArmature(KTArmature* armature) {
    m_armature = armature;
    if (!armature) {
        m_armatureParentBone = nullptr;
        return;
    }
    m_tween->setAnimation(armature->getAnimation());
    // With no armature data the version is 0, which leaves out the rest-pose terms that need
    // version 0.3 or later.
    m_dataVersion = armature->getArmatureData() ? armature->getArmatureData()->dataVersion : 0.0f;
    m_armatureParentBone = armature->getParentBone();
}

void KTBone::setChildArmature(KTArmature* armature) {
    if (armature == m_childArmature)
        return;
    if (!armature && m_childArmature)
        m_childArmature->setParentBone(nullptr);
    KT_SAFE_ASSIGN_RETAIN(m_childArmature, armature);
}

void KTBone::setDisplayManager(KTDisplayManager* manager) {
    if (manager != m_displayManager)
        KT_SAFE_ASSIGN_RETAIN(m_displayManager, manager);
}

void KTBone::update(float dt) {
    // A child counts as dirty when its parent does; the parent clears m_boneTransformDirty only at
    // the end of its update, after its children have run.
    if (m_parentBone)
        m_boneTransformDirty = m_boneTransformDirty || m_parentBone->isTransformDirty();
    if (m_armatureParentBone && !m_boneTransformDirty)
        m_boneTransformDirty = m_armatureParentBone->isTransformDirty();

    if (m_boneTransformDirty) {
        // From version 0.3 the animated pose is relative to the rest pose. The sum is taken
        // here, not stored back into the tween data: a bone updated again without a tween
        // writing in between (its parent or nesting bone moved) would add its rest pose twice.
        KTBaseData pose;
        pose.copy(m_tweenData);
        if (m_dataVersion >= 0.3f) {
            KTPoseTransform::nodeConcat(pose, *m_boneData);
            pose.scaleX -= 1;
            pose.scaleY -= 1;
        }
        m_worldInfo->x = pose.x + m_position.x;
        m_worldInfo->y = pose.y + m_position.y;
        // Node scale multiplies and node position adds; node rotation is folded into the skews,
        // added on X and subtracted on Y.
        m_worldInfo->scaleX = pose.scaleX * m_scaleX;
        m_worldInfo->scaleY = pose.scaleY * m_scaleY;
        m_worldInfo->skewX = pose.skewX + m_skewX + m_rotationX;
        m_worldInfo->skewY = pose.skewY + m_skewY - m_rotationY;

        // A parent bone inside the armature takes precedence; only the root bones of a nested
        // armature use the bone that holds it.
        if (m_parentBone)
            applyParentTransform(m_parentBone);
        else if (m_armatureParentBone)
            applyParentTransform(m_armatureParentBone);

        KTPoseTransform::nodeToMatrix(*m_worldInfo, m_worldTransform);
        // Bones of a nested armature also carry that armature's own node-to-parent transform.
        if (m_armatureParentBone)
            m_worldTransform =
                KTAffineTransformConcat(m_worldTransform, m_armature->nodeToParentTransform());
    }

    // The display is rebuilt when this bone moved or when the armature's node transform changed
    // since its last update.
    KTBoneDisplayBuilder::updateDisplay(
        this, dt, m_boneTransformDirty || (m_armature && m_armature->getArmatureTransformDirty()));

    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_childBones, obj) {
        static_cast<KTBone*>(obj)->update(dt);
    }
    m_boneTransformDirty = false;
}

// Example: a parent at (10, 0) turned 90 degrees (a=0, b=1, c=-1, d=0) maps a child at (5, 0) to
// (10, 5); scales multiply and skews add.
void KTBone::applyParentTransform(KTBone* parent) {
    float x = m_worldInfo->x;
    float y = m_worldInfo->y;
    const KTAffineTransform& w = parent->m_worldTransform;
    const KTBaseData* p = parent->m_worldInfo;
    m_worldInfo->x = x * w.a + y * w.c + p->x;
    m_worldInfo->y = x * w.b + y * w.d + p->y;
    m_worldInfo->scaleX *= p->scaleX;
    m_worldInfo->scaleY *= p->scaleY;
    m_worldInfo->skewX += p->skewX;
    m_worldInfo->skewY += p->skewY;
}

KTAffineTransform KTBone::nodeToWorldTransform() {
    // m_worldTransform is in armature space; without an armature it is returned as is.
    if (!m_armature)
        return m_worldTransform;
    return KTAffineTransformConcat(m_worldTransform, m_armature->nodeToWorldTransform());
}

void KTBone::setBlendFunc(const ktBlendFunc& blendFunc) {
    if (m_blendFunc.src != blendFunc.src && m_blendFunc.dst != blendFunc.dst) {
        m_blendFunc = blendFunc;
        m_blendDirty = true;
    }
}

void KTBone::updateZOrder() {
    int z = m_tweenData->zOrder;
    // From version 0.3 the animated z is relative to the rest z: rest z 2 plus tween z 1 gives 3.
    if (m_dataVersion >= 0.3f)
        z += m_boneData->zOrder;
    setZOrder(z);
}

void KTBone::setZOrder(int zOrder) {
    if (m_zOrder != zOrder)
        KTNodeRGBA::setZOrder(zOrder);
}

void KTBone::setOpacity(unsigned char opacity) {
    KTNodeRGBA::setOpacity(opacity);
    updateColor();
}

void KTBone::updateDisplayedOpacity(unsigned char parentOpacity) {
    // Forcing the bone's own opacity to 255 makes the displayed opacity follow the parent alone
    // (parent 128 gives 128) before the tween alpha is applied.
    m_realOpacity = 255;
    KTNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void KTBone::setColor(const ktColor3B& color) {
    KTNodeRGBA::setColor(color);
    updateColor();
}

void KTBone::updateDisplayedColor(const ktColor3B& parentColor) {
    // As with opacity, the bone's own colour is reset to white, so the displayed colour is the
    // parent's.
    m_realColor = ktColor3B{255, 255, 255};
    KTNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void KTBone::updateColor() {
    KTNode* display = m_displayManager ? m_displayManager->getDisplayRenderNode() : nullptr;
    auto* rgba = dynamic_cast<KTRGBAProtocol*>(display);
    if (!rgba)
        return;
    // Each channel is the displayed value scaled by the tween's: displayed red 200 and tween red
    // 128 give 200 * 128 / 255 = 100.
    rgba->setColor(
        ktColor3B{static_cast<unsigned char>(m_displayedColor.r * m_tweenData->r / 255),
                  static_cast<unsigned char>(m_displayedColor.g * m_tweenData->g / 255),
                  static_cast<unsigned char>(m_displayedColor.b * m_tweenData->b / 255)});
    rgba->setOpacity(static_cast<unsigned char>(m_displayedOpacity * m_tweenData->a / 255));
}

void KTBone::addChildBone(KTBone* child) {
    if (!child)
        return;
    // The array is made when the first child is added and is retained, since it is created
    // autoreleased.
    if (!m_childBones) {
        m_childBones = KTArray::createWithCapacity(4);
        m_childBones->retain();
    }
    // UINT_MAX means not found, so adding the same bone twice does nothing.
    if (m_childBones->indexOfObject(child) == UINT_MAX) {
        m_childBones->addObject(child);
        child->setParentBone(this);
    }
}

void KTBone::removeChildBone(KTBone* bone, bool recursion) {
    if (!m_childBones || m_childBones->indexOfObject(bone) == UINT_MAX)
        return;
    // With recursion, the removed bone's own children are first detached from it, all the way down
    // its subtree.
    if (recursion && bone->m_childBones) {
        // Walk a copy: each removal shrinks the array.
        KTArray* children = KTArray::createWithArray(bone->m_childBones);
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(children, obj) {
            bone->removeChildBone(static_cast<KTBone*>(obj), recursion);
        }
    }
    bone->setParentBone(nullptr);
    bone->getDisplayManager()->setCurrentDecorativeDisplay(nullptr);
    m_childBones->removeObject(bone);
}

void KTBone::removeFromParent(bool recursion) {
    // Detaches the bone only from its parent bone's list; the node tree and the armature's
    // containers are untouched.
    if (m_parentBone)
        m_parentBone->removeChildBone(this, recursion);
}

KTArray* KTBone::getColliderBodyList() {
    KTDecorativeDisplay* entry = m_displayManager->getCurrentDecorativeDisplay();
    // Null when there is no current display or the display has no collider detector.
    if (!entry || !entry->getColliderDetector())
        return nullptr;
    return entry->getColliderDetector()->getColliderBodyList();
}

void KTBone::addDisplay(KTNode* display, int index) {
    m_displayManager->addDisplay(display, index);
}

void KTBone::changeDisplayByIndex(int index, bool force) {
    m_displayManager->changeDisplayByIndex(index, force);
}

KTNode* KTBone::getDisplayRenderNode() {
    return m_displayManager->getDisplayRenderNode();
}

int KTBone::getDisplayRenderNodeType() {
    return m_displayManager->getDisplayRenderNodeType();
}

} // namespace kite::extension
