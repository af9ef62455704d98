#pragma once

#include "kite/nodes/KTNode.h"
#include "kite/platform/KTGL.h"
#include "kite/shaders/KTTypes.h"

namespace kite {

// Keeps a growing buffer of coloured triangles and draws them all in one call.
class KTDrawNode : public KTNode {
public:
    KTDrawNode();
    ~KTDrawNode() override;

    static KTDrawNode* create();
    bool init() override;
    void draw() override;

    // A filled polygon (at least 3 points) with an optional antialiased border.
    void drawPolygon(const KTPoint* verts, unsigned int count, const ktColor4F& fillColor,
                     float borderWidth, const ktColor4F& borderColor);
    // Drops every shape; the buffer and GL objects stay.
    void clear();

    ktBlendFunc getBlendFunc() const { return m_blendFunc; }
    void setBlendFunc(const ktBlendFunc& blendFunc) { m_blendFunc = blendFunc; }
    unsigned int getVertexCount() const { return static_cast<unsigned int>(m_bufferCount); }
    unsigned int getCapacity() const { return m_bufferCapacity; }

protected:
    bool ensureCapacity(unsigned int count);
    void describeAttributes();

    GLuint m_vao = 0;
    GLuint m_vbo = 0;
    unsigned int m_bufferCapacity = 0;
    int m_bufferCount = 0;
    ktV2F_C4B_T2F* m_buffer = nullptr;
    ktBlendFunc m_blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    bool m_dirty = false;
};

} // namespace kite
