#pragma once

#include "kite/effects/KTGridBase.h"
#include "kite/platform/KTGL.h"
#include "kite/shaders/KTTypes.h"

namespace kite {

// A mesh of independent tiles, four vertices each, so tiles can move apart.
class KTTiledGrid3D : public KTGridBase {
public:
    KTTiledGrid3D();
    ~KTTiledGrid3D() override;

    static KTTiledGrid3D* create(const KTSize& gridSize);
    static KTTiledGrid3D* create(const KTSize& gridSize, KTTexture2D* texture, bool flipped);

    // Tiles outside the mesh read as zero and are not written.
    ktQuad3 tile(const KTPoint& pos);
    ktQuad3 originalTile(const KTPoint& pos);
    void setTile(const KTPoint& pos, const ktQuad3& coords);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    unsigned int getVertexCount() const;

protected:
    GLvoid* m_texCoordinates = nullptr;
    GLvoid* m_vertices = nullptr;
    GLvoid* m_originalVertices = nullptr;
    GLushort* m_indices = nullptr;
};

} // namespace kite
