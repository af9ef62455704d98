/*
 * Holds one sprite frame's geometry twice, in pixels and in points, and keeps the two in step by
 * dividing or multiplying by the content scale factor read at the moment of each call. The create
 * functions build a frame through ktCreateWith with the matching init. A frame either retains a
 * texture itself or keeps only a file name, which getTexture resolves through the shared texture
 * cache. Points equal pixels divided by the scale, so with a factor of 2 a pixel rect (10, 20, 64,
 * 32) becomes (5, 10, 32, 16) in points.
 */
#include "kite/sprites/KTSpriteFrame.h"

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTFrameState.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

namespace kite {

namespace {

// Read again on every call, so a change to the factor affects only values converted after it.
float contentScale() {
    return g_frameState.contentScaleFactor;
}

KTRect rectToPoints(const KTRect& r) {
    float s = contentScale();
    return KTRect(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s);
}

KTRect rectToPixels(const KTRect& r) {
    float s = contentScale();
    return KTRect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}

} // namespace

KTSpriteFrame::KTSpriteFrame() = default;

// Drops the frame's own reference to its texture, if it holds one.
KTSpriteFrame::~KTSpriteFrame() {
    KT_SAFE_RELEASE(m_texture);
}

KTSpriteFrame* KTSpriteFrame::createWithTexture(KTTexture2D* texture, const KTRect& rect) {
    return ktCreateWith<KTSpriteFrame>(
        [&](KTSpriteFrame* frame) { return frame->initWithTexture(texture, rect); });
}

KTSpriteFrame* KTSpriteFrame::createWithTexture(KTTexture2D* texture, const KTRect& rect,
                                                bool rotated, const KTPoint& offset,
                                                const KTSize& originalSize) {
    return ktCreateWith<KTSpriteFrame>([&](KTSpriteFrame* frame) {
        return frame->initWithTexture(texture, rect, rotated, offset, originalSize);
    });
}

KTSpriteFrame* KTSpriteFrame::create(const char* filename, const KTRect& rect, bool rotated,
                                     const KTPoint& offset, const KTSize& originalSize) {
    return ktCreateWith<KTSpriteFrame>([&](KTSpriteFrame* frame) {
        return frame->initWithTextureFilename(filename, rect, rotated, offset, originalSize);
    });
}

// Takes the rect in points and derives the rest with no offset and an untrimmed size equal to the
// rect. With a factor of 2, a rect (0, 0, 32, 16) becomes pixel rect (0, 0, 64, 32) and original
// size 64 x 32 pixels, or 32 x 16 points.
bool KTSpriteFrame::initWithTexture(KTTexture2D* texture, const KTRect& rect) {
    KTRect rectInPixels = rectToPixels(rect);
    return initWithTexture(texture, rectInPixels, false, KTPointZero, rectInPixels.size);
}

// Treats rect, offset and originalSize as pixels and stores each of them twice; always returns
// true.
bool KTSpriteFrame::initWithTexture(KTTexture2D* texture, const KTRect& rect, bool rotated,
                                    const KTPoint& offset, const KTSize& originalSize) {
    KT_SAFE_ASSIGN_RETAIN(m_texture, texture);
    float s = contentScale();
    m_rectInPixels = rect;
    m_rect = rectToPoints(rect);
    m_offsetInPixels = offset;
    m_offset = KTPoint(offset.x / s, offset.y / s);
    m_originalSizeInPixels = originalSize;
    m_originalSize = KTSize(originalSize.width / s, originalSize.height / s);
    m_rotated = rotated;
    return true;
}

bool KTSpriteFrame::initWithTextureFilename(const char* filename, const KTRect& rect, bool rotated,
                                            const KTPoint& offset, const KTSize& originalSize) {
    // The frame stores no texture here; getTexture later loads one by the name.
    initWithTexture(nullptr, rect, rotated, offset, originalSize);
    // A null name is stored as an empty string, so getTexture then returns null.
    m_textureFilename = filename ? filename : "";
    return true;
}

// Copies the pixel values and lets init derive the point values again with the current factor,
// then gives the copy the same texture. The copy comes from new and is not autoreleased here; the
// zone argument is unused.
KTObject* KTSpriteFrame::copyWithZone(KTZone* zone) {
    KTSpriteFrame* copy = new KTSpriteFrame();
    copy->initWithTextureFilename(m_textureFilename.c_str(), m_rectInPixels, m_rotated,
                                  m_offsetInPixels, m_originalSizeInPixels);
    copy->setTexture(m_texture);
    return copy;
}

// The point rect is the one given; the pixel rect is derived from it.
void KTSpriteFrame::setRect(const KTRect& rect) {
    m_rect = rect;
    m_rectInPixels = rectToPixels(rect);
}

void KTSpriteFrame::setRectInPixels(const KTRect& rectInPixels) {
    m_rectInPixels = rectInPixels;
    m_rect = rectToPoints(rectInPixels);
}

void KTSpriteFrame::setOffset(const KTPoint& offset) {
    float s = contentScale();
    m_offset = offset;
    m_offsetInPixels = KTPoint(offset.x * s, offset.y * s);
}

void KTSpriteFrame::setOffsetInPixels(const KTPoint& offsetInPixels) {
    float s = contentScale();
    m_offsetInPixels = offsetInPixels;
    m_offset = KTPoint(offsetInPixels.x / s, offsetInPixels.y / s);
}

// A texture found through the file name is not stored in m_texture, so every such call asks the
// texture cache again.
KTTexture2D* KTSpriteFrame::getTexture() {
    if (m_texture)
        return m_texture;
    if (!m_textureFilename.empty())
        return KTTextureCache::sharedTextureCache()->addImage(m_textureFilename.c_str());
    return nullptr;
}

void KTSpriteFrame::setTexture(KTTexture2D* texture) {
    // Returning early when the pointer is unchanged leaves its retain count untouched.
    if (m_texture == texture)
        return;
    KT_SAFE_ASSIGN_RETAIN(m_texture, texture);
}

} // namespace kite
