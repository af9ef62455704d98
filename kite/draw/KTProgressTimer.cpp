/*
 * Reveals a fraction of a sprite by drawing part of its quad as its own vertex list in client
 * memory, using the sprite's texture, blend and colour. A percentage change runs updateProgress,
 * which picks by type between updateRadial and updateBar. updateRadial builds a triangle fan from
 * the midpoint round to where a rotated ray leaves the unit square. updateBar builds one or two
 * triangle strips. Every vertex starts as a point in the unit square that is mapped onto the
 * sprite's quad. Setters that change the vertex layout only zero the count, which makes the next
 * update rebuild every vertex rather than just the moving ones.
 */
#include "kite/draw/KTProgressTimer.h"

#include <cfloat>
#include <cstdlib>

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/platform/KTGL.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/sprites/KTSprite.h"
#include "kite/textures/KTTexture2D.h"

namespace kite {

namespace {
// Corners clockwise from the top right, two bits each.
constexpr unsigned char kProgressTextureCoords = 0x4b;
constexpr int kProgressTextureCoordsCount = 4;
// A radial fill needs at most 7 vertices (midpoint, top middle, four corners, hit point) and a
// reversed bar needs 8, so one block of 8 serves every shape.
constexpr size_t kMaxVertices = 8;
} // namespace

KTProgressTimer::KTProgressTimer() = default;

// Matches the retain taken in setSprite.
KTProgressTimer::~KTProgressTimer() {
    std::free(m_vertexData);
    KT_SAFE_RELEASE(m_sprite);
}

KTProgressTimer* KTProgressTimer::create(KTSprite* sprite) {
    return ktCreateWith<KTProgressTimer>(
        [&](KTProgressTimer* timer) { return timer->initWithSprite(sprite); });
}

// A null sprite fails. Otherwise the timer starts radial and forward, centred on its midpoint and
// anchor, with the bar following the percentage on both axes. setPercentage(0) returns early here
// because the percentage is already 0, so no vertices exist until a different percentage is set.
bool KTProgressTimer::initWithSprite(KTSprite* sprite) {
    if (!sprite)
        return false;
    setPercentage(0.0f);
    freeVertices();
    KTNode::setAnchorPoint(KTPoint(0.5f, 0.5f));
    m_type = kKTProgressTimerTypeRadial;
    m_reverseDirection = false;
    setMidpoint(KTPoint(0.5f, 0.5f));
    setBarChangeRate(KTPoint(1, 1));
    setSprite(sprite);
    setShaderProgram(
        KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTextureColor));
    return true;
}

// The block holds the most any shape needs and is made once, so a running timer allocates
// nothing; a count of 0 means there is no vertex data.
bool KTProgressTimer::allocateVertices(int count) {
    if (!m_vertexData) {
        m_vertexData =
            static_cast<ktV2F_C4B_T2F*>(std::calloc(kMaxVertices, sizeof(ktV2F_C4B_T2F)));
        if (!m_vertexData)
            return false;
    }
    m_vertexDataCount = count;
    return true;
}

void KTProgressTimer::freeVertices() {
    // The block is kept; only the count goes to 0, which makes draw skip and makes updateRadial
    // and updateBar rebuild all vertices.
    m_vertexDataCount = 0;
}

void KTProgressTimer::setPercentage(float percentage) {
    if (m_percentage == percentage)
        return;
    // The clamp keeps alpha in [0, 1] for the updates; the equality test above compares the
    // argument before clamping.
    m_percentage = clampf(percentage, 0, 100);
    updateProgress();
}

void KTProgressTimer::setSprite(KTSprite* sprite) {
    if (!sprite || m_sprite == sprite)
        return;
    // The new sprite is retained before the old one is released, and the timer's content size
    // follows the sprite's.
    sprite->retain();
    KT_SAFE_RELEASE(m_sprite);
    m_sprite = sprite;
    setContentSize(m_sprite->getContentSize());
    freeVertices();
}

void KTProgressTimer::setType(KTProgressTimerType type) {
    if (type == m_type)
        return;
    // The vertex layout differs per type, so the count is zeroed; vertices are rebuilt at the next
    // progress update, not here.
    freeVertices();
    m_type = type;
}

void KTProgressTimer::setReverseDirection(bool reverse) {
    // A bar's two directions use different vertex layouts: rebuild at the next change.
    if (reverse != m_reverseDirection && m_type == kKTProgressTimerTypeBar)
        freeVertices();
    m_reverseDirection = reverse;
}

void KTProgressTimer::setAnchorPoint(const KTPoint& anchorPoint) {
    KTNode::setAnchorPoint(anchorPoint);
}

void KTProgressTimer::setMidpoint(const KTPoint& point) {
    // Clamped into the unit square; the new midpoint takes effect at the next progress update.
    m_midpoint = ktpClamp(point, KTPoint(0, 0), KTPoint(1, 1));
}

// Colour and opacity live in the sprite; updateColor then copies the sprite quad's colour into
// every timer vertex.
void KTProgressTimer::setColor(const ktColor3B& color) {
    m_sprite->setColor(color);
    updateColor();
}

const ktColor3B& KTProgressTimer::getColor() {
    return m_sprite->getColor();
}

void KTProgressTimer::setOpacity(unsigned char opacity) {
    m_sprite->setOpacity(opacity);
    updateColor();
}

unsigned char KTProgressTimer::getOpacity() {
    return m_sprite->getOpacity();
}

// Maps a unit-square point linearly between the texture coordinates of the quad's bottom-left and
// top-right corners. For example, (0.5, 0.5) with u from 0 to 0.5 and v from 0 to 1 gives (0.25,
// 0.5). For a rotated texture rect the axes are swapped first.
ktTex2F KTProgressTimer::textureCoordFromAlphaPoint(KTPoint alpha) {
    if (!m_sprite)
        return ktTex2F{0, 0};
    const ktV3F_C4B_T2F_Quad& quad = m_sprite->getQuad();
    const KTPoint min(quad.bl.texCoords.u, quad.bl.texCoords.v);
    const KTPoint max(quad.tr.texCoords.u, quad.tr.texCoords.v);
    if (m_sprite->isTextureRectRotated())
        alpha = KTPoint(alpha.y, alpha.x);
    return ktTex2F{min.x * (1 - alpha.x) + max.x * alpha.x,
                   min.y * (1 - alpha.y) + max.y * alpha.y};
}

// Same linear map onto the quad's vertex positions, with no axis swap.
ktVertex2F KTProgressTimer::vertexFromAlphaPoint(KTPoint alpha) {
    if (!m_sprite)
        return ktVertex2F{0, 0};
    const ktV3F_C4B_T2F_Quad& quad = m_sprite->getQuad();
    const KTPoint min(quad.bl.vertices.x, quad.bl.vertices.y);
    const KTPoint max(quad.tr.vertices.x, quad.tr.vertices.y);
    return ktVertex2F{min.x * (1 - alpha.x) + max.x * alpha.x,
                      min.y * (1 - alpha.y) + max.y * alpha.y};
}

void KTProgressTimer::updateColor() {
    if (!m_sprite || m_vertexDataCount == 0)
        return;
    // One colour for every vertex, taken from the sprite quad's top-left corner.
    const ktColor4B color = m_sprite->getQuad().tl.colors;
    for (int i = 0; i < m_vertexDataCount; ++i)
        m_vertexData[i].colors = color;
}

void KTProgressTimer::updateProgress() {
    if (m_type == kKTProgressTimerTypeRadial)
        updateRadial();
    else
        updateBar();
}

// Returns corner 0 to 3 of the unit square, unpacked from the constant at two bits per corner.
// When reversed the bits are read from the opposite end, so the corners run the other way round.
// Any other index gives (0, 0).
KTPoint KTProgressTimer::boundaryTexCoord(char index) {
    if (index < kProgressTextureCoordsCount) {
        if (m_reverseDirection)
            return KTPoint(
                static_cast<float>((kProgressTextureCoords >> (7 - (index << 1))) & 1),
                static_cast<float>((kProgressTextureCoords >> (7 - ((index << 1) + 1))) & 1));
        return KTPoint(static_cast<float>((kProgressTextureCoords >> ((index << 1) + 1)) & 1),
                       static_cast<float>((kProgressTextureCoords >> (index << 1)) & 1));
    }
    return KTPoint(0, 0);
}

void KTProgressTimer::updateRadial() {
    if (!m_sprite)
        return;
    const float alpha = m_percentage / 100.0f;
    // The angle is a full turn times the filled fraction, or times the remaining fraction when not
    // reversed. The ray starts at the top middle (midpoint.x, 1) and is rotated around the
    // midpoint.
    const float angle = 6.2831855f * (m_reverseDirection ? alpha : 1.0f - alpha);
    const KTPoint topMid(m_midpoint.x, 1.0f);
    const KTPoint percentagePt = ktpRotateByAngle(topMid, m_midpoint, angle);

    int index = 0;
    KTPoint hit;
    // Both ends are set outright. At 0% the index is 0, giving 3 vertices (midpoint, then the top
    // middle twice), an empty fan. At 100% the index is 4, giving 7 vertices: top middle, all four
    // corners, and the top middle again.
    if (alpha == 0.0f) {
        hit = topMid;
        index = 0;
    } else if (alpha == 1.0f) {
        hit = topMid;
        index = 4;
    } else {
        // Tests the ray from the midpoint against each edge of the square; edge i runs from corner
        // i to corner (i + 3) % 4. The top edge is tested twice, as i = 0 and i = 4, each time cut
        // at midpoint.x so that only one part of it is used, and a hit there counts only when s
        // lies in [0, 1]. The smallest t >= 0 is the nearest exit, and index records how many
        // corners the fan passes.
        float minT = FLT_MAX;
        for (int i = 0; i <= kProgressTextureCoordsCount; ++i) {
            const int pIndex =
                (i + (kProgressTextureCoordsCount - 1)) % kProgressTextureCoordsCount;
            KTPoint edgeA = boundaryTexCoord(static_cast<char>(i % kProgressTextureCoordsCount));
            KTPoint edgeB = boundaryTexCoord(static_cast<char>(pIndex));
            if (i == 0)
                edgeB = ktpLerp(edgeA, edgeB, 1 - m_midpoint.x);
            else if (i == 4)
                edgeA = ktpLerp(edgeA, edgeB, 1 - m_midpoint.x);
            float s = 0, t = 0;
            if (ktpLineIntersect(edgeA, edgeB, m_midpoint, percentagePt, &s, &t)) {
                if ((i == 0 || i == 4) && !(0 <= s && s <= 1))
                    continue;
                if (t >= 0 && t < minT) {
                    minT = t;
                    index = i;
                }
            }
        }
        // Following the ray to parameter minT lands on the square's boundary.
        hit = m_midpoint + (percentagePt - m_midpoint) * minT;
    }

    // When the count is unchanged, only the final hit vertex moves. The fixed vertices (midpoint,
    // top middle, passed corners) are written only when the count changes, which includes after
    // freeVertices zeroed it.
    bool sameIndexCount = true;
    if (m_vertexDataCount != index + 3) {
        sameIndexCount = false;
        // allocateVertices only fails when calloc fails, and then nothing is written.
        if (!allocateVertices(index + 3))
            return;
    }
    updateColor();
    if (!sameIndexCount) {
        m_vertexData[0].texCoords = textureCoordFromAlphaPoint(m_midpoint);
        m_vertexData[0].vertices = vertexFromAlphaPoint(m_midpoint);
        m_vertexData[1].texCoords = textureCoordFromAlphaPoint(topMid);
        m_vertexData[1].vertices = vertexFromAlphaPoint(topMid);
        for (int i = 0; i < index; ++i) {
            const KTPoint corner = boundaryTexCoord(static_cast<char>(i));
            m_vertexData[i + 2].texCoords = textureCoordFromAlphaPoint(corner);
            m_vertexData[i + 2].vertices = vertexFromAlphaPoint(corner);
        }
    }
    m_vertexData[m_vertexDataCount - 1].texCoords = textureCoordFromAlphaPoint(hit);
    m_vertexData[m_vertexDataCount - 1].vertices = vertexFromAlphaPoint(hit);
}

void KTProgressTimer::updateBar() {
    if (!m_sprite)
        return;
    // Per axis, the half-extent is lerp(1, alpha, rate) / 2: a rate of 1 grows the bar with the
    // percentage, and a rate of 0 keeps that axis full. For example, rate (1, 0), midpoint (0,
    // 0.5) and 40% give offset (0.2, 0.5), min (-0.2, 0) and max (0.2, 1).
    const float alpha = m_percentage / 100.0f;
    const KTPoint alphaOffset =
        KTPoint(1.0f * (1.0f - m_barChangeRate.x) + alpha * m_barChangeRate.x,
                1.0f * (1.0f - m_barChangeRate.y) + alpha * m_barChangeRate.y) *
        0.5f;
    KTPoint min = m_midpoint - alphaOffset;
    KTPoint max = m_midpoint + alphaOffset;
    // A side past the square is pushed back in and the overflow is added to the other side, which
    // keeps the size. The example above becomes min.x 0 and max.x 0.4, a bar growing from the left
    // edge.
    if (min.x < 0.f) {
        max.x += -min.x;
        min.x = 0.f;
    }
    if (max.x > 1.f) {
        min.x -= max.x - 1.f;
        max.x = 1.f;
    }
    if (min.y < 0.f) {
        max.y += -min.y;
        min.y = 0.f;
    }
    if (max.y > 1.f) {
        min.y -= max.y - 1.f;
        max.y = 1.f;
    }

    auto set = [this](int i, const KTPoint& p) {
        m_vertexData[i].texCoords = textureCoordFromAlphaPoint(p);
        m_vertexData[i].vertices = vertexFromAlphaPoint(p);
    };
    // Forward: one strip of 4 vertices covering [min, max].
    if (!m_reverseDirection) {
        if (m_vertexDataCount == 0 && !allocateVertices(4))
            return;
        set(0, KTPoint(min.x, max.y));
        set(1, KTPoint(min.x, min.y));
        set(2, KTPoint(max.x, max.y));
        set(3, KTPoint(max.x, min.y));
    } else {
        // Reversed: two strips of 4, one from the left edge to min.x and one from max.x to the
        // right edge, so the part between min and max stays hidden. The four outer vertices never
        // move and are written only on a rebuild.
        if (m_vertexDataCount == 0) {
            if (!allocateVertices(8))
                return;
            set(0, KTPoint(0, 1));
            set(1, KTPoint(0, 0));
            set(6, KTPoint(1, 1));
            set(7, KTPoint(1, 0));
        }
        set(2, KTPoint(min.x, max.y));
        set(3, KTPoint(min.x, min.y));
        set(4, KTPoint(max.x, max.y));
        set(5, KTPoint(max.x, min.y));
    }
    updateColor();
}

void KTProgressTimer::draw() {
    // Nothing is drawn without vertices, a sprite or a shader.
    if (m_vertexDataCount == 0 || !m_sprite || !m_shaderProgram)
        return;
    ktGLEnable(m_glServerState);
    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();
    const ktBlendFunc blend = m_sprite->getBlendFunc();
    ktGLBlendFunc(blend.src, blend.dst);
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_PosColorTex);
    ktGLBindTexture2D(m_sprite->getTexture() ? m_sprite->getTexture()->getName() : 0);
    // Unbinding the array buffer makes the attribute pointers below read m_vertexData from client
    // memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = sizeof(ktV2F_C4B_T2F);
    glVertexAttribPointer(kKTVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          &m_vertexData[0].vertices);
    glVertexAttribPointer(kKTVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          &m_vertexData[0].texCoords);
    glVertexAttribPointer(kKTVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          &m_vertexData[0].colors);
    if (m_type == kKTProgressTimerTypeRadial) {
        glDrawArrays(GL_TRIANGLE_FAN, 0, m_vertexDataCount);
    } else if (!m_reverseDirection) {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, m_vertexDataCount);
    } else {
        // The 8 vertices form two separate strips starting at offsets 0 and 4, and each strip
        // counts as a draw.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, m_vertexDataCount / 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 4, m_vertexDataCount / 2);
        ++g_uNumberOfDraws;
    }
    ++g_uNumberOfDraws;
}

} // namespace kite
