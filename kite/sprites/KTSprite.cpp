/*
 * Implements the textured sprite node, which keeps one quad whose four corners carry positions,
 * colours and texture coordinates. The quad is rebuilt when the texture rect, the flip, the colour
 * or the opacity changes. A standalone sprite holds local positions, and draw hands the quad to
 * the renderer with the sprite's texture, program and blend function. Inside a batch node the
 * transform setters mark the sprite dirty, and updateTransform computes batch-space corners and
 * writes them into the batch's atlas at m_atlasIndex. A null texture is replaced by a shared 2 by
 * 2 white texture.
 */
#include "kite/sprites/KTSprite.h"

#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTFrameState.h"
#include "kite/platform/KTGL.h"
#include "kite/platform/KTImage.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/sprites/KTAnimation.h"
#include "kite/sprites/KTAnimationCache.h"
#include "kite/sprites/KTAnimationFrame.h"
#include "kite/sprites/KTSpriteBatchNode.h"
#include "kite/sprites/KTSpriteFrame.h"
#include "kite/sprites/KTSpriteFrameCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureAtlas.h"
#include "kite/textures/KTTextureCache.h"

namespace kite {

namespace {

// Builds the shared white texture once and stores it in the texture cache under
// kKTSpriteWhiteTextureKey, where later calls find it; returns null if the image cannot be
// initialised.
KTTexture2D* whiteTexture() {
    KTTextureCache* cache = KTTextureCache::sharedTextureCache();
    KTTexture2D* texture = cache->textureForKey(kKTSpriteWhiteTextureKey);
    if (texture)
        return texture;
    static unsigned char white[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    KTImage* image = new KTImage();
    if (image->initWithImageData(white, sizeof white, KTImage::kFmtRawData, 2, 2, 8))
        texture = cache->addUIImage(image, kKTSpriteWhiteTextureKey);
    // The creating reference to the image is dropped whether or not a texture was made.
    image->release();
    return texture;
}

// The factor from points to pixels, read from the shared frame state; texture coordinates and
// displayFrame multiply by it.
float contentScale() {
    return g_frameState.contentScaleFactor;
}

} // namespace

KTSprite::KTSprite() = default;

KTSprite::~KTSprite() {
    KT_SAFE_RELEASE(m_texture);
}

// --- creation --------------------------------------------------------------------------------

KTSprite* KTSprite::create() {
    return ktCreate<KTSprite>();
}

KTSprite* KTSprite::create(const char* fileName) {
    return ktCreateWith<KTSprite>([fileName](KTSprite* s) { return s->initWithFile(fileName); });
}

KTSprite* KTSprite::create(const char* fileName, const KTRect& rect) {
    return ktCreateWith<KTSprite>(
        [fileName, &rect](KTSprite* s) { return s->initWithFile(fileName, rect); });
}

KTSprite* KTSprite::createWithTexture(KTTexture2D* texture) {
    return ktCreateWith<KTSprite>([texture](KTSprite* s) { return s->initWithTexture(texture); });
}

KTSprite* KTSprite::createWithTexture(KTTexture2D* texture, const KTRect& rect) {
    return ktCreateWith<KTSprite>(
        [texture, &rect](KTSprite* s) { return s->initWithTexture(texture, rect); });
}

KTSprite* KTSprite::createWithSpriteFrame(KTSpriteFrame* spriteFrame) {
    // A null frame returns null before any sprite is allocated.
    if (!spriteFrame)
        return nullptr;
    return ktCreateWith<KTSprite>(
        [spriteFrame](KTSprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

KTSprite* KTSprite::createWithSpriteFrameName(const char* spriteFrameName) {
    KTSpriteFrame* frame =
        KTSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
    // An unknown name returns null without a log line, unlike initWithSpriteFrameName.
    if (!frame)
        return nullptr;
    return createWithSpriteFrame(frame);
}

bool KTSprite::init() {
    // No texture and a zero rect: initWithTexture swaps in the white texture, giving a sprite of
    // zero size.
    return initWithTexture(nullptr, KTRectZero);
}

bool KTSprite::initWithTexture(KTTexture2D* texture) {
    KTRect rect;
    if (texture)
        rect.size = texture->getContentSize();
    return initWithTexture(texture, rect);
}

bool KTSprite::initWithTexture(KTTexture2D* texture, const KTRect& rect) {
    return initWithTexture(texture, rect, false);
}

bool KTSprite::initWithTexture(KTTexture2D* texture, const KTRect& rect, bool rotated) {
    // The base node is initialised first; if that fails, nothing below runs.
    if (!KTNodeRGBA::init())
        return false;
    // Cleared before setTexture, which returns early for batched sprites.
    m_batchNode = nullptr;
    m_recursiveDirty = false;
    setDirty(false);
    m_opacityModifyRGB = true;
    // The default for premultiplied textures; installing a texture below runs updateBlendFunc,
    // which can replace it.
    m_blendFunc = kKTBlendFuncPremultiplied;
    m_flipX = m_flipY = false;

    // This goes through the override, which calls markDirtyInBatch; with m_batchNode null that
    // call does nothing.
    setAnchorPoint(KTPoint(0.5f, 0.5f));
    m_offsetPosition = KTPointZero;
    m_hasChildren = false;

    // Positions and texture coordinates are zeroed, then every corner is set to opaque white.
    m_quad = ktV3F_C4B_T2F_Quad{};
    const ktColor4B white{255, 255, 255, 255};
    m_quad.bl.colors = white;
    m_quad.br.colors = white;
    m_quad.tl.colors = white;
    m_quad.tr.colors = white;

    // The program is set first, then the texture, then the rect: setTextureRect reads the
    // texture's pixel size to turn the rect into texture coordinates.
    setShaderProgram(
        KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTextureColor));
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    // Detaching resets the atlas index and writes the local vertices again.
    setBatchNode(nullptr);
    return true;
}

bool KTSprite::initWithSpriteFrame(KTSpriteFrame* spriteFrame) {
    if (!spriteFrame)
        return false;
    // initWithTexture ignores the frame's offset, rotation and original size, so setDisplayFrame
    // applies them afterwards.
    bool ok = initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect());
    setDisplayFrame(spriteFrame);
    return ok;
}

bool KTSprite::initWithSpriteFrameName(const char* spriteFrameName) {
    KTSpriteFrame* frame =
        KTSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
    if (!frame) {
        KTLog("sprite frame %s is not in the sprite-frame cache",
              spriteFrameName ? spriteFrameName : "(null)");
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool KTSprite::initWithFile(const char* fileName) {
    KTTexture2D* texture =
        fileName ? KTTextureCache::sharedTextureCache()->addImage(fileName) : nullptr;
    if (!texture)
        return false;
    KTRect rect;
    rect.size = texture->getContentSize();
    return initWithTexture(texture, rect);
}

bool KTSprite::initWithFile(const char* fileName, const KTRect& rect) {
    KTTexture2D* texture =
        fileName ? KTTextureCache::sharedTextureCache()->addImage(fileName) : nullptr;
    if (!texture)
        return false;
    return initWithTexture(texture, rect);
}

// --- texture ---------------------------------------------------------------------------------

void KTSprite::setTexture(KTTexture2D* texture) {
    // A batched sprite shows the batch's texture.
    if (m_batchNode)
        return;
    // A null texture stands for the white texture.
    bool white = !texture;
    if (white) {
        // The lookup resolves a path and allocates: a sprite already showing the white texture
        // keeps it.
        if (m_showsWhiteTexture && m_texture)
            return;
        texture = whiteTexture();
    }
    // Recorded so that a later null texture can skip the lookup while the white texture is still
    // held.
    m_showsWhiteTexture = white;
    if (m_texture != texture) {
        KT_SAFE_ASSIGN_RETAIN(m_texture, texture);
        // The blend function is recomputed only when the texture actually changes.
        updateBlendFunc();
    }
}

void KTSprite::updateBlendFunc() {
    // Premultiplied textures blend with (one, one minus source alpha) and bake opacity into RGB;
    // other textures use plain alpha and leave RGB alone, and updateColor follows whichever mode
    // is set here.
    if (m_texture && m_texture->hasPremultipliedAlpha()) {
        m_blendFunc = kKTBlendFuncPremultiplied;
        setOpacityModifyRGB(true);
    } else {
        m_blendFunc = kKTBlendFuncAlpha;
        setOpacityModifyRGB(false);
    }
}

void KTSprite::setTextureRect(const KTRect& rect) {
    // Unrotated, with the content size equal to the rect's own size.
    setTextureRect(rect, false, rect.size);
}

void KTSprite::setTextureRect(const KTRect& rect, bool rotated, const KTSize& untrimmedSize) {
    m_rectRotated = rotated;
    // The content size is the untrimmed size, so a trimmed frame keeps its full layout box.
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    // Texture coordinates depend on m_rectRotated, which is set above.
    setTextureCoords(rect);

    // The offset of the trimmed rect from the untrimmed centre, mirrored on each flipped axis.
    KTPoint relativeOffset = m_unflippedOffsetPositionFromCenter;
    if (m_flipX)
        relativeOffset.x = -relativeOffset.x;
    if (m_flipY)
        relativeOffset.y = -relativeOffset.y;
    // Centres the rect in the content box and then shifts it: content 100x80, rect 60x40 and
    // offset (5,-3) give (25,17); with flipX the result is (15,17).
    m_offsetPosition.x = relativeOffset.x + (m_contentSize.width - m_rect.size.width) / 2;
    m_offsetPosition.y = relativeOffset.y + (m_contentSize.height - m_rect.size.height) / 2;

    // In a batch, updateTransform recomputes the corners, so only the dirty flag is set here.
    if (m_batchNode) {
        setDirty(true);
        return;
    }
    setLocalVertices();
}

void KTSprite::setLocalVertices() {
    // Corners in the sprite's own space, running from m_offsetPosition to that point plus the rect
    // size.
    float x1 = m_offsetPosition.x;
    float y1 = m_offsetPosition.y;
    float x2 = x1 + m_rect.size.width;
    float y2 = y1 + m_rect.size.height;
    m_quad.bl.vertices = vertex3(x1, y1, 0);
    m_quad.br.vertices = vertex3(x2, y1, 0);
    m_quad.tl.vertices = vertex3(x1, y2, 0);
    m_quad.tr.vertices = vertex3(x2, y2, 0);
}

void KTSprite::setTextureCoords(const KTRect& rectInPoints) {
    // The rect arrives in points while texture sizes are in pixels, so the rect is scaled first.
    float s = contentScale();
    KTRect rect(rectInPoints.origin.x * s, rectInPoints.origin.y * s, rectInPoints.size.width * s,
                rectInPoints.size.height * s);

    // A batched sprite samples the atlas texture, so its coordinates are relative to that texture.
    KTTexture2D* texture = m_batchNode ? m_textureAtlas->getTexture() : m_texture;
    // With no texture, the old coordinates are kept.
    if (!texture)
        return;
    float atlasWidth = static_cast<float>(texture->getPixelsWide());
    float atlasHeight = static_cast<float>(texture->getPixelsHigh());

    float left, right, top, bottom;
    // A rotated region lies a quarter turn round in the texture: its width runs along v, so width
    // and height swap, the corners are mapped turned, and each flip swaps the other axis.
    if (m_rectRotated) {
        left = rect.origin.x / atlasWidth;
        right = (rect.origin.x + rect.size.height) / atlasWidth;
        top = rect.origin.y / atlasHeight;
        bottom = (rect.origin.y + rect.size.width) / atlasHeight;
        if (m_flipX)
            KT_SWAP(top, bottom, float);
        if (m_flipY)
            KT_SWAP(left, right, float);
        m_quad.bl.texCoords = tex2(left, top);
        m_quad.br.texCoords = tex2(left, bottom);
        m_quad.tl.texCoords = tex2(right, top);
        m_quad.tr.texCoords = tex2(right, bottom);
    } else {
        // Example: rect (10,20,30,40) at scale 2 on a 256 by 256 texture gives left 20/256, right
        // 80/256, top 40/256 and bottom 120/256.
        left = rect.origin.x / atlasWidth;
        right = (rect.origin.x + rect.size.width) / atlasWidth;
        top = rect.origin.y / atlasHeight;
        bottom = (rect.origin.y + rect.size.height) / atlasHeight;
        if (m_flipX)
            KT_SWAP(left, right, float);
        if (m_flipY)
            KT_SWAP(top, bottom, float);
        // bottom, the larger v, goes on the two lower corners.
        m_quad.bl.texCoords = tex2(left, bottom);
        m_quad.br.texCoords = tex2(right, bottom);
        m_quad.tl.texCoords = tex2(left, top);
        m_quad.tr.texCoords = tex2(right, top);
    }
}

void KTSprite::setFlipX(bool flipX) {
    // A flip rebuilds the coordinates and the offset from the current rect; setting the same value
    // again does nothing.
    if (m_flipX != flipX) {
        m_flipX = flipX;
        setTextureRect(m_rect, m_rectRotated, m_contentSize);
    }
}

void KTSprite::setFlipY(bool flipY) {
    if (m_flipY != flipY) {
        m_flipY = flipY;
        setTextureRect(m_rect, m_rectRotated, m_contentSize);
    }
}

// --- batch -----------------------------------------------------------------------------------

void KTSprite::setBatchNode(KTSpriteBatchNode* batchNode) {
    m_batchNode = batchNode;
    if (!batchNode) {
        // Detached: the sprite has no atlas slot and no pending batch update, and the quad goes
        // back to local positions for draw.
        m_atlasIndex = kKTSpriteIndexNotInitialized;
        m_textureAtlas = nullptr;
        m_recursiveDirty = false;
        setDirty(false);
        setLocalVertices();
    } else {
        // Stays the identity until updateTransform computes it from the parent chain.
        m_transformToBatch = KTAffineTransformIdentity;
        // Cached so that setTextureCoords and updateTransform can reach the atlas directly.
        m_textureAtlas = batchNode->getTextureAtlas();
    }
}

void KTSprite::markDirtyInBatch() {
    // m_recursiveDirty stops repeated marking until updateTransform clears it.
    if (m_batchNode && !m_recursiveDirty) {
        m_recursiveDirty = true;
        setDirty(true);
        // Children share the atlas and build their positions on this sprite's transform, so they
        // are marked as well.
        if (m_hasChildren)
            setDirtyRecursively(true);
    }
}

void KTSprite::setDirtyRecursively(bool value) {
    m_recursiveDirty = value;
    setDirty(value);
    // Only sprite children are walked; other node types are skipped.
    if (m_hasChildren && m_children) {
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(m_children, obj) {
            if (auto* child = dynamic_cast<KTSprite*>(obj))
                child->setDirtyRecursively(true);
        }
    }
}

void KTSprite::setReorderChildDirtyRecursively() {
    // A sprite that is already flagged returns at once, which also ends the upward walk of any
    // caller below it.
    if (m_reorderChildDirty)
        return;
    m_reorderChildDirty = true;
    KTNode* node = m_parent;
    // Climbs through sprite parents up to the batch node and flags each one, so sortAllChildren
    // does its work at every level.
    while (node && node != m_batchNode) {
        auto* sprite = dynamic_cast<KTSprite*>(node);
        if (!sprite)
            break;
        sprite->setReorderChildDirtyRecursively();
        node = node->getParent();
    }
}

void KTSprite::updateTransform() {
    // Only dirty sprites recompute their quad; children are still visited at the end.
    if (isDirty()) {
        // Any parent other than the batch node is taken to be a sprite.
        auto* parentSprite =
            (m_parent && m_parent != m_batchNode) ? static_cast<KTSprite*>(m_parent) : nullptr;
        // A hidden sprite, or one whose sprite parent was hidden, collapses all four corners to
        // the origin so its atlas quad draws nothing; m_shouldBeHidden then passes that state on
        // to its own children.
        if (!m_visible || (parentSprite && parentSprite->m_shouldBeHidden)) {
            m_quad.br.vertices = m_quad.tl.vertices = m_quad.tr.vertices = m_quad.bl.vertices =
                vertex3(0, 0, 0);
            m_shouldBeHidden = true;
        } else {
            m_shouldBeHidden = false;
            // This uses the parent's m_transformToBatch, so the parent must already be updated in
            // the same pass.
            if (!parentSprite)
                m_transformToBatch = nodeToParentTransform();
            else
                m_transformToBatch = KTAffineTransformConcat(nodeToParentTransform(),
                                                             parentSprite->m_transformToBatch);

            const KTAffineTransform& t = m_transformToBatch;
            float x1 = m_offsetPosition.x;
            float y1 = m_offsetPosition.y;
            float x2 = x1 + m_rect.size.width;
            float y2 = y1 + m_rect.size.height;
            float z = m_vertexZ;
            // Applies x' = a*x + c*y + tx and y' = b*x + d*y + ty to each local corner; with the
            // identity and tx = 10, the corner (0,0) moves to (10,0).
            m_quad.bl.vertices = vertex3(t.a * x1 + t.c * y1 + t.tx, t.b * x1 + t.d * y1 + t.ty, z);
            m_quad.br.vertices = vertex3(t.a * x2 + t.c * y1 + t.tx, t.b * x2 + t.d * y1 + t.ty, z);
            m_quad.tl.vertices = vertex3(t.a * x1 + t.c * y2 + t.tx, t.b * x1 + t.d * y2 + t.ty, z);
            m_quad.tr.vertices = vertex3(t.a * x2 + t.c * y2 + t.tx, t.b * x2 + t.d * y2 + t.ty, z);
        }
        // The quad is written to the atlas only once the sprite has a slot there.
        if (m_textureAtlas && m_atlasIndex != kKTSpriteIndexNotInitialized)
            m_textureAtlas->updateQuad(&m_quad, m_atlasIndex);
        m_recursiveDirty = false;
        setDirty(false);
    }
    if (m_hasChildren)
        KTNode::updateTransform();
}

// --- node properties -------------------------------------------------------------------------

void KTSprite::setVertexZ(float vertexZ) {
    // Each transform setter calls the base setter and then marks the quad for recomputation in the
    // batch; a standalone sprite is not affected by the marking.
    KTNodeRGBA::setVertexZ(vertexZ);
    markDirtyInBatch();
}

void KTSprite::setScaleX(float scaleX) {
    KTNodeRGBA::setScaleX(scaleX);
    markDirtyInBatch();
}

void KTSprite::setScaleY(float scaleY) {
    KTNodeRGBA::setScaleY(scaleY);
    markDirtyInBatch();
}

void KTSprite::setScale(float scale) {
    KTNodeRGBA::setScale(scale);
    markDirtyInBatch();
}

void KTSprite::setPosition(const KTPoint& position) {
    KTNodeRGBA::setPosition(position);
    markDirtyInBatch();
}

void KTSprite::setSkewX(float skewX) {
    KTNodeRGBA::setSkewX(skewX);
    markDirtyInBatch();
}

void KTSprite::setSkewY(float skewY) {
    KTNodeRGBA::setSkewY(skewY);
    markDirtyInBatch();
}

void KTSprite::setAnchorPoint(const KTPoint& anchorPoint) {
    KTNodeRGBA::setAnchorPoint(anchorPoint);
    markDirtyInBatch();
}

void KTSprite::setVisible(bool visible) {
    KTNodeRGBA::setVisible(visible);
    markDirtyInBatch();
}

void KTSprite::setRotation(float rotation) {
    KTNodeRGBA::setRotation(rotation);
    markDirtyInBatch();
}

void KTSprite::setRotationX(float rotationX) {
    KTNodeRGBA::setRotationX(rotationX);
    markDirtyInBatch();
}

void KTSprite::setRotationY(float rotationY) {
    KTNodeRGBA::setRotationY(rotationY);
    markDirtyInBatch();
}

void KTSprite::ignoreAnchorPointForPosition(bool ignore) {
    KTNodeRGBA::ignoreAnchorPointForPosition(ignore);
}

// --- children --------------------------------------------------------------------------------

void KTSprite::addChild(KTNode* child) {
    KTNodeRGBA::addChild(child);
}

void KTSprite::addChild(KTNode* child, int zOrder) {
    KTNodeRGBA::addChild(child, zOrder);
}

void KTSprite::addChild(KTNode* child, int zOrder, int tag) {
    if (!child)
        return;
    if (m_batchNode) {
        // Everything under a batch node draws from its atlas: only sprites of its texture fit,
        // down to the child's own children.
        if (!m_batchNode->canDraw(child))
            return;
        // The child takes an atlas slot before it is added as a node.
        m_batchNode->appendChild(static_cast<KTSprite*>(child));
        // Flags this sprite and its sprite ancestors so that the new child is sorted into place.
        if (!m_reorderChildDirty)
            setReorderChildDirtyRecursively();
    }
    KTNodeRGBA::addChild(child, zOrder, tag);
    // Set even outside a batch; markDirtyInBatch, updateTransform and setDirtyRecursively all read
    // it.
    m_hasChildren = true;
}

void KTSprite::removeChild(KTNode* child, bool cleanup) {
    // Only a child of this sprite gives up its quad here.
    if (!child || !m_children || !m_children->containsObject(child))
        return;
    // Frees the child's atlas quad before the node itself is removed.
    if (m_batchNode)
        if (auto* sprite = dynamic_cast<KTSprite*>(child))
            m_batchNode->removeSpriteFromAtlas(sprite);
    KTNodeRGBA::removeChild(child, cleanup);
}

void KTSprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (m_batchNode && m_children) {
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(m_children, obj) {
            if (auto* sprite = dynamic_cast<KTSprite*>(obj))
                m_batchNode->removeSpriteFromAtlas(sprite);
        }
    }
    KTNodeRGBA::removeAllChildrenWithCleanup(cleanup);
    m_hasChildren = false;
}

void KTSprite::reorderChild(KTNode* child, int zOrder) {
    // A null child or an unchanged z order leaves everything as it is.
    if (!child || zOrder == child->getZOrder())
        return;
    if (m_batchNode && !m_reorderChildDirty) {
        setReorderChildDirtyRecursively();
        // The batch is flagged as well, through reorderBatch(true).
        m_batchNode->reorderBatch(true);
    }
    KTNodeRGBA::reorderChild(child, zOrder);
}

void KTSprite::sortAllChildren() {
    // Sorting happens only after an add or a reorder has set the flag.
    if (!m_reorderChildDirty)
        return;
    bool batched = m_batchNode != nullptr;
    KTNodeRGBA::sortAllChildren();
    // In a batch, each child's own children are sorted in the same pass.
    if (batched && m_children) {
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(m_children, obj) {
            static_cast<KTNode*>(obj)->sortAllChildren();
        }
    }
    m_reorderChildDirty = false;
}

// --- drawing ---------------------------------------------------------------------------------

void KTSprite::draw() {
    // With no program or no texture, nothing is drawn.
    if (!m_shaderProgram || !m_texture)
        return;
    // Submits one quad per call, with the texture's GL name and the current blend function.
    KTRenderer::getInstance()->drawQuads(&m_quad, 1, m_texture->getName(), m_shaderProgram,
                                         m_blendFunc);
}

// --- colour ----------------------------------------------------------------------------------

void KTSprite::updateColor() {
    // Alpha is the displayed opacity; with m_opacityModifyRGB each channel is scaled by it, so red
    // 200 at opacity 128 becomes 200 x 128/255 = 100.4, stored as 100.
    ktColor4B color{m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity};
    if (m_opacityModifyRGB) {
        color.r = static_cast<uint8_t>(color.r * (m_displayedOpacity / 255.0f));
        color.g = static_cast<uint8_t>(color.g * (m_displayedOpacity / 255.0f));
        color.b = static_cast<uint8_t>(color.b * (m_displayedOpacity / 255.0f));
    }
    m_quad.bl.colors = color;
    m_quad.br.colors = color;
    m_quad.tl.colors = color;
    m_quad.tr.colors = color;

    // A batched sprite that has a slot writes its quad straight into the atlas; one without a slot
    // is marked dirty for updateTransform instead.
    if (m_batchNode) {
        if (m_atlasIndex != kKTSpriteIndexNotInitialized)
            m_textureAtlas->updateQuad(&m_quad, m_atlasIndex);
        else
            setDirty(true);
    }
}

void KTSprite::setOpacity(unsigned char opacity) {
    KTNodeRGBA::setOpacity(opacity);
    updateColor();
}

void KTSprite::updateDisplayedOpacity(unsigned char parentOpacity) {
    KTNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void KTSprite::setColor(const ktColor3B& color) {
    KTNodeRGBA::setColor(color);
    updateColor();
}

void KTSprite::updateDisplayedColor(const ktColor3B& parentColor) {
    KTNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void KTSprite::setOpacityModifyRGB(bool modify) {
    // Changing the mode recolours the quad at once.
    if (m_opacityModifyRGB != modify) {
        m_opacityModifyRGB = modify;
        updateColor();
    }
}

// --- frames ----------------------------------------------------------------------------------

void KTSprite::setDisplayFrame(KTSpriteFrame* frame) {
    // A null frame is ignored.
    if (!frame)
        return;
    // Set first, because setTextureRect reads it to compute the offset.
    m_unflippedOffsetPositionFromCenter = frame->getOffset();
    KTTexture2D* texture = frame->getTexture();
    // setTexture returns early inside a batch, so a batched sprite keeps the batch's texture.
    if (texture != m_texture)
        setTexture(texture);
    m_rectRotated = frame->isRotated();
    // The original size becomes the content size, while the frame rect is the trimmed part that is
    // drawn.
    setTextureRect(frame->getRect(), m_rectRotated, frame->getOriginalSize());
}

bool KTSprite::isFrameDisplayed(KTSpriteFrame* frame) {
    if (!frame)
        return false;
    KTTexture2D* texture = frame->getTexture();
    // Compares the GL texture names rather than the pointers, together with the rect and the
    // unflipped offset; rotation is not compared.
    return frame->getRect().equals(m_rect) && texture && m_texture &&
           texture->getName() == m_texture->getName() &&
           frame->getOffset().equals(m_unflippedOffsetPositionFromCenter);
}

KTSpriteFrame* KTSprite::displayFrame() {
    // The rect, offset and size are scaled by the content scale: a 30x40 rect at scale 2 becomes
    // 60x80.
    float s = contentScale();
    KTRect rect(m_rect.origin.x * s, m_rect.origin.y * s, m_rect.size.width * s,
                m_rect.size.height * s);
    return KTSpriteFrame::createWithTexture(
        m_texture, rect, m_rectRotated, m_unflippedOffsetPositionFromCenter * s,
        KTSize(m_contentSize.width * s, m_contentSize.height * s));
}

void KTSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex) {
    KTAnimation* animation =
        KTAnimationCache::sharedAnimationCache()->animationByName(animationName);
    KTArray* frames = animation ? animation->getFrames() : nullptr;
    // Checked before the cast, so a negative index is rejected rather than wrapping to a huge
    // unsigned value.
    if (!frames || frameIndex < 0 || static_cast<unsigned int>(frameIndex) >= frames->count()) {
        KTLog("animation %s has no frame %d", animationName ? animationName : "(null)", frameIndex);
        return;
    }
    auto* frame = static_cast<KTAnimationFrame*>(
        frames->objectAtIndex(static_cast<unsigned int>(frameIndex)));
    // A frame that holds no sprite frame passes null here, which setDisplayFrame ignores.
    setDisplayFrame(frame->getSpriteFrame());
}

} // namespace kite
