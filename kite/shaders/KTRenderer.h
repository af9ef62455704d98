#pragma once

// The frame's quad batch. Nodes that draw textured quads (sprites, batch nodes, atlas labels,
// particles, armature skins) hand them to drawQuads in their node space; the renderer moves
// them into the batch's space with the current model-view matrix and keeps appending while
// the texture, program, blend function and projection stay the same. What is queued is drawn
// as one indexed draw from a streamed vertex buffer when any of them changes, when anything
// else touches GL state through the state cache (a node drawing itself with raw GL calls
// ktGLUseProgram and friends first), when a node changes stencil, scissor, viewport or frame
// buffer (those call ktFlushQuads), and at the end of the frame. Tile-map layers, large and
// seldom changed, keep their quads in their atlas's own buffer instead and draw it after a
// flush. Main thread only.

#include <cstddef>

#include "kite/math/mat4.h"
#include "kite/platform/KTGL.h"
#include "kite/shaders/KTTypes.h"

namespace kite {

class KTGLProgram;

class KTRenderer {
public:
    static KTRenderer* getInstance();

    // Draws `count` quads given in the current model-view space. Quads of a program that is
    // not batchable (custom uniforms) are drawn at once with the node's matrices. When
    // `color` is given, it replaces every vertex colour.
    void drawQuads(const ktV3F_C4B_T2F_Quad* quads, unsigned int count, GLuint texture,
                   KTGLProgram* program, const ktBlendFunc& blend,
                   const ktColor4B* color = nullptr);

    // Draws what is queued.
    void flush();
    // Draws what is queued and starts a new frame's draw count (the director calls it before
    // presenting).
    void endFrame();

    // Off: every drawQuads call is drawn on its own (for comparisons).
    void setBatching(bool on) { m_batching = on; }
    bool isBatching() const { return m_batching; }

    // Draw calls of the last finished frame.
    unsigned int getLastFrameDraws() const { return m_lastFrameDraws; }
    // Quads queued and not yet drawn.
    unsigned int getPendingQuads() const { return m_count; }
    // Times the streamed vertex buffer wrapped and was orphaned.
    unsigned int getStreamOrphans() const { return m_streamOrphans; }
    // Vertex bytes uploaded for drawing so far: the batch's stream and the changed quads of every
    // atlas that draws from its own buffer.
    unsigned long long getUploadedBytes() const { return m_uploadedBytes; }
    void countUpload(size_t bytes) { m_uploadedBytes += bytes; }

    // Forgets the GL objects (the context is gone or about to go) and what is queued.
    void purge();

    KTRenderer(const KTRenderer&) = delete;
    KTRenderer& operator=(const KTRenderer&) = delete;

private:
    KTRenderer();

    void reserveQueue(unsigned int quads);
    bool prepareBuffers(unsigned int quads);
    // Uploads quads into the stream buffer and draws them with the program already set up.
    void submit(const ktV3F_C4B_T2F_Quad* quads, unsigned int count);
    void drawUnbatched(const ktV3F_C4B_T2F_Quad* quads, unsigned int count, GLuint texture,
                       KTGLProgram* program, const ktBlendFunc& blend, const ktColor4B* color);

    ktV3F_C4B_T2F_Quad* m_queue = nullptr;
    unsigned int m_queueCapacity = 0;
    unsigned int m_count = 0;

    GLuint m_texture = 0;
    KTGLProgram* m_program = nullptr;
    ktBlendFunc m_blend{0, 0};
    mxMat4 m_projection{};

    GLuint m_vbo = 0;
    GLuint m_ibo = 0;
    unsigned int m_vboQuads = 0;
    unsigned int m_vboOffset = 0;
    unsigned int m_indexQuads = 0;
    bool m_wideIndices = false;
    bool m_flushing = false;
    bool m_batching = true;
    unsigned int m_lastFrameDraws = 0;
    unsigned int m_streamOrphans = 0;
    unsigned long long m_uploadedBytes = 0;
};

// Quads queued; the GL state cache flushes before it changes state while any are.
extern unsigned int g_ktQueuedQuads;

// Draws the queued quads, if any. Code that changes GL state outside the state cache
// (stencil, scissor, viewport, frame buffer, clears, read-backs) calls it first.
inline void ktFlushQuads() {
    if (g_ktQueuedQuads)
        KTRenderer::getInstance()->flush();
}

} // namespace kite
