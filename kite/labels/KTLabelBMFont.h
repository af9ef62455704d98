#pragma once

#include <string>
#include <vector>

#include "kite/base/KTGeometry.h"
#include "kite/labels/KTLabelProtocol.h"
#include "kite/nodes/KTRGBAProtocol.h"
#include "kite/sprites/KTSpriteBatchNode.h"

namespace kite {

class KTBMFontConfiguration;
class KTSprite;

// Text drawn with a bitmap font: a batch node over the font's page image whose children are one
// glyph sprite per shown character (tag and z-order = the character's position). Lays out by the
// font's offsets, advances, kerning and line height; wraps to a width and aligns lines.
class KTLabelBMFont : public KTSpriteBatchNode, public KTLabelProtocol, public KTRGBAProtocol {
public:
    KTLabelBMFont();
    ~KTLabelBMFont() override;

    static KTLabelBMFont* create();
    static KTLabelBMFont* create(const char* str, const char* fntFile, float width = -1,
                                 int alignment = 0, const KTPoint& imageOffset = KTPointZero);
    // Empties the bitmap-font configuration cache.
    static void purgeCachedData();

    bool init() override;
    // False when the font or its page image cannot be loaded.
    bool initWithString(const char* str, const char* fntFile, float width, int alignment,
                        const KTPoint& imageOffset);

    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    using KTNode::setScale;
    void setAnchorPoint(const KTPoint& point) override;

    void setString(const char* newString) override;
    virtual void setString(const char* newString, bool needUpdateLabel);
    const char* getString() override { return m_initialStringUTF8.c_str(); }
    virtual void setCString(const char* label);
    virtual void updateLabel();
    virtual void setAlignment(int alignment);
    virtual void setWidth(float width);
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);

    bool isOpacityModifyRGB() override { return m_isOpacityModifyRGB; }
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    unsigned char getOpacity() override { return m_realOpacity; }
    unsigned char getDisplayedOpacity() override { return m_displayedOpacity; }
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    bool isCascadeOpacityEnabled() override { return false; }
    void setCascadeOpacityEnabled(bool enabled) override { m_cascadeOpacityEnabled = enabled; }
    const ktColor3B& getColor() override { return m_realColor; }
    const ktColor3B& getDisplayedColor() override { return m_displayedColor; }
    void setColor(const ktColor3B& color) override;
    void updateDisplayedColor(const ktColor3B& parentColor) override;
    bool isCascadeColorEnabled() override { return false; }
    void setCascadeColorEnabled(bool enabled) override { m_cascadeColorEnabled = enabled; }

    virtual void setString(unsigned short* newString, bool needUpdateLabel);

    int kerningAmountBetween(unsigned short first, unsigned short second);

    KTBMFontConfiguration* getConfiguration() const { return m_configuration; }
    const std::string& getFntFile() const { return m_fntFile; }
    int getAlignment() const { return m_alignment; }
    float getWidth() const { return m_width; }
    // The text the glyphs show, with the line breaks wrapping put in.
    const unsigned short* getCurrentText() const { return m_string; }

protected:
    // Shows the glyphs of the current text and hides every other glyph.
    void createGlyphSprites();
    void hideGlyph(int tag);
    void hideGlyphsFrom(int tag);
    // The glyph sprite of a position, when it is still this label's child.
    KTSprite* glyphAt(int tag);
    void wrapLines();
    void alignLines();

    unsigned short* m_string = nullptr;
    std::string m_fntFile;
    unsigned short* m_initialString = nullptr;
    std::string m_initialStringUTF8;
    int m_alignment = 1;
    float m_width = -1;
    KTBMFontConfiguration* m_configuration = nullptr;
    bool m_lineBreakWithoutSpaces = false;
    KTPoint m_imageOffset;
    unsigned char m_displayedOpacity = 255;
    unsigned char m_realOpacity = 255;
    ktColor3B m_displayedColor{255, 255, 255};
    ktColor3B m_realColor{255, 255, 255};
    bool m_cascadeColorEnabled = true;
    bool m_cascadeOpacityEnabled = true;
    bool m_isOpacityModifyRGB = false;
    // Glyph sprites by tag, each also held here so a child a caller removed is noticed.
    std::vector<KTSprite*> m_glyphs;
};

} // namespace kite
