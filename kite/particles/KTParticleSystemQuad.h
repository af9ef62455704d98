#pragma once

#include "kite/particles/KTParticleSystem.h"
#include "kite/platform/KTGL.h"

namespace kite {

// The drawable particle system: one textured quad per particle slot, all live ones drawn with
// one indexed call. In a particle batch node it writes into the batch node's atlas instead.
class KTParticleSystemQuad : public KTParticleSystem {
public:
    KTParticleSystemQuad() = default;
    ~KTParticleSystemQuad() override;

    static KTParticleSystemQuad* create(const char* plistFile);
    static KTParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    bool allocMemory();
    void initIndices();
    void setupVBOandVAO();
    void initTexCoordsWithRect(const KTRect& rect);
    void setTextureWithRect(KTTexture2D* texture, const KTRect& rect);

    void setTexture(KTTexture2D* texture) override;
    void updateQuadWithParticle(sKTParticle* particle, const KTPoint& newPosition) override;
    void postStep() override;
    void draw() override;
    void setBatchNode(KTParticleBatchNode* batchNode) override;
    void setTotalParticles(unsigned int count) override;

    ktV3F_C4B_T2F_Quad* getQuads() { return m_quads; }
    GLushort* getIndices() { return m_indices; }
    GLuint getVAOName() const { return m_vaoName; }

private:
    void bindVertexLayout();

    ktV3F_C4B_T2F_Quad* m_quads = nullptr;
    GLushort* m_indices = nullptr;
    GLuint m_vaoName = 0;
    GLuint m_buffersVBO[2] = {0, 0};
};

} // namespace kite
