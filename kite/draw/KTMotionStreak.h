#pragma once

#include "kite/nodes/KTNodeRGBA.h"
#include "kite/shaders/KTTypes.h"
#include "kite/sprites/KTTextureProtocol.h"

namespace kite {

class KTTexture2D;

// A fading textured ribbon behind a moving point: set its position every frame and the points
// recorded fade out over the fade time.
class KTMotionStreak : public KTNodeRGBA, public KTTextureProtocol {
public:
    KTMotionStreak();
    ~KTMotionStreak() override;

    static KTMotionStreak* create(float fade, float minSeg, float stroke, const ktColor3B& color,
                                  const char* path);
    static KTMotionStreak* create(float fade, float minSeg, float stroke, const ktColor3B& color,
                                  KTTexture2D* texture);
    bool initWithFade(float fade, float minSeg, float stroke, const ktColor3B& color,
                      KTTexture2D* texture);

    // Moves the head the streak follows; the node itself stays at its parent's origin.
    void setPosition(const KTPoint& position) override;
    using KTNode::setPosition;
    void update(float delta) override;
    void draw() override;

    void setOpacity(unsigned char opacity) override {}
    unsigned char getOpacity() override { return 0; }
    void setOpacityModifyRGB(bool value) override {}
    bool isOpacityModifyRGB() override { return false; }

    void setBlendFunc(ktBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    ktBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    KTTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(KTTexture2D* texture) override;

    bool isFastMode() const { return m_bFastMode; }
    void setFastMode(bool fastMode) { m_bFastMode = fastMode; }
    unsigned int getPointCount() const { return m_uNuPoints; }
    unsigned int getMaxPoints() const { return m_uMaxPoints; }
    float getFadeDelta() const { return m_fFadeDelta; }
    float getMinSeg() const { return m_fMinSeg; }
    // Remaining life of point i, 1 down to 0, and the alpha byte of its vertices.
    float getPointState(unsigned int i) const { return m_pPointState[i]; }
    unsigned char getPointAlpha(unsigned int i) const { return m_pColorPointer[i * 8 + 3]; }

protected:
    bool m_bFastMode = false;
    bool m_bStartingPositionInitialized = false;
    KTTexture2D* m_pTexture = nullptr;
    ktBlendFunc m_tBlendFunc{0x0302, 0x0303};
    KTPoint m_tPositionR;
    float m_fStroke = 0.0f;
    float m_fFadeDelta = 0.0f;
    float m_fMinSeg = 0.0f;
    unsigned int m_uMaxPoints = 0;
    unsigned int m_uNuPoints = 0;
    unsigned int m_uPreviousNuPoints = 0;
    KTPoint* m_pPointVertexes = nullptr;
    float* m_pPointState = nullptr;
    ktVertex2F* m_pVertices = nullptr;
    unsigned char* m_pColorPointer = nullptr;
    ktTex2F* m_pTexCoords = nullptr;
};

} // namespace kite
