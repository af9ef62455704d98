#include "kite/draw/KTMotionStreak.h"

#include <cstdlib>

#include "kite/base/KTMacros.h"
#include "kite/base/KTVertex.h"
#include "kite/director/KTDirector.h"
#include "kite/platform/KTGL.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureCache.h"

namespace kite {

KTMotionStreak::KTMotionStreak() = default;

KTMotionStreak::~KTMotionStreak() {
    KT_SAFE_RELEASE(m_pTexture);
    std::free(m_pPointState);
    std::free(m_pPointVertexes);
    std::free(m_pVertices);
    std::free(m_pColorPointer);
    std::free(m_pTexCoords);
}

KTMotionStreak* KTMotionStreak::create(float fade, float minSeg, float stroke,
                                       const ktColor3B& color, const char* path) {
    KTTexture2D* texture = KTTextureCache::sharedTextureCache()->addImage(path);
    return create(fade, minSeg, stroke, color, texture);
}

KTMotionStreak* KTMotionStreak::create(float fade, float minSeg, float stroke,
                                       const ktColor3B& color, KTTexture2D* texture) {
    KTMotionStreak* streak = new KTMotionStreak();
    if (streak->initWithFade(fade, minSeg, stroke, color, texture)) {
        streak->autorelease();
        return streak;
    }
    delete streak;
    return nullptr;
}

bool KTMotionStreak::initWithFade(float fade, float minSeg, float stroke, const ktColor3B& color,
                                  KTTexture2D* texture) {
    // A streak that never fades would need unbounded points.
    if (!(fade > 0.0f))
        return false;
    KTNode::setPosition(KTPoint(0, 0));
    setAnchorPoint(KTPoint(0, 0));
    ignoreAnchorPointForPosition(true);
    m_bStartingPositionInitialized = false;
    m_tPositionR = KTPoint(0, 0);
    m_bFastMode = true;
    m_fMinSeg = (minSeg == -1.0f) ? stroke / 5.0f : minSeg;
    m_fMinSeg *= m_fMinSeg;
    m_fStroke = stroke;
    m_fFadeDelta = 1.0f / fade;
    m_uMaxPoints = static_cast<unsigned int>(static_cast<int>(fade * 60.0f) + 2);
    m_uNuPoints = 0;
    m_pPointState = static_cast<float*>(std::malloc(sizeof(float) * m_uMaxPoints));
    m_pPointVertexes = static_cast<KTPoint*>(std::malloc(sizeof(KTPoint) * m_uMaxPoints));
    m_pVertices = static_cast<ktVertex2F*>(std::malloc(sizeof(ktVertex2F) * m_uMaxPoints * 2));
    m_pTexCoords = static_cast<ktTex2F*>(std::malloc(sizeof(ktTex2F) * m_uMaxPoints * 2));
    m_pColorPointer =
        static_cast<unsigned char*>(std::malloc(sizeof(unsigned char) * m_uMaxPoints * 2 * 4));
    if (!m_pPointState || !m_pPointVertexes || !m_pVertices || !m_pTexCoords || !m_pColorPointer)
        return false;

    m_tBlendFunc = ktBlendFunc{0x0302, 0x0303};
    setShaderProgram(
        KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTextureColor));
    setTexture(texture);
    setColor(color);
    scheduleUpdate();
    return true;
}

void KTMotionStreak::setPosition(const KTPoint& position) {
    m_bStartingPositionInitialized = true;
    m_tPositionR = position;
}

void KTMotionStreak::setTexture(KTTexture2D* texture) {
    if (m_pTexture == texture)
        return;
    KT_SAFE_RETAIN(texture);
    KT_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

void KTMotionStreak::update(float delta) {
    if (!m_bStartingPositionInitialized)
        return;
    delta *= m_fFadeDelta;

    unsigned int mov = 0;
    for (unsigned int i = 0; i < m_uNuPoints; ++i) {
        m_pPointState[i] -= delta;
        if (m_pPointState[i] <= 0) {
            ++mov;
        } else {
            const unsigned int newIdx = i - mov;
            if (mov > 0) {
                m_pPointState[newIdx] = m_pPointState[i];
                m_pPointVertexes[newIdx] = m_pPointVertexes[i];
                m_pVertices[newIdx * 2] = m_pVertices[i * 2];
                m_pVertices[newIdx * 2 + 1] = m_pVertices[i * 2 + 1];
                for (unsigned int c = 0; c < 3; ++c) {
                    m_pColorPointer[newIdx * 8 + c] = m_pColorPointer[i * 8 + c];
                    m_pColorPointer[newIdx * 8 + 4 + c] = m_pColorPointer[i * 8 + 4 + c];
                }
            }
            const unsigned char alpha = static_cast<unsigned char>(m_pPointState[newIdx] * 255.0f);
            m_pColorPointer[newIdx * 8 + 3] = alpha;
            m_pColorPointer[newIdx * 8 + 7] = alpha;
        }
    }
    m_uNuPoints -= mov;

    bool appendNewPoint = m_uNuPoints < m_uMaxPoints;
    if (appendNewPoint && m_uNuPoints > 0) {
        const KTPoint d1 = m_pPointVertexes[m_uNuPoints - 1] - m_tPositionR;
        const bool a1 = d1.x * d1.x + d1.y * d1.y < m_fMinSeg;
        bool a2 = false;
        if (m_uNuPoints > 1) {
            const KTPoint d2 = m_pPointVertexes[m_uNuPoints - 2] - m_tPositionR;
            a2 = d2.x * d2.x + d2.y * d2.y < m_fMinSeg * 2.0f;
        }
        if (a1 || a2)
            appendNewPoint = false;
    }

    if (appendNewPoint) {
        m_pPointVertexes[m_uNuPoints] = m_tPositionR;
        m_pPointState[m_uNuPoints] = 1.0f;
        const ktColor3B& color = getDisplayedColor();
        const unsigned int offset = m_uNuPoints * 8;
        const unsigned char rgba[4] = {color.r, color.g, color.b, 255};
        for (unsigned int c = 0; c < 4; ++c) {
            m_pColorPointer[offset + c] = rgba[c];
            m_pColorPointer[offset + 4 + c] = rgba[c];
        }
        if (m_uNuPoints > 0 && m_bFastMode) {
            if (m_uNuPoints > 1)
                ktVertexLineToPolygon(m_pPointVertexes, m_fStroke, m_pVertices, m_uNuPoints, 1);
            else
                ktVertexLineToPolygon(m_pPointVertexes, m_fStroke, m_pVertices, 0, 2);
        }
        ++m_uNuPoints;
    }

    if (!m_bFastMode)
        ktVertexLineToPolygon(m_pPointVertexes, m_fStroke, m_pVertices, 0, m_uNuPoints);

    if (m_uNuPoints && m_uPreviousNuPoints != m_uNuPoints) {
        const float texDelta = 1.0f / static_cast<float>(m_uNuPoints);
        for (unsigned int i = 0; i < m_uNuPoints; ++i) {
            m_pTexCoords[i * 2] = ktTex2F{0, texDelta * static_cast<float>(i)};
            m_pTexCoords[i * 2 + 1] = ktTex2F{1, texDelta * static_cast<float>(i)};
        }
        m_uPreviousNuPoints = m_uNuPoints;
    }
}

void KTMotionStreak::draw() {
    if (m_uNuPoints <= 1 || !m_shaderProgram)
        return;
    ktGLEnable(m_glServerState);
    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_PosColorTex);
    ktGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    // Without a texture the shared white one would be wrong to assume; bind none.
    ktGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kKTVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_pVertices);
    glVertexAttribPointer(kKTVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, m_pTexCoords);
    glVertexAttribPointer(kKTVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, m_pColorPointer);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_uNuPoints * 2));
    ++g_uNumberOfDraws;
}

} // namespace kite
