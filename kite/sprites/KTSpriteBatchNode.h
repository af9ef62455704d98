#pragma once

#include "kite/nodes/KTNode.h"
#include "kite/shaders/KTTypes.h"
#include "kite/sprites/KTTextureProtocol.h"

namespace kite {

class KTArray;
class KTSprite;
class KTTexture2D;
class KTTextureAtlas;

// Capacity of a batch node made without one.
constexpr unsigned int kKTDefaultSpriteBatchCapacity = 29;

// Draws every sprite under it (children and deeper, all of one texture) with one draw call
// from one texture atlas. Its descendants list is kept in atlas order: descendant i has atlas
// index i and its quad is atlas quad i.
class KTSpriteBatchNode : public KTNode, public KTTextureProtocol {
public:
    KTSpriteBatchNode();
    ~KTSpriteBatchNode() override;

    static KTSpriteBatchNode* create(const char* fileImage);
    static KTSpriteBatchNode* create(const char* fileImage, unsigned int capacity);
    static KTSpriteBatchNode*
    createWithTexture(KTTexture2D* texture, unsigned int capacity = kKTDefaultSpriteBatchCapacity);

    bool init() override;
    bool initWithTexture(KTTexture2D* texture, unsigned int capacity);
    bool initWithFile(const char* fileImage, unsigned int capacity);

    void addChild(KTNode* child) override;
    void addChild(KTNode* child, int zOrder) override;
    void addChild(KTNode* child, int zOrder, int tag) override;
    void removeChild(KTNode* child, bool cleanup) override;
    using KTNode::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(KTNode* child, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;
    void visit() override;

    virtual KTTexture2D* getTexture() override;
    virtual void setTexture(KTTexture2D* texture) override;
    virtual void setBlendFunc(ktBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    virtual ktBlendFunc getBlendFunc() override { return m_blendFunc; }

    KTTextureAtlas* getTextureAtlas() { return m_textureAtlas; }
    void setTextureAtlas(KTTextureAtlas* textureAtlas);
    KTArray* getDescendants() { return m_descendants; }

    // Every node of the subtree is a sprite of this batch's texture (logs when not).
    bool canDraw(KTNode* subtree);
    // Adds the sprite and its subtree at the end of the atlas.
    void appendChild(KTSprite* sprite);
    // Takes the sprite and its subtree out of the atlas; the sprite draws itself again.
    void removeSpriteFromAtlas(KTSprite* sprite);
    void reorderBatch(bool reorder) { m_reorderChildDirty = reorder; }
    // Puts a sprite's quad at an index without making it a child (tile-map layers).
    void insertQuadFromSprite(KTSprite* sprite, unsigned int index);
    bool increaseAtlasCapacity();

protected:
    void updateAtlasIndex(KTSprite* sprite, int* curIndex);
    void swap(int oldIndex, int newIndex);
    void updateBlendFunc();

    KTTextureAtlas* m_textureAtlas = nullptr;
    ktBlendFunc m_blendFunc = kKTBlendFuncPremultiplied;
    KTArray* m_descendants = nullptr;
};

} // namespace kite
