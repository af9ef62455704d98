/*
 * Declares the atlas node: a colourable node holding a texture atlas, a cell size, grid counts and
 * draw settings, which init fills and draw reads.
 */
#pragma once

#include "kite/nodes/KTNodeRGBA.h"
#include "kite/shaders/KTTypes.h"
#include "kite/sprites/KTTextureProtocol.h"

namespace kite {

class KTTexture2D;
class KTTextureAtlas;

// A run of equal cells cut from one texture, drawn with one call. Colour and opacity reach the
// shader as one uniform instead of being baked into the vertices.
class KTAtlasNode : public KTNodeRGBA, public KTTextureProtocol {
public:
    KTAtlasNode();
    ~KTAtlasNode() override;

    static KTAtlasNode* create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                               unsigned int itemsToRender);
    bool initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                          unsigned int itemsToRender);
    // False, with a log line, without a texture or with an empty cell size.
    bool initWithTexture(KTTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                         unsigned int itemsToRender);

    void calculateItemGrid();
    // Does nothing in this class.
    virtual void updateAtlasValues() {}

    void draw() override;
    void setOpacity(unsigned char opacity) override;
    const ktColor3B& getColor() override;
    void setColor(const ktColor3B& color) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override { return m_opacityModifyRGB; }

    virtual KTTextureAtlas* getTextureAtlas() { return m_textureAtlas; }
    virtual void setTextureAtlas(KTTextureAtlas* textureAtlas);
    ktBlendFunc getBlendFunc() override { return m_blendFunc; }
    void setBlendFunc(ktBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    // The batched draw path clamps this count to the atlas capacity; the uniform path passes it to
    // the atlas as it is.
    virtual unsigned int getQuadsToDraw() { return m_quadsToDraw; }
    virtual void setQuadsToDraw(unsigned int quadsToDraw) { m_quadsToDraw = quadsToDraw; }
    KTTexture2D* getTexture() override;
    void setTexture(KTTexture2D* texture) override;
    void setIgnoreContentScaleFactor(bool ignore) { m_ignoreContentScaleFactor = ignore; }
    bool isIgnoreContentScaleFactor() const { return m_ignoreContentScaleFactor; }

    unsigned int getItemsPerRow() const { return m_itemsPerRow; }
    unsigned int getItemsPerColumn() const { return m_itemsPerColumn; }

protected:
    // Filled by calculateItemGrid. Stays 0 until it runs, and is set to 0 when the cell size or
    // texture is missing.
    unsigned int m_itemsPerRow = 0;
    unsigned int m_itemsPerColumn = 0;
    unsigned int m_itemWidth = 0;
    unsigned int m_itemHeight = 0;
    // The colour as set, before opacity is multiplied in. getColor returns it while premultiplying
    // is on.
    ktColor3B m_colorUnmodified{255, 255, 255};
    KTTextureAtlas* m_textureAtlas = nullptr;
    // True when opacity scales the colour channels. After init it follows the texture's
    // premultiplied alpha.
    bool m_opacityModifyRGB = false;
    ktBlendFunc m_blendFunc = kKTBlendFuncPremultiplied;
    unsigned int m_quadsToDraw = 0;
    // Location of u_color found at init, or -1 when no program was set.
    int m_uniformColor = 0;
    // When set, calculateItemGrid divides the texture's pixel size instead of its point size.
    bool m_ignoreContentScaleFactor = false;
};

} // namespace kite
