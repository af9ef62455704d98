/*
 * Gives a batch node its own texture atlas, made in initWithTexture and released in the
 * destructor; systems write quads into it, and disableParticle hides one by collapsing its
 * corners.
 */
#include "kite/particles/KTParticleBatchNode.h"

#include "kite/base/KTCreator.h"
#include "kite/textures/KTTextureAtlas.h"

namespace kite {

KTParticleBatchNode::~KTParticleBatchNode() {
    if (m_textureAtlas)
        m_textureAtlas->release();
}

KTParticleBatchNode* KTParticleBatchNode::createWithTexture(KTTexture2D* texture,
                                                            unsigned int capacity) {
    return ktCreateWith<KTParticleBatchNode>(
        [&](KTParticleBatchNode* node) { return node->initWithTexture(texture, capacity); });
}

bool KTParticleBatchNode::initWithTexture(KTTexture2D* texture, unsigned int capacity) {
    if (!KTNode::init())
        return false;
    m_textureAtlas = new KTTextureAtlas();
    // On failure the atlas stays assigned, so the destructor still releases it.
    if (!m_textureAtlas->initWithTexture(texture, capacity))
        return false;
    return true;
}

KTTexture2D* KTParticleBatchNode::getTexture() {
    return m_textureAtlas ? m_textureAtlas->getTexture() : nullptr;
}

void KTParticleBatchNode::disableParticle(unsigned int particleIndex) {
    // Indices at or past the atlas capacity are ignored.
    if (!m_textureAtlas || particleIndex >= m_textureAtlas->getCapacity())
        return;
    ktV3F_C4B_T2F_Quad* quad = &m_textureAtlas->getQuads()[particleIndex];
    // Only x and y change, so all four corners meet at the origin and the quad has no area.
    quad->br.vertices.x = quad->br.vertices.y = 0;
    quad->tr.vertices.x = quad->tr.vertices.y = 0;
    quad->tl.vertices.x = quad->tl.vertices.y = 0;
    quad->bl.vertices.x = quad->bl.vertices.y = 0;
}

} // namespace kite
