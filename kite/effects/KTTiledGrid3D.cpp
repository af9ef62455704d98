/*
 * Builds and edits a mesh in which every cell owns four vertices, so neighbouring tiles can be
 * moved apart. calculateVertexPoints allocates the current-vertex, original-vertex,
 * texture-coordinate and index arrays and fills them one column at a time. tile and setTile read
 * and write a cell's current quad, and originalTile reads the copy taken at build time. reuse
 * copies the current vertices over the originals, and blit passes the arrays to drawMesh.
 */
#include "kite/effects/KTTiledGrid3D.h"

#include <cstdlib>
#include <cstring>

#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/textures/KTTexture2D.h"

namespace kite {

KTTiledGrid3D::KTTiledGrid3D() = default;

KTTiledGrid3D::~KTTiledGrid3D() {
    std::free(m_texCoordinates);
    std::free(m_vertices);
    std::free(m_originalVertices);
    std::free(m_indices);
}

KTTiledGrid3D* KTTiledGrid3D::create(const KTSize& gridSize) {
    return createGrid<KTTiledGrid3D>(gridSize);
}

KTTiledGrid3D* KTTiledGrid3D::create(const KTSize& gridSize, KTTexture2D* texture, bool flipped) {
    return createGrid<KTTiledGrid3D>(gridSize, texture, flipped);
}

unsigned int KTTiledGrid3D::getVertexCount() const {
    // Four vertices per tile, so a 4 x 3 grid has 48.
    return static_cast<unsigned int>(m_gridSize.width * m_gridSize.height * 4);
}

void KTTiledGrid3D::blit() {
    drawMesh(m_vertices, m_texCoordinates, m_indices);
}

void KTTiledGrid3D::calculateVertexPoints() {
    // Texture coordinates are divided by the full pixel size of the texture. The content height is
    // used only to mirror y when flipped.
    const float width = static_cast<float>(m_texture->getPixelsWide());
    const float height = static_cast<float>(m_texture->getPixelsHigh());
    const float imageH = m_texture->getContentSizeInPixels().height;
    const int cols = static_cast<int>(m_gridSize.width);
    const int rows = static_cast<int>(m_gridSize.height);
    const size_t tiles = static_cast<size_t>(cols) * static_cast<size_t>(rows);

    // Every array is freed and allocated again, so pointers taken earlier stop being valid.
    std::free(m_vertices);
    std::free(m_originalVertices);
    std::free(m_texCoordinates);
    std::free(m_indices);
    m_vertices = std::malloc(tiles * 4 * sizeof(ktVertex3F));
    m_originalVertices = std::malloc(tiles * 4 * sizeof(ktVertex3F));
    m_texCoordinates = std::malloc(tiles * 4 * sizeof(ktTex2F));
    m_indices = static_cast<GLushort*>(std::malloc(tiles * 6 * sizeof(GLushort)));

    GLfloat* vertArray = static_cast<GLfloat*>(m_vertices);
    GLfloat* texArray = static_cast<GLfloat*>(m_texCoordinates);
    // Columns outer and rows inner, so tile (x, y) starts at vertex (x * rows + y) * 4. tile,
    // originalTile and setTile use the same formula.
    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rows; ++y) {
            const float x1 = static_cast<float>(x) * m_step.x;
            const float x2 = x1 + m_step.x;
            const float y1 = static_cast<float>(y) * m_step.y;
            const float y2 = y1 + m_step.y;
            // The corners are stored in the order (x1,y1), (x2,y1), (x1,y2), (x2,y2).
            const float v[12] = {x1, y1, 0, x2, y1, 0, x1, y2, 0, x2, y2, 0};
            std::memcpy(vertArray, v, sizeof v);
            vertArray += 12;
            // When flipped, y is mirrored within the content height: with imageH 320, y1 = 0 maps
            // to 320 before it is divided by the pixel height.
            const float newY1 = m_isTextureFlipped ? imageH - y1 : y1;
            const float newY2 = m_isTextureFlipped ? imageH - y2 : y2;
            const float t[8] = {x1 / width, newY1 / height, x2 / width, newY1 / height,
                                x1 / width, newY2 / height, x2 / width, newY2 / height};
            std::memcpy(texArray, t, sizeof t);
            texArray += 8;
        }
    }
    for (size_t i = 0; i < tiles; ++i) {
        // Indices are 16-bit, so vertex numbers stay correct only while tiles * 4 fits in 65536.
        const GLushort base = static_cast<GLushort>(i * 4);
        // The triangles (0,1,2) and (1,2,3) together cover the tile's quad.
        const GLushort idx[6] = {base,
                                 static_cast<GLushort>(base + 1),
                                 static_cast<GLushort>(base + 2),
                                 static_cast<GLushort>(base + 1),
                                 static_cast<GLushort>(base + 2),
                                 static_cast<GLushort>(base + 3)};
        std::memcpy(&m_indices[i * 6], idx, sizeof idx);
    }
    // The originals start as a copy of the freshly built layout.
    std::memcpy(m_originalVertices, m_vertices, tiles * 4 * sizeof(ktVertex3F));
}

ktQuad3 KTTiledGrid3D::tile(const KTPoint& pos) {
    if (!contains(pos, 0))
        return ktQuad3{};
    // For a grid 3 rows high, pos (2, 1) gives (3*2 + 1) * 4 = 28. The sum is truncated as a
    // whole.
    const int idx = static_cast<int>(m_gridSize.height * pos.x + pos.y) * 4;
    ktQuad3 q;
    std::memcpy(&q, static_cast<ktVertex3F*>(m_vertices) + idx, sizeof q);
    return q;
}

ktQuad3 KTTiledGrid3D::originalTile(const KTPoint& pos) {
    if (!contains(pos, 0))
        return ktQuad3{};
    const int idx = static_cast<int>(m_gridSize.height * pos.x + pos.y) * 4;
    ktQuad3 q;
    std::memcpy(&q, static_cast<ktVertex3F*>(m_originalVertices) + idx, sizeof q);
    return q;
}

void KTTiledGrid3D::setTile(const KTPoint& pos, const ktQuad3& coords) {
    if (!contains(pos, 0))
        return;
    const int idx = static_cast<int>(m_gridSize.height * pos.x + pos.y) * 4;
    std::memcpy(static_cast<ktVertex3F*>(m_vertices) + idx, &coords, sizeof coords);
}

void KTTiledGrid3D::reuse() {
    // Each call takes a snapshot only while the counter is positive and then counts it down. Once
    // the counter reaches 0, the originals stay fixed.
    if (m_reuseGrid > 0) {
        std::memcpy(m_originalVertices, m_vertices, getVertexCount() * sizeof(ktVertex3F));
        --m_reuseGrid;
    }
}

} // namespace kite
