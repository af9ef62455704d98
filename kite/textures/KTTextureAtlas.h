#pragma once

#include <cstddef>

#include "kite/base/KTObject.h"
#include "kite/platform/KTGL.h"
#include "kite/shaders/KTTypes.h"

namespace kite {

class KTTexture2D;

// Quads sharing one texture, kept in a vertex buffer with a fixed index
// pattern; any leading run of them draws with one indexed draw call.
class KTTextureAtlas : public KTObject {
public:
    KTTextureAtlas();
    ~KTTextureAtlas() override;

    static KTTextureAtlas* createWithTexture(KTTexture2D* texture, unsigned int capacity);
    bool initWithTexture(KTTexture2D* texture, unsigned int capacity);

    // Index must be below the capacity.
    void updateQuad(const ktV3F_C4B_T2F_Quad* quad, unsigned int index);
    // Needs total < capacity and index <= total.
    void insertQuad(const ktV3F_C4B_T2F_Quad* quad, unsigned int index);
    // Index must be below total.
    void removeQuadAtIndex(unsigned int index);
    void removeAllQuads();
    void increaseTotalQuadsWith(unsigned int amount);
    bool resizeCapacity(unsigned int newCapacity);

    void drawQuads();
    void drawNumberOfQuads(unsigned int n, unsigned int start = 0);

    virtual unsigned int getTotalQuads() { return m_totalQuads; }
    virtual unsigned int getCapacity() { return m_capacity; }
    virtual KTTexture2D* getTexture() { return m_texture; }
    virtual void setTexture(KTTexture2D* texture);
    // For direct writing: marks the atlas dirty.
    virtual ktV3F_C4B_T2F_Quad* getQuads();
    // For reading: the atlas stays clean.
    const ktV3F_C4B_T2F_Quad* peekQuads() const { return m_quads; }
    virtual void setQuads(ktV3F_C4B_T2F_Quad* quads) {
        m_quads = quads;
        markAllDirty();
    }

    // The 16-bit indices; null while the atlas uses 32-bit ones.
    const GLushort* getIndices() const {
        return m_wideIndices ? nullptr : static_cast<const GLushort*>(m_indices);
    }
    // The 32-bit indices; null while the atlas uses 16-bit ones.
    const GLuint* getWideIndices() const {
        return m_wideIndices ? static_cast<const GLuint*>(m_indices) : nullptr;
    }
    // Capacities above what 16-bit indices address use 32-bit ones.
    bool usesWideIndices() const { return m_wideIndices; }
    bool isDirty() const { return m_dirty; }
    // Largest capacity the 16-bit indices can address.
    static const unsigned int kMaxCapacity = 16384;
    // Largest capacity with 32-bit indices.
    static const unsigned int kMaxWideCapacity = 1u << 22;
    // Largest capacity the current GL context allows: kMaxWideCapacity where it offers 32-bit
    // indices (GL_OES_element_index_uint), else kMaxCapacity.
    static unsigned int maxCapacity();

    KTTextureAtlas(const KTTextureAtlas&) = delete;
    KTTextureAtlas& operator=(const KTTextureAtlas&) = delete;

private:
    // Widens the range of quads the next draw uploads.
    void markDirty(unsigned int from, unsigned int to);
    void markAllDirty() { markDirty(0, m_capacity); }
    void setupIndices(unsigned int from);
    size_t indexBytes() const;
    void setupVBOandVAO();
    void mapBuffers();
    void bindVertexLayout();

    // GLushort or GLuint elements, as m_wideIndices says.
    void* m_indices;
    bool m_wideIndices = false;
    GLuint m_vaoName;
    GLuint m_buffersVBO[2];
    bool m_dirty;
    unsigned int m_dirtyFrom = 0;
    unsigned int m_dirtyTo = 0;
    unsigned int m_totalQuads;
    unsigned int m_capacity;
    KTTexture2D* m_texture;
    ktV3F_C4B_T2F_Quad* m_quads;
};

} // namespace kite
