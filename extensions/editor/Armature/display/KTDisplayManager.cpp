/*
 * Keeps a bone's list of decorative displays and switches which one is rendered. initDisplayList
 * builds one entry per display datum of the bone, and addDisplay fills or appends entries at run
 * time. changeDisplayByIndex picks an entry, and setCurrentDecorativeDisplay installs it: it swaps
 * the retained render node, moves collider activation, links a child armature and copies the
 * bone's color. init must run before addDisplay, because init creates the list.
 */
#include "extensions/editor/Armature/display/KTDisplayManager.h"

#include "extensions/editor/Armature/KTArmature.h"
#include "extensions/editor/Armature/KTBone.h"
#include "extensions/editor/Armature/datas/KTDatas.h"
#include "extensions/editor/Armature/display/KTBoneDisplayBuilder.h"
#include "extensions/editor/Armature/display/KTDecorativeDisplay.h"
#include "extensions/editor/Armature/display/KTSkin.h"
#include "extensions/editor/Armature/physics/KTColliderDetector.h"
#include "extensions/editor/Armature/utils/KTPoseTransform.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTRGBAProtocol.h"
#include "kite/particles/KTParticleSystem.h"

namespace kite::extension {

// The render node is detached from its parent before the manager drops its own retain on it.
KTDisplayManager::~KTDisplayManager() {
    KT_SAFE_RELEASE(m_decoDisplayList);
    if (m_displayRenderNode) {
        m_displayRenderNode->removeFromParentAndCleanup(true);
        KT_SAFE_RELEASE(m_displayRenderNode);
    }
}

bool KTDisplayManager::init(KTBone* bone) {
    // initDisplayList passes m_bone to the display builder, so m_bone must be set first.
    m_bone = bone;
    initDisplayList(bone->getBoneData());
    return true;
}

// Swaps in a fresh retained array. A null boneData leaves the array empty; otherwise each display
// datum gets an entry whose node the builder creates.
void KTDisplayManager::initDisplayList(KTBoneData* boneData) {
    KT_SAFE_RELEASE(m_decoDisplayList);
    m_decoDisplayList = KTArray::create();
    m_decoDisplayList->retain();
    if (!boneData)
        return;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(boneData->displayDataList, obj) {
        KTDecorativeDisplay* entry = KTDecorativeDisplay::create();
        entry->setDisplayData(static_cast<KTDisplayData*>(obj));
        KTBoneDisplayBuilder::createDisplay(m_bone, entry);
        m_decoDisplayList->addObject(entry);
    }
}

KTDecorativeDisplay* KTDisplayManager::getDecorativeDisplayByIndex(int index) {
    if (!m_decoDisplayList || index < 0 ||
        static_cast<unsigned>(index) >= m_decoDisplayList->count())
        return nullptr;
    return static_cast<KTDecorativeDisplay*>(m_decoDisplayList->objectAtIndex(index));
}

void KTDisplayManager::changeDisplayByIndex(int index, bool force) {
    // The force flag is stored even when the index is unchanged or rejected below.
    m_forceChangeDisplay = force;
    if (index == m_displayIndex)
        return;
    // An index past the list returns here, which keeps the previous index and picture.
    if (index >= 0 && !getDecorativeDisplayByIndex(index))
        return;
    m_displayIndex = index;
    // A negative index is stored, but the picture is only taken down when a render node exists.
    if (index < 0) {
        if (m_displayRenderNode) {
            m_displayRenderNode->removeFromParentAndCleanup(true);
            setCurrentDecorativeDisplay(nullptr);
        }
        return;
    }
    setCurrentDecorativeDisplay(getDecorativeDisplayByIndex(index));
}

void KTDisplayManager::setCurrentDecorativeDisplay(KTDecorativeDisplay* entry) {
    if (m_currentDecoDisplay && m_currentDecoDisplay->getColliderDetector())
        m_currentDecoDisplay->getColliderDetector()->setActive(false);
    if (entry && entry->getColliderDetector())
        entry->getColliderDetector()->setActive(true);
    m_currentDecoDisplay = entry;

    // The old node gives up its child-armature link, its parent and the retain taken when it was
    // installed.
    if (m_displayRenderNode) {
        if (dynamic_cast<KTArmature*>(m_displayRenderNode))
            m_bone->setChildArmature(nullptr);
        m_displayRenderNode->removeFromParentAndCleanup(true);
        m_displayRenderNode->release();
        m_displayRenderNode = nullptr;
    }

    m_displayRenderNode = entry ? entry->getDisplay() : nullptr;
    if (!m_displayRenderNode) {
        m_displayType = KT_DISPLAY_NONE;
        return;
    }
    // An armature display becomes the bone's child armature, and an RGBA node takes the bone's
    // displayed color and opacity.
    if (auto* armature = dynamic_cast<KTArmature*>(m_displayRenderNode))
        m_bone->setChildArmature(armature);
    KTBoneDisplayBuilder::restartParticleDisplay(m_displayRenderNode);
    if (auto* rgba = dynamic_cast<KTRGBAProtocol*>(m_displayRenderNode)) {
        rgba->setColor(m_bone->getDisplayedColor());
        rgba->setOpacity(m_bone->getDisplayedOpacity());
    }
    // Balanced by the release when this node is replaced or when the manager is destroyed.
    m_displayRenderNode->retain();
    m_displayRenderNode->setVisible(m_visible);
    // An entry without display data reports no display type.
    m_displayType = entry->getDisplayData() ? entry->getDisplayData()->displayType
                                            : static_cast<int>(KT_DISPLAY_NONE);
}

// Null is ignored. An index outside the list appends a new entry at the end, so with two entries,
// index 7 fills slot 2.
void KTDisplayManager::addDisplay(KTNode* display, int index) {
    if (!display)
        return;
    // Held across taking it from a parent that may own the only reference.
    display->retain();
    KTDecorativeDisplay* entry = getDecorativeDisplayByIndex(index);
    if (!entry) {
        entry = KTDecorativeDisplay::create();
        m_decoDisplayList->addObject(entry);
    }

    KTDisplayData* data = nullptr;
    if (auto* skin = dynamic_cast<KTSkin*>(display)) {
        skin->setBone(m_bone);
        KTSpriteDisplayData* spriteData = KTSpriteDisplayData::create();
        spriteData->displayName = skin->getDisplayName();
        KTBoneDisplayBuilder::initSpriteDisplay(m_bone, entry, spriteData->displayName.c_str(),
                                                skin);

        // The skin's transform comes from the entry's own sprite data. Failing that, it comes from
        // the nearest sprite data found searching down from the second-to-last entry, so with four
        // entries the search checks indices 2, 1 and 0. If nothing is found, the skin gets a
        // default KTBaseData.
        KTSpriteDisplayData* source = dynamic_cast<KTSpriteDisplayData*>(entry->getDisplayData());
        for (int i = static_cast<int>(m_decoDisplayList->count()) - 2; !source && i >= 0; --i)
            source = dynamic_cast<KTSpriteDisplayData*>(
                getDecorativeDisplayByIndex(i)->getDisplayData());
        if (source) {
            skin->setSkinData(source->skinData);
            spriteData->skinData = source->skinData;
        } else {
            skin->setSkinData(KTBaseData());
        }
        data = spriteData;
    } else if (dynamic_cast<KTParticleSystem*>(display)) {
        // A particle system is detached from any previous parent.
        display->removeFromParentAndCleanup(true);
        data = KTParticleDisplayData::create();
    } else if (auto* armature = dynamic_cast<KTArmature*>(display)) {
        KTArmatureDisplayData* armatureData = KTArmatureDisplayData::create();
        armatureData->displayName = armature->getName();
        armature->setParentBone(m_bone);
        data = armatureData;
    } else {
        data = KTDisplayData::create();
    }
    // The entry now holds the display, so the retain taken above is dropped.
    entry->setDisplay(display);
    entry->setDisplayData(data);
    display->release();

    // Resetting the index defeats the same-index early return in changeDisplayByIndex, so the
    // changed entry at the shown slot is installed again.
    if (index == m_displayIndex) {
        m_displayIndex = -1;
        changeDisplayByIndex(index, false);
    }
}

void KTDisplayManager::setVisible(bool visible) {
    // With no render node the call returns before storing the flag, so the flag does not carry
    // over to the next display.
    if (!m_displayRenderNode)
        return;
    m_visible = visible;
    m_displayRenderNode->setVisible(visible);
}

KTRect KTDisplayManager::getBoundingBox() {
    // Maps the node's content rectangle through its node-to-parent transform, and returns a zero
    // rectangle when nothing is shown.
    if (!m_displayRenderNode)
        return KTRect(0, 0, 0, 0);
    const KTSize& size = m_displayRenderNode->getContentSize();
    return KTRectApplyAffineTransform(KTRect(0, 0, size.width, size.height),
                                      m_displayRenderNode->nodeToParentTransform());
}

bool KTDisplayManager::containPoint(float x, float y) {
    return containPoint(KTPoint(x, y));
}

bool KTDisplayManager::containPoint(const KTPoint& point) {
    // Only a visible, selected sprite display can contain a point; every other type answers false.
    if (!m_visible || m_displayIndex < 0 || !m_displayRenderNode)
        return false;
    if (m_displayType != KT_DISPLAY_SPRITE)
        return false;
    // Skins carry no children: the picture itself is the subject of the test.
    auto* sprite = dynamic_cast<KTSprite*>(m_displayRenderNode);
    KTPoint out;
    return sprite && isSpriteContainPoint(sprite, point, out);
}

} // namespace kite::extension
