/*
 * Implements a node that draws a whole tree of sprites sharing one texture with a single renderer
 * call, reading from a KTTextureAtlas. m_descendants mirrors the atlas: the sprite at list
 * position i has atlas index i and owns quad i. addChild checks that every node of the new subtree
 * is a sprite of the atlas texture and grows the atlas to fit. appendChild then walks the subtree
 * parent-first, appending quads; removeSpriteFromAtlas undoes this and shifts later indices down.
 * Any add marks the order dirty, so the next visit sorts children and rewalks the tree in draw
 * order, swapping list items and quads until atlas order matches z order. draw then refreshes
 * child transforms and submits every quad at once.
 */
#include "kite/sprites/KTSpriteBatchNode.h"

#include <climits>

#include "kite/base/KTCreator.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/effects/KTGridBase.h"
#include "kite/math/GL/matrix.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureAtlas.h"
#include "kite/textures/KTTextureCache.h"

namespace kite {

namespace {

// Quads a sprite and its subtree take in the atlas.
unsigned int subtreeSize(KTNode* node) {
    // Counts one per node at every depth. A sprite with two children, each with one child of its
    // own, gives 1 + 2 + 2 = 5.
    unsigned int n = 1;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(node->getChildren(), obj) {
        n += subtreeSize(static_cast<KTNode*>(obj));
    }
    return n;
}

// Every node of the subtree is a sprite of the given texture.
bool subtreeFits(KTNode* node, KTTexture2D* texture) {
    // A non-sprite node fails the test, and textures are compared by pointer.
    auto* sprite = dynamic_cast<KTSprite*>(node);
    if (!sprite || sprite->getTexture() != texture)
        return false;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(node->getChildren(), obj) {
        if (!subtreeFits(static_cast<KTNode*>(obj), texture))
            return false;
    }
    return true;
}

} // namespace

KTSpriteBatchNode::KTSpriteBatchNode() = default;

KTSpriteBatchNode::~KTSpriteBatchNode() {
    // Sprites kept alive elsewhere must not reach into the atlas that goes with this node.
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_descendants, obj) {
        auto* sprite = static_cast<KTSprite*>(obj);
        if (sprite->getBatchNode() == this)
            sprite->setBatchNode(nullptr);
    }
    KT_SAFE_RELEASE(m_textureAtlas);
    KT_SAFE_RELEASE(m_descendants);
}

KTSpriteBatchNode* KTSpriteBatchNode::create(const char* fileImage) {
    return create(fileImage, kKTDefaultSpriteBatchCapacity);
}

KTSpriteBatchNode* KTSpriteBatchNode::create(const char* fileImage, unsigned int capacity) {
    return ktCreateWith<KTSpriteBatchNode>(
        [&](KTSpriteBatchNode* batch) { return batch->initWithFile(fileImage, capacity); });
}

KTSpriteBatchNode* KTSpriteBatchNode::createWithTexture(KTTexture2D* texture,
                                                        unsigned int capacity) {
    return ktCreateWith<KTSpriteBatchNode>(
        [&](KTSpriteBatchNode* batch) { return batch->initWithTexture(texture, capacity); });
}

bool KTSpriteBatchNode::init() {
    // A fresh texture with capacity 0, which initWithTexture turns into the default capacity.
    KTTexture2D* texture = new KTTexture2D();
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool KTSpriteBatchNode::initWithFile(const char* fileImage, unsigned int capacity) {
    // A null file name skips the cache and fails with a log.
    KTTexture2D* texture =
        fileImage ? KTTextureCache::sharedTextureCache()->addImage(fileImage) : nullptr;
    if (!texture) {
        KTLog("sprite batch image %s could not be loaded", fileImage ? fileImage : "(null)");
        return false;
    }
    return initWithTexture(texture, capacity);
}

bool KTSpriteBatchNode::initWithTexture(KTTexture2D* texture, unsigned int capacity) {
    if (!texture)
        return false;
    m_blendFunc = kKTBlendFuncPremultiplied;
    if (capacity == 0)
        capacity = kKTDefaultSpriteBatchCapacity;

    // Re-initialising releases the previous atlas before making a new one.
    KT_SAFE_RELEASE_NULL(m_textureAtlas);
    m_textureAtlas = new KTTextureAtlas();
    if (!m_textureAtlas->initWithTexture(texture, capacity)) {
        KT_SAFE_RELEASE_NULL(m_textureAtlas);
        return false;
    }
    // m_blendFunc was reset to premultiplied just above, so this drops it to plain alpha only when
    // the new texture lacks premultiplied alpha.
    updateBlendFunc();

    // Children and descendants are made at full capacity up front.
    KT_SAFE_RELEASE(m_children);
    m_children = new KTArray(capacity);
    KT_SAFE_RELEASE(m_descendants);
    m_descendants = new KTArray(capacity);

    setShaderProgram(
        KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTextureColor));
    return true;
}

void KTSpriteBatchNode::setTextureAtlas(KTTextureAtlas* textureAtlas) {
    if (textureAtlas != m_textureAtlas)
        KT_SAFE_ASSIGN_RETAIN(m_textureAtlas, textureAtlas);
}

KTTexture2D* KTSpriteBatchNode::getTexture() {
    return m_textureAtlas->getTexture();
}

void KTSpriteBatchNode::setTexture(KTTexture2D* texture) {
    m_textureAtlas->setTexture(texture);
    updateBlendFunc();
}

void KTSpriteBatchNode::updateBlendFunc() {
    KTTexture2D* texture = m_textureAtlas->getTexture();
    // Only ever moves to plain alpha. A premultiplied texture leaves the current function
    // unchanged.
    if (!texture || !texture->hasPremultipliedAlpha())
        m_blendFunc = kKTBlendFuncAlpha;
}

bool KTSpriteBatchNode::increaseAtlasCapacity() {
    unsigned int capacity = m_textureAtlas->getCapacity();
    const unsigned int most = KTTextureAtlas::maxCapacity();
    if (capacity >= most) {
        KTLog("sprite batch is full at %u quads", capacity);
        return false;
    }
    // Grows by about a third. For example, 29 becomes 30 * 4 / 3 = 40, then 41 * 4 / 3 = 54, and
    // the result is clamped to the atlas maximum.
    unsigned int quantity = (capacity + 1) * 4 / 3;
    if (quantity > most)
        quantity = most;
    if (!m_textureAtlas->resizeCapacity(quantity)) {
        KTLog("sprite batch could not grow to %u quads", quantity);
        return false;
    }
    return true;
}

// --- children --------------------------------------------------------------------------------

void KTSpriteBatchNode::addChild(KTNode* child) {
    KTNode::addChild(child);
}

void KTSpriteBatchNode::addChild(KTNode* child, int zOrder) {
    KTNode::addChild(child, zOrder);
}

void KTSpriteBatchNode::addChild(KTNode* child, int zOrder, int tag) {
    if (!child)
        return;
    // Only sprites of this texture can be drawn from the atlas, and the atlas must hold them all.
    if (!canDraw(child))
        return;
    // Room for the whole subtree is made before anything changes. For example, 27 quads in a
    // 29-quad atlas plus a 5-node subtree need 32, so the atlas grows once, to 40. If growing
    // fails, the child is not added at all.
    unsigned int needed = m_textureAtlas->getTotalQuads() + subtreeSize(child);
    while (m_textureAtlas->getCapacity() < needed) {
        if (!increaseAtlasCapacity())
            return;
    }
    KTNode::addChild(child, zOrder, tag);
    // This runs after the base addChild, so the child already sits in m_children when its quads go
    // in.
    appendChild(static_cast<KTSprite*>(child));
}

bool KTSpriteBatchNode::canDraw(KTNode* subtree) {
    if (subtree && subtreeFits(subtree, m_textureAtlas->getTexture()))
        return true;
    KTLog("a sprite batch node only takes sprites of its own texture");
    return false;
}

void KTSpriteBatchNode::appendChild(KTSprite* sprite) {
    // Any append marks the order dirty, so the next visit re-sorts the atlas into z order.
    m_reorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);

    if (m_textureAtlas->getTotalQuads() == m_textureAtlas->getCapacity() &&
        !increaseAtlasCapacity()) {
        // Only reachable through a sprite's own addChild past the largest atlas.
        sprite->setBatchNode(nullptr);
        return;
    }

    // Appending at count - 1 keeps sprite i at quad i. The recursion below puts children right
    // after their parent: a parent at 5 with two children gives them 6 and 7.
    m_descendants->addObject(sprite);
    unsigned int index = m_descendants->count() - 1;
    sprite->setAtlasIndex(index);
    m_textureAtlas->insertQuad(&sprite->getQuad(), index);

    KTObject* obj = nullptr;
    KTARRAY_FOREACH(sprite->getChildren(), obj) {
        appendChild(static_cast<KTSprite*>(obj));
    }
}

void KTSpriteBatchNode::removeSpriteFromAtlas(KTSprite* sprite) {
    uint32_t atlasIndex = sprite->getAtlasIndex();
    if (atlasIndex != kKTSpriteIndexNotInitialized && atlasIndex < m_textureAtlas->getTotalQuads())
        m_textureAtlas->removeQuadAtIndex(atlasIndex);
    sprite->setBatchNode(nullptr);

    unsigned int index = m_descendants->indexOfObject(sprite);
    // Every sprite after the removed one moved down one place in the list, so its index drops by
    // one. Removing index 3 of 6 turns 4 and 5 into 3 and 4.
    if (index != UINT_MAX) {
        m_descendants->removeObjectAtIndex(index);
        unsigned int count = m_descendants->count();
        KTObject** items = m_descendants->data->items;
        for (; index < count; ++index) {
            auto* s = static_cast<KTSprite*>(items[index]);
            s->setAtlasIndex(s->getAtlasIndex() - 1);
        }
    }

    KTObject* obj = nullptr;
    // Each batched child is removed in turn, with the same shifting. Non-sprite children are
    // skipped.
    KTARRAY_FOREACH(sprite->getChildren(), obj) {
        if (auto* child = dynamic_cast<KTSprite*>(obj))
            removeSpriteFromAtlas(child);
    }
}

void KTSpriteBatchNode::removeChild(KTNode* child, bool cleanup) {
    // Only a child of this batch owns quads here.
    if (!child || !m_children || !m_children->containsObject(child))
        return;
    // Atlas bookkeeping runs while the child is still listed in m_children.
    removeSpriteFromAtlas(static_cast<KTSprite*>(child));
    KTNode::removeChild(child, cleanup);
}

void KTSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    KTObject* obj = nullptr;
    // Batch links are cleared before the base removal, then the descendants list and the quads are
    // emptied together.
    KTARRAY_FOREACH(m_descendants, obj) {
        static_cast<KTSprite*>(obj)->setBatchNode(nullptr);
    }
    KTNode::removeAllChildrenWithCleanup(cleanup);
    m_descendants->removeAllObjects();
    m_textureAtlas->removeAllQuads();
}

void KTSpriteBatchNode::reorderChild(KTNode* child, int zOrder) {
    // An unchanged z order skips the base call entirely.
    if (!child || zOrder == child->getZOrder())
        return;
    KTNode::reorderChild(child, zOrder);
}

void KTSpriteBatchNode::sortAllChildren() {
    if (!m_reorderChildDirty)
        return;
    KTNode::sortAllChildren();
    if (m_children && m_children->count() > 0) {
        KTObject* obj = nullptr;
        KTARRAY_FOREACH(m_children, obj) {
            // Each child sorts its own children first, so the walk below sees them in sorted
            // order.
            static_cast<KTNode*>(obj)->sortAllChildren();
        }
        // One running index across the whole tree, counted in draw order.
        int index = 0;
        KTARRAY_FOREACH(m_children, obj) {
            updateAtlasIndex(static_cast<KTSprite*>(obj), &index);
        }
    }
    m_reorderChildDirty = false;
}

void KTSpriteBatchNode::updateAtlasIndex(KTSprite* sprite, int* curIndex) {
    // Gives the sprite the next draw-order slot and resets its order of arrival. If its quad sat
    // elsewhere, swap moves both the list item and the quad into that slot.
    auto place = [this, sprite, curIndex]() {
        int oldIndex = static_cast<int>(sprite->getAtlasIndex());
        sprite->setAtlasIndex(static_cast<uint32_t>(*curIndex));
        sprite->setOrderOfArrival(0);
        if (oldIndex != *curIndex)
            swap(oldIndex, *curIndex);
        ++*curIndex;
    };

    KTArray* children = sprite->getChildren();
    if (!children || children->count() == 0) {
        place();
        return;
    }
    bool needNewIndex = true;
    // Children are sorted, so a first child with z >= 0 means the parent takes its slot before all
    // of them. Otherwise the parent's slot comes at the first non-negative child. For children at
    // -2, -1 and 3, the order is -2, -1, parent, 3. With no such child, the parent goes last.
    if (static_cast<KTNode*>(children->data->items[0])->getZOrder() >= 0) {
        place();
        needNewIndex = false;
    }
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(children, obj) {
        auto* child = static_cast<KTSprite*>(obj);
        if (needNewIndex && child->getZOrder() >= 0) {
            place();
            needNewIndex = false;
        }
        updateAtlasIndex(child, curIndex);
    }
    if (needNewIndex)
        place();
}

void KTSpriteBatchNode::swap(int oldIndex, int newIndex) {
    // Swaps the descendants entries and the quads at both positions. The sprite moving out of
    // newIndex takes oldIndex, and place() has already given the other sprite newIndex.
    KTObject** items = m_descendants->data->items;
    ktV3F_C4B_T2F_Quad* quads = m_textureAtlas->getQuads();

    KTObject* tempItem = items[oldIndex];
    ktV3F_C4B_T2F_Quad tempQuad = quads[oldIndex];

    static_cast<KTSprite*>(items[newIndex])->setAtlasIndex(static_cast<uint32_t>(oldIndex));
    items[oldIndex] = items[newIndex];
    items[newIndex] = tempItem;
    quads[oldIndex] = quads[newIndex];
    quads[newIndex] = tempQuad;
}

void KTSpriteBatchNode::insertQuadFromSprite(KTSprite* sprite, unsigned int index) {
    if (!sprite)
        return;
    // Grows until the index fits and one slot is free. If growing fails, the sprite is left
    // untouched.
    while (index >= m_textureAtlas->getCapacity() ||
           m_textureAtlas->getCapacity() == m_textureAtlas->getTotalQuads()) {
        if (!increaseAtlasCapacity())
            return;
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    // At or below the quad count the quad is inserted; past it, the slot is written with
    // updateQuad. m_descendants is not touched either way.
    if (index <= m_textureAtlas->getTotalQuads())
        m_textureAtlas->insertQuad(&sprite->getQuad(), index);
    else
        m_textureAtlas->updateQuad(&sprite->getQuad(), index);
    sprite->setDirty(true);
    // The sprite is marked dirty before updateTransform is called, so the flag is already set when
    // that call runs.
    sprite->updateTransform();
}

// --- drawing ---------------------------------------------------------------------------------

void KTSpriteBatchNode::visit() {
    // An invisible batch skips the whole subtree.
    if (!m_visible)
        return;
    mxGLPushMatrix();
    bool gridActive = m_grid && m_grid->isActive();
    if (gridActive) {
        m_grid->beforeDraw();
        transformAncestors();
    }
    // Sorting comes before drawing, so the quads are submitted in z order.
    sortAllChildren();
    transform();
    draw();
    if (gridActive)
        m_grid->afterDraw(this);
    mxGLPopMatrix();
    setOrderOfArrival(0);
}

void KTSpriteBatchNode::draw() {
    // No quads or no shader means no draw call.
    if (m_textureAtlas->getTotalQuads() == 0 || !m_shaderProgram)
        return;
    KTObject* obj = nullptr;
    // Children refresh their transforms before the quads are read.
    KTARRAY_FOREACH(m_children, obj) {
        static_cast<KTNode*>(obj)->updateTransform();
    }
    KTTexture2D* texture = m_textureAtlas->getTexture();
    // Every quad goes out in one call. A null texture is passed as name 0.
    KTRenderer::getInstance()->drawQuads(
        m_textureAtlas->peekQuads(), m_textureAtlas->getTotalQuads(),
        texture ? texture->getName() : 0, m_shaderProgram, m_blendFunc);
}

} // namespace kite
