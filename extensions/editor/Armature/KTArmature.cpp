/*
 * Builds a skeleton node from data registered with the shared armature data manager, then keeps,
 * poses, bounds and draws its bones. Init looks up the named armature and animation data, or
 * registers empty ones under a fixed name, and creates one bone per bone data entry with each
 * parent made first. Each bone is then posed from frame 0 of the first movement. Bones are held by
 * name in m_boneDic, as roots in m_topBoneList, and as node children. Each update advances the
 * animation and then walks the root bones down their trees; visit transforms the node and draw
 * sends each bone's display to the renderer in z order.
 */
#include "extensions/editor/Armature/KTArmature.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/Armature/animation/KTArmatureAnimation.h"
#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/display/KTDisplayManager.h"
#include "extensions/editor/Armature/display/KTSkin.h"
#include "extensions/editor/Armature/physics/KTColliderDetector.h"
#include "extensions/editor/Armature/utils/KTArmatureDataManager.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTDictionary.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/effects/KTGridBase.h"
#include "kite/math/GL/matrix.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureAtlas.h"

namespace kite::extension {

namespace {
// Pi / 180, which turns the node's rotation in degrees into radians.
constexpr float kDegToRad = 0.017453292f;
constexpr const char* kNewArmatureName = "new_armature";
} // namespace

KTArmature* KTArmature::create() {
    // A null name makes init register an empty armature.
    return ktCreate<KTArmature>(static_cast<const char*>(nullptr));
}
KTArmature* KTArmature::create(const char* name) {
    return ktCreate<KTArmature>(name);
}
KTArmature* KTArmature::create(const char* name, KTBone* parentBone) {
    return ktCreate<KTArmature>(name, parentBone);
}

KTArmature::KTArmature() = default;

// Emptying the containers before releasing them drops the bones' retains even if something else
// still holds the dictionary or list through the getters.
KTArmature::~KTArmature() {
    if (m_boneDic)
        m_boneDic->removeAllObjects();
    KT_SAFE_RELEASE(m_boneDic);
    if (m_topBoneList)
        m_topBoneList->removeAllObjects();
    KT_SAFE_RELEASE(m_topBoneList);
    KT_SAFE_RELEASE(m_animation);
    KT_SAFE_RELEASE(m_textureAtlasDic);
}

bool KTArmature::init(const char* name, KTBone* parentBone) {
    // Set before init(name), because each bone created there copies getParentBone() into its own
    // nesting-bone link when it is attached.
    m_parentBone = parentBone;
    return init(name);
}

bool KTArmature::init(const char* name) {
    if (!KTNodeRGBA::init())
        return false;
    // init may run again on a live armature, so the old bones, animation and containers are
    // dropped before new ones are made.
    removeAllChildrenWithCleanup(true);

    KT_SAFE_RELEASE(m_animation);
    // The animation must exist before any bone is made, because attaching a bone hands it this
    // armature's animation.
    m_animation = new KTArmatureAnimation();
    m_animation->init(this);

    KT_SAFE_RELEASE(m_boneDic);
    m_boneDic = new KTDictionary();
    KT_SAFE_RELEASE(m_topBoneList);
    m_topBoneList = new KTArray();
    m_topBoneList->init();
    KT_SAFE_RELEASE(m_textureAtlasDic);
    m_textureAtlasDic = new KTDictionary();

    m_blendFunc = kKTBlendFuncPremultiplied;
    m_name = name ? name : "";

    KTArmatureDataManager* manager = KTArmatureDataManager::sharedArmatureDataManager();
    if (m_name.empty()) {
        m_name = kNewArmatureName;
        m_armatureData = KTArmatureData::create();
        m_armatureData->name = m_name;
        KTAnimationData* animationData = KTAnimationData::create();
        animationData->name = m_name;
        manager->addArmatureData(m_name.c_str(), m_armatureData, "");
        manager->addAnimationData(m_name.c_str(), animationData, "");
        m_animation->setAnimationData(animationData);
    } else {
        KTAnimationData* animationData = manager->getAnimationData(m_name.c_str());
        KTArmatureData* armatureData = manager->getArmatureData(m_name.c_str());
        if (!armatureData || !animationData) {
            KTLog("Armature: no armature data named \"%s\" is loaded", m_name.c_str());
            return false;
        }
        m_animation->setAnimationData(animationData);
        m_armatureData = armatureData;

        // The pose at load is frame 0 of the first listed movement; with no movements, bones keep
        // their default tween data.
        KTMovementData* first =
            animationData->movementNames.empty()
                ? nullptr
                : animationData->getMovement(animationData->movementNames.front().c_str());
        KTDictElement* element = nullptr;
        KTDICT_FOREACH(armatureData->boneDataByName, element) {
            KTBone* bone = createBone(element->getStrKey());
            KTMovementBoneData* track =
                first ? first->getMovementBoneData(bone->getName().c_str()) : nullptr;
            KTFrameData* frame = track ? track->getFrameData(0) : nullptr;
            if (frame) {
                bone->getTweenData()->copy(frame);
                bone->changeDisplayByIndex(frame->displayIndex, false);
            }
        }
        // update(0) computes the bones' world transforms and displays, so the bounding box taken
        // next sees the loaded pose.
        update(0);
        updateOffsetPoint();
    }

    setShaderProgram(
        KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTextureColor));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

KTBone* KTArmature::createBone(const char* boneName) {
    // Returning the existing bone avoids duplicates and also ends the recursion when a parent was
    // already made.
    if (KTBone* existing = getBone(boneName))
        return existing;
    KTBoneData* boneData = m_armatureData->getBoneData(boneName);
    if (!boneData)
        return nullptr;
    KTBone* bone = nullptr;
    // A bone naming itself or a missing bone as its parent is a top bone.
    if (boneData->parentName.empty() || boneData->parentName == boneName ||
        !m_armatureData->getBoneData(boneData->parentName.c_str())) {
        bone = KTBone::create(boneName);
        addBone(bone, "");
    } else {
        // The bone exists before its parents are made, so a cycle of parents in damaged data
        // ends; the bone that would close the cycle stays a top bone.
        bone = KTBone::create(boneName);
        addBone(bone, "");
        // Example of a two-bone cycle A -> B -> A: creating A adds A, and its call for B adds B.
        // B's call for A returns A, which has no parent yet, so B becomes A's child. Back in A,
        // the walk up from B meets A, so A stays a top bone.
        KTBone* parent = createBone(boneData->parentName.c_str());
        bool cycle = false;
        for (KTBone* p = parent; p && !cycle; p = p->getParentBone())
            cycle = p == bone;
        if (parent && !cycle)
            changeBoneParent(bone, parent->getName().c_str());
    }
    bone->setBoneData(boneData);
    // Runs after setBoneData has rebuilt the bone's display list from the bone data.
    bone->getDisplayManager()->changeDisplayByIndex(-1, false);
    return bone;
}

void KTArmature::addBone(KTBone* bone, const char* parentName) {
    if (!bone)
        return;
    // A null or empty parent name, or one with no bone yet, makes the bone a top bone.
    KTBone* parent = parentName && *parentName ? getBone(parentName) : nullptr;
    if (parent)
        parent->addChildBone(bone);
    else
        m_topBoneList->addObject(bone);
    bone->setArmature(this);
    m_boneDic->setObject(bone, ktRecordKey(bone->getName()));
    // As a node child, the bone is also retained by the armature.
    addChild(bone);
}

KTBone* KTArmature::getBone(const char* name) const {
    if (!name || !m_boneDic)
        return nullptr;
    return static_cast<KTBone*>(m_boneDic->objectForKey(ktRecordKey(name)));
}

void KTArmature::changeBoneParent(KTBone* bone, const char* parentName) {
    if (!bone)
        return;
    if (KTBone* oldParent = bone->getParentBone()) {
        if (KTArray* children = oldParent->getChildren())
            children->removeObject(bone);
        bone->setParentBone(nullptr);
    }
    // A null name only detaches the bone and leaves the top list as it was. A name that getBone
    // can't resolve makes the bone a top bone.
    if (!parentName)
        return;
    if (KTBone* parent = getBone(parentName)) {
        parent->addChildBone(bone);
        if (m_topBoneList->containsObject(bone))
            m_topBoneList->removeObject(bone);
    } else if (!m_topBoneList->containsObject(bone)) {
        m_topBoneList->addObject(bone);
    }
}

void KTArmature::removeBone(KTBone* bone, bool recursion) {
    if (!bone)
        return;
    // The retain keeps the bone alive while the dictionary and child list, which may hold its last
    // references, let it go.
    bone->retain();
    bone->setArmature(nullptr);
    bone->removeFromParent(recursion);
    if (m_topBoneList->containsObject(bone))
        m_topBoneList->removeObject(bone);
    m_boneDic->removeObjectForKey(ktRecordKey(bone->getName()));
    removeChild(bone, true);
    bone->release();
}

void KTArmature::setParentBone(KTBone* parentBone) {
    m_parentBone = parentBone;
    KTDictElement* element = nullptr;
    // Every bone is attached again so that it picks up the new nesting bone from getParentBone().
    KTDICT_FOREACH(m_boneDic, element) {
        static_cast<KTBone*>(element->getObject())->setArmature(this);
    }
}

KTTextureAtlas* KTArmature::getTextureAtlasWithTexture(KTTexture2D* texture) {
    if (!texture)
        return nullptr;
    // A nested armature uses the atlases of the armature holding it, going up to the outermost
    // one.
    if (m_parentBone && m_parentBone->getArmature())
        return m_parentBone->getArmature()->getTextureAtlasWithTexture(texture);
    // Atlases are keyed by the texture's GL name, with one atlas per texture, each created with
    // room for 4 quads.
    int key = static_cast<int>(texture->getName());
    auto* atlas = static_cast<KTTextureAtlas*>(m_textureAtlasDic->objectForKey(key));
    if (!atlas) {
        atlas = KTTextureAtlas::createWithTexture(texture, 4);
        m_textureAtlasDic->setObject(atlas, key);
    }
    return atlas;
}

void KTArmature::updateOffsetPoint() {
    KTRect rect = boundingBox();
    setContentSize(rect.size);
    // The offset moves the box's corner to the node origin. For example, a box at (-50, -20) sized
    // 100 x 80 gives offset (50, 20) and anchor (0.5, 0.25).
    m_offsetPoint = KTPoint(-rect.origin.x, -rect.origin.y);
    // A zero width or height would divide by zero, so in that case the anchor is left as it was.
    if (rect.size.width != 0 && rect.size.height != 0)
        setAnchorPoint(
            KTPoint(m_offsetPoint.x / rect.size.width, m_offsetPoint.y / rect.size.height));
}

void KTArmature::update(float dt) {
    // A callback may remove this armature from the scene; it stays alive to the end.
    retain();
    m_animation->update(dt);
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_topBoneList, obj) {
        static_cast<KTBone*>(obj)->update(dt);
    }
    // Cleared only after the bones have read it while updating their displays.
    m_armatureTransformDirty = false;
    release();
}

void KTArmature::onEnter() {
    KTNodeRGBA::onEnter();
    // Animation runs only while the node is in a running scene.
    scheduleUpdate();
}

void KTArmature::onExit() {
    KTNodeRGBA::onExit();
    unscheduleUpdate();
}

void KTArmature::draw() {
    drawBones(m_shaderProgram, m_blendFunc);
}

void KTArmature::drawBones(KTGLProgram* program, const ktBlendFunc& blend) {
    // Skins go to the renderer one quad at a time; skins of one texture and blend, of this
    // armature and of whatever is drawn next to it, share a draw.
    KTRenderer* renderer = KTRenderer::getInstance();
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_children, obj) {
        auto* bone = dynamic_cast<KTBone*>(obj);
        // Children that are not bones are drawn as ordinary nodes.
        if (!bone) {
            static_cast<KTNode*>(obj)->visit();
            continue;
        }
        KTNode* node = bone->getDisplayRenderNode();
        if (!node)
            continue;
        switch (bone->getDisplayRenderNodeType()) {
            case KT_DISPLAY_SPRITE: {
                auto* skin = static_cast<KTSkin*>(node);
                KTTexture2D* texture = skin->getTexture();
                if (!skin->getTextureAtlas() || !texture)
                    break;
                // The quad is refreshed from the skin's current transform before it is queued.
                skin->updateTransform();
                ktBlendFunc skinBlend = blend;
                // A bone's own blend function is used only on the draw that finds its dirty flag
                // set, and that draw clears the flag.
                if (bone->isBlendDirty()) {
                    skinBlend = bone->getBlendFunc();
                    bone->setBlendDirty(false);
                }
                if (program)
                    renderer->drawQuads(&skin->getQuad(), 1, texture->getName(), program,
                                        skinBlend);
                break;
            }
            case KT_DISPLAY_ARMATURE:
                static_cast<KTArmature*>(node)->drawBones(program, blend);
                break;
            default:
                node->visit();
                break;
        }
    }
}

void KTArmature::visit() {
    if (!m_visible)
        return;
    mxGLPushMatrix();
    bool gridActive = m_grid && m_grid->isActive();
    if (gridActive)
        m_grid->beforeDraw();
    transform();
    // Sorting first makes draw walk the bones in z order, which bones change through setZOrder.
    sortAllChildren();
    draw();
    m_orderOfArrival = 0;
    if (gridActive)
        m_grid->afterDraw(this);
    mxGLPopMatrix();
}

KTAffineTransform KTArmature::nodeToParentTransform() {
    if (!m_transformDirty)
        return m_transform;
    // Marks the armature so that each bone refreshes its display on the next update, even when its
    // own transform is clean.
    m_armatureTransformDirty = true;
    // A node's transform with the position moved by the offset point, turned and scaled like
    // the node: the armature's own origin sits at the corner of its bounding box.
    float cx = 1, sx = 0, cy = 1, sy = 0;
    if (m_rotationX != 0.0f || m_rotationY != 0.0f) {
        float rx = -m_rotationX * kDegToRad;
        float ry = -m_rotationY * kDegToRad;
        cx = std::cos(rx);
        sx = std::sin(rx);
        cy = std::cos(ry);
        sy = std::sin(ry);
    }
    // The base class builds m_transform from m_position, so the offset is added for that call only
    // and the stored position is then restored. For example, position (100, 100) with offset (50,
    // 20), no rotation and scale 1 gives the base (150, 120).
    const KTPoint position = m_position;
    m_position.x += cy * m_offsetPoint.x * m_scaleX - sx * m_offsetPoint.y * m_scaleY;
    m_position.y += sy * m_offsetPoint.x * m_scaleX + cx * m_offsetPoint.y * m_scaleY;
    KTNodeRGBA::nodeToParentTransform();
    m_position = position;
    return m_transform;
}

KTRect KTArmature::boundingBox() {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_children, obj) {
        auto* bone = dynamic_cast<KTBone*>(obj);
        if (!bone)
            continue;
        KTRect r = bone->getDisplayManager()->getBoundingBox();
        if (first) {
            minX = r.getMinX();
            minY = r.getMinY();
            maxX = r.getMaxX();
            maxY = r.getMaxY();
            first = false;
            continue;
        }
        minX = std::min(minX, r.getMinX());
        minY = std::min(minY, r.getMinY());
        maxX = std::max(maxX, r.getMaxX());
        maxY = std::max(maxY, r.getMaxY());
    }
    // Bone display boxes are unioned in armature space and then mapped to parent space; with no
    // bones, a zero-size rect at the origin is mapped.
    return KTRectApplyAffineTransform(KTRect(minX, minY, maxX - minX, maxY - minY),
                                      nodeToParentTransform());
}

void KTArmature::drawContour() {
    KTGLProgram* program =
        KTShaderCache::sharedShaderCache()->programForKey(kKTShader_Position_uColor);
    if (!program)
        return;
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(program->getUniformLocationForName("u_color"), 1, 1, 1, 1);
    // Vertex data is read from client memory, so the VAO and array buffer bindings are cleared
    // first.
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_Position);
    ktGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    std::vector<GLfloat> points;
    KTDictElement* element = nullptr;
    KTDICT_FOREACH(m_boneDic, element) {
        KTArray* bodies = static_cast<KTBone*>(element->getObject())->getColliderBodyList();
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(bodies, obj) {
            KTArray* vertices = static_cast<ColliderBody*>(obj)->getCalculatedVertexList();
            unsigned n = vertices->count();
            // A body with fewer than two vertices has no outline to draw.
            if (n < 2)
                continue;
            // The vector is reused; glDrawArrays reads its data before the next body refills it.
            points.clear();
            for (unsigned i = 0; i < n; ++i) {
                auto* v = static_cast<KTContourVertex2*>(vertices->objectAtIndex(i));
                points.push_back(v->x);
                points.push_back(v->y);
            }
            glVertexAttribPointer(kKTVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0,
                                  points.data());
            glDrawArrays(GL_LINE_LOOP, 0, static_cast<GLsizei>(n));
        }
    }
}

} // namespace kite::extension
