/*
 * Collects textured quads from drawQuads into a growable CPU queue. Each vertex is moved by the
 * current model-view matrix, so quads from different nodes share one space, and the queue keeps
 * growing while the texture, program, blend pair and projection stay equal. flush sets the
 * program, uniforms, blend and texture through the state cache and calls submit. submit streams
 * the vertices into one GL buffer and draws them with a shared, precomputed index buffer.
 * g_ktQueuedQuads mirrors the queue length so ktFlushQuads can test it inline.
 */
#include "kite/shaders/KTRenderer.h"

#include <cstdlib>
#include <cstring>

#include "kite/base/KTFrameState.h"
#include "kite/base/KTLog.h"
#include "kite/math/GL/matrix.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"

namespace kite {

unsigned int g_ktQueuedQuads = 0;

namespace {

constexpr size_t kQuadBytes = sizeof(ktV3F_C4B_T2F_Quad);
constexpr size_t kVertexBytes = sizeof(ktV3F_C4B_T2F);
// Quads one 16-bit index pattern reaches.
constexpr unsigned int kShortIndexQuads = 16384;
// The stream buffer is never smaller: a frame of a few hundred nodes fits without wrapping.
constexpr unsigned int kMinStreamQuads = 4096;

// The model-view matrix keeps w = 1 (no perspective in it), so positions can be moved on the
// CPU and the projection applied by the shader.
bool isAffine(const mxMat4& m) {
    // Column-major: elements 3, 7 and 11 are the bottom row's x, y and z terms and 15 is its w
    // term; when they are 0, 0, 0 and 1, a transformed position keeps w = 1.
    return m.mat[3] == 0.0f && m.mat[7] == 0.0f && m.mat[11] == 0.0f && m.mat[15] == 1.0f;
}

// Writes `count` quads moved by m into out, with their colours replaced when color is set.
void transformQuads(ktV3F_C4B_T2F_Quad* out, const ktV3F_C4B_T2F_Quad* in, unsigned int count,
                    const mxMat4& mv, const ktColor4B* color) {
    const float* m = mv.mat;
    const unsigned int vertices = count * 4;
    ktV3F_C4B_T2F* dst = &out->tl;
    const ktV3F_C4B_T2F* src = &in->tl;
    // True when z neither feeds nor receives x and y and is left unscaled and unmoved; the 2D loop
    // then gives the same result with fewer multiplies. For example, a translation by (10, 20) has
    // a = d = 1 and b = c = 0, so (3, 4) becomes (13, 24).
    const bool flat = m[2] == 0.0f && m[6] == 0.0f && m[8] == 0.0f && m[9] == 0.0f &&
                      m[10] == 1.0f && m[14] == 0.0f;
    if (flat) {
        // A 2D transform: z passes through.
        const float a = m[0], b = m[1], c = m[4], d = m[5], tx = m[12], ty = m[13];
        for (unsigned int i = 0; i < vertices; ++i) {
            const float x = src[i].vertices.x, y = src[i].vertices.y;
            dst[i].vertices.x = a * x + c * y + tx;
            dst[i].vertices.y = b * x + d * y + ty;
            dst[i].vertices.z = src[i].vertices.z;
            dst[i].colors = src[i].colors;
            dst[i].texCoords = src[i].texCoords;
        }
    } else {
        for (unsigned int i = 0; i < vertices; ++i) {
            const float x = src[i].vertices.x, y = src[i].vertices.y, z = src[i].vertices.z;
            dst[i].vertices.x = m[0] * x + m[4] * y + m[8] * z + m[12];
            dst[i].vertices.y = m[1] * x + m[5] * y + m[9] * z + m[13];
            dst[i].vertices.z = m[2] * x + m[6] * y + m[10] * z + m[14];
            dst[i].colors = src[i].colors;
            dst[i].texCoords = src[i].texCoords;
        }
    }
    if (color) {
        for (unsigned int i = 0; i < vertices; ++i)
            dst[i].colors = *color;
    }
}

} // namespace

KTRenderer::KTRenderer() {
    // Setting KITE_BATCHING to exactly "0" starts with batching off; any other value, or none,
    // leaves it on.
    const char* env = std::getenv("KITE_BATCHING");
    if (env && std::strcmp(env, "0") == 0)
        m_batching = false;
}

KTRenderer* KTRenderer::getInstance() {
    static KTRenderer* s_renderer = new KTRenderer();
    return s_renderer;
}

void KTRenderer::reserveQueue(unsigned int quads) {
    if (quads <= m_queueCapacity)
        return;
    // Capacity doubles from 256 until it covers the request, so 300 quads give 512; if allocation
    // fails, the old block and capacity stay as they were.
    unsigned int capacity = m_queueCapacity ? m_queueCapacity : 256;
    while (capacity < quads)
        capacity *= 2;
    auto* grown = static_cast<ktV3F_C4B_T2F_Quad*>(std::realloc(m_queue, kQuadBytes * capacity));
    if (!grown) {
        KTLog("renderer: no memory for %u quads", capacity);
        return;
    }
    m_queue = grown;
    m_queueCapacity = capacity;
}

void KTRenderer::drawQuads(const ktV3F_C4B_T2F_Quad* quads, unsigned int count, GLuint texture,
                           KTGLProgram* program, const ktBlendFunc& blend, const ktColor4B* color) {
    if (count == 0 || !quads || !program)
        return;
    mxMat4 mv;
    mxGLGetMatrix(MX_GL_MODELVIEW, &mv);
    // A non-batchable program, or a model-view with perspective, cannot share the batch: what is
    // queued is drawn first to keep the draw order, and then these quads are drawn alone.
    if (!program->isBatchable() || !isAffine(mv)) {
        flush();
        drawUnbatched(quads, count, texture, program, blend, color);
        return;
    }
    mxMat4 projection;
    mxGLGetMatrix(MX_GL_PROJECTION, &projection);
    // With quads already queued, any change of texture, program, blend pair or projection
    // (compared bytewise) ends the current batch.
    if (m_count && (texture != m_texture || program != m_program || blend.src != m_blend.src ||
                    blend.dst != m_blend.dst ||
                    std::memcmp(projection.mat, m_projection.mat, sizeof projection.mat) != 0))
        flush();
    if (m_count == 0) {
        m_texture = texture;
        m_program = program;
        m_blend = blend;
        m_projection = projection;
    }
    reserveQueue(m_count + count);
    // Reached only when the queue could not grow: what is queued is drawn, and these quads are not
    // added.
    if (m_count + count > m_queueCapacity) {
        flush();
        return;
    }
    transformQuads(m_queue + m_count, quads, count, mv, color);
    m_count += count;
    g_ktQueuedQuads = m_count;
    if (!m_batching)
        flush();
}

bool KTRenderer::prepareBuffers(unsigned int quads) {
    if (!m_vbo) {
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ibo);
        m_wideIndices = ktGLOffersWideIndices();
        if (!m_vbo || !m_ibo)
            return false;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    // One draw never spans more quads than its indices reach.
    const unsigned int perDraw =
        m_wideIndices ? quads : (quads < kShortIndexQuads ? quads : kShortIndexQuads);
    if (perDraw > m_indexQuads) {
        // The index buffer doubles from 1024 quads and is rebuilt only when it must grow: six
        // indices per quad, vertices 0, 1, 2 and then 3, 2, 1 of that quad, offset by four per
        // quad.
        unsigned int n = m_indexQuads ? m_indexQuads : 1024;
        while (n < perDraw)
            n *= 2;
        if (!m_wideIndices && n > kShortIndexQuads)
            n = kShortIndexQuads;
        // 32-bit indices are used only when the pattern exceeds 16384 quads; at 16384 the largest
        // index, 65535, still fits a GLushort.
        const size_t indexSize = n > kShortIndexQuads ? sizeof(GLuint) : sizeof(GLushort);
        void* indices = std::malloc(indexSize * 6 * n);
        if (!indices)
            return false;
        for (unsigned int i = 0; i < n; ++i) {
            const GLuint base = i * 4;
            const GLuint pattern[6] = {base, base + 1, base + 2, base + 3, base + 2, base + 1};
            for (int k = 0; k < 6; ++k) {
                if (indexSize == sizeof(GLuint))
                    static_cast<GLuint*>(indices)[i * 6 + k] = pattern[k];
                else
                    static_cast<GLushort*>(indices)[i * 6 + k] = static_cast<GLushort>(pattern[k]);
            }
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexSize * 6 * n), indices,
                     GL_STATIC_DRAW);
        std::free(indices);
        m_indexQuads = n;
    }
    // Growth allocates at least twice the request, doubling from 4096: 5000 quads step through
    // 4096 and 8192 to 16384, and the write offset restarts at 0.
    if (quads > m_vboQuads) {
        unsigned int n = m_vboQuads ? m_vboQuads : kMinStreamQuads;
        while (n < quads * 2)
            n *= 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kQuadBytes * n), nullptr,
                     GL_STREAM_DRAW);
        m_vboQuads = n;
        m_vboOffset = 0;
    } else if (m_vboOffset + quads > m_vboQuads) {
        // Wrap: the GPU may still read the start of the buffer. Orphaning hands the driver a
        // fresh store, so nothing in flight is rewritten (there are no fences to wait on).
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kQuadBytes * m_vboQuads), nullptr,
                     GL_STREAM_DRAW);
        // For example, with room for 4096 quads, offset 4000 and 200 new quads, 4200 exceeds 4096,
        // so the upload starts again at 0.
        m_vboOffset = 0;
        ++m_streamOrphans;
    }
    return true;
}

void KTRenderer::submit(const ktV3F_C4B_T2F_Quad* quads, unsigned int count) {
    ktGLBindVAO(0);
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_PosColorTex);
    if (!prepareBuffers(count))
        return;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(kQuadBytes * m_vboOffset),
                    static_cast<GLsizeiptr>(kQuadBytes * count), quads);
    m_uploadedBytes += kQuadBytes * count;
    const size_t indexSize = m_indexQuads > kShortIndexQuads ? sizeof(GLuint) : sizeof(GLushort);
    const GLenum indexType = indexSize == sizeof(GLuint) ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    // Draws in chunks of at most m_indexQuads quads; moving the attribute pointers to each chunk's
    // first vertex lets the same index pattern, which starts at 0, serve every chunk.
    for (unsigned int done = 0; done < count;) {
        unsigned int n = count - done;
        if (n > m_indexQuads)
            n = m_indexQuads;
        const size_t base = kQuadBytes * (m_vboOffset + done);
        glVertexAttribPointer(kKTVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, kVertexBytes,
                              reinterpret_cast<const GLvoid*>(base));
        glVertexAttribPointer(
            kKTVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexBytes,
            reinterpret_cast<const GLvoid*>(base + offsetof(ktV3F_C4B_T2F, colors)));
        glVertexAttribPointer(
            kKTVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kVertexBytes,
            reinterpret_cast<const GLvoid*>(base + offsetof(ktV3F_C4B_T2F, texCoords)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), indexType, nullptr);
        g_uNumberOfDraws++;
        done += n;
    }
    m_vboOffset += count;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void KTRenderer::flush() {
    // The length is cleared and m_flushing is set before any GL call, so the state-cache calls
    // below, each of which runs ktFlushQuads, do not start a nested flush.
    if (m_count == 0 || m_flushing)
        return;
    m_flushing = true;
    const unsigned int count = m_count;
    m_count = 0;
    g_ktQueuedQuads = 0;
    m_program->use();
    // The batch's vertices are already in model-view space, so only the projection saved with the
    // batch remains to apply.
    m_program->setUniformsForBatch(m_projection);
    ktGLBlendFunc(m_blend.src, m_blend.dst);
    ktGLBindTexture2D(m_texture);
    submit(m_queue, count);
    m_flushing = false;
}

void KTRenderer::drawUnbatched(const ktV3F_C4B_T2F_Quad* quads, unsigned int count, GLuint texture,
                               KTGLProgram* program, const ktBlendFunc& blend,
                               const ktColor4B* color) {
    const ktV3F_C4B_T2F_Quad* source = quads;
    // A replacement colour needs a writable copy. The queue, emptied by the flush in drawQuads,
    // serves as scratch, and the identity matrix leaves the positions unchanged.
    if (color) {
        reserveQueue(count);
        if (count > m_queueCapacity)
            return;
        mxMat4 identity;
        mxMat4Identity(&identity);
        transformQuads(m_queue, quads, count, identity, color);
        source = m_queue;
    }
    m_flushing = true;
    program->use();
    program->setUniformsForBuiltins();
    ktGLBlendFunc(blend.src, blend.dst);
    ktGLBindTexture2D(texture);
    submit(source, count);
    m_flushing = false;
}

void KTRenderer::endFrame() {
    flush();
    m_lastFrameDraws = g_uNumberOfDraws;
}

void KTRenderer::purge() {
    // Queued quads are dropped, not drawn. The CPU queue keeps its memory, while zeroing m_vbo
    // makes the next prepareBuffers create both buffers, query the extension again and rebuild the
    // index pattern.
    m_count = 0;
    g_ktQueuedQuads = 0;
    m_program = nullptr;
    if (m_vbo)
        glDeleteBuffers(1, &m_vbo);
    if (m_ibo)
        glDeleteBuffers(1, &m_ibo);
    m_vbo = 0;
    m_ibo = 0;
    m_vboQuads = 0;
    m_vboOffset = 0;
    m_indexQuads = 0;
}

} // namespace kite
