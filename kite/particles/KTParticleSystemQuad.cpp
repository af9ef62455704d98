/*
 * Keeps one textured quad per particle slot and draws the live ones in one call, or, when the
 * system sits in a particle batch node, writes the quads into that node's texture atlas instead.
 * Unbatched, the quads and a fixed index list live in CPU memory that setupVBOandVAO copies into
 * two GL buffers recorded in a VAO; each step updateQuadWithParticle fills one quad, postStep
 * uploads the quad array and draw hands it to the renderer. setTotalParticles and setBatchNode
 * grow, free or rebuild these arrays and buffers, so every method checks m_batchNode before
 * touching m_quads, m_indices or the buffers.
 */
#include "kite/particles/KTParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "kite/base/KTCreator.h"
#include "kite/base/KTFrameState.h"
#include "kite/base/KTLog.h"
#include "kite/particles/KTParticleBatchNode.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/shaders/KTShaderCache.h"
#include "kite/textures/KTTexture2D.h"
#include "kite/textures/KTTextureAtlas.h"

namespace kite {

namespace {
// Byte size of one four-corner quad; every allocation, copy and upload of quads is a multiple of
// it.
constexpr size_t kQuadBytes = sizeof(ktV3F_C4B_T2F_Quad);
// Stride between consecutive vertices in the interleaved quad array, used by every attribute
// pointer.
constexpr GLsizei kVertexBytes = sizeof(ktV3F_C4B_T2F);

} // namespace

// A batched system freed its quads and GL objects when it joined the batch, so only an unbatched
// one has anything to release here.
KTParticleSystemQuad::~KTParticleSystemQuad() {
    if (!m_batchNode) {
        free(m_quads);
        free(m_indices);
        if (m_buffersVBO[0] || m_buffersVBO[1])
            glDeleteBuffers(2, m_buffersVBO);
        if (m_vaoName)
            glDeleteVertexArraysOES(1, &m_vaoName);
        ktGLBindVAO(0);
    }
}

// Construction and initialisation go through ktCreateWith, with the init call passed in as a
// lambda.
KTParticleSystemQuad* KTParticleSystemQuad::create(const char* plistFile) {
    return ktCreateWith<KTParticleSystemQuad>(
        [plistFile](KTParticleSystemQuad* s) { return s->initWithFile(plistFile); });
}

KTParticleSystemQuad* KTParticleSystemQuad::createWithTotalParticles(unsigned int count) {
    return ktCreateWith<KTParticleSystemQuad>(
        [count](KTParticleSystemQuad* s) { return s->initWithTotalParticles(count); });
}

// The base init must succeed first because allocMemory sizes its arrays from m_totalParticles; the
// indices must exist before setupVBOandVAO copies them into the element buffer.
bool KTParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!KTParticleSystem::initWithTotalParticles(numberOfParticles))
        return false;
    if (!allocMemory())
        return false;
    initIndices();
    setupVBOandVAO();
    setShaderProgram(
        KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionTextureColor));
    return true;
}

bool KTParticleSystemQuad::allocMemory() {
    free(m_quads);
    free(m_indices);
    // At least one slot is allocated, so calloc is never asked for zero elements when the total is
    // 0.
    size_t slots = m_totalParticles ? m_totalParticles : 1;
    m_quads = static_cast<ktV3F_C4B_T2F_Quad*>(calloc(slots, kQuadBytes));
    m_indices = static_cast<GLushort*>(calloc(slots * 6, sizeof(GLushort)));
    // On failure both arrays are freed and set to null together, leaving no half-allocated state.
    if (!m_quads || !m_indices) {
        KTLog("particle system: not enough memory for %u quads", m_totalParticles);
        free(m_quads);
        free(m_indices);
        m_quads = nullptr;
        m_indices = nullptr;
        return false;
    }
    return true;
}

// Each quad's four vertices become two triangles, (0,1,2) and (3,2,1). For particle 2: i6 = 12, i4
// = 8, so indices 12..17 hold 8, 9, 10, 11, 10, 9.
void KTParticleSystemQuad::initIndices() {
    for (unsigned int i = 0; i < m_totalParticles; ++i) {
        const unsigned int i6 = i * 6;
        const GLushort i4 = static_cast<GLushort>(i * 4);
        m_indices[i6 + 0] = i4 + 0;
        m_indices[i6 + 1] = i4 + 1;
        m_indices[i6 + 2] = i4 + 2;
        m_indices[i6 + 5] = i4 + 1;
        m_indices[i6 + 4] = i4 + 2;
        m_indices[i6 + 3] = i4 + 3;
    }
}

// Records the interleaved layout in the bound VAO. Position reads only x and y of each vertex;
// colour bytes are normalised to 0..1.
void KTParticleSystemQuad::bindVertexLayout() {
    glEnableVertexAttribArray(kKTVertexAttrib_Position);
    glVertexAttribPointer(kKTVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, kVertexBytes,
                          reinterpret_cast<const GLvoid*>(offsetof(ktV3F_C4B_T2F, vertices)));
    glEnableVertexAttribArray(kKTVertexAttrib_Color);
    glVertexAttribPointer(kKTVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexBytes,
                          reinterpret_cast<const GLvoid*>(offsetof(ktV3F_C4B_T2F, colors)));
    glEnableVertexAttribArray(kKTVertexAttrib_TexCoords);
    glVertexAttribPointer(kKTVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kVertexBytes,
                          reinterpret_cast<const GLvoid*>(offsetof(ktV3F_C4B_T2F, texCoords)));
}

// Any earlier VAO and buffers are deleted first, so this can be called again after the particle
// count changes or after leaving a batch.
void KTParticleSystemQuad::setupVBOandVAO() {
    if (m_buffersVBO[0] || m_buffersVBO[1])
        glDeleteBuffers(2, m_buffersVBO);
    if (m_vaoName)
        glDeleteVertexArraysOES(1, &m_vaoName);
    m_buffersVBO[0] = m_buffersVBO[1] = 0;
    m_vaoName = 0;
    ktGLBindVAO(0);

    glGenVertexArraysOES(1, &m_vaoName);
    ktGLBindVAO(m_vaoName);
    glGenBuffers(2, m_buffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    // The vertex buffer is dynamic because postStep rewrites it every step.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kQuadBytes * m_totalParticles), m_quads,
                 GL_DYNAMIC_DRAW);
    if (m_vaoName)
        bindVertexLayout();
    // The element buffer is bound while the VAO is bound, so the VAO keeps it as its index source.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(sizeof(GLushort) * 6 * m_totalParticles), m_indices,
                 GL_STATIC_DRAW);
    // The VAO is unbound before the element buffer is unbound; the other order would detach the
    // index buffer from the VAO.
    ktGLBindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Texture coordinates for every slot, from a rectangle in points. Example: content scale 2,
// 256x256 texture, rect (0,0,32,32) gives a pixel rect (0,0,64,64), so left 0, right 0.25, and
// after the swap top 0, bottom 0.25.
void KTParticleSystemQuad::initTexCoordsWithRect(const KTRect& pointRect) {
    const float scale = g_frameState.contentScaleFactor;
    KTRect rect(pointRect.origin.x * scale, pointRect.origin.y * scale,
                pointRect.size.width * scale, pointRect.size.height * scale);
    float wide = pointRect.size.width;
    float high = pointRect.size.height;
    // Without a texture, the rect's own point size is the divisor.
    if (m_texture) {
        wide = static_cast<float>(m_texture->getPixelsWide());
        high = static_cast<float>(m_texture->getPixelsHigh());
    }
    float left = rect.origin.x / wide;
    float bottom = rect.origin.y / high;
    float right = left + rect.size.width / wide;
    float top = bottom + rect.size.height / high;
    // Texture rows run downwards: the top of the rectangle is the smaller v.
    std::swap(top, bottom);

    ktV3F_C4B_T2F_Quad* quads = nullptr;
    unsigned int start = 0;
    unsigned int end = 0;
    // Batched, this system's slots start at m_atlasIndex in the atlas and are clipped to the atlas
    // capacity.
    if (m_batchNode) {
        KTTextureAtlas* atlas = m_batchNode->getTextureAtlas();
        quads = atlas->getQuads();
        start = m_atlasIndex;
        end = std::min(m_atlasIndex + m_totalParticles, atlas->getCapacity());
    } else {
        quads = m_quads;
        start = 0;
        end = m_totalParticles;
    }
    if (!quads)
        return;
    for (unsigned int i = start; i < end; i++) {
        quads[i].bl.texCoords = tex2(left, bottom);
        quads[i].br.texCoords = tex2(right, bottom);
        quads[i].tl.texCoords = tex2(left, top);
        quads[i].tr.texCoords = tex2(right, top);
    }
}

// The base texture is replaced only when the GL name differs or either texture is missing; the
// coordinates are reapplied every time.
void KTParticleSystemQuad::setTextureWithRect(KTTexture2D* texture, const KTRect& rect) {
    if (!m_texture || !texture || texture->getName() != m_texture->getName())
        KTParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

// A null texture is ignored, and the whole content size becomes the rect.
void KTParticleSystemQuad::setTexture(KTTexture2D* texture) {
    if (!texture)
        return;
    const KTSize s = texture->getContentSize();
    setTextureWithRect(texture, KTRect(0, 0, s.width, s.height));
}

void KTParticleSystemQuad::updateQuadWithParticle(sKTParticle* particle,
                                                  const KTPoint& newPosition) {
    ktV3F_C4B_T2F_Quad* quad;
    if (m_batchNode) {
        KTTextureAtlas* atlas = m_batchNode->getTextureAtlas();
        // Batched quads are addressed by the system's atlas offset plus the particle's own atlas
        // slot; slots beyond the atlas capacity are skipped.
        unsigned int index = m_atlasIndex + particle->atlasIndex;
        if (index >= atlas->getCapacity())
            return;
        quad = &atlas->getQuads()[index];
    } else {
        quad = &m_quads[m_particleIdx];
    }

    // Channels drift a little past 0..1 in float steps; keep the byte conversion defined
    // (clampf to 0..1, inline: this runs for every particle of every frame).
    const ktColor4F& c = particle->color;
    auto byte = [](float v) {
        return static_cast<uint8_t>((v < 0.0f ? 0.0f : v < 1.0f ? v : 1.0f) * 255);
    };
    // With opacity-modified RGB the colour is premultiplied by alpha. Example: r 1.2, a 0.5 gives
    // 0.6, which becomes byte 153; the cast truncates.
    ktColor4B color = m_opacityModifyRGB
                          ? ktColor4B{byte(c.r * c.a), byte(c.g * c.a), byte(c.b * c.a), byte(c.a)}
                          : ktColor4B{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    quad->bl.colors = color;
    quad->br.colors = color;
    quad->tl.colors = color;
    quad->tr.colors = color;

    const float h = particle->size / 2;
    const float x = newPosition.x;
    const float y = newPosition.y;
    if (particle->rotation != 0) {
        const float x1 = -h, y1 = -h, x2 = h, y2 = h;
        // Degrees to radians, negated so that a positive rotation turns the quad clockwise.
        const float r = particle->rotation * -0.017453292f;
        const float cr = cosf(r);
        const float sr = sinf(r);
        // Each corner offset (plus or minus h) is rotated about the particle's centre, then moved
        // to newPosition.
        quad->bl.vertices.x = x1 * cr - y1 * sr + x;
        quad->bl.vertices.y = x1 * sr + y1 * cr + y;
        quad->br.vertices.x = x2 * cr - y1 * sr + x;
        quad->br.vertices.y = x2 * sr + y1 * cr + y;
        quad->tr.vertices.x = x2 * cr - y2 * sr + x;
        quad->tr.vertices.y = x2 * sr + y2 * cr + y;
        quad->tl.vertices.x = x1 * cr - y2 * sr + x;
        quad->tl.vertices.y = x1 * sr + y2 * cr + y;
    } else {
        quad->bl.vertices.x = x - h;
        quad->bl.vertices.y = y - h;
        quad->br.vertices.x = x + h;
        quad->br.vertices.y = y - h;
        quad->tl.vertices.x = x - h;
        quad->tl.vertices.y = y + h;
        quad->tr.vertices.x = x + h;
        quad->tr.vertices.y = y + h;
    }
}

// Uploads every slot, live or not, each step. A batched system has no buffer or quads, so it
// returns here.
void KTParticleSystemQuad::postStep() {
    if (!m_buffersVBO[0] || !m_quads)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(kQuadBytes * m_totalParticles),
                    m_quads);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Only an unbatched system with a texture and shader draws itself; m_particleIdx is the number of
// quads passed.
void KTParticleSystemQuad::draw() {
    if (!m_texture || m_batchNode || !m_shaderProgram || !m_quads)
        return;
    KTRenderer::getInstance()->drawQuads(m_quads, m_particleIdx, m_texture->getName(),
                                         m_shaderProgram, m_blendFunc);
}

// Growth reallocates all arrays and clears them; a count within the existing allocation only
// changes the total. Either way the system is reset.
void KTParticleSystemQuad::setTotalParticles(unsigned int count) {
    if (count > kMaxParticles) {
        KTLog("particle system of %u particles refused, more than %u", count, kMaxParticles);
        return;
    }
    if (count > m_allocatedParticles) {
        size_t particlesBytes = sizeof(sKTParticle) * count;
        size_t quadsBytes = kQuadBytes * count;
        size_t indicesBytes = sizeof(GLushort) * count * 6;
        auto* particles = static_cast<sKTParticle*>(realloc(m_particles, particlesBytes));
        // Each successful realloc is stored at once, so on a later failure no block is lost, and
        // the counts stay at their old values.
        if (particles)
            m_particles = particles;
        // A batched system has no quads of its own.
        ktV3F_C4B_T2F_Quad* quads = nullptr;
        GLushort* indices = nullptr;
        if (!m_batchNode) {
            quads = static_cast<ktV3F_C4B_T2F_Quad*>(realloc(m_quads, quadsBytes));
            if (quads)
                m_quads = quads;
            indices = static_cast<GLushort*>(realloc(m_indices, indicesBytes));
            if (indices)
                m_indices = indices;
        }
        if (!particles || (!m_batchNode && (!quads || !indices))) {
            KTLog("particle system: not enough memory to grow to %u particles", count);
            return;
        }
        memset(static_cast<void*>(m_particles), 0, particlesBytes);
        if (!m_batchNode) {
            memset(m_quads, 0, quadsBytes);
            memset(m_indices, 0, indicesBytes);
        }
        m_allocatedParticles = count;
        m_totalParticles = count;
        m_particleCount = std::min(m_particleCount, count);
        // Batched particles address the atlas through their own index, so slot i gets atlas slot
        // i.
        if (m_batchNode) {
            for (unsigned int i = 0; i < m_totalParticles; i++)
                m_particles[i].atlasIndex = i;
        } else {
            initIndices();
            setupVBOandVAO();
        }
    } else {
        m_totalParticles = count;
    }
    resetSystem();
}

// Moving directly from one batch node to another does only the base class's work.
void KTParticleSystemQuad::setBatchNode(KTParticleBatchNode* batchNode) {
    if (m_batchNode == batchNode)
        return;
    KTParticleBatchNode* oldBatch = m_batchNode;
    KTParticleSystem::setBatchNode(batchNode);

    if (!batchNode) {
        // Leaving the batch: own quads and buffers again.
        allocMemory();
        initIndices();
        // The texture used while batched belongs to the batch node, so it is taken over before the
        // buffers are rebuilt.
        if (oldBatch && oldBatch->getTexture())
            setTexture(oldBatch->getTexture());
        setupVBOandVAO();
    } else if (!oldBatch) {
        // Joining: the quads move into the batch node's atlas.
        KTTextureAtlas* atlas = batchNode->getTextureAtlas();
        if (atlas && m_quads) {
            // Copies as many quads as fit between m_atlasIndex and the atlas capacity. Example:
            // capacity 100, offset 90, 20 particles gives 10 quads.
            unsigned int room =
                atlas->getCapacity() > m_atlasIndex ? atlas->getCapacity() - m_atlasIndex : 0;
            unsigned int n = std::min(room, m_totalParticles);
            memcpy(atlas->getQuads() + m_atlasIndex, m_quads, kQuadBytes * n);
        }
        free(m_quads);
        free(m_indices);
        m_quads = nullptr;
        m_indices = nullptr;
        glDeleteBuffers(2, m_buffersVBO);
        m_buffersVBO[0] = m_buffersVBO[1] = 0;
        if (m_vaoName)
            glDeleteVertexArraysOES(1, &m_vaoName);
        ktGLBindVAO(0);
        m_vaoName = 0;
    }
}

} // namespace kite
