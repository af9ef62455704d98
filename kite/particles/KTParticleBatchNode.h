#pragma once

#include "kite/nodes/KTNode.h"

namespace kite {

class KTTexture2D;
class KTTextureAtlas;

// Holds the atlas batched particle systems write their quads into. Only what the systems
// call is here: its texture, its atlas and hiding one quad.
class KTParticleBatchNode : public KTNode {
public:
    KTParticleBatchNode() = default;
    ~KTParticleBatchNode() override;

    static KTParticleBatchNode* createWithTexture(KTTexture2D* texture, unsigned int capacity);
    bool initWithTexture(KTTexture2D* texture, unsigned int capacity);

    KTTexture2D* getTexture();
    KTTextureAtlas* getTextureAtlas() { return m_textureAtlas; }
    // Moves the quad at the index to the origin so it draws nothing.
    void disableParticle(unsigned int particleIndex);

private:
    KTTextureAtlas* m_textureAtlas = nullptr;
};

} // namespace kite
