/*
 * Declares the colour layer, which keeps a four-corner vertex array and a matching per-corner
 * colour array and draws them with a blend function. Subclasses change only how updateColor fills
 * the colours, and the getters expose both arrays, four entries each.
 */
#pragma once

#include "kite/nodes/KTBlendProtocol.h"
#include "kite/nodes/KTLayerRGBA.h"

namespace kite {

// A layer that draws a solid coloured rectangle of its content size.
class KTLayerColor : public KTLayerRGBA, public KTBlendProtocol {
public:
    KTLayerColor();
    ~KTLayerColor() override;

    static KTLayerColor* create();
    static KTLayerColor* create(const ktColor4B& color, float width, float height);
    static KTLayerColor* create(const ktColor4B& color);

    bool init() override;
    virtual bool initWithColor(const ktColor4B& color, float width, float height);
    virtual bool initWithColor(const ktColor4B& color);

    ktBlendFunc getBlendFunc() override;
    void setBlendFunc(ktBlendFunc blendFunc) override;
    // Virtual so that setColor, setOpacity and initWithColor pick up a subclass's own colouring.
    virtual void updateColor();

    void setContentSize(const KTSize& size) override;
    void draw() override;
    void setOpacity(unsigned char opacity) override;
    void setColor(const ktColor3B& color) override;

    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);

    const ktVertex2F* getSquareVertices() const { return m_squareVertices; }
    const ktColor4F* getSquareColors() const { return m_squareColors; }

protected:
    // Indexed lower-left, lower-right, upper-left, upper-right, and filled by setContentSize.
    ktVertex2F m_squareVertices[4]{};
    ktColor4F m_squareColors[4]{};
    ktBlendFunc m_blendFunc{1, 0x0303};
};

} // namespace kite
