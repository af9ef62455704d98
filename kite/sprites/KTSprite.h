/*
 * Declares a node that owns one textured quad, m_quad, and can be drawn in one of two ways: by
 * itself through draw(), or as a descendant of a KTSpriteBatchNode. In the batch case,
 * m_batchNode, m_textureAtlas and m_atlasIndex tie the sprite to one quad slot in the batch's
 * atlas. The batch node sets those fields through setBatchNode and setAtlasIndex as it appends,
 * removes and reorders sprites. It copies the quad in through getQuad. The create and init
 * overloads build the sprite from a texture, a file, a rectangle or a sprite frame.
 */
#pragma once

#include <cstdint>

#include "kite/base/KTAffineTransform.h"
#include "kite/base/KTGeometry.h"
#include "kite/nodes/KTNodeRGBA.h"
#include "kite/shaders/KTTypes.h"
#include "kite/sprites/KTTextureProtocol.h"

namespace kite {

class KTSpriteBatchNode;
class KTSpriteFrame;
class KTTexture2D;
class KTTextureAtlas;

// Atlas index of a sprite that has none.
constexpr uint32_t kKTSpriteIndexNotInitialized = 0xffffffff;
// Texture-cache key of the 2 x 2 white texture shown by sprites without a texture.
inline constexpr const char* kKTSpriteWhiteTextureKey = "kt_2x2_white_image";

// A textured quad cut from a texture, a rectangle of it or a (rotated, trimmed) sprite frame.
// Draws itself with one call, or, inside a KTSpriteBatchNode, hands its quad to the batch's atlas.
class KTSprite : public KTNodeRGBA, public KTTextureProtocol {
public:
    KTSprite();
    ~KTSprite() override;

    static KTSprite* create();
    static KTSprite* create(const char* fileName);
    static KTSprite* create(const char* fileName, const KTRect& rect);
    static KTSprite* createWithTexture(KTTexture2D* texture);
    static KTSprite* createWithTexture(KTTexture2D* texture, const KTRect& rect);
    static KTSprite* createWithSpriteFrame(KTSpriteFrame* spriteFrame);
    static KTSprite* createWithSpriteFrameName(const char* spriteFrameName);

    bool init() override;
    virtual bool initWithTexture(KTTexture2D* texture);
    virtual bool initWithTexture(KTTexture2D* texture, const KTRect& rect);
    virtual bool initWithTexture(KTTexture2D* texture, const KTRect& rect, bool rotated);
    virtual bool initWithSpriteFrame(KTSpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);
    virtual bool initWithFile(const char* fileName);
    virtual bool initWithFile(const char* fileName, const KTRect& rect);

    // Node properties: in a batch each marks the quad for recomputation.
    void setVertexZ(float vertexZ) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    using KTNode::setScale;
    void setPosition(const KTPoint& position) override;
    using KTNode::setPosition;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setAnchorPoint(const KTPoint& anchorPoint) override;
    void setVisible(bool visible) override;
    void setRotation(float rotation) override;
    void setRotationX(float rotationX) override;
    void setRotationY(float rotationY) override;
    void ignoreAnchorPointForPosition(bool ignore) override;

    // A batch node treats a sprite's children as part of the sprite.
    // KTSpriteBatchNode::appendChild walks getChildren and gives each child its own quad right
    // after its parent.
    void addChild(KTNode* child) override;
    void addChild(KTNode* child, int zOrder) override;
    void addChild(KTNode* child, int zOrder, int tag) override;
    void removeChild(KTNode* child, bool cleanup) override;
    using KTNode::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(KTNode* child, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;
    void updateTransform() override;

    // Colour
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    void setColor(const ktColor3B& color) override;
    void updateDisplayedColor(const ktColor3B& parentColor) override;
    void setOpacityModifyRGB(bool modify) override;
    // Only reports the stored flag. setOpacityModifyRGB is the setter.
    bool isOpacityModifyRGB() override { return m_opacityModifyRGB; }

    // Texture and blending
    void setTexture(KTTexture2D* texture) override;
    KTTexture2D* getTexture() override { return m_texture; }
    // Stores the function as given, with no check against the texture's alpha mode.
    void setBlendFunc(ktBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    ktBlendFunc getBlendFunc() override { return m_blendFunc; }

    // Batch
    virtual KTSpriteBatchNode* getBatchNode() { return m_batchNode; }
    // A batch node passes itself here when it adds the sprite, and passes nullptr when it removes
    // the sprite or is destroyed. A null batch node therefore means the sprite draws itself.
    virtual void setBatchNode(KTSpriteBatchNode* batchNode);
    // While the sprite is batched, this equals its position in the batch's descendants list. It is
    // shifted down by one for each earlier sprite removed, and reassigned when the batch sorts.
    uint32_t getAtlasIndex() const { return m_atlasIndex; }
    void setAtlasIndex(uint32_t atlasIndex) { m_atlasIndex = atlasIndex; }
    KTTextureAtlas* getTextureAtlas() { return m_textureAtlas; }
    // Stores the pointer only. No quad is moved into or out of the atlas.
    void setTextureAtlas(KTTextureAtlas* atlas) { m_textureAtlas = atlas; }
    // The batch copies this quad into its atlas when it inserts the sprite at its index.
    const ktV3F_C4B_T2F_Quad& getQuad() const { return m_quad; }
    bool isShouldBeHidden() const { return m_shouldBeHidden; }
    bool hasChildren() const { return m_hasChildren; }

    // Texture rectangle and frames
    virtual void setTextureRect(const KTRect& rect);
    virtual void setTextureRect(const KTRect& rect, bool rotated, const KTSize& untrimmedSize);
    // Sets only m_rect. Texture coordinates, offset and quad are left as they are.
    virtual void setVertexRect(const KTRect& rect) { m_rect = rect; }
    const KTRect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    const KTPoint& getOffsetPosition() const { return m_offsetPosition; }
    virtual void setDisplayFrame(KTSpriteFrame* frame);
    virtual bool isFrameDisplayed(KTSpriteFrame* frame);
    virtual KTSpriteFrame* displayFrame();
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

    // The batch sets this to true whenever it appends or inserts the sprite.
    virtual bool isDirty() { return m_dirty; }
    virtual void setDirty(bool dirty) { m_dirty = dirty; }
    virtual void setTextureCoords(const KTRect& rect);
    virtual void updateBlendFunc();
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool value);

    void setFlipX(bool flipX);
    bool isFlipX() const { return m_flipX; }
    void setFlipY(bool flipY);
    bool isFlipY() const { return m_flipY; }

protected:
    void updateColor();
    // In a batch: marks this sprite (and, once, its children) for recomputation.
    void markDirtyInBatch();
    // Self-render vertex positions from the offset and the rect.
    void setLocalVertices();

    KTTextureAtlas* m_textureAtlas = nullptr;
    // Starts at the sentinel. removeSpriteFromAtlas removes no quad for a sprite still at the
    // sentinel or at an index at or past the atlas's quad count.
    uint32_t m_atlasIndex = kKTSpriteIndexNotInitialized;
    // Null while the sprite draws itself.
    KTSpriteBatchNode* m_batchNode = nullptr;
    bool m_dirty = false;
    bool m_recursiveDirty = false;
    bool m_hasChildren = false;
    bool m_shouldBeHidden = false;
    KTAffineTransform m_transformToBatch = KTAffineTransformIdentity;
    ktBlendFunc m_blendFunc = kKTBlendFuncPremultiplied;
    KTTexture2D* m_texture = nullptr;
    KTRect m_rect;
    bool m_rectRotated = false;
    KTPoint m_offsetPosition;
    KTPoint m_unflippedOffsetPositionFromCenter;
    // Value-initialised to all zeros until the sprite fills it.
    ktV3F_C4B_T2F_Quad m_quad{};
    bool m_opacityModifyRGB = false;
    bool m_flipX = false;
    bool m_flipY = false;
    // The texture was set from null: it is the shared white one.
    bool m_showsWhiteTexture = false;
};

} // namespace kite
