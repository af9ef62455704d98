/*
 * A sprite placed through a bone. setSkinData fixes the skin's own offset transform.
 * updateArmatureTransform chains that offset with the bone's node-to-armature transform into
 * m_transform, and updateTransform projects the frame rectangle through m_transform onto the four
 * quad corners.
 */
#include "extensions/editor/Armature/display/KTSkin.h"

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/KTBone.h"
#include "kite/base/KTCreator.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTextureAtlas.h"

namespace kite::extension {

KTSkin* KTSkin::create() {
    return ktCreate<KTSkin>();
}

KTSkin* KTSkin::createWithSpriteFrameName(const char* name) {
    return ktCreateWith<KTSkin>([&](KTSkin* skin) { return skin->initWithSpriteFrameName(name); });
}

bool KTSkin::initWithSpriteFrameName(const char* name) {
    // Fails on a null name or on a frame missing from the shared cache. The name is stored
    // whenever the frame was found, even if sprite init then fails.
    if (!name)
        return false;
    KTSpriteFrame* frame = KTSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (!frame)
        return false;
    bool ok = initWithSpriteFrame(frame);
    m_displayName = name;
    return ok;
}

bool KTSkin::initWithFile(const char* name) {
    bool ok = KTSprite::initWithFile(name);
    m_displayName = name ? name : "";
    return ok;
}

// The skew angles are scaled by a constant factor before they become rotations, and skewY's sign
// is flipped. The node transform built from these values is kept as the skin's fixed offset before
// it is chained with the bone.
void KTSkin::setSkinData(const KTBaseData& data) {
    m_skinData = data;
    setScaleX(data.scaleX);
    setScaleY(data.scaleY);
    setRotationX(data.skewX * 57.29578f);
    setRotationY(-data.skewY * 57.29578f);
    setPosition(KTPoint(data.x, data.y));
    m_skinTransform = nodeToParentTransform();
    updateArmatureTransform();
}

void KTSkin::setBone(KTBone* bone) {
    m_bone = bone;
    // With no bone or no armature, the atlas and m_armature stay as they were.
    if (KTArmature* armature = bone ? bone->getArmature() : nullptr) {
        m_armature = armature;
        setTextureAtlas(armature->getTextureAtlasWithTexture(getTexture()));
    }
}

void KTSkin::updateArmatureTransform() {
    // With no bone, m_transform is left unchanged.
    if (m_bone)
        m_transform =
            KTAffineTransformConcat(m_skinTransform, m_bone->getNodeToArmatureTransform());
}

// A hidden skin collapses its quad to the origin. Otherwise each corner is mapped: offset (0,0), a
// 10×20 rect and a pure translation tx=5 put br at (15,0) and tr at (15,20).
void KTSkin::updateTransform() {
    if (!m_visible) {
        m_quad.bl.vertices = m_quad.br.vertices = m_quad.tl.vertices = m_quad.tr.vertices =
            ktVertex3F{0, 0, 0};
    } else {
        const KTAffineTransform& t = m_transform;
        float x1 = m_offsetPosition.x;
        float y1 = m_offsetPosition.y;
        float x2 = x1 + m_rect.size.width;
        float y2 = y1 + m_rect.size.height;
        auto corner = [&](float x, float y) {
            return ktVertex3F{x * t.a + y * t.c + t.tx, x * t.b + y * t.d + t.ty, m_vertexZ};
        };
        m_quad.bl.vertices = corner(x1, y1);
        m_quad.br.vertices = corner(x2, y1);
        m_quad.tl.vertices = corner(x1, y2);
        m_quad.tr.vertices = corner(x2, y2);
    }
}

KTAffineTransform KTSkin::nodeToWorldTransform() {
    KTArmature* armature = m_bone ? m_bone->getArmature() : nullptr;
    if (!armature)
        return m_transform;
    return KTAffineTransformConcat(m_transform, armature->nodeToWorldTransform());
}

} // namespace kite::extension
