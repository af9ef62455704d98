#include "kite/textures/KTTextureAtlas.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTFrameState.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/textures/KTTexture2D.h"

namespace kite {

namespace {
const size_t kQuadBytes = sizeof(ktV3F_C4B_T2F_Quad);
const size_t kVertexBytes = sizeof(ktV3F_C4B_T2F);

bool offersWideIndices() {
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list)
        return false;
    const char* name = "GL_OES_element_index_uint";
    const size_t length = strlen(name);
    for (const char* at = strstr(list, name); at; at = strstr(at + length, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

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
    return offersWideIndices() ? kMaxWideCapacity : kMaxCapacity;
}

size_t KTTextureAtlas::indexBytes() const {
    return (m_bWideIndices ? sizeof(GLuint) : sizeof(GLushort)) * 6 * m_uCapacity;
}

KTTextureAtlas::KTTextureAtlas()
    : m_pIndices(nullptr), m_uVAOname(0), m_pBuffersVBO{0, 0}, m_bDirty(false), m_uTotalQuads(0),
      m_uCapacity(0), m_pTexture(nullptr), m_pQuads(nullptr) {}

KTTextureAtlas::~KTTextureAtlas() {
    free(m_pQuads);
    free(m_pIndices);
    if (m_pBuffersVBO[0] || m_pBuffersVBO[1])
        glDeleteBuffers(2, m_pBuffersVBO);
    if (m_uVAOname) {
        glDeleteVertexArraysOES(1, &m_uVAOname);
        ktGLBindVAO(0);
    }
    if (m_pTexture)
        m_pTexture->release();
}

KTTextureAtlas* KTTextureAtlas::createWithTexture(KTTexture2D* texture, unsigned int capacity) {
    return ktCreateWith<KTTextureAtlas>(
        [&](KTTextureAtlas* atlas) { return atlas->initWithTexture(texture, capacity); });
}

bool KTTextureAtlas::initWithTexture(KTTexture2D* texture, unsigned int capacity) {
    if (!capacityAllowed(capacity))
        return false;
    m_uTotalQuads = 0;
    m_uCapacity = capacity;
    m_bWideIndices = capacity > kMaxCapacity;
    setTexture(texture);

    m_pQuads = static_cast<ktV3F_C4B_T2F_Quad*>(calloc(capacity, kQuadBytes));
    m_pIndices = calloc(capacity * 6, m_bWideIndices ? sizeof(GLuint) : sizeof(GLushort));
    if (capacity > 0 && (!m_pQuads || !m_pIndices)) {
        free(m_pQuads);
        free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        setTexture(nullptr);
        return false;
    }
    setupIndices(0);
    setupVBOandVAO();
    markAllDirty();
    return true;
}

void KTTextureAtlas::setTexture(KTTexture2D* texture) {
    if (texture)
        texture->retain();
    if (m_pTexture)
        m_pTexture->release();
    m_pTexture = texture;
}

ktV3F_C4B_T2F_Quad* KTTextureAtlas::getQuads() {
    markAllDirty();
    return m_pQuads;
}

void KTTextureAtlas::markDirty(unsigned int from, unsigned int to) {
    if (to > m_uCapacity)
        to = m_uCapacity;
    if (from >= to)
        return;
    if (!m_bDirty) {
        m_uDirtyFrom = from;
        m_uDirtyTo = to;
        m_bDirty = true;
        return;
    }
    if (from < m_uDirtyFrom)
        m_uDirtyFrom = from;
    if (to > m_uDirtyTo)
        m_uDirtyTo = to;
}

void KTTextureAtlas::setupIndices(unsigned int from) {
    if (m_bWideIndices)
        writeIndices(static_cast<GLuint*>(m_pIndices), from, m_uCapacity);
    else
        writeIndices(static_cast<GLushort*>(m_pIndices), from, m_uCapacity);
}

void KTTextureAtlas::bindVertexLayout() {
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glEnableVertexAttribArray(kKTVertexAttrib_Position);
    glEnableVertexAttribArray(kKTVertexAttrib_Color);
    glEnableVertexAttribArray(kKTVertexAttrib_TexCoords);
    glVertexAttribPointer(kKTVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, kVertexBytes,
                          reinterpret_cast<const GLvoid*>(offsetof(ktV3F_C4B_T2F, vertices)));
    glVertexAttribPointer(kKTVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexBytes,
                          reinterpret_cast<const GLvoid*>(offsetof(ktV3F_C4B_T2F, colors)));
    glVertexAttribPointer(kKTVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kVertexBytes,
                          reinterpret_cast<const GLvoid*>(offsetof(ktV3F_C4B_T2F, texCoords)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
}

void KTTextureAtlas::setupVBOandVAO() {
    glGenVertexArraysOES(1, &m_uVAOname);
    ktGLBindVAO(m_uVAOname);
    glGenBuffers(2, m_pBuffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, kQuadBytes * m_uCapacity, m_pQuads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes(), m_pIndices, GL_STATIC_DRAW);
    if (m_uVAOname) {
        // The layout is recorded in the vertex array object once.
        bindVertexLayout();
        ktGLBindVAO(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void KTTextureAtlas::mapBuffers() {
    ktGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, kQuadBytes * m_uCapacity, m_pQuads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes(), m_pIndices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void KTTextureAtlas::updateQuad(const ktV3F_C4B_T2F_Quad* quad, unsigned int index) {
    KTAssert(index < m_uCapacity, "updateQuad: index out of range");
    if (m_uTotalQuads < index + 1)
        m_uTotalQuads = index + 1;
    m_pQuads[index] = *quad;
    markDirty(index, index + 1);
}

void KTTextureAtlas::insertQuad(const ktV3F_C4B_T2F_Quad* quad, unsigned int index) {
    KTAssert(m_uTotalQuads < m_uCapacity && index <= m_uTotalQuads,
             "insertQuad: no room or index out of range");
    unsigned int after = m_uTotalQuads - index;
    if (after > 0)
        memmove(m_pQuads + index + 1, m_pQuads + index, after * kQuadBytes);
    m_pQuads[index] = *quad;
    ++m_uTotalQuads;
    markDirty(index, m_uTotalQuads);
}

void KTTextureAtlas::removeQuadAtIndex(unsigned int index) {
    KTAssert(index < m_uTotalQuads, "removeQuadAtIndex: index out of range");
    unsigned int after = m_uTotalQuads - index - 1;
    if (after > 0)
        memmove(m_pQuads + index, m_pQuads + index + 1, after * kQuadBytes);
    --m_uTotalQuads;
    markDirty(index, m_uTotalQuads + 1);
}

void KTTextureAtlas::removeAllQuads() {
    m_uTotalQuads = 0;
}

void KTTextureAtlas::increaseTotalQuadsWith(unsigned int amount) {
    m_uTotalQuads += amount;
}

bool KTTextureAtlas::resizeCapacity(unsigned int newCapacity) {
    if (newCapacity == m_uCapacity)
        return true;
    if (!capacityAllowed(newCapacity))
        return false;
    unsigned int oldCapacity = m_uCapacity;
    if (m_uTotalQuads > newCapacity)
        m_uTotalQuads = newCapacity;
    m_uCapacity = newCapacity;
    m_bWideIndices = newCapacity > kMaxCapacity;

    // The index pattern is written afresh below, whatever width it had.
    size_t quadBytes = kQuadBytes * (newCapacity ? newCapacity : 1);
    size_t indexSize = m_bWideIndices ? sizeof(GLuint) : sizeof(GLushort);
    ktV3F_C4B_T2F_Quad* quads = static_cast<ktV3F_C4B_T2F_Quad*>(realloc(m_pQuads, quadBytes));
    if (quads)
        m_pQuads = quads;
    void* indices = realloc(m_pIndices, indexSize * 6 * (newCapacity ? newCapacity : 1));
    if (indices)
        m_pIndices = indices;
    if (!quads || !indices) {
        // Whatever the atlas holds now, old or new, is freed once.
        free(m_pQuads);
        free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        m_uCapacity = 0;
        m_uTotalQuads = 0;
        return false;
    }
    if (newCapacity > oldCapacity)
        memset(m_pQuads + oldCapacity, 0, kQuadBytes * (newCapacity - oldCapacity));
    setupIndices(0);
    mapBuffers();
    m_bDirty = false;
    markAllDirty();
    return true;
}

void KTTextureAtlas::drawQuads() {
    drawNumberOfQuads(m_uTotalQuads, 0);
}

void KTTextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start) {
    if (n == 0)
        return;
    KTAssert(start + n <= m_uCapacity, "drawNumberOfQuads: range beyond the capacity");
    ktGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);

    if (m_bDirty) {
        ktGLBindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        if (m_uDirtyFrom == 0 && m_uDirtyTo >= m_uCapacity) {
            // Everything changed: the buffer is re-specified (orphaned) and refilled, so it
            // always holds every quad of the capacity, whatever range is drawn.
            glBufferData(GL_ARRAY_BUFFER, kQuadBytes * m_uCapacity, nullptr, GL_DYNAMIC_DRAW);
            void* mapped = glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
            if (mapped) {
                memcpy(mapped, m_pQuads, kQuadBytes * m_uCapacity);
                glUnmapBufferOES(GL_ARRAY_BUFFER);
            } else {
                glBufferSubData(GL_ARRAY_BUFFER, 0, kQuadBytes * m_uCapacity, m_pQuads);
            }
        } else {
            // Only the quads written since the last upload.
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(kQuadBytes * m_uDirtyFrom),
                            static_cast<GLsizeiptr>(kQuadBytes * (m_uDirtyTo - m_uDirtyFrom)),
                            m_pQuads + m_uDirtyFrom);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        m_bDirty = false;
    }

    if (m_uVAOname) {
        ktGLBindVAO(m_uVAOname);
    } else {
        ktGLEnableVertexAttribs(kKTVertexAttribFlag_PosColorTex);
        bindVertexLayout();
    }
    if (m_bWideIndices)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const GLvoid*>(start * 6 * sizeof(GLuint)));
    else
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const GLvoid*>(start * 6 * sizeof(GLushort)));
    if (!m_uVAOname) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    g_uNumberOfDraws++;
}

} // namespace kite
