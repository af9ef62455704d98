#include "kite/draw/KTProgressTimer.h"

#include <cfloat>
#include <cstdlib>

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
constexpr size_t kMaxVertices = 8;
} // namespace

KTProgressTimer::KTProgressTimer() = default;

KTProgressTimer::~KTProgressTimer() {
    std::free(m_pVertexData);
    KT_SAFE_RELEASE(m_pSprite);
}

KTProgressTimer* KTProgressTimer::create(KTSprite* sprite) {
    KTProgressTimer* timer = new KTProgressTimer();
    if (timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

bool KTProgressTimer::initWithSprite(KTSprite* sprite) {
    if (!sprite)
        return false;
    setPercentage(0.0f);
    freeVertices();
    KTNode::setAnchorPoint(KTPoint(0.5f, 0.5f));
    m_eType = kKTProgressTimerTypeRadial;
    m_bReverseDirection = false;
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
    if (!m_pVertexData) {
        m_pVertexData =
            static_cast<ktV2F_C4B_T2F*>(std::calloc(kMaxVertices, sizeof(ktV2F_C4B_T2F)));
        if (!m_pVertexData)
            return false;
    }
    m_nVertexDataCount = count;
    return true;
}

void KTProgressTimer::freeVertices() {
    m_nVertexDataCount = 0;
}

void KTProgressTimer::setPercentage(float percentage) {
    if (m_fPercentage == percentage)
        return;
    m_fPercentage = clampf(percentage, 0, 100);
    updateProgress();
}

void KTProgressTimer::setSprite(KTSprite* sprite) {
    if (!sprite || m_pSprite == sprite)
        return;
    sprite->retain();
    KT_SAFE_RELEASE(m_pSprite);
    m_pSprite = sprite;
    setContentSize(m_pSprite->getContentSize());
    freeVertices();
}

void KTProgressTimer::setType(KTProgressTimerType type) {
    if (type == m_eType)
        return;
    freeVertices();
    m_eType = type;
}

void KTProgressTimer::setReverseDirection(bool reverse) {
    // A bar's two directions use different vertex layouts: rebuild at the next change.
    if (reverse != m_bReverseDirection && m_eType == kKTProgressTimerTypeBar)
        freeVertices();
    m_bReverseDirection = reverse;
}

void KTProgressTimer::setAnchorPoint(const KTPoint& anchorPoint) {
    KTNode::setAnchorPoint(anchorPoint);
}

void KTProgressTimer::setMidpoint(const KTPoint& point) {
    m_tMidpoint = ktpClamp(point, KTPoint(0, 0), KTPoint(1, 1));
}

void KTProgressTimer::setColor(const ktColor3B& color) {
    m_pSprite->setColor(color);
    updateColor();
}

const ktColor3B& KTProgressTimer::getColor() {
    return m_pSprite->getColor();
}

void KTProgressTimer::setOpacity(unsigned char opacity) {
    m_pSprite->setOpacity(opacity);
    updateColor();
}

unsigned char KTProgressTimer::getOpacity() {
    return m_pSprite->getOpacity();
}

ktTex2F KTProgressTimer::textureCoordFromAlphaPoint(KTPoint alpha) {
    if (!m_pSprite)
        return ktTex2F{0, 0};
    const ktV3F_C4B_T2F_Quad& quad = m_pSprite->getQuad();
    const KTPoint min(quad.bl.texCoords.u, quad.bl.texCoords.v);
    const KTPoint max(quad.tr.texCoords.u, quad.tr.texCoords.v);
    if (m_pSprite->isTextureRectRotated())
        alpha = KTPoint(alpha.y, alpha.x);
    return ktTex2F{min.x * (1 - alpha.x) + max.x * alpha.x,
                   min.y * (1 - alpha.y) + max.y * alpha.y};
}

ktVertex2F KTProgressTimer::vertexFromAlphaPoint(KTPoint alpha) {
    if (!m_pSprite)
        return ktVertex2F{0, 0};
    const ktV3F_C4B_T2F_Quad& quad = m_pSprite->getQuad();
    const KTPoint min(quad.bl.vertices.x, quad.bl.vertices.y);
    const KTPoint max(quad.tr.vertices.x, quad.tr.vertices.y);
    return ktVertex2F{min.x * (1 - alpha.x) + max.x * alpha.x,
                      min.y * (1 - alpha.y) + max.y * alpha.y};
}

void KTProgressTimer::updateColor() {
    if (!m_pSprite || m_nVertexDataCount == 0)
        return;
    const ktColor4B color = m_pSprite->getQuad().tl.colors;
    for (int i = 0; i < m_nVertexDataCount; ++i)
        m_pVertexData[i].colors = color;
}

void KTProgressTimer::updateProgress() {
    if (m_eType == kKTProgressTimerTypeRadial)
        updateRadial();
    else
        updateBar();
}

KTPoint KTProgressTimer::boundaryTexCoord(char index) {
    if (index < kProgressTextureCoordsCount) {
        if (m_bReverseDirection)
            return KTPoint(
                static_cast<float>((kProgressTextureCoords >> (7 - (index << 1))) & 1),
                static_cast<float>((kProgressTextureCoords >> (7 - ((index << 1) + 1))) & 1));
        return KTPoint(static_cast<float>((kProgressTextureCoords >> ((index << 1) + 1)) & 1),
                       static_cast<float>((kProgressTextureCoords >> (index << 1)) & 1));
    }
    return KTPoint(0, 0);
}

void KTProgressTimer::updateRadial() {
    if (!m_pSprite)
        return;
    const float alpha = m_fPercentage / 100.0f;
    const float angle = 6.2831855f * (m_bReverseDirection ? alpha : 1.0f - alpha);
    const KTPoint topMid(m_tMidpoint.x, 1.0f);
    const KTPoint percentagePt = ktpRotateByAngle(topMid, m_tMidpoint, angle);

    int index = 0;
    KTPoint hit;
    if (alpha == 0.0f) {
        hit = topMid;
        index = 0;
    } else if (alpha == 1.0f) {
        hit = topMid;
        index = 4;
    } else {
        float minT = FLT_MAX;
        for (int i = 0; i <= kProgressTextureCoordsCount; ++i) {
            const int pIndex =
                (i + (kProgressTextureCoordsCount - 1)) % kProgressTextureCoordsCount;
            KTPoint edgeA = boundaryTexCoord(static_cast<char>(i % kProgressTextureCoordsCount));
            KTPoint edgeB = boundaryTexCoord(static_cast<char>(pIndex));
            if (i == 0)
                edgeB = ktpLerp(edgeA, edgeB, 1 - m_tMidpoint.x);
            else if (i == 4)
                edgeA = ktpLerp(edgeA, edgeB, 1 - m_tMidpoint.x);
            float s = 0, t = 0;
            if (ktpLineIntersect(edgeA, edgeB, m_tMidpoint, percentagePt, &s, &t)) {
                if ((i == 0 || i == 4) && !(0 <= s && s <= 1))
                    continue;
                if (t >= 0 && t < minT) {
                    minT = t;
                    index = i;
                }
            }
        }
        hit = m_tMidpoint + (percentagePt - m_tMidpoint) * minT;
    }

    bool sameIndexCount = true;
    if (m_nVertexDataCount != index + 3) {
        sameIndexCount = false;
        if (!allocateVertices(index + 3))
            return;
    }
    updateColor();
    if (!sameIndexCount) {
        m_pVertexData[0].texCoords = textureCoordFromAlphaPoint(m_tMidpoint);
        m_pVertexData[0].vertices = vertexFromAlphaPoint(m_tMidpoint);
        m_pVertexData[1].texCoords = textureCoordFromAlphaPoint(topMid);
        m_pVertexData[1].vertices = vertexFromAlphaPoint(topMid);
        for (int i = 0; i < index; ++i) {
            const KTPoint corner = boundaryTexCoord(static_cast<char>(i));
            m_pVertexData[i + 2].texCoords = textureCoordFromAlphaPoint(corner);
            m_pVertexData[i + 2].vertices = vertexFromAlphaPoint(corner);
        }
    }
    m_pVertexData[m_nVertexDataCount - 1].texCoords = textureCoordFromAlphaPoint(hit);
    m_pVertexData[m_nVertexDataCount - 1].vertices = vertexFromAlphaPoint(hit);
}

void KTProgressTimer::updateBar() {
    if (!m_pSprite)
        return;
    const float alpha = m_fPercentage / 100.0f;
    const KTPoint alphaOffset =
        KTPoint(1.0f * (1.0f - m_tBarChangeRate.x) + alpha * m_tBarChangeRate.x,
                1.0f * (1.0f - m_tBarChangeRate.y) + alpha * m_tBarChangeRate.y) *
        0.5f;
    KTPoint min = m_tMidpoint - alphaOffset;
    KTPoint max = m_tMidpoint + alphaOffset;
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
        m_pVertexData[i].texCoords = textureCoordFromAlphaPoint(p);
        m_pVertexData[i].vertices = vertexFromAlphaPoint(p);
    };
    if (!m_bReverseDirection) {
        if (m_nVertexDataCount == 0 && !allocateVertices(4))
            return;
        set(0, KTPoint(min.x, max.y));
        set(1, KTPoint(min.x, min.y));
        set(2, KTPoint(max.x, max.y));
        set(3, KTPoint(max.x, min.y));
    } else {
        if (m_nVertexDataCount == 0) {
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
    if (m_nVertexDataCount == 0 || !m_pSprite || !m_shaderProgram)
        return;
    ktGLEnable(m_glServerState);
    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();
    const ktBlendFunc blend = m_pSprite->getBlendFunc();
    ktGLBlendFunc(blend.src, blend.dst);
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_PosColorTex);
    ktGLBindTexture2D(m_pSprite->getTexture() ? m_pSprite->getTexture()->getName() : 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = sizeof(ktV2F_C4B_T2F);
    glVertexAttribPointer(kKTVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          &m_pVertexData[0].vertices);
    glVertexAttribPointer(kKTVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          &m_pVertexData[0].texCoords);
    glVertexAttribPointer(kKTVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          &m_pVertexData[0].colors);
    if (m_eType == kKTProgressTimerTypeRadial) {
        glDrawArrays(GL_TRIANGLE_FAN, 0, m_nVertexDataCount);
    } else if (!m_bReverseDirection) {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, m_nVertexDataCount);
    } else {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, m_nVertexDataCount / 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 4, m_nVertexDataCount / 2);
        ++g_uNumberOfDraws;
    }
    ++g_uNumberOfDraws;
}

} // namespace kite
