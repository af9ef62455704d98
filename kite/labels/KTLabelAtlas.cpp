/*
 * Draws a string from a character-map image as one textured quad per byte in the node's texture
 * atlas. initWithString loads the map through the texture cache and sizes the atlas to the text
 * length. setString stores the text, grows the atlas when needed and calls updateAtlasValues.
 * updateAtlasValues writes each quad's texture cell, position and colour. The start character must
 * be set before setString, since every cell index is the byte minus that value.
 */
#include "kite/labels/KTLabelAtlas.h"

#include <cstring>

#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTFrameState.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureAtlas.h"
#include "kite/textures/KTTextureCache.h"

namespace kite {

KTLabelAtlas::KTLabelAtlas() = default;
KTLabelAtlas::~KTLabelAtlas() = default;

KTLabelAtlas* KTLabelAtlas::create(const char* string, const char* charMapFile,
                                   unsigned int itemWidth, unsigned int itemHeight,
                                   unsigned int startCharMap) {
    return ktCreateWith<KTLabelAtlas>([&](KTLabelAtlas* label) {
        return label->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap);
    });
}

bool KTLabelAtlas::initWithString(const char* string, const char* charMapFile,
                                  unsigned int itemWidth, unsigned int itemHeight,
                                  unsigned int startCharMap) {
    // A null file name yields no texture, so it fails the same way as an unreadable image and is
    // logged as "(null)".
    KTTexture2D* texture =
        charMapFile ? KTTextureCache::sharedTextureCache()->addImage(charMapFile) : nullptr;
    if (!texture) {
        KTLog("character map %s could not be loaded", charMapFile ? charMapFile : "(null)");
        return false;
    }
    return initWithString(string, texture, itemWidth, itemHeight, startCharMap);
}

bool KTLabelAtlas::initWithString(const char* string, KTTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
    if (!string)
        string = "";
    // The atlas starts with room for exactly one quad per byte of the text; an empty string gives
    // capacity 0, and setString grows it later.
    if (!initWithTexture(texture, itemWidth, itemHeight, static_cast<unsigned int>(strlen(string))))
        return false;
    // Set before setString, because updateAtlasValues subtracts it from every byte.
    m_mapStartChar = startCharMap;
    setString(string);
    return true;
}

void KTLabelAtlas::setString(const char* label) {
    if (!label)
        label = "";
    unsigned int n = static_cast<unsigned int>(strlen(label));
    // Growing is tried only when the text has more bytes than the quads already in use.
    if (n > m_textureAtlas->getTotalQuads() && !m_textureAtlas->resizeCapacity(n)) {
        // Longer than any atlas can hold: keep the text shown so far.
        KTLog("label text of %u characters is too long", n);
        return;
    }
    m_string.assign(label, n);
    updateAtlasValues();
    setContentSize(KTSize(static_cast<float>(n * m_itemWidth), static_cast<float>(m_itemHeight)));
    // Only the first n quads are drawn, so quads left from a longer earlier text stay in the atlas
    // but are not shown.
    m_quadsToDraw = n;
}

void KTLabelAtlas::updateAtlasValues() {
    unsigned int n = static_cast<unsigned int>(m_string.size());
    KTTexture2D* texture = m_textureAtlas->getTexture();
    if (n == 0 || !texture)
        return;
    if (n > m_textureAtlas->getCapacity())
        n = m_textureAtlas->getCapacity();

    float textureWide = static_cast<float>(texture->getPixelsWide());
    float textureHigh = static_cast<float>(texture->getPixelsHigh());
    // Cells are given in points and converted to texture pixels: a 16-point cell at content scale
    // 2 covers 32 pixels.
    float scale = m_ignoreContentScaleFactor ? 1.0f : g_frameState.contentScaleFactor;
    float itemWidthInPixels = m_itemWidth * scale;
    float itemHeightInPixels = m_itemHeight * scale;
    // A map narrower than one cell has no cells; every byte then shows the first.
    unsigned int perRow = m_itemsPerRow ? m_itemsPerRow : 1;

    ktV3F_C4B_T2F_Quad* quads = m_textureAtlas->getQuads();
    const ktColor4B color{m_displayedColor.r, m_displayedColor.g, m_displayedColor.b,
                          m_displayedOpacity};
    const unsigned char* s = reinterpret_cast<const unsigned char*>(m_string.data());
    for (unsigned int i = 0; i < n; ++i) {
        // The subtraction wraps as an unsigned byte. With start '0' and 10 cells per row, '5'
        // gives index 5 (row 0, column 5) and a byte 12 past '0' gives row 1, column 2. A byte
        // below the start wraps to a high index.
        unsigned char index = static_cast<unsigned char>(s[i] - m_mapStartChar);
        float row = static_cast<float>(index / perRow);
        float col = static_cast<float>(index % perRow);

        // Texture coordinates are fractions of the image, with v = 0 at the top row. For a
        // 32-pixel cell in column 2 of a 320-pixel-wide map, left = 64/320 = 0.2 and right = 0.3.
        float left = itemWidthInPixels * col / textureWide;
        float right = left + itemWidthInPixels / textureWide;
        float top = itemHeightInPixels * row / textureHigh;
        float bottom = top + itemHeightInPixels / textureHigh;

        ktV3F_C4B_T2F_Quad& q = quads[i];
        q.tl.texCoords = tex2(left, top);
        q.tr.texCoords = tex2(right, top);
        q.bl.texCoords = tex2(left, bottom);
        q.br.texCoords = tex2(right, bottom);

        // Vertices are in points with y growing upward, so each cell sits on y = 0 and the i-th
        // byte starts at i * itemWidth.
        float x0 = static_cast<float>(i * m_itemWidth);
        float x1 = static_cast<float>((i + 1) * m_itemWidth);
        float h = static_cast<float>(m_itemHeight);
        q.bl.vertices = vertex3(x0, 0, 0);
        q.br.vertices = vertex3(x1, 0, 0);
        q.tl.vertices = vertex3(x0, h, 0);
        q.tr.vertices = vertex3(x1, h, 0);
        q.tl.colors = q.tr.colors = q.bl.colors = q.br.colors = color;
    }
    // Counts the quads just written as in use, so later length checks and drawing see them.
    if (n > m_textureAtlas->getTotalQuads())
        m_textureAtlas->increaseTotalQuadsWith(n - m_textureAtlas->getTotalQuads());
}

} // namespace kite
