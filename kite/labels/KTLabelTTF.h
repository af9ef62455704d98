#pragma once

#include <string>

#include "kite/labels/KTFontDefinition.h"
#include "kite/labels/KTLabelProtocol.h"
#include "kite/sprites/KTSprite.h"

namespace kite {

// A sprite showing its text rendered with a platform font. Every effective change of text, font,
// size, alignment or box renders a new texture; equal values are filtered out first.
class KTLabelTTF : public KTSprite, public KTLabelProtocol {
public:
    KTLabelTTF();
    ~KTLabelTTF() override;

    static KTLabelTTF* create();
    // Centred in the box.
    static KTLabelTTF* create(const char* string, const char* fontName, float fontSize);
    static KTLabelTTF* create(const char* string, const char* fontName, float fontSize,
                              const KTSize& dimensions, int hAlignment);
    static KTLabelTTF* create(const char* string, const char* fontName, float fontSize,
                              const KTSize& dimensions, int hAlignment, int vAlignment);

    // Empty text, "Helvetica" 12, left and top.
    bool init() override;
    // Left and top, no box.
    bool initWithString(const char* string, const char* fontName, float fontSize);
    bool initWithString(const char* string, const char* fontName, float fontSize,
                        const KTSize& dimensions, int hAlignment, int vAlignment);

    void setString(const char* label) override;
    const char* getString() override { return m_string.c_str(); }

    int getHorizontalAlignment() const { return m_hAlignment; }
    void setHorizontalAlignment(int alignment);
    int getVerticalAlignment() const { return m_vAlignment; }
    void setVerticalAlignment(int verticalAlignment);
    const KTSize& getDimensions() const { return m_dimensions; }
    void setDimensions(const KTSize& dim);
    float getFontSize() const { return m_fontSize; }
    void setFontSize(float fontSize);
    const char* getFontName() const { return m_fontName ? m_fontName->c_str() : ""; }
    void setFontName(const char* fontName);

    // Always true; a rendering that fails leaves an empty texture.
    bool renderTextTexture();
    _ktFontDefinition fillFontDefinition(bool adjustForResolution);

protected:
    // A new texture for a changed setting, once there is text to show.
    void settingChanged();

    KTSize m_dimensions;
    int m_hAlignment = 1;
    int m_vAlignment = 0;
    std::string* m_fontName = nullptr;
    float m_fontSize = 0;
    std::string m_string;
    bool m_shadowEnabled = false;
    KTSize m_shadowOffset;
    float m_shadowOpacity = 0;
    float m_shadowBlur = 0;
    bool m_strokeEnabled = false;
    ktColor3B m_strokeColor{0, 0, 0};
    float m_strokeSize = 0;
    ktColor3B m_textFillColor{255, 255, 255};
};

} // namespace kite
