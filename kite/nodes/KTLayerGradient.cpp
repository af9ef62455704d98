/*
 * Shades a colour layer from a start colour to an end colour along a direction vector. The start
 * colour is the layer's own colour, so setStartColor goes through setColor; the end colour, both
 * opacities and the vector are kept here. updateColor first lets the base fill the corners with
 * one flat colour. It then overwrites each corner with a blend of start and end, weighted by how
 * far that corner lies along the vector. Every setter ends by calling updateColor.
 */
#include "kite/nodes/KTLayerGradient.h"

#include <cmath>

#include "kite/base/KTCreator.h"
#include "kite/director/KTDirector.h"

namespace kite {

KTLayerGradient::KTLayerGradient() = default;
KTLayerGradient::~KTLayerGradient() = default;

KTLayerGradient* KTLayerGradient::create() {
    return ktCreate<KTLayerGradient>();
}

KTLayerGradient* KTLayerGradient::create(const ktColor4B& start, const ktColor4B& end) {
    return ktCreateWith<KTLayerGradient>(
        [&](KTLayerGradient* layer) { return layer->initWithColor(start, end); });
}

KTLayerGradient* KTLayerGradient::create(const ktColor4B& start, const ktColor4B& end,
                                         const KTPoint& v) {
    return ktCreateWith<KTLayerGradient>(
        [&](KTLayerGradient* layer) { return layer->initWithColor(start, end, v); });
}

bool KTLayerGradient::init() {
    // The default runs from opaque black to opaque black, which gives a flat black layer.
    return initWithColor(ktColor4B{0, 0, 0, 255}, ktColor4B{0, 0, 0, 255});
}

bool KTLayerGradient::initWithColor(const ktColor4B& start, const ktColor4B& end) {
    // The default direction points down, so the start colour ends up at the top and the end colour
    // at the bottom.
    return initWithColor(start, end, KTPoint(0, -1));
}

bool KTLayerGradient::initWithColor(const ktColor4B& start, const ktColor4B& end,
                                    const KTPoint& v) {
    // These fields are set before the base init because that init calls the virtual updateColor,
    // which already reads them.
    m_endColor.r = end.r;
    m_endColor.g = end.g;
    m_endColor.b = end.b;
    m_endOpacity = end.a;
    m_startOpacity = start.a;
    m_alongVector = v;
    m_compressedInterpolation = true;
    // The start alpha is replaced by 255 so the layer opacity stays full; the start alpha takes
    // effect through m_startOpacity instead.
    return KTLayerColor::initWithColor(ktColor4B{start.r, start.g, start.b, 255});
}

void KTLayerGradient::updateColor() {
    KTLayerColor::updateColor();

    float h = ktpLength(m_alongVector);
    // A zero vector leaves the flat colour that the base filled in.
    if (h == 0)
        return;

    const float c = 1.4142135f;
    KTPoint u(m_alongVector.x / h, m_alongVector.y / h);
    // Stretches a diagonal gradient so that its full range reaches the corners.
    if (m_compressedInterpolation) {
        // Scaling u by c/(|u.x|+|u.y|) makes the extreme corners weigh exactly 0 and 1. For v =
        // (0, -1), u becomes (0, -1.414), giving 0 at the bottom and 1 at the top; unscaled they
        // would be about 0.146 and 0.854.
        float h2 = 1 / (std::fabs(u.x) + std::fabs(u.y));
        u = u * (h2 * c);
    }

    // The layer opacity scales both end alphas; e.g. start opacity 255 with layer opacity 128
    // gives a start alpha near 0.5.
    float opacityf = m_displayedOpacity / 255.0f;
    ktColor4F S{m_displayedColor.r / 255.0f, m_displayedColor.g / 255.0f,
                m_displayedColor.b / 255.0f, m_startOpacity * opacityf / 255.0f};
    ktColor4F E{m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
                m_endOpacity * opacityf / 255.0f};

    // A weight of 1 gives pure start colour and 0 pure end colour; the corner order matches the
    // vertex order set by setContentSize.
    const float t[4] = {
        (c + u.x + u.y) / (2.0f * c), // lower left
        (c - u.x + u.y) / (2.0f * c), // lower right
        (c + u.x - u.y) / (2.0f * c), // upper left
        (c - u.x - u.y) / (2.0f * c), // upper right
    };
    for (int k = 0; k < 4; ++k) {
        // A linear blend E + (S - E) * t for each channel, alpha included.
        m_squareColors[k].r = E.r + (S.r - E.r) * t[k];
        m_squareColors[k].g = E.g + (S.g - E.g) * t[k];
        m_squareColors[k].b = E.b + (S.b - E.b) * t[k];
        m_squareColors[k].a = E.a + (S.a - E.a) * t[k];
    }
}

const ktColor3B& KTLayerGradient::getStartColor() {
    // Returns the layer's real colour, not the displayed one that updateColor blends from.
    return m_realColor;
}

void KTLayerGradient::setStartColor(const ktColor3B& color) {
    setColor(color);
}

const ktColor3B& KTLayerGradient::getEndColor() {
    return m_endColor;
}

void KTLayerGradient::setEndColor(const ktColor3B& color) {
    m_endColor = color;
    updateColor();
}

unsigned char KTLayerGradient::getStartOpacity() {
    return m_startOpacity;
}

void KTLayerGradient::setStartOpacity(unsigned char opacity) {
    m_startOpacity = opacity;
    updateColor();
}

unsigned char KTLayerGradient::getEndOpacity() {
    return m_endOpacity;
}

void KTLayerGradient::setEndOpacity(unsigned char opacity) {
    m_endOpacity = opacity;
    updateColor();
}

const KTPoint& KTLayerGradient::getVector() {
    return m_alongVector;
}

void KTLayerGradient::setVector(const KTPoint& vector) {
    m_alongVector = vector;
    updateColor();
}

void KTLayerGradient::setCompressedInterpolation(bool compress) {
    m_compressedInterpolation = compress;
    updateColor();
}

bool KTLayerGradient::isCompressedInterpolation() {
    return m_compressedInterpolation;
}

} // namespace kite
