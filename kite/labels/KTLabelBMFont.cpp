/*
 * Lays out UTF-8 text with a bitmap font as one sprite per UTF-16 position inside a sprite batch.
 * setString keeps the unwrapped text as m_initialString. updateLabel then rebuilds the glyphs from
 * it, wraps lines to m_width by inserting breaks and rebuilding, and shifts each line for
 * alignment. m_glyphs maps each text position to its sprite and holds one reference to it; each
 * sprite is also a child tagged with that position. Sprites are reused across rebuilds and hidden
 * when unused. Colour and opacity set on the label cascade to the glyph children.
 */
#include "kite/labels/KTLabelBMFont.h"

#include <cstring>
#include <typeinfo>

#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTFrameState.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/labels/KTBMFontConfiguration.h"
#include "kite/nodes/KTNodeRGBA.h"
#include "kite/sprites/KTSprite.h"
#include "kite/support/ktUTF.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureAtlas.h"
#include "kite/textures/KTTextureCache.h"

namespace kite {

namespace {

// Texture pixels per point; font metrics are in pixels and are divided by this value to get node
// coordinates.
float contentScale() {
    return g_frameState.contentScaleFactor;
}

} // namespace

KTLabelBMFont::KTLabelBMFont() {
    m_anchorPoint = KTPoint(0.5f, 0.5f);
}

KTLabelBMFont::~KTLabelBMFont() {
    KT_SAFE_DELETE_ARRAY(m_string);
    KT_SAFE_DELETE_ARRAY(m_initialString);
    KT_SAFE_RELEASE(m_configuration);
    // m_glyphs keeps its own reference to each sprite, apart from the one held as a child.
    for (KTSprite* glyph : m_glyphs)
        KT_SAFE_RELEASE(glyph);
}

KTLabelBMFont* KTLabelBMFont::create() {
    return ktCreateWith<KTLabelBMFont>([&](KTLabelBMFont* label) { return label->init(); });
}

KTLabelBMFont* KTLabelBMFont::create(const char* str, const char* fntFile, float width,
                                     int alignment, const KTPoint& imageOffset) {
    return ktCreateWith<KTLabelBMFont>([&](KTLabelBMFont* label) {
        return label->initWithString(str, fntFile, width, alignment, imageOffset);
    });
}

void KTLabelBMFont::purgeCachedData() {
    ktPurgeBMFontConfigurations();
}

// No font and a width of -1, so nothing is drawn and nothing is wrapped.
bool KTLabelBMFont::init() {
    return initWithString(nullptr, nullptr, -1, 0, KTPointZero);
}

bool KTLabelBMFont::initWithString(const char* str, const char* fntFile, float width, int alignment,
                                   const KTPoint& imageOffset) {
    KTTexture2D* texture = nullptr;
    if (fntFile) {
        // The configuration comes from the shared cache. It is retained below so that purging the
        // cache does not take it from this label.
        KTBMFontConfiguration* config = ktLoadBMFontConfiguration(fntFile);
        if (!config)
            return false;
        texture = config->m_atlasName.empty()
                      ? nullptr
                      : KTTextureCache::sharedTextureCache()->addImage(config->m_atlasName.c_str());
        if (!texture) {
            KTLog("bitmap font %s: page image %s could not be loaded", fntFile,
                  config->m_atlasName.empty() ? "(none)" : config->m_atlasName.c_str());
            return false;
        }
        // Retaining before releasing the previous configuration keeps it alive when the same file
        // is passed again.
        config->retain();
        KT_SAFE_RELEASE(m_configuration);
        m_configuration = config;
        m_fntFile = fntFile;
    } else {
        // An empty texture lets the batch node initialise; without a configuration
        // createGlyphSprites shows nothing.
        texture = new KTTexture2D();
        texture->autorelease();
    }
    if (!str)
        str = "";
    // Capacity uses the UTF-8 byte count, which is never smaller than the number of UTF-16 units.
    if (!KTSpriteBatchNode::initWithTexture(texture, static_cast<unsigned int>(strlen(str))))
        return false;

    m_width = width;
    m_alignment = alignment;
    m_displayedOpacity = m_realOpacity = 255;
    m_displayedColor = m_realColor = ktColor3B{255, 255, 255};
    m_cascadeOpacityEnabled = m_cascadeColorEnabled = true;
    m_contentSize = KTSizeZero;
    m_isOpacityModifyRGB = m_textureAtlas->getTexture()->hasPremultipliedAlpha();
    m_anchorPoint = KTPoint(0.5f, 0.5f);
    m_anchorPointInPoints = KTPointZero;
    m_imageOffset = imageOffset;
    // Passing true sends the text through updateLabel, so wrapping and alignment apply from the
    // start.
    setString(str, true);
    return true;
}

// Returns null for out-of-range tags. When a sprite has been removed from this label, the
// reference held in m_glyphs is released and its slot cleared, so a new sprite is made for that
// position on the next build.
KTSprite* KTLabelBMFont::glyphAt(int tag) {
    if (tag < 0 || static_cast<size_t>(tag) >= m_glyphs.size())
        return nullptr;
    KTSprite* glyph = m_glyphs[static_cast<size_t>(tag)];
    if (glyph && glyph->getParent() != this) {
        // A caller took it away: it is no glyph of this label any more.
        glyph->release();
        m_glyphs[static_cast<size_t>(tag)] = glyph = nullptr;
    }
    return glyph;
}

void KTLabelBMFont::hideGlyph(int tag) {
    if (KTSprite* glyph = glyphAt(tag))
        glyph->setVisible(false);
}

void KTLabelBMFont::hideGlyphsFrom(int tag) {
    for (size_t t = static_cast<size_t>(tag); t < m_glyphs.size(); ++t)
        hideGlyph(static_cast<int>(t));
}

void KTLabelBMFont::createGlyphSprites() {
    int n = kt_wcslen(m_string);
    if (n == 0 || !m_configuration) {
        hideGlyphsFrom(0);
        setContentSize(KTSizeZero);
        return;
    }
    float f = contentScale();
    // The last position is not counted, so a trailing break adds no line: "ab\n" has one line and
    // "a\nb" has two.
    long long lines = 1;
    for (int i = 0; i < n - 1; ++i)
        if (m_string[i] == '\n')
            ++lines;
    long long lineHeight = m_configuration->m_commonHeight;
    long long totalHeight = lineHeight * lines;
    // The pen starts at the bottom of the top line, in texture pixels with y upward. With 3 lines
    // of 32 pixels it starts at 64, then moves to 32 and 0.
    long long penY = lineHeight * (lines - 1);
    long long penX = 0;
    // 0xFFFF marks "no previous glyph" for the first kerning lookup.
    unsigned short prev = 0xFFFF;
    long long longestLine = 0;
    ktBMFontDef lastDef;
    KTTexture2D* texture = m_textureAtlas->getTexture();
    // m_glyphs only grows. Slots past the text are hidden after the loop, not freed.
    if (m_glyphs.size() < static_cast<size_t>(n))
        m_glyphs.resize(static_cast<size_t>(n), nullptr);

    for (int p = 0; p < n; ++p) {
        unsigned short c = m_string[p];
        if (c == '\n') {
            hideGlyph(p);
            penX = 0;
            penY -= lineHeight;
            continue;
        }
        // A code is drawn only when it is in the character set and also has a definition;
        // otherwise its position is hidden and takes no room.
        const ktBMFontDef* def =
            m_configuration->m_characterSet && m_configuration->m_characterSet->count(c)
                ? m_configuration->glyphDefinition(c)
                : nullptr;
        if (!def) {
            hideGlyph(p);
            continue;
        }
        int kerning = kerningAmountBetween(prev, c);
        KTRect rect(def->rect.origin.x / f, def->rect.origin.y / f, def->rect.size.width / f,
                    def->rect.size.height / f);
        rect.origin.x += m_imageOffset.x;
        rect.origin.y += m_imageOffset.y;

        KTSprite* glyph = glyphAt(p);
        if (glyph) {
            glyph->setVisible(true);
        } else {
            // A new sprite gets the glyph's position as both z-order and tag. If addChild did not
            // adopt it, the sprite is dropped and the position stays empty.
            glyph = new KTSprite();
            glyph->initWithTexture(texture, rect);
            addChild(glyph, p, p);
            if (glyph->getParent() != this) {
                glyph->release();
                continue;
            }
            m_glyphs[static_cast<size_t>(p)] = glyph; // keeps the creation reference
            glyph->setOpacityModifyRGB(m_isOpacityModifyRGB);
            glyph->updateDisplayedColor(m_displayedColor);
            glyph->updateDisplayedOpacity(m_displayedOpacity);
        }
        glyph->setTextureRect(rect, false, rect.size);

        // x is the glyph centre. With pen 40, xOffset 2, kerning -1 and width 20 it is 51 pixels,
        // which is 25.5 points at scale 2.
        float x = static_cast<float>(penX + def->xOffset + kerning) + def->rect.size.width / 2;
        // Measured from the line bottom, the glyph top is lineHeight - yOffset, and the centre
        // lies half a height below it. With line height 32, yOffset 4, height 20, pen at 0 and
        // scale 1, the centre is at 18.
        float y = static_cast<float>(penY + (lineHeight - def->yOffset)) - rect.size.height * f / 2;
        glyph->setPosition(KTPoint(x / f, y / f));

        penX += def->xAdvance + kerning;
        prev = c;
        if (penX > longestLine)
            longestLine = penX;
        lastDef = *def;
    }

    hideGlyphsFrom(n);

    float width = static_cast<float>(longestLine);
    if (lastDef.xAdvance < lastDef.rect.size.width)
        width = static_cast<float>(longestLine) + lastDef.rect.size.width - lastDef.xAdvance;
    setContentSize(KTSize(width / f, static_cast<float>(totalHeight) / f));
}

void KTLabelBMFont::setString(const char* newString) {
    setString(newString, true);
}

void KTLabelBMFont::setCString(const char* label) {
    setString(label);
}

// Only a relayout records the UTF-8 text; internal rebuilds pass false and leave it as it was.
void KTLabelBMFont::setString(const char* newString, bool needUpdateLabel) {
    if (!newString)
        newString = "";
    if (needUpdateLabel)
        m_initialStringUTF8 = newString;
    unsigned short* utf16 = kt_utf8_to_utf16(newString);
    setString(utf16, needUpdateLabel);
    delete[] utf16;
}

// With relayout the copy becomes the unwrapped source text. Without it, the copy becomes the
// displayed text, which may contain breaks added by wrapLines.
void KTLabelBMFont::setString(unsigned short* newString, bool needUpdateLabel) {
    unsigned short* copy = kt_utf16_copy(newString);
    if (needUpdateLabel) {
        delete[] m_initialString;
        m_initialString = copy;
    } else {
        delete[] m_string;
        m_string = copy;
    }
    // Building shows the text's glyphs and hides every other one. With re-layout the glyphs of
    // the previous text would be built only to be built again at once by this class's own
    // layout; a subclass's layout gets them built as before.
    if (!needUpdateLabel || typeid(*this) != typeid(KTLabelBMFont))
        createGlyphSprites();
    if (needUpdateLabel)
        updateLabel();
}

// The order matters. wrapLines measures the glyphs just built from the unwrapped text, and
// alignLines uses the content size of the final, wrapped build.
void KTLabelBMFont::updateLabel() {
    setString(m_initialString, false);
    if (m_width > 0)
        wrapLines();
    if (m_alignment != 0)
        alignLines();
}

// Puts line breaks where a line would pass the width. Positions without a visible glyph (line
// breaks, characters the font lacks) are kept as they are and take no room.
void KTLabelBMFont::wrapLines() {
    // Position i in the text is also tag i of its glyph, so each character is measured by its own
    // sprite.
    std::vector<unsigned short> source = kt_utf16_vec_from_utf16_str(m_string);
    std::vector<unsigned short> result;
    std::vector<unsigned short> word;
    int n = static_cast<int>(source.size());
    float scaleX = m_scaleX;
    bool wordStarted = false;
    bool lineStarted = false;
    bool afterBreak = false;
    // -1 marks a start position not yet known.
    float startOfWord = -1;
    float startOfLine = -1;

    // The pending word loses its trailing whitespace, ends with a break and is moved into the
    // result.
    auto endWordWithBreak = [&] {
        kt_utf16_trim_trailing_ws(word);
        word.push_back('\n');
        result.insert(result.end(), word.begin(), word.end());
        word.clear();
    };

    for (int i = 0; i < n;) {
        unsigned short c = source[static_cast<size_t>(i)];
        KTSprite* glyph = glyphAt(i);
        if (!glyph || !glyph->isVisible()) {
            if (c == '\n') {
                endWordWithBreak();
                // The first glyph after the break is measured from the one after it.
                afterBreak = true;
            } else {
                word.push_back(c);
            }
            ++i;
            continue;
        }

        // Half of the scaled width when the anchor is 0.5; left and right are the glyph edges in
        // scaled units.
        float halfWidth = glyph->getContentSize().width * scaleX * glyph->getAnchorPoint().x;
        float left = glyph->getPositionX() * scaleX - halfWidth;
        float right = glyph->getPositionX() * scaleX + halfWidth;
        if (!wordStarted)
            startOfWord = left;
        // A line that has started is measured from its own start; otherwise it is measured from
        // the start of the current word.
        float lineStart = lineStarted ? startOfLine : startOfWord;
        bool started = true;
        if (afterBreak) {
            afterBreak = false;
            startOfWord = -1;
            lineStart = -1;
            started = false;
        }

        // Whitespace ends a word: the word and the space go into the result, and the line start is
        // remembered for the next word.
        if (isspace_unicode(c)) {
            word.push_back(c);
            result.insert(result.end(), word.begin(), word.end());
            word.clear();
            startOfWord = -1;
            startOfLine = lineStart;
            ++i;
            wordStarted = false;
            lineStarted = started;
            continue;
        }

        bool aloneOnLine = word.empty() && (result.empty() || result.back() == '\n');
        // With width 100 and a line starting at 10, a glyph whose right edge is at 115 spans 105
        // and overflows.
        if (right - lineStart > m_width) {
            if (!m_lineBreakWithoutSpaces) {
                // The word moves whole to a new line; a single word wider than the width stays.
                word.push_back(c);
                // If the result holds more than spaces, the break goes after its last non-space.
                // Otherwise the leading spaces are dropped and the word starts the text.
                if (kt_utf16_find_last_not_char(result, 0x20) != -1) {
                    kt_utf16_trim_trailing_ws(result);
                    if (!result.empty())
                        result.push_back('\n');
                } else {
                    result.clear();
                }
                ++i;
                startOfLine = -1;
                lineStarted = false;
                wordStarted = started;
                continue;
            }
            // i is not advanced, so the same glyph is tested again against the new line.
            if (!aloneOnLine) {
                // Break before this glyph and measure it again on the new line.
                endWordWithBreak();
                startOfWord = startOfLine = -1;
                wordStarted = lineStarted = false;
                continue;
            }
            // Wider than the width on its own: it stands alone on its line.
        }

        word.push_back(c);
        startOfLine = lineStart;
        ++i;
        wordStarted = lineStarted = started;
    }
    result.insert(result.end(), word.begin(), word.end());
    // setString reads a zero-terminated UTF-16 string. The rebuild places the glyphs for the
    // wrapped text.
    result.push_back(0);
    setString(result.data(), false);
}

void KTLabelBMFont::alignLines() {
    int n = kt_wcslen(m_string);
    float labelWidth = m_contentSize.width;
    int lineStart = 0;
    // Running to i == n handles the last line when it has no trailing break.
    for (int i = 0; i <= n; ++i) {
        if (i < n && m_string[i] != '\n')
            continue;
        // The line's right edge is that of its last glyph.
        KTSprite* last = nullptr;
        for (int p = i - 1; p >= lineStart && !last; --p) {
            KTSprite* glyph = glyphAt(p);
            if (glyph && glyph->isVisible())
                last = glyph;
        }
        if (last) {
            // This treats each glyph as centred on its position. For a 200-wide label and a
            // 150-wide line, right alignment (2) shifts the line by 50 and centring (1) by 25; any
            // other value shifts it by 0.
            float lineWidth = last->getPositionX() + last->getContentSize().width / 2;
            float shift = 0;
            if (m_alignment == 2)
                shift = labelWidth - lineWidth;
            else if (m_alignment == 1)
                shift = labelWidth / 2 - lineWidth / 2;
            if (shift != 0) {
                for (int p = lineStart; p < i; ++p) {
                    KTSprite* glyph = glyphAt(p);
                    if (glyph && glyph->isVisible())
                        glyph->setPosition(
                            KTPoint(glyph->getPositionX() + shift, glyph->getPositionY()));
                }
            }
        }
        lineStart = i + 1;
    }
}

void KTLabelBMFont::setAlignment(int alignment) {
    m_alignment = alignment;
    updateLabel();
}

void KTLabelBMFont::setWidth(float width) {
    m_width = width;
    updateLabel();
}

void KTLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    m_lineBreakWithoutSpaces = breakWithoutSpace;
    updateLabel();
}

// Wrapping reads the horizontal scale, so any scale change redoes the layout.
void KTLabelBMFont::setScale(float scale) {
    KTSpriteBatchNode::setScale(scale);
    updateLabel();
}

void KTLabelBMFont::setScaleX(float scaleX) {
    KTSpriteBatchNode::setScaleX(scaleX);
    updateLabel();
}

void KTLabelBMFont::setScaleY(float scaleY) {
    KTSpriteBatchNode::setScaleY(scaleY);
    updateLabel();
}

// Relayout happens only when the anchor actually changes.
void KTLabelBMFont::setAnchorPoint(const KTPoint& point) {
    if (!point.equals(m_anchorPoint)) {
        KTSpriteBatchNode::setAnchorPoint(point);
        updateLabel();
    }
}

int KTLabelBMFont::kerningAmountBetween(unsigned short first, unsigned short second) {
    if (!m_configuration || !m_configuration->hasKerning())
        return 0;
    return m_configuration->kerningAmount(first, second);
}

// Passed to every child that takes RGBA settings, which includes the glyph sprites.
void KTLabelBMFont::setOpacityModifyRGB(bool isOpacityModifyRGB) {
    m_isOpacityModifyRGB = isOpacityModifyRGB;
    KTArray* children = getChildren();
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(children, obj) {
        if (auto* item = dynamic_cast<KTRGBAProtocol*>(obj))
            item->setOpacityModifyRGB(isOpacityModifyRGB);
    }
}

// Sets both the real and the displayed opacity. With cascading on, the displayed opacity is then
// recomputed against the parent's value.
void KTLabelBMFont::setOpacity(unsigned char opacity) {
    m_displayedOpacity = m_realOpacity = opacity;
    if (m_cascadeOpacityEnabled)
        updateDisplayedOpacity(ktParentCascadeOpacity(this));
}

// The opacity combined with the parent's becomes this label's displayed opacity and is handed on
// to its children.
void KTLabelBMFont::updateDisplayedOpacity(unsigned char parentOpacity) {
    m_displayedOpacity = ktCascadeChannel(m_realOpacity, parentOpacity);
    ktCascadeOpacityToChildren(this, m_displayedOpacity);
}

void KTLabelBMFont::setColor(const ktColor3B& color) {
    m_displayedColor = m_realColor = color;
    if (m_cascadeColorEnabled)
        updateDisplayedColor(ktParentCascadeColor(this));
}

// The colour combined with the parent's becomes this label's displayed colour and is handed on to
// its children.
void KTLabelBMFont::updateDisplayedColor(const ktColor3B& parentColor) {
    m_displayedColor = ktCascadeColor(m_realColor, parentColor);
    ktCascadeColorToChildren(this, m_displayedColor);
}

} // namespace kite
