/*
 * Collects triangles for filled, bordered polygons into a growable client buffer of interleaved
 * position, colour and texture-coordinate vertices, and draws them all with one glDrawArrays.
 * drawPolygon appends vertices and marks the buffer dirty. draw uploads the whole capacity to the
 * GL buffer only when dirty: through a vertex-array object when the platform has them, otherwise
 * by describing the attributes on every draw. clear only resets the count, so storage grows but
 * never shrinks.
 */
#include "kite/draw/KTDrawNode.h"

#include <cstddef>
#include <cstdlib>

#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/director/KTDirector.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"

namespace kite {

namespace {

// Truncates each 0..1 channel to a byte, e.g. 0.5 becomes 127.
ktColor4B toBytes(const ktColor4F& c) {
    return ktColor4B{static_cast<GLubyte>(c.r * 255), static_cast<GLubyte>(c.g * 255),
                     static_cast<GLubyte>(c.b * 255), static_cast<GLubyte>(c.a * 255)};
}

ktV2F_C4B_T2F vertex(const KTPoint& p, const ktColor4B& c, const KTPoint& t) {
    return ktV2F_C4B_T2F{ktVertex2F{p.x, p.y}, c, ktTex2F{t.x, t.y}};
}

// Rotates v by 90 degrees counter-clockwise.
KTPoint perp(const KTPoint& v) {
    return KTPoint(-v.y, v.x);
}

float dot(const KTPoint& a, const KTPoint& b) {
    return a.x * b.x + a.y * b.y;
}

} // namespace

KTDrawNode::KTDrawNode() = default;

KTDrawNode::~KTDrawNode() {
    // The GL names are deleted only if init created them, and the cached VAO binding is set back
    // to 0 afterwards.
    std::free(m_buffer);
    m_buffer = nullptr;
    if (m_vbo)
        glDeleteBuffers(1, &m_vbo);
    if (m_vao) {
        glDeleteVertexArraysOES(1, &m_vao);
        ktGLBindVAO(0);
    }
}

KTDrawNode* KTDrawNode::create() {
    return ktCreateWith<KTDrawNode>([&](KTDrawNode* node) { return node->init(); });
}

// The stride is one whole vertex, and the offsets pick each attribute out of the interleaved
// struct, with colours read as normalised bytes.
void KTDrawNode::describeAttributes() {
    glEnableVertexAttribArray(kKTVertexAttrib_Position);
    glVertexAttribPointer(kKTVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, sizeof(ktV2F_C4B_T2F),
                          reinterpret_cast<const GLvoid*>(offsetof(ktV2F_C4B_T2F, vertices)));
    glEnableVertexAttribArray(kKTVertexAttrib_Color);
    glVertexAttribPointer(kKTVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE,
                          sizeof(ktV2F_C4B_T2F),
                          reinterpret_cast<const GLvoid*>(offsetof(ktV2F_C4B_T2F, colors)));
    glEnableVertexAttribArray(kKTVertexAttrib_TexCoords);
    glVertexAttribPointer(kKTVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, sizeof(ktV2F_C4B_T2F),
                          reinterpret_cast<const GLvoid*>(offsetof(ktV2F_C4B_T2F, texCoords)));
}

bool KTDrawNode::init() {
    m_blendFunc = ktBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    setShaderProgram(
        KTShaderCache::sharedShaderCache()->programForKey(kKTShader_PositionLengthTextureColor));
    // Reserves 512 vertices before the GL buffer exists, because glBufferData sizes the buffer
    // from the capacity.
    if (!ensureCapacity(512))
        return false;

    if (ktGLHasVertexArrayObjects()) {
        glGenVertexArraysOES(1, &m_vao);
        ktGLBindVAO(m_vao);
    }
    glGenBuffers(1, &m_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(ktV2F_C4B_T2F) * m_bufferCapacity, m_buffer,
                 GL_STREAM_DRAW);
    // The attribute layout is recorded into the VAO once here; without a VAO, draw repeats it.
    if (m_vao)
        describeAttributes();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (m_vao)
        ktGLBindVAO(0);
    m_dirty = true;
    return true;
}

bool KTDrawNode::ensureCapacity(unsigned int count) {
    // The null check makes the first call allocate even when the count already fits a zero
    // capacity.
    if (static_cast<unsigned int>(m_bufferCount) + count <= m_bufferCapacity && m_buffer)
        return true;
    // Grows by at least the current capacity and at least the request, so the result always fits:
    // capacity 512 with 600 needed gives 1112. On failure the old buffer is kept and the caller
    // appends nothing.
    const unsigned int grown = m_bufferCapacity + std::max(m_bufferCapacity, count);
    void* buffer = std::realloc(m_buffer, static_cast<size_t>(grown) * sizeof(ktV2F_C4B_T2F));
    if (!buffer) {
        KTLog("draw node: no memory for %u vertices", grown);
        return false;
    }
    m_buffer = static_cast<ktV2F_C4B_T2F*>(buffer);
    m_bufferCapacity = grown;
    return true;
}

void KTDrawNode::draw() {
    if (!m_shaderProgram)
        return;
    ktGLEnable(m_glServerState);
    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();
    ktGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);

    if (m_vao) {
        if (m_dirty) {
            glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
            // The whole capacity is uploaded, which also resizes the GL store after the client
            // buffer has grown.
            glBufferData(GL_ARRAY_BUFFER, sizeof(ktV2F_C4B_T2F) * m_bufferCapacity, m_buffer,
                         GL_STREAM_DRAW);
            m_dirty = false;
        }
        ktGLBindVAO(m_vao);
    } else {
        // Without vertex-array objects the attributes are described on every draw.
        ktGLEnableVertexAttribs(kKTVertexAttribFlag_PosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        if (m_dirty) {
            glBufferData(GL_ARRAY_BUFFER, sizeof(ktV2F_C4B_T2F) * m_bufferCapacity, m_buffer,
                         GL_STREAM_DRAW);
            m_dirty = false;
        }
        describeAttributes();
    }
    // Only the appended vertices are drawn, as separate triangles.
    glDrawArrays(GL_TRIANGLES, 0, m_bufferCount);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ++g_uNumberOfDraws;
}

void KTDrawNode::drawPolygon(const KTPoint* verts, unsigned int count, const ktColor4F& fillColor,
                             float borderWidth, const ktColor4F& borderColor) {
    if (!verts || count < 3)
        return;
    // A fan of count-2 fill triangles plus two triangles per edge: for a square, 6 + 24 = 30
    // vertices.
    const unsigned int needed = 9 * count - 6;
    if (!ensureCapacity(needed))
        return;

    // Offsets and normals of every corner; small polygons stay on the stack.
    KTPoint stackOffsets[16];
    KTPoint stackNormals[16];
    KTPoint* offsets = count <= 16 ? stackOffsets : new KTPoint[count];
    KTPoint* normals = count <= 16 ? stackNormals : new KTPoint[count];
    for (unsigned int i = 0; i < count; ++i) {
        const KTPoint& v0 = verts[(i + count - 1) % count];
        const KTPoint& v1 = verts[i];
        const KTPoint& v2 = verts[(i + 1) % count];
        const KTPoint na = ktpNormalize(perp(v1 - v0));
        const KTPoint nb = ktpNormalize(perp(v2 - v1));
        // (na+nb)/(1+na·nb) is the miter vector. At a straight corner it equals the shared normal;
        // at a right angle its length is √2, so the band keeps its width along both edges.
        const double divisor = static_cast<double>(dot(na, nb)) + 1.0;
        offsets[i] = (na + nb) * static_cast<float>(1.0 / divisor);
        normals[i] = nb;
    }

    // With no visible border the edges still get a half-unit band in the fill colour, and the fill
    // is pulled in by half a unit to meet it.
    const bool outline = borderColor.a > 0.0f && borderWidth > 0.0f;
    const ktColor4B fill = toBytes(fillColor);
    const ktColor4B border = toBytes(borderColor);
    // ensureCapacity above guarantees room for every needed vertex from here.
    ktV2F_C4B_T2F* cursor = m_buffer + m_bufferCount;

    const float inset = outline ? 0.0f : 0.5f;
    const KTPoint zero(0, 0);
    // Triangles fanned from corner 0 cover the interior.
    for (unsigned int i = 0; i + 2 < count; ++i) {
        *cursor++ = vertex(verts[0] - offsets[0] * inset, fill, zero);
        *cursor++ = vertex(verts[i + 1] - offsets[i + 1] * inset, fill, zero);
        *cursor++ = vertex(verts[i + 2] - offsets[i + 2] * inset, fill, zero);
    }

    const float w = outline ? borderWidth : 0.5f;
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int j = (i + 1) % count;
        const KTPoint n0 = normals[i];
        const KTPoint inner0 = verts[i] - offsets[i] * w;
        const KTPoint inner1 = verts[j] - offsets[j] * w;
        const KTPoint outer0 = verts[i] + offsets[i] * w;
        const KTPoint outer1 = verts[j] + offsets[j] * w;
        const ktColor4B c = outline ? border : fill;
        // Inner vertices carry -n0 and outer ones n0, so the texture coordinate runs across the
        // band for the shader; the border-less band gets zero on its inner side.
        const KTPoint innerTex = outline ? -n0 : zero;
        *cursor++ = vertex(inner0, c, innerTex);
        *cursor++ = vertex(inner1, c, innerTex);
        *cursor++ = vertex(outer1, c, n0);
        *cursor++ = vertex(inner0, c, innerTex);
        *cursor++ = vertex(outer0, c, n0);
        *cursor++ = vertex(outer1, c, n0);
    }

    if (offsets != stackOffsets) {
        delete[] offsets;
        delete[] normals;
    }
    // The count and dirty flag change only after all writes, so an early return leaves the node as
    // it was.
    m_bufferCount += static_cast<int>(needed);
    m_dirty = true;
}

void KTDrawNode::clear() {
    m_bufferCount = 0;
    m_dirty = true;
}

} // namespace kite
