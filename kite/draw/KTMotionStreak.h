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

    void setBlendFunc(ktBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    ktBlendFunc getBlendFunc() override { return m_blendFunc; }
    KTTexture2D* getTexture() override { return m_texture; }
    void setTexture(KTTexture2D* texture) override;

    bool isFastMode() const { return m_fastMode; }
    void setFastMode(bool fastMode) { m_fastMode = fastMode; }
    unsigned int getPointCount() const { return m_nuPoints; }
    unsigned int getMaxPoints() const { return m_maxPoints; }
    float getFadeDelta() const { return m_fadeDelta; }
    float getMinSeg() const { return m_minSeg; }
    // Remaining life of point i, 1 down to 0, and the alpha byte of its vertices.
    float getPointState(unsigned int i) const { return m_pointState[i]; }
    unsigned char getPointAlpha(unsigned int i) const { return m_colorPointer[i * 8 + 3]; }

protected:
    bool m_fastMode = false;
    bool m_startingPositionInitialized = false;
    KTTexture2D* m_texture = nullptr;
    ktBlendFunc m_blendFunc{0x0302, 0x0303};
    KTPoint m_positionR;
    float m_stroke = 0.0f;
    float m_fadeDelta = 0.0f;
    float m_minSeg = 0.0f;
    unsigned int m_maxPoints = 0;
    unsigned int m_nuPoints = 0;
    unsigned int m_previousNuPoints = 0;
    KTPoint* m_pointVertexes = nullptr;
    float* m_pointState = nullptr;
    ktVertex2F* m_vertices = nullptr;
    unsigned char* m_colorPointer = nullptr;
    ktTex2F* m_texCoords = nullptr;
};

} // namespace kite
