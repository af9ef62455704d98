#pragma once

#include <string>

#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"

namespace kite {

class KTTexture2D;

// A rectangle of a texture shown as a whole image: possibly stored turned by 90 degrees and
// trimmed, with the offset of the trimmed centre and the untrimmed size. Kept in points and pixels.
class KTSpriteFrame : public KTObject {
public:
    KTSpriteFrame();
    ~KTSpriteFrame() override;

    // rect in points
    static KTSpriteFrame* createWithTexture(KTTexture2D* texture, const KTRect& rect);
    // rect, offset and original size in pixels
    static KTSpriteFrame* createWithTexture(KTTexture2D* texture, const KTRect& rect, bool rotated,
                                            const KTPoint& offset, const KTSize& originalSize);
    static KTSpriteFrame* create(const char* filename, const KTRect& rect, bool rotated,
                                 const KTPoint& offset, const KTSize& originalSize);

    bool initWithTexture(KTTexture2D* texture, const KTRect& rect);
    bool initWithTexture(KTTexture2D* texture, const KTRect& rect, bool rotated,
                         const KTPoint& offset, const KTSize& originalSize);
    bool initWithTextureFilename(const char* filename, const KTRect& rect, bool rotated,
                                 const KTPoint& offset, const KTSize& originalSize);

    KTObject* copyWithZone(KTZone* zone) override;

    const KTRect& getRect() const { return m_rect; }
    void setRect(const KTRect& rect);
    const KTRect& getRectInPixels() const { return m_rectInPixels; }
    void setRectInPixels(const KTRect& rectInPixels);
    bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    const KTPoint& getOffset() const { return m_offset; }
    void setOffset(const KTPoint& offset);
    const KTPoint& getOffsetInPixels() const { return m_offsetInPixels; }
    void setOffsetInPixels(const KTPoint& offsetInPixels);
    const KTSize& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const KTSize& size) { m_originalSize = size; }
    const KTSize& getOriginalSizeInPixels() const { return m_originalSizeInPixels; }
    void setOriginalSizeInPixels(const KTSize& size) { m_originalSizeInPixels = size; }
    const std::string& getTextureFilename() const { return m_textureFilename; }

    // The texture, or for a frame made from a file name the texture cache's texture of it.
    KTTexture2D* getTexture();
    void setTexture(KTTexture2D* texture);

private:
    KTPoint m_offset;
    KTSize m_originalSize;
    KTRect m_rectInPixels;
    bool m_rotated = false;
    KTRect m_rect;
    KTPoint m_offsetInPixels;
    KTSize m_originalSizeInPixels;
    KTTexture2D* m_texture = nullptr;
    std::string m_textureFilename;
};

} // namespace kite
