/*
 * Renders a label's text into the texture of the sprite it is, through a font definition built
 * from the label's settings. The create functions run initWithString through ktCreateWith.
 * initWithString stores every setting before it calls setString, so the first texture already uses
 * them. setString redraws into the current texture when it can, and otherwise calls
 * renderTextTexture for a new one. Each setter stores only a changed value and then re-renders
 * through settingChanged, which does nothing while the text is empty.
 */
#include "kite/labels/KTLabelTTF.h"

#include <cmath>

#include "kite/base/KTCreator.h"
#include "kite/base/KTFrameState.h"
#include "kite/base/KTMacros.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/textures/KTTexture2D.h"

namespace kite {

KTLabelTTF::KTLabelTTF() = default;

KTLabelTTF::~KTLabelTTF() {
    // The font-name string is allocated by initWithString and setFontName and is owned by the
    // label.
    KT_SAFE_DELETE(m_fontName);
}

KTLabelTTF* KTLabelTTF::create() {
    return ktCreateWith<KTLabelTTF>([&](KTLabelTTF* label) { return label->init(); });
}

KTLabelTTF* KTLabelTTF::create(const char* string, const char* fontName, float fontSize) {
    // Horizontal alignment 1, vertical alignment 0 and a zero box.
    return create(string, fontName, fontSize, KTSizeZero, 1, 0);
}

KTLabelTTF* KTLabelTTF::create(const char* string, const char* fontName, float fontSize,
                               const KTSize& dimensions, int hAlignment) {
    return create(string, fontName, fontSize, dimensions, hAlignment, 0);
}

KTLabelTTF* KTLabelTTF::create(const char* string, const char* fontName, float fontSize,
                               const KTSize& dimensions, int hAlignment, int vAlignment) {
    return ktCreateWith<KTLabelTTF>([&](KTLabelTTF* label) {
        return label->initWithString(string, fontName, fontSize, dimensions, hAlignment,
                                     vAlignment);
    });
}

bool KTLabelTTF::init() {
    return initWithString("", "Helvetica", 12, KTSizeZero, 0, 0);
}

bool KTLabelTTF::initWithString(const char* string, const char* fontName, float fontSize) {
    return initWithString(string, fontName, fontSize, KTSizeZero, 0, 0);
}

bool KTLabelTTF::initWithString(const char* string, const char* fontName, float fontSize,
                                const KTSize& dimensions, int hAlignment, int vAlignment) {
    // A failed sprite init returns before any label field is touched.
    if (!KTSprite::init())
        return false;
    setShaderProgram(
        KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTextureColor));
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    // Deleting a null pointer does nothing, so a first init is covered. A null font name is kept
    // as an empty string.
    delete m_fontName;
    m_fontName = new std::string(fontName ? fontName : "");
    m_fontSize = fontSize;
    // With an empty text nothing is rendered here: m_string starts empty, so setString("") returns
    // at its equality check, as it does for init().
    setString(string);
    return true;
}

void KTLabelTTF::setString(const char* label) {
    if (!label)
        label = "";
    // Compares contents, so setting the same text again keeps the current texture.
    if (m_string == label)
        return;
    m_string = label;
    // A new text usually keeps the size of the last one: the texture this label alone holds is
    // drawn into again instead of being replaced.
    if (m_texture && !m_batchNode && !m_showsWhiteTexture && m_texture->retainCount() == 1) {
        _ktFontDefinition definition = fillFontDefinition(true);
        // A failed redraw falls through to a new texture below.
        if (m_texture->updateWithString(m_string.c_str(), &definition)) {
            KTRect rect;
            // The rect starts at the origin and covers the whole redrawn texture.
            rect.size = m_texture->getContentSize();
            setTextureRect(rect);
            return;
        }
    }
    renderTextTexture();
}

namespace {

// Assigns only a different value and reports whether it did. For example, a size of 12 set to 12
// returns false and no render follows.
template <typename T>
bool replaced(T& field, const T& value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void KTLabelTTF::settingChanged() {
    // On empty text the new setting is only stored; the next non-empty setString renders with it.
    if (!m_string.empty())
        renderTextTexture();
}

void KTLabelTTF::setHorizontalAlignment(int alignment) {
    if (replaced(m_hAlignment, alignment))
        settingChanged();
}

void KTLabelTTF::setVerticalAlignment(int verticalAlignment) {
    if (replaced(m_vAlignment, verticalAlignment))
        settingChanged();
}

void KTLabelTTF::setDimensions(const KTSize& dim) {
    // A change of either the width or the height counts.
    if (dim.width != m_dimensions.width || dim.height != m_dimensions.height) {
        m_dimensions = dim;
        settingChanged();
    }
}

void KTLabelTTF::setFontSize(float fontSize) {
    if (replaced(m_fontSize, fontSize))
        settingChanged();
}

void KTLabelTTF::setFontName(const char* fontName) {
    std::string name = fontName ? fontName : "";
    // Before any init m_fontName is null, so any name counts as a change.
    if (!m_fontName || *m_fontName != name) {
        delete m_fontName;
        m_fontName = new std::string(name);
        settingChanged();
    }
}

bool KTLabelTTF::renderTextTexture() {
    KTTexture2D* texture = new KTTexture2D();
    _ktFontDefinition definition = fillFontDefinition(true);
    // The success result is not checked.
    texture->initWithString(m_string.c_str(), &definition);
    setTexture(texture);
    // The texture has been handed to setTexture; this drops the reference that new gave it.
    texture->release();
    KTRect rect;
    // A null texture gives a zero rect.
    rect.size = m_texture ? m_texture->getContentSize() : KTSizeZero;
    setTextureRect(rect);
    return true;
}

_ktFontDefinition KTLabelTTF::fillFontDefinition(bool adjustForResolution) {
    float f = g_frameState.contentScaleFactor;
    _ktFontDefinition def;
    // With a scale factor of 2, a font size of 12.7 becomes 25.4 and then 25.
    float size = adjustForResolution ? m_fontSize * f : m_fontSize;
    // Truncated toward zero; a size no font can have renders nothing.
    def.m_fontSize = std::isfinite(size) && std::fabs(size) < 1e6f ? static_cast<int>(size) : 0;
    def.m_fontName = getFontName();
    def.m_alignment = m_hAlignment;
    def.m_vertAlignment = m_vAlignment;
    def.m_dimensions = adjustForResolution ? KTSize(m_dimensions.width * f, m_dimensions.height * f)
                                           : m_dimensions;
    // Stroke and shadow fields are copied only when enabled; otherwise the definition keeps its
    // own defaults.
    if (m_strokeEnabled) {
        def.m_strokeEnabled = true;
        def.m_strokeColor = m_strokeColor;
        def.m_strokeSize = adjustForResolution ? m_strokeSize * f : m_strokeSize;
    }
    if (m_shadowEnabled) {
        def.m_shadowEnabled = true;
        def.m_shadowBlur = m_shadowBlur;
        def.m_shadowOpacity = m_shadowOpacity;
        // Only the shadow offset follows the scale factor; blur and opacity are passed unchanged.
        def.m_shadowOffset = adjustForResolution
                                 ? KTSize(m_shadowOffset.width * f, m_shadowOffset.height * f)
                                 : m_shadowOffset;
    }
    def.m_fontFillColor = m_textFillColor;
    return def;
}

} // namespace kite
