#pragma once

#include "kite/effects/KTGridBase.h"
#include "kite/platform/KTGL.h"
#include "kite/shaders/KTTypes.h"

namespace kite {

// A continuous mesh of (columns + 1) x (rows + 1) shared vertices.
class KTGrid3D : public KTGridBase {
public:
    KTGrid3D();
    ~KTGrid3D() override;

    static KTGrid3D* create(const KTSize& gridSize);
    static KTGrid3D* create(const KTSize& gridSize, KTTexture2D* texture, bool flipped);

    // Points outside the mesh read as zero and are not written.
    ktVertex3F vertex(const KTPoint& pos);
    ktVertex3F originalVertex(const KTPoint& pos);
    void setVertex(const KTPoint& pos, const ktVertex3F& vertex);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    unsigned int getVertexCount() const;
    const GLushort* getIndices() const { return m_indices; }

protected:
    GLvoid* m_texCoordinates = nullptr;
    GLvoid* m_vertices = nullptr;
    GLvoid* m_originalVertices = nullptr;
    GLushort* m_indices = nullptr;
};

} // namespace kite
