/*
 * Draws an image as nine slices so that its corners keep their size while the edges and centre
 * stretch to the node's content size. updateWithBatchNode cuts the source rectangle into nine
 * sprites along the cap insets and hangs them in one batch node, with the centre at the back and
 * the corners in front. setContentSize only marks the layout dirty, and visit recomputes scales
 * and positions once before drawing. Cap insets come as a rectangle or as four margins turned into
 * one, and every change rebuilds all slices. Colour and opacity are stored on the node and pushed
 * to each slice.
 */
#include "extensions/nineslice/KTScale9Sprite.h"

#include <algorithm>

#include "kite/base/KTAffineTransform.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/nodes/KTRGBAProtocol.h"
#include "kite/sprites/KTSprite.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTexture2D.h"

namespace kite::extension {

namespace {

// Slice indices, also used as the slices' tags in the batch node and as the order of the slice
// tables in updateWithBatchNode and getSlice.
enum Positions {
    pCentre = 0,
    pTop,
    pLeft,
    pRight,
    pBottom,
    pTopRight,
    pTopLeft,
    pBottomRight,
    pBottomLeft,
};

// Calls f on every slice of the batch node that has the colour interface.
template <typename F>
void forEachSlice(KTSpriteBatchNode* batch, F f) {
    KTArray* children = batch->getChildren();
    if (!children)
        return;
    const unsigned int count = children->count();
    for (unsigned int i = 0; i < count; ++i) {
        KTObject* child = children->objectAtIndex(i);
        if (!child)
            break;
        if (KTRGBAProtocol* rgba = dynamic_cast<KTRGBAProtocol*>(child))
            f(rgba);
    }
}

} // namespace

KTScale9Sprite::KTScale9Sprite() = default;

// The slices are released here because updateWithBatchNode creates them with new, leaving this
// object holding their first reference.
KTScale9Sprite::~KTScale9Sprite() {
    KT_SAFE_RELEASE(m_topLeft);
    KT_SAFE_RELEASE(m_top);
    KT_SAFE_RELEASE(m_topRight);
    KT_SAFE_RELEASE(m_left);
    KT_SAFE_RELEASE(m_centre);
    KT_SAFE_RELEASE(m_right);
    KT_SAFE_RELEASE(m_bottomLeft);
    KT_SAFE_RELEASE(m_bottom);
    KT_SAFE_RELEASE(m_bottomRight);
    KT_SAFE_RELEASE(m_scale9Image);
}

KTScale9Sprite* KTScale9Sprite::create() {
    return ktCreate<KTScale9Sprite>();
}

KTScale9Sprite* KTScale9Sprite::create(const KTRect& capInsets, const char* file) {
    return ktCreateWith<KTScale9Sprite>(
        [&](KTScale9Sprite* s) { return s->initWithFile(capInsets, file); });
}

// A bare init has no image: slices stay null and only the positions are marked dirty.
bool KTScale9Sprite::init() {
    return initWithBatchNode(nullptr, KTRectZero, KTRectZero);
}

// With no batch node, init still succeeds and no slices exist; otherwise the slices are built and
// the anchor is centred.
bool KTScale9Sprite::initWithBatchNode(KTSpriteBatchNode* batchnode, KTRect rect, bool rotated,
                                       KTRect capInsets) {
    if (batchnode) {
        updateWithBatchNode(batchnode, rect, rotated, capInsets);
        setAnchorPoint(KTPoint(0.5f, 0.5f));
    }
    m_positionsAreDirty = true;
    return true;
}

bool KTScale9Sprite::initWithBatchNode(KTSpriteBatchNode* batchnode, KTRect rect,
                                       KTRect capInsets) {
    return initWithBatchNode(batchnode, rect, false, capInsets);
}

bool KTScale9Sprite::initWithFile(const char* file, KTRect rect, KTRect capInsets) {
    if (!file)
        return false;
    // The batch node is created with room for the nine slices.
    KTSpriteBatchNode* batch = KTSpriteBatchNode::create(file, 9);
    return initWithBatchNode(batch, rect, capInsets);
}

bool KTScale9Sprite::initWithFile(const char* file, KTRect rect) {
    return initWithFile(file, rect, KTRectZero);
}

bool KTScale9Sprite::initWithFile(KTRect capInsets, const char* file) {
    return initWithFile(file, KTRectZero, capInsets);
}

bool KTScale9Sprite::initWithFile(const char* file) {
    return initWithFile(file, KTRectZero);
}

// The frame's rectangle and rotation select the part of the shared texture to slice.
bool KTScale9Sprite::initWithSpriteFrame(KTSpriteFrame* spriteFrame, KTRect capInsets) {
    if (!spriteFrame || !spriteFrame->getTexture())
        return false;
    KTSpriteBatchNode* batch = KTSpriteBatchNode::createWithTexture(spriteFrame->getTexture(), 9);
    return initWithBatchNode(batch, spriteFrame->getRect(), spriteFrame->isRotated(), capInsets);
}

bool KTScale9Sprite::initWithSpriteFrame(KTSpriteFrame* spriteFrame) {
    return initWithSpriteFrame(spriteFrame, KTRectZero);
}

bool KTScale9Sprite::initWithSpriteFrameName(const char* name, KTRect capInsets) {
    // A null name, or a name not found in the sprite-frame cache, fails the init.
    KTSpriteFrame* frame =
        name ? KTSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name) : nullptr;
    if (!frame)
        return false;
    return initWithSpriteFrame(frame, capInsets);
}

bool KTScale9Sprite::initWithSpriteFrameName(const char* name) {
    return initWithSpriteFrameName(name, KTRectZero);
}

// Rebuilds from scratch: the current colour and opacity are read first so they can be re-applied,
// then the old slices are detached and released.
bool KTScale9Sprite::updateWithBatchNode(KTSpriteBatchNode* batchnode, KTRect rect, bool rotated,
                                         KTRect capInsets) {
    const unsigned char opacity = getOpacity();
    const ktColor3B color = getColor();

    removeAllChildrenWithCleanup(true);
    KT_SAFE_RELEASE_NULL(m_centre);
    KT_SAFE_RELEASE_NULL(m_top);
    KT_SAFE_RELEASE_NULL(m_topLeft);
    KT_SAFE_RELEASE_NULL(m_topRight);
    KT_SAFE_RELEASE_NULL(m_left);
    KT_SAFE_RELEASE_NULL(m_right);
    KT_SAFE_RELEASE_NULL(m_bottomLeft);
    KT_SAFE_RELEASE_NULL(m_bottom);
    KT_SAFE_RELEASE_NULL(m_bottomRight);

    // The new node is retained before the old one is released, and passing the node already held,
    // as setCapInsets does, skips both steps.
    if (m_scale9Image != batchnode) {
        KT_SAFE_RETAIN(batchnode);
        KT_SAFE_RELEASE(m_scale9Image);
        m_scale9Image = batchnode;
    }
    if (!m_scale9Image)
        return false;
    // Slices still left in a reused batch node are detached before the new ones go in.
    m_scale9Image->removeAllChildrenWithCleanup(true);

    m_capInsets = capInsets;
    m_spriteFrameRotated = rotated;

    KTTexture2D* texture = m_scale9Image->getTexture();
    // A zero rect means the whole texture; with no texture it becomes 0 x 0.
    if (rect.equals(KTRectZero)) {
        const KTSize textureSize = texture ? texture->getContentSize() : KTSize(0, 0);
        rect = KTRect(0, 0, textureSize.width, textureSize.height);
    }

    m_spriteRect = rect;
    m_originalSize = rect.size;
    m_preferredSize = m_originalSize;
    m_capInsetsInternal = capInsets;

    const float w = rect.size.width;
    const float h = rect.size.height;
    // Zero insets split the image into equal thirds. Example: a 90 x 60 image gets insets (30, 20,
    // 30, 20), leaving 30 x 20 corners.
    if (m_capInsetsInternal.equals(KTRectZero))
        m_capInsetsInternal = KTRect(w / 3, h / 3, w / 3, h / 3);

    // Insets reaching past the image would give slices of negative size: keep them inside.
    KTRect& in = m_capInsetsInternal;
    // Example: on a 90 x 60 image, insets (80, 10, 30, 10) keep x at 80 and cut the width to 10,
    // so the right column is 0 wide and a log line is written.
    const KTRect asked = in;
    in.origin.x = std::clamp(in.origin.x, 0.0f, w);
    in.origin.y = std::clamp(in.origin.y, 0.0f, h);
    in.size.width = std::clamp(in.size.width, 0.0f, w - in.origin.x);
    in.size.height = std::clamp(in.size.height, 0.0f, h - in.origin.y);
    if (!in.equals(asked))
        KTLog("nine-slice: cap insets (%g, %g, %g, %g) reach outside the %g x %g image; clamped",
              asked.origin.x, asked.origin.y, asked.size.width, asked.size.height, w, h);

    // Column widths and row heights each add up to the image size; y is measured from the top
    // edge, where the top row starts at 0.
    const float left = in.origin.x;
    const float centreW = in.size.width;
    const float right = w - (left + centreW);
    const float top = in.origin.y;
    const float centreH = in.size.height;
    const float bottom = h - (top + centreH);

    const KTRect slices[9] = {
        KTRect(left, top, centreW, centreH),                  // centre
        KTRect(left, 0, centreW, top),                        // top
        KTRect(0, top, left, centreH),                        // left
        KTRect(left + centreW, top, right, centreH),          // right
        KTRect(left, top + centreH, centreW, bottom),         // bottom
        KTRect(left + centreW, 0, right, top),                // top right
        KTRect(0, 0, left, top),                              // top left
        KTRect(left + centreW, top + centreH, right, bottom), // bottom right
        KTRect(0, top + centreH, left, bottom),               // bottom left
    };
    KTSprite* made[9] = {};
    for (int i = 0; i < 9; ++i) {
        KTRect r = slices[i];
        KTSprite* sprite = new KTSprite();
        // An unrotated frame only needs the slice shifted by the frame's origin in the texture. A
        // rotated frame is mapped through a translate-and-rotate transform, keeps the slice's own
        // width and height, and the sprite is told the region is rotated.
        if (!rotated) {
            const KTAffineTransform t = KTAffineTransformTranslate(KTAffineTransformMakeIdentity(),
                                                                   rect.origin.x, rect.origin.y);
            r = KTRectApplyAffineTransform(r, t);
            sprite->initWithTexture(texture, r);
        } else {
            KTAffineTransform t = KTAffineTransformTranslate(
                KTAffineTransformMakeIdentity(), rect.size.height + rect.origin.x, rect.origin.y);
            t = KTAffineTransformRotate(t, 1.57079633f);
            const KTRect mapped = KTRectApplyAffineTransform(r, t);
            sprite->initWithTexture(
                texture, KTRect(mapped.origin.x, mapped.origin.y, r.size.width, r.size.height),
                true);
        }
        made[i] = sprite; // holds the one reference
    }
    m_centre = made[pCentre];
    m_top = made[pTop];
    m_left = made[pLeft];
    m_right = made[pRight];
    m_bottom = made[pBottom];
    m_topRight = made[pTopRight];
    m_topLeft = made[pTopLeft];
    m_bottomRight = made[pBottomRight];
    m_bottomLeft = made[pBottomLeft];

    // Z-orders put the centre at the back, the edges above it and the corners on top; the tags are
    // the Positions values.
    m_scale9Image->addChild(m_centre, 0, pCentre);
    m_scale9Image->addChild(m_top, 1, pTop);
    m_scale9Image->addChild(m_bottom, 1, pBottom);
    m_scale9Image->addChild(m_left, 1, pLeft);
    m_scale9Image->addChild(m_right, 1, pRight);
    m_scale9Image->addChild(m_topLeft, 2, pTopLeft);
    m_scale9Image->addChild(m_topRight, 2, pTopRight);
    m_scale9Image->addChild(m_bottomLeft, 2, pBottomLeft);
    m_scale9Image->addChild(m_bottomRight, 2, pBottomRight);

    // The content size starts at the image size, and setting it marks positions dirty for the next
    // visit.
    setContentSize(rect.size);
    addChild(m_scale9Image);

    // The first build has no earlier colour to restore; later builds push the colour and opacity
    // read at the top to the fresh slices.
    if (m_spritesGenerated) {
        setOpacity(opacity);
        setColor(color);
    }
    m_spritesGenerated = true;
    return true;
}

// Tags follow Positions; anything outside 0 to 8 gives null.
KTSprite* KTScale9Sprite::getSlice(int tag) const {
    KTSprite* const slices[9] = {m_centre,   m_top,     m_left,        m_right,     m_bottom,
                                 m_topRight, m_topLeft, m_bottomRight, m_bottomLeft};
    return tag >= 0 && tag < 9 ? slices[tag] : nullptr;
}

void KTScale9Sprite::setContentSize(const KTSize& size) {
    KTNode::setContentSize(size);
    m_positionsAreDirty = true;
}

// Returns early until the four corners and the centre exist. The stretchable span is the content
// size minus the fixed corners. Example: content 200 x 100 with 30 x 20 corners and a 30 x 20
// centre gives a span of 140 x 60, scales of 14/3 and 3, and a right column starting at x 30 + 140
// = 170.
void KTScale9Sprite::updatePositions() {
    if (!(m_topLeft && m_topRight && m_bottomRight && m_bottomLeft && m_centre))
        return;
    const KTSize size = m_contentSize;
    const float sizableWidth =
        size.width - m_topLeft->getContentSize().width - m_topRight->getContentSize().width;
    const float sizableHeight =
        size.height - m_topLeft->getContentSize().height - m_bottomRight->getContentSize().height;
    const float horizontalScale = sizableWidth / m_centre->getContentSize().width;
    const float verticalScale = sizableHeight / m_centre->getContentSize().height;
    m_centre->setScaleX(horizontalScale);
    m_centre->setScaleY(verticalScale);

    const float rescaledWidth = m_centre->getContentSize().width * horizontalScale;
    const float rescaledHeight = m_centre->getContentSize().height * verticalScale;
    const float leftWidth = m_bottomLeft->getContentSize().width;
    const float bottomHeight = m_bottomLeft->getContentSize().height;

    KTSprite* all[9] = {m_bottomLeft, m_bottomRight, m_topLeft, m_topRight, m_left,
                        m_right,      m_bottom,      m_top,     m_centre};
    // Every slice is anchored at its lower-left corner, so the positions below are plain offsets
    // from the node's origin, bottom row first.
    for (KTSprite* s : all)
        s->setAnchorPoint(KTPoint(0, 0));

    m_bottomLeft->setPosition(KTPoint(0, 0));
    m_bottomRight->setPosition(KTPoint(leftWidth + rescaledWidth, 0));
    m_topLeft->setPosition(KTPoint(0, bottomHeight + rescaledHeight));
    m_topRight->setPosition(KTPoint(leftWidth + rescaledWidth, bottomHeight + rescaledHeight));
    m_left->setPosition(KTPoint(0, bottomHeight));
    m_left->setScaleY(verticalScale);
    m_right->setPosition(KTPoint(leftWidth + rescaledWidth, bottomHeight));
    m_right->setScaleY(verticalScale);
    m_bottom->setPosition(KTPoint(leftWidth, 0));
    m_bottom->setScaleX(horizontalScale);
    m_top->setPosition(KTPoint(leftWidth, bottomHeight + rescaledHeight));
    m_top->setScaleX(horizontalScale);
    m_centre->setPosition(KTPoint(leftWidth, bottomHeight));
}

// Layout is deferred to draw time, so several size changes in one frame cost a single update.
void KTScale9Sprite::visit() {
    if (m_positionsAreDirty) {
        updatePositions();
        m_positionsAreDirty = false;
    }
    KTNodeRGBA::visit();
}

// The preferred size becomes the content size right away.
void KTScale9Sprite::setPreferredSize(KTSize size) {
    setContentSize(size);
    m_preferredSize = size;
}

// A rebuild resets the content size to the image size, so the size before the call is saved and
// then restored; nothing happens without an image.
void KTScale9Sprite::setCapInsets(KTRect capInsets) {
    if (!m_scale9Image)
        return;
    const KTSize contentSize = m_contentSize;
    updateWithBatchNode(m_scale9Image, m_spriteRect, m_spriteFrameRotated, capInsets);
    setContentSize(contentSize);
}

// Four zero margins select the default thirds; otherwise the margins become a rectangle over the
// sprite rect. For a rotated frame the bottom margin gives x and the left margin gives y. Example:
// an unrotated 90 x 60 rect with left 10, top 5, right 20 and bottom 15 gives insets (10, 5, 60,
// 40).
void KTScale9Sprite::updateCapInset() {
    KTRect insets;
    if (m_insetLeft == 0 && m_insetTop == 0 && m_insetRight == 0 && m_insetBottom == 0) {
        insets = KTRectZero;
    } else if (m_spriteFrameRotated) {
        insets =
            KTRect(m_insetBottom, m_insetLeft, m_spriteRect.size.width - m_insetRight - m_insetLeft,
                   m_spriteRect.size.height - m_insetTop - m_insetBottom);
    } else {
        insets =
            KTRect(m_insetLeft, m_insetTop, m_spriteRect.size.width - m_insetLeft - m_insetRight,
                   m_spriteRect.size.height - m_insetTop - m_insetBottom);
    }
    setCapInsets(insets);
}

// Each margin setter rebuilds all slices, so setting four margins in a row rebuilds four times.
void KTScale9Sprite::setInsetLeft(float value) {
    m_insetLeft = value;
    updateCapInset();
}

void KTScale9Sprite::setInsetTop(float value) {
    m_insetTop = value;
    updateCapInset();
}

void KTScale9Sprite::setInsetRight(float value) {
    m_insetRight = value;
    updateCapInset();
}

void KTScale9Sprite::setInsetBottom(float value) {
    m_insetBottom = value;
    updateCapInset();
}

// A null frame, or one without a texture, is ignored. Otherwise the slices are rebuilt with
// default thirds, the stored margins are cleared and the content size becomes the frame's size.
void KTScale9Sprite::setSpriteFrame(KTSpriteFrame* spriteFrame) {
    if (!spriteFrame || !spriteFrame->getTexture())
        return;
    KTSpriteBatchNode* batch = KTSpriteBatchNode::createWithTexture(spriteFrame->getTexture(), 9);
    updateWithBatchNode(batch, spriteFrame->getRect(), spriteFrame->isRotated(), KTRectZero);
    m_insetLeft = 0;
    m_insetTop = 0;
    m_insetRight = 0;
    m_insetBottom = 0;
}

// The value is not stored before an image exists; afterwards it is pushed to every slice that has
// the colour interface, as in setOpacity and setColor.
void KTScale9Sprite::setOpacityModifyRGB(bool value) {
    if (!m_scale9Image)
        return;
    m_opacityModifyRGB = value;
    forEachSlice(m_scale9Image, [value](KTRGBAProtocol* s) { s->setOpacityModifyRGB(value); });
}

bool KTScale9Sprite::isOpacityModifyRGB() {
    return m_opacityModifyRGB;
}

void KTScale9Sprite::setOpacity(unsigned char opacity) {
    if (!m_scale9Image)
        return;
    m_opacity = opacity;
    forEachSlice(m_scale9Image, [opacity](KTRGBAProtocol* s) { s->setOpacity(opacity); });
}

unsigned char KTScale9Sprite::getOpacity() {
    return m_opacity;
}

void KTScale9Sprite::setColor(const ktColor3B& color) {
    if (!m_scale9Image)
        return;
    m_color = color;
    forEachSlice(m_scale9Image, [&color](KTRGBAProtocol* s) { s->setColor(color); });
}

const ktColor3B& KTScale9Sprite::getColor() {
    return m_color;
}

// A parent's cascaded opacity also overwrites this node's stored opacity and that of every slice;
// updateDisplayedColor does the same for colour.
void KTScale9Sprite::updateDisplayedOpacity(unsigned char parentOpacity) {
    KTNodeRGBA::updateDisplayedOpacity(parentOpacity);
    setOpacity(parentOpacity);
}

void KTScale9Sprite::updateDisplayedColor(const ktColor3B& parentColor) {
    KTNodeRGBA::updateDisplayedColor(parentColor);
    setColor(parentColor);
}

} // namespace kite::extension
