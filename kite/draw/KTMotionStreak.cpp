/*
 * Leaves a fading, textured ribbon behind a moving point. setPosition only records where the
 * ribbon's head is, while the node itself stays at the origin. Each scheduled update ages and
 * drops old points, appends the head when it has moved far enough, widens the point list into a
 * triangle strip, and refreshes the colours and texture coordinates. draw renders that strip
 * straight from the client arrays.
 */
#include "kite/draw/KTMotionStreak.h"

#include <cstdlib>

#include "kite/base/KTCreator.h"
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
    KT_SAFE_RELEASE(m_texture);
    std::free(m_pointState);
    std::free(m_pointVertexes);
    std::free(m_vertices);
    std::free(m_colorPointer);
    std::free(m_texCoords);
}

KTMotionStreak* KTMotionStreak::create(float fade, float minSeg, float stroke,
                                       const ktColor3B& color, const char* path) {
    KTTexture2D* texture = KTTextureCache::sharedTextureCache()->addImage(path);
    return create(fade, minSeg, stroke, color, texture);
}

KTMotionStreak* KTMotionStreak::create(float fade, float minSeg, float stroke,
                                       const ktColor3B& color, KTTexture2D* texture) {
    return ktCreateWith<KTMotionStreak>([&](KTMotionStreak* streak) {
        return streak->initWithFade(fade, minSeg, stroke, color, texture);
    });
}

bool KTMotionStreak::initWithFade(float fade, float minSeg, float stroke, const ktColor3B& color,
                                  KTTexture2D* texture) {
    // A streak that never fades would need unbounded points.
    if (!(fade > 0.0f))
        return false;
    KTNode::setPosition(KTPoint(0, 0));
    setAnchorPoint(KTPoint(0, 0));
    ignoreAnchorPointForPosition(true);
    m_startingPositionInitialized = false;
    m_positionR = KTPoint(0, 0);
    m_fastMode = true;
    // -1 picks a fifth of the stroke width. The value is squared so that update can compare
    // squared distances, e.g. stroke 10 gives 2, stored as 4.
    m_minSeg = (minSeg == -1.0f) ? stroke / 5.0f : minSeg;
    m_minSeg *= m_minSeg;
    m_stroke = stroke;
    // Each point's state falls from 1 to 0 over fade seconds.
    m_fadeDelta = 1.0f / fade;
    // Update appends at most one point per call, so at 60 updates a second about fade*60 points
    // are alive: fade 0.5 gives 32 slots.
    m_maxPoints = static_cast<unsigned int>(static_cast<int>(fade * 60.0f) + 2);
    m_nuPoints = 0;
    m_pointState = static_cast<float*>(std::malloc(sizeof(float) * m_maxPoints));
    m_pointVertexes = static_cast<KTPoint*>(std::malloc(sizeof(KTPoint) * m_maxPoints));
    // Two strip vertices per point, one on each side of the line, and an RGBA byte quad for each
    // of them.
    m_vertices = static_cast<ktVertex2F*>(std::malloc(sizeof(ktVertex2F) * m_maxPoints * 2));
    m_texCoords = static_cast<ktTex2F*>(std::malloc(sizeof(ktTex2F) * m_maxPoints * 2));
    m_colorPointer =
        static_cast<unsigned char*>(std::malloc(sizeof(unsigned char) * m_maxPoints * 2 * 4));
    if (!m_pointState || !m_pointVertexes || !m_vertices || !m_texCoords || !m_colorPointer)
        return false;

    m_blendFunc = ktBlendFunc{0x0302, 0x0303};
    setShaderProgram(
        KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTextureColor));
    setTexture(texture);
    setColor(color);
    scheduleUpdate();
    return true;
}

void KTMotionStreak::setPosition(const KTPoint& position) {
    // The node keeps its own position at the origin and tracks the head apart from it; the first
    // call lets update start.
    m_startingPositionInitialized = true;
    m_positionR = position;
}

void KTMotionStreak::setTexture(KTTexture2D* texture) {
    if (m_texture == texture)
        return;
    KT_SAFE_RETAIN(texture);
    KT_SAFE_RELEASE(m_texture);
    m_texture = texture;
}

void KTMotionStreak::update(float delta) {
    if (!m_startingPositionInitialized)
        return;
    // Scales the elapsed time to the fade rate, so a point that starts at state 1 reaches 0 after
    // fade seconds.
    delta *= m_fadeDelta;

    unsigned int mov = 0;
    for (unsigned int i = 0; i < m_nuPoints; ++i) {
        m_pointState[i] -= delta;
        // Expired points are counted and the survivors slid down over them, keeping the oldest
        // first; each survivor's alpha follows its remaining state.
        if (m_pointState[i] <= 0) {
            ++mov;
        } else {
            const unsigned int newIdx = i - mov;
            if (mov > 0) {
                m_pointState[newIdx] = m_pointState[i];
                m_pointVertexes[newIdx] = m_pointVertexes[i];
                m_vertices[newIdx * 2] = m_vertices[i * 2];
                m_vertices[newIdx * 2 + 1] = m_vertices[i * 2 + 1];
                for (unsigned int c = 0; c < 3; ++c) {
                    m_colorPointer[newIdx * 8 + c] = m_colorPointer[i * 8 + c];
                    m_colorPointer[newIdx * 8 + 4 + c] = m_colorPointer[i * 8 + 4 + c];
                }
            }
            const unsigned char alpha = static_cast<unsigned char>(m_pointState[newIdx] * 255.0f);
            m_colorPointer[newIdx * 8 + 3] = alpha;
            m_colorPointer[newIdx * 8 + 7] = alpha;
        }
    }
    m_nuPoints -= mov;

    // A full array skips the append, as does a head closer than the minimum to the last point or
    // within twice the squared minimum of the one before it.
    bool appendNewPoint = m_nuPoints < m_maxPoints;
    if (appendNewPoint && m_nuPoints > 0) {
        const KTPoint d1 = m_pointVertexes[m_nuPoints - 1] - m_positionR;
        const bool a1 = d1.x * d1.x + d1.y * d1.y < m_minSeg;
        bool a2 = false;
        if (m_nuPoints > 1) {
            const KTPoint d2 = m_pointVertexes[m_nuPoints - 2] - m_positionR;
            a2 = d2.x * d2.x + d2.y * d2.y < m_minSeg * 2.0f;
        }
        if (a1 || a2)
            appendNewPoint = false;
    }

    if (appendNewPoint) {
        m_pointVertexes[m_nuPoints] = m_positionR;
        m_pointState[m_nuPoints] = 1.0f;
        const ktColor3B& color = getDisplayedColor();
        const unsigned int offset = m_nuPoints * 8;
        const unsigned char rgba[4] = {color.r, color.g, color.b, 255};
        for (unsigned int c = 0; c < 4; ++c) {
            m_colorPointer[offset + c] = rgba[c];
            m_colorPointer[offset + 4 + c] = rgba[c];
        }
        // In fast mode only the newest segment is widened; when the second point arrives, both
        // ends are done at once.
        if (m_nuPoints > 0 && m_fastMode) {
            if (m_nuPoints > 1)
                ktVertexLineToPolygon(m_pointVertexes, m_stroke, m_vertices, m_nuPoints, 1);
            else
                ktVertexLineToPolygon(m_pointVertexes, m_stroke, m_vertices, 0, 2);
        }
        ++m_nuPoints;
    }

    // Otherwise the whole strip is rebuilt on every update.
    if (!m_fastMode)
        ktVertexLineToPolygon(m_pointVertexes, m_stroke, m_vertices, 0, m_nuPoints);

    // Texture v steps by 1/n along the strip, e.g. 0, 0.25, 0.5, 0.75 for 4 points, and is
    // rewritten only when the count changes.
    if (m_nuPoints && m_previousNuPoints != m_nuPoints) {
        const float texDelta = 1.0f / static_cast<float>(m_nuPoints);
        for (unsigned int i = 0; i < m_nuPoints; ++i) {
            m_texCoords[i * 2] = ktTex2F{0, texDelta * static_cast<float>(i)};
            m_texCoords[i * 2 + 1] = ktTex2F{1, texDelta * static_cast<float>(i)};
        }
        m_previousNuPoints = m_nuPoints;
    }
}

void KTMotionStreak::draw() {
    // At least two points are needed to form one quad of the strip.
    if (m_nuPoints <= 1 || !m_shaderProgram)
        return;
    ktGLEnable(m_glServerState);
    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_PosColorTex);
    ktGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    // Without a texture the shared white one would be wrong to assume; bind none.
    ktGLBindTexture2D(m_texture ? m_texture->getName() : 0);
    // With no buffer bound, the attribute pointers below address the client arrays.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kKTVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_vertices);
    glVertexAttribPointer(kKTVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, m_texCoords);
    glVertexAttribPointer(kKTVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, m_colorPointer);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_nuPoints * 2));
    ++g_uNumberOfDraws;
}

} // namespace kite
