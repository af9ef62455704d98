#pragma once

#include "kite/base/KTCreator.h"
#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"
#include "kite/director/KTDirector.h"

namespace kite {

class KTGLProgram;
class KTGrabber;
class KTNode;
class KTTexture2D;

// A node drawn through a grid renders into the grid's texture between beforeDraw and afterDraw;
// the texture is then drawn as a mesh whose vertices the grid actions move.
class KTGridBase : public KTObject {
public:
    // An autoreleased grid of the given kind over a new window-sized texture, or null.
    template <typename Grid>
    static Grid* createGrid(const KTSize& gridSize) {
        return ktCreateWith<Grid>([&](Grid* grid) { return grid->initWithSize(gridSize); });
    }
    template <typename Grid>
    static Grid* createGrid(const KTSize& gridSize, KTTexture2D* texture, bool flipped) {
        return ktCreateWith<Grid>(
            [&](Grid* grid) { return grid->initWithSize(gridSize, texture, flipped); });
    }

public:
    ~KTGridBase() override;

    // Over a new texture of the window's size; false when it or its frame buffer cannot be made.
    bool initWithSize(const KTSize& gridSize);
    bool initWithSize(const KTSize& gridSize, KTTexture2D* texture, bool flipped);

    bool isActive() const { return m_active; }
    virtual void setActive(bool active);
    int getReuseGrid() const { return m_reuseGrid; }
    void setReuseGrid(int reuseGrid) { m_reuseGrid = reuseGrid; }
    const KTSize& getGridSize() const { return m_gridSize; }
    void setGridSize(const KTSize& gridSize) { m_gridSize = gridSize; }
    const KTPoint& getStep() const { return m_step; }
    bool isTextureFlipped() const { return m_isTextureFlipped; }
    void setTextureFlipped(bool flipped);
    KTTexture2D* getTexture() const { return m_texture; }

    virtual void beforeDraw();
    virtual void afterDraw(KTNode* target);
    virtual void blit() {}
    virtual void reuse() {}
    virtual void calculateVertexPoints() {}

    void set2DProjection();

protected:
    // Draws columns x rows cells of six indices over client-side vertex (3 floats) and texture
    // coordinate (2 floats) arrays with the grid's texture program.
    void drawMesh(const void* vertices, const void* texCoords, const unsigned short* indices);
    // Whether the grid point (or tile) lies inside the mesh.
    bool contains(const KTPoint& pos, int extra) const;

    bool m_active = false;
    int m_reuseGrid = 0;
    KTSize m_gridSize;
    KTTexture2D* m_texture = nullptr;
    KTPoint m_step;
    KTGrabber* m_grabber = nullptr;
    bool m_isTextureFlipped = false;
    KTGLProgram* m_shaderProgram = nullptr;
    ktDirectorProjection m_directorProjection = kKTDirectorProjection2D;
};

} // namespace kite
