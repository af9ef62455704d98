/*
 * Keeps a deformable mesh of grid cells over a texture. calculateVertexPoints allocates and fills
 * the vertex, texture-coordinate and index arrays and copies the vertices as the originals.
 * Effects read originalVertex and write setVertex, and blit draws the current vertices as indexed
 * triangles. Points are stored column by column: point (x, y) sits at x * (rows + 1) + y.
 */
#include "kite/effects/KTGrid3D.h"

#include <cstdlib>
#include <cstring>

#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/textures/KTTexture2D.h"

namespace kite {

KTGrid3D::KTGrid3D() = default;

KTGrid3D::~KTGrid3D() {
    std::free(m_texCoordinates);
    std::free(m_vertices);
    std::free(m_indices);
    std::free(m_originalVertices);
}

KTGrid3D* KTGrid3D::create(const KTSize& gridSize) {
    return createGrid<KTGrid3D>(gridSize);
}

KTGrid3D* KTGrid3D::create(const KTSize& gridSize, KTTexture2D* texture, bool flipped) {
    return createGrid<KTGrid3D>(gridSize, texture, flipped);
}

unsigned int KTGrid3D::getVertexCount() const {
    // A 10 x 8 grid, for example, has 11 * 9 = 99 points.
    return static_cast<unsigned int>((m_gridSize.width + 1) * (m_gridSize.height + 1));
}

void KTGrid3D::blit() {
    drawMesh(m_vertices, m_texCoordinates, m_indices);
}

void KTGrid3D::calculateVertexPoints() {
    const float width = static_cast<float>(m_texture->getPixelsWide());
    const float height = static_cast<float>(m_texture->getPixelsHigh());
    const float imageH = m_texture->getContentSizeInPixels().height;
    const int cols = static_cast<int>(m_gridSize.width);
    const int rows = static_cast<int>(m_gridSize.height);

    // The arrays are freed and made again on each call, so the grid size may change between calls.
    std::free(m_vertices);
    std::free(m_originalVertices);
    std::free(m_texCoordinates);
    std::free(m_indices);
    const size_t points = static_cast<size_t>(cols + 1) * static_cast<size_t>(rows + 1);
    m_vertices = std::malloc(points * sizeof(ktVertex3F));
    m_originalVertices = std::malloc(points * sizeof(ktVertex3F));
    m_texCoordinates = std::malloc(points * sizeof(ktTex2F));
    m_indices = static_cast<GLushort*>(
        std::malloc(static_cast<size_t>(cols) * static_cast<size_t>(rows) * 6 * sizeof(GLushort)));

    GLfloat* vertArray = static_cast<GLfloat*>(m_vertices);
    GLfloat* texArray = static_cast<GLfloat*>(m_texCoordinates);
    GLushort* idxArray = m_indices;

    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rows; ++y) {
            // Index blocks are laid out row by row, 6 indices per cell.
            const int idx = (y * cols) + x;
            const float x1 = static_cast<float>(x) * m_step.x;
            const float x2 = x1 + m_step.x;
            const float y1 = static_cast<float>(y) * m_step.y;
            const float y2 = y1 + m_step.y;
            const GLushort a = static_cast<GLushort>(x * (rows + 1) + y);
            const GLushort b = static_cast<GLushort>((x + 1) * (rows + 1) + y);
            const GLushort c = static_cast<GLushort>((x + 1) * (rows + 1) + (y + 1));
            const GLushort d = static_cast<GLushort>(x * (rows + 1) + (y + 1));
            // Two triangles, a b d and b c d, share the diagonal from b to d.
            const GLushort tempIdx[6] = {a, b, d, b, c, d};
            std::memcpy(&idxArray[6 * idx], tempIdx, 6 * sizeof(GLushort));

            // A corner shared by neighbouring cells is written by each of them with the same
            // values.
            const int l1[4] = {a * 3, b * 3, c * 3, d * 3};
            const ktVertex3F e = {x1, y1, 0};
            const ktVertex3F f = {x2, y1, 0};
            const ktVertex3F g = {x2, y2, 0};
            const ktVertex3F h = {x1, y2, 0};
            const ktVertex3F l2[4] = {e, f, g, h};
            const int tex1[4] = {a * 2, b * 2, c * 2, d * 2};
            const KTPoint tex2[4] = {KTPoint(x1, y1), KTPoint(x2, y1), KTPoint(x2, y2),
                                     KTPoint(x1, y2)};
            for (int i = 0; i < 4; ++i) {
                vertArray[l1[i]] = l2[i].x;
                vertArray[l1[i] + 1] = l2[i].y;
                vertArray[l1[i] + 2] = l2[i].z;
                // Coordinates are divided by the texture's full pixel size, so content smaller
                // than the texture maps to less than 1. When flipped, y is measured from the
                // content height: with content height 100 and texture height 128, y = 0 gives 100
                // / 128.
                texArray[tex1[i]] = tex2[i].x / width;
                texArray[tex1[i] + 1] =
                    m_isTextureFlipped ? (imageH - tex2[i].y) / height : tex2[i].y / height;
            }
        }
    }
    // Snapshot of the flat mesh that effects read through originalVertex.
    std::memcpy(m_originalVertices, m_vertices, points * sizeof(ktVertex3F));
}

ktVertex3F KTGrid3D::vertex(const KTPoint& pos) {
    // A position that contains rejects gives a zero vertex.
    if (!contains(pos, 1))
        return ktVertex3F{0, 0, 0};
    // With rows = 2, point (1, 2) is point 5, whose floats sit at 15 to 17.
    const int index = static_cast<int>(pos.x * (m_gridSize.height + 1) + pos.y) * 3;
    const float* v = static_cast<float*>(m_vertices);
    return ktVertex3F{v[index], v[index + 1], v[index + 2]};
}

ktVertex3F KTGrid3D::originalVertex(const KTPoint& pos) {
    if (!contains(pos, 1))
        return ktVertex3F{0, 0, 0};
    const int index = static_cast<int>(pos.x * (m_gridSize.height + 1) + pos.y) * 3;
    const float* v = static_cast<float*>(m_originalVertices);
    return ktVertex3F{v[index], v[index + 1], v[index + 2]};
}

void KTGrid3D::setVertex(const KTPoint& pos, const ktVertex3F& vertex) {
    if (!contains(pos, 1))
        return;
    const int index = static_cast<int>(pos.x * (m_gridSize.height + 1) + pos.y) * 3;
    float* v = static_cast<float*>(m_vertices);
    v[index] = vertex.x;
    v[index + 1] = vertex.y;
    v[index + 2] = vertex.z;
}

// While m_reuseGrid is positive, each call makes the current vertices the new originals, so the
// next effect starts from the deformed mesh; each call uses up one count.
void KTGrid3D::reuse() {
    if (m_reuseGrid > 0) {
        std::memcpy(m_originalVertices, m_vertices, getVertexCount() * sizeof(ktVertex3F));
        --m_reuseGrid;
    }
}

} // namespace kite
