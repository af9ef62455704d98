/*
 * Keeps quads for one texture in a CPU array and a GL vertex buffer, with a fixed index buffer
 * that turns each quad into two triangles. Edits through updateQuad, insertQuad,
 * removeQuadAtIndex, getQuads and setQuads only change the CPU array and widen one dirty range of
 * quads. drawNumberOfQuads uploads that range before drawing, so edits between draws cost one
 * upload. The index width, 16 or 32 bits, follows the capacity and is chosen again whenever the
 * capacity changes.
 */
#include "kite/textures/KTTextureAtlas.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTFrameState.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/textures/KTTexture2D.h"

namespace kite {

namespace {
const size_t kQuadBytes = sizeof(ktV3F_C4B_T2F_Quad);
const size_t kVertexBytes = sizeof(ktV3F_C4B_T2F);

// Capacities up to the 16-bit limit always pass; larger ones pass only up to maxCapacity(). For
// example, 20000 quads on a GL without 32-bit indices gives most == 16384, so the first message is
// logged and false is returned.
bool capacityAllowed(unsigned int capacity) {
    if (capacity <= KTTextureAtlas::kMaxCapacity)
        return true;
    const unsigned int most = KTTextureAtlas::maxCapacity();
    if (capacity <= most)
        return true;
    if (most == KTTextureAtlas::kMaxCapacity)
        KTLog("texture atlas capacity %u above the %u quads 16-bit indices reach (this GL "
              "offers no 32-bit indices)",
              capacity, most);
    else
        KTLog("texture atlas capacity %u above the %u quads it allows", capacity, most);
    return false;
}

// Quad i owns vertices 4i..4i+3 and index slots 6i..6i+5, forming triangles (4i, 4i+1, 4i+2) and
// (4i+3, 4i+2, 4i+1). For i = 2 that is 8, 9, 10, 11, 10, 9. At the 16-bit limit of 16384 quads
// the largest index is 65535, which still fits a GLushort.
template <class Index>
void writeIndices(Index* indices, unsigned int from, unsigned int to) {
    for (unsigned int i = from; i < to; ++i) {
        Index base = static_cast<Index>(i * 4);
        Index* index = indices + i * 6;
        index[0] = base;
        index[1] = base + 1;
        index[2] = base + 2;
        index[3] = base + 3;
        index[4] = base + 2;
        index[5] = base + 1;
    }
}
} // namespace

unsigned int KTTextureAtlas::maxCapacity() {
    return ktGLOffersWideIndices() ? kMaxWideCapacity : kMaxCapacity;
}

// Six indices per quad at the current width; 100 quads with 16-bit indices take 2 * 6 * 100 = 1200
// bytes.
size_t KTTextureAtlas::indexBytes() const {
    return (m_wideIndices ? sizeof(GLuint) : sizeof(GLushort)) * 6 * m_capacity;
}

KTTextureAtlas::KTTextureAtlas()
    : m_indices(nullptr), m_vaoName(0), m_buffersVBO{0, 0}, m_dirty(false), m_totalQuads(0),
      m_capacity(0), m_texture(nullptr), m_quads(nullptr) {}

KTTextureAtlas::~KTTextureAtlas() {
    free(m_quads);
    free(m_indices);
    if (m_buffersVBO[0] || m_buffersVBO[1])
        glDeleteBuffers(2, m_buffersVBO);
    if (m_vaoName) {
        glDeleteVertexArraysOES(1, &m_vaoName);
        ktGLBindVAO(0);
    }
    // Drops the reference taken by setTexture.
    if (m_texture)
        m_texture->release();
}

KTTextureAtlas* KTTextureAtlas::createWithTexture(KTTexture2D* texture, unsigned int capacity) {
    return ktCreateWith<KTTextureAtlas>(
        [&](KTTextureAtlas* atlas) { return atlas->initWithTexture(texture, capacity); });
}

bool KTTextureAtlas::initWithTexture(KTTexture2D* texture, unsigned int capacity) {
    if (!capacityAllowed(capacity))
        return false;
    m_totalQuads = 0;
    m_capacity = capacity;
    // 16384 quads keep 16-bit indices; 16385 or more switch to 32-bit ones.
    m_wideIndices = capacity > kMaxCapacity;
    setTexture(texture);

    // calloc zeroes every quad, so slots never written still hold a defined quad.
    m_quads = static_cast<ktV3F_C4B_T2F_Quad*>(calloc(capacity, kQuadBytes));
    m_indices = calloc(capacity * 6, m_wideIndices ? sizeof(GLuint) : sizeof(GLushort));
    // With capacity 0, calloc may return null without failing, so null only counts as a failure
    // when quads were asked for. The texture retained above is released again on failure.
    if (capacity > 0 && (!m_quads || !m_indices)) {
        free(m_quads);
        free(m_indices);
        m_quads = nullptr;
        m_indices = nullptr;
        setTexture(nullptr);
        return false;
    }
    setupIndices(0);
    setupVBOandVAO();
    // Every slot is dirty, so the first draw uploads the whole array.
    markAllDirty();
    return true;
}

void KTTextureAtlas::setTexture(KTTexture2D* texture) {
    // Retaining before releasing keeps a texture alive when it is set again onto itself.
    if (texture)
        texture->retain();
    if (m_texture)
        m_texture->release();
    m_texture = texture;
}

ktV3F_C4B_T2F_Quad* KTTextureAtlas::getQuads() {
    // The caller may write any slot through this pointer, so the whole capacity is queued for
    // upload.
    markAllDirty();
    return m_quads;
}

void KTTextureAtlas::markDirty(unsigned int from, unsigned int to) {
    // The end is clamped to the capacity, and an empty range changes nothing.
    if (to > m_capacity)
        to = m_capacity;
    if (from >= to)
        return;
    if (!m_dirty) {
        m_dirtyFrom = from;
        m_dirtyTo = to;
        m_dirty = true;
        return;
    }
    // Separate ranges merge into one span. For example, [2,4) followed by [10,11) becomes [2,11),
    // so the untouched quads 4 to 9 are uploaded as well.
    if (from < m_dirtyFrom)
        m_dirtyFrom = from;
    if (to > m_dirtyTo)
        m_dirtyTo = to;
}

void KTTextureAtlas::setupIndices(unsigned int from) {
    if (m_wideIndices)
        writeIndices(static_cast<GLuint*>(m_indices), from, m_capacity);
    else
        writeIndices(static_cast<GLushort*>(m_indices), from, m_capacity);
}

// The stride is one vertex, and each attribute sits at its field offset. Colour bytes are
// normalised, so 255 reaches the shader as 1.0. The element buffer is left bound so that a vertex
// array object being recorded keeps it.
void KTTextureAtlas::bindVertexLayout() {
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    glEnableVertexAttribArray(kKTVertexAttrib_Position);
    glEnableVertexAttribArray(kKTVertexAttrib_Color);
    glEnableVertexAttribArray(kKTVertexAttrib_TexCoords);
    glVertexAttribPointer(kKTVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, kVertexBytes,
                          reinterpret_cast<const GLvoid*>(offsetof(ktV3F_C4B_T2F, vertices)));
    glVertexAttribPointer(kKTVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexBytes,
                          reinterpret_cast<const GLvoid*>(offsetof(ktV3F_C4B_T2F, colors)));
    glVertexAttribPointer(kKTVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kVertexBytes,
                          reinterpret_cast<const GLvoid*>(offsetof(ktV3F_C4B_T2F, texCoords)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
}

void KTTextureAtlas::setupVBOandVAO() {
    glGenVertexArraysOES(1, &m_vaoName);
    ktGLBindVAO(m_vaoName);
    glGenBuffers(2, m_buffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, kQuadBytes * m_capacity, m_quads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes(), m_indices, GL_STATIC_DRAW);
    // A zero name means no vertex array object was made; drawNumberOfQuads then binds the layout
    // on every draw.
    if (m_vaoName) {
        // The layout is recorded in the vertex array object once.
        bindVertexLayout();
        // The vertex array is unbound before the element buffer is set to 0, so the VAO keeps its
        // element binding.
        ktGLBindVAO(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void KTTextureAtlas::mapBuffers() {
    // Unbinding the VAO first keeps the element-buffer binds below from changing the VAO's
    // recorded element buffer.
    ktGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, kQuadBytes * m_capacity, m_quads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes(), m_indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void KTTextureAtlas::updateQuad(const ktV3F_C4B_T2F_Quad* quad, unsigned int index) {
    KTAssert(index < m_capacity, "updateQuad: index out of range");
    // Writing past the count raises it. With a count of 3, an update at index 7 sets it to 8, and
    // slots 3 to 6 keep whatever they held.
    if (m_totalQuads < index + 1)
        m_totalQuads = index + 1;
    m_quads[index] = *quad;
    markDirty(index, index + 1);
}

void KTTextureAtlas::insertQuad(const ktV3F_C4B_T2F_Quad* quad, unsigned int index) {
    KTAssert(m_totalQuads < m_capacity && index <= m_totalQuads,
             "insertQuad: no room or index out of range");
    // With 5 quads, inserting at 2 moves quads 2..4 to 3..5 and marks [2,6) dirty.
    unsigned int after = m_totalQuads - index;
    if (after > 0)
        memmove(m_quads + index + 1, m_quads + index, after * kQuadBytes);
    m_quads[index] = *quad;
    ++m_totalQuads;
    markDirty(index, m_totalQuads);
}

void KTTextureAtlas::removeQuadAtIndex(unsigned int index) {
    KTAssert(index < m_totalQuads, "removeQuadAtIndex: index out of range");
    // With 5 quads, removing 1 moves quads 2..4 to 1..3. The dirty range [1,5) also covers the old
    // last slot, which still holds a copy of the moved quad.
    unsigned int after = m_totalQuads - index - 1;
    if (after > 0)
        memmove(m_quads + index, m_quads + index + 1, after * kQuadBytes);
    --m_totalQuads;
    markDirty(index, m_totalQuads + 1);
}

void KTTextureAtlas::removeAllQuads() {
    // Only the count changes; the quad data and the dirty range stay as they are.
    m_totalQuads = 0;
}

void KTTextureAtlas::increaseTotalQuadsWith(unsigned int amount) {
    // Only the count changes; no slot is written or marked dirty here.
    m_totalQuads += amount;
}

bool KTTextureAtlas::resizeCapacity(unsigned int newCapacity) {
    if (newCapacity == m_capacity)
        return true;
    if (!capacityAllowed(newCapacity))
        return false;
    unsigned int oldCapacity = m_capacity;
    // Shrinking below the count drops the quads beyond the new end.
    if (m_totalQuads > newCapacity)
        m_totalQuads = newCapacity;
    m_capacity = newCapacity;
    m_wideIndices = newCapacity > kMaxCapacity;

    // The index pattern is written afresh below, whatever width it had.
    size_t quadBytes = kQuadBytes * (newCapacity ? newCapacity : 1);
    size_t indexSize = m_wideIndices ? sizeof(GLuint) : sizeof(GLushort);
    ktV3F_C4B_T2F_Quad* quads = static_cast<ktV3F_C4B_T2F_Quad*>(realloc(m_quads, quadBytes));
    if (quads)
        m_quads = quads;
    void* indices = realloc(m_indices, indexSize * 6 * (newCapacity ? newCapacity : 1));
    if (indices)
        m_indices = indices;
    if (!quads || !indices) {
        // Whatever the atlas holds now, old or new, is freed once.
        free(m_quads);
        free(m_indices);
        m_quads = nullptr;
        m_indices = nullptr;
        m_capacity = 0;
        m_totalQuads = 0;
        return false;
    }
    // Newly added slots are zeroed, as calloc does in initWithTexture.
    if (newCapacity > oldCapacity)
        memset(m_quads + oldCapacity, 0, kQuadBytes * (newCapacity - oldCapacity));
    // Indices are rewritten from 0 because their width may have changed with the capacity.
    setupIndices(0);
    mapBuffers();
    // The old dirty range is dropped first, because it may reach past a smaller capacity. Without
    // this, a range of [0,100) merged with [0,50) would keep 100.
    m_dirty = false;
    markAllDirty();
    return true;
}

void KTTextureAtlas::drawQuads() {
    drawNumberOfQuads(m_totalQuads, 0);
}

void KTTextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start) {
    // Nothing is uploaded when no quad is drawn, so the dirty range waits for the next draw.
    if (n == 0)
        return;
    KTAssert(start + n <= m_capacity, "drawNumberOfQuads: range beyond the capacity");
    ktGLBindTexture2D(m_texture ? m_texture->getName() : 0);

    if (m_dirty) {
        ktGLBindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
        // Only a range covering the whole capacity takes this path; markDirty clamps the end, so
        // it equals the capacity.
        if (m_dirtyFrom == 0 && m_dirtyTo >= m_capacity) {
            // Everything changed: the buffer is re-specified (orphaned) and refilled, so it
            // always holds every quad of the capacity, whatever range is drawn.
            glBufferData(GL_ARRAY_BUFFER, kQuadBytes * m_capacity, nullptr, GL_DYNAMIC_DRAW);
            void* mapped = glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
            if (mapped) {
                memcpy(mapped, m_quads, kQuadBytes * m_capacity);
                glUnmapBufferOES(GL_ARRAY_BUFFER);
            } else {
                // Used when mapping returns null, so the buffer is filled either way.
                glBufferSubData(GL_ARRAY_BUFFER, 0, kQuadBytes * m_capacity, m_quads);
            }
        } else {
            // Only the quads written since the last upload.
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(kQuadBytes * m_dirtyFrom),
                            static_cast<GLsizeiptr>(kQuadBytes * (m_dirtyTo - m_dirtyFrom)),
                            m_quads + m_dirtyFrom);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // Counts the bytes of the dirty range, for the renderer's upload statistics.
        KTRenderer::getInstance()->countUpload(kQuadBytes * (m_dirtyTo - m_dirtyFrom));
        m_dirty = false;
    }

    if (m_vaoName) {
        ktGLBindVAO(m_vaoName);
    } else {
        // Without a VAO, the attributes and both buffers are bound on every draw and unbound again
        // after it.
        ktGLEnableVertexAttribs(kKTVertexAttribFlag_PosColorTex);
        bindVertexLayout();
    }
    // The byte offset of the first quad's indices: start 3 with 16-bit indices gives 3 * 6 * 2 =
    // 36 bytes.
    if (m_wideIndices)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const GLvoid*>(start * 6 * sizeof(GLuint)));
    else
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const GLvoid*>(start * 6 * sizeof(GLushort)));
    if (!m_vaoName) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    g_uNumberOfDraws++;
}

} // namespace kite
