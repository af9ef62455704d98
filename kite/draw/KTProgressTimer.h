/*
 * Declares a node that shows part of a sprite by a percentage. It holds the sprite, a vertex block
 * and the settings that shape the revealed part; the source file rebuilds vertices when the
 * percentage changes and draws them.
 */
#pragma once

#include "kite/nodes/KTNodeRGBA.h"
#include "kite/shaders/KTTypes.h"

namespace kite {

class KTSprite;

enum KTProgressTimerType {
    kKTProgressTimerTypeRadial = 0,
    kKTProgressTimerTypeBar = 1,
};

// Shows part of a sprite by a percentage: radially around a midpoint, or as a bar growing from it.
class KTProgressTimer : public KTNodeRGBA {
public:
    KTProgressTimer();
    ~KTProgressTimer() override;

    static KTProgressTimer* create(KTSprite* sprite);
    bool initWithSprite(KTSprite* sprite);

    KTProgressTimerType getType() const { return m_type; }
    float getPercentage() const { return m_percentage; }
    KTSprite* getSprite() const { return m_sprite; }
    bool isReverseDirection() const { return m_reverseDirection; }
    int getVertexCount() const { return m_vertexDataCount; }
    // Null whenever the count is 0, even though the block itself is still kept.
    const ktV2F_C4B_T2F* getVertexData() const {
        return m_vertexDataCount ? m_vertexData : nullptr;
    }

    void setPercentage(float percentage);
    void setSprite(KTSprite* sprite);
    void setType(KTProgressTimerType type);
    void setReverseDirection(bool reverse);
    void setAnchorPoint(const KTPoint& anchorPoint) override;

    virtual KTPoint getMidpoint() { return m_midpoint; }
    virtual void setMidpoint(const KTPoint& point);
    // Per axis, how much the bar's extent follows the percentage: 1 follows it fully and 0 keeps
    // that axis full.
    virtual KTPoint getBarChangeRate() const { return m_barChangeRate; }
    virtual void setBarChangeRate(const KTPoint& rate) { m_barChangeRate = rate; }

    void draw() override;
    void setColor(const ktColor3B& color) override;
    const ktColor3B& getColor() override;
    void setOpacity(unsigned char opacity) override;
    unsigned char getOpacity() override;

protected:
    ktTex2F textureCoordFromAlphaPoint(KTPoint alpha);
    ktVertex2F vertexFromAlphaPoint(KTPoint alpha);
    void updateProgress();
    void updateBar();
    void updateRadial();
    void updateColor();
    KTPoint boundaryTexCoord(char index);
    bool allocateVertices(int count);
    void freeVertices();

    KTProgressTimerType m_type = kKTProgressTimerTypeRadial;
    float m_percentage = 0.0f;
    KTSprite* m_sprite = nullptr;
    // 0 means there are no usable vertices; otherwise the count is at most 8.
    int m_vertexDataCount = 0;
    // Block of 8 made by calloc once and freed only in the destructor.
    ktV2F_C4B_T2F* m_vertexData = nullptr;
    // A point in the sprite's unit square: the centre of the radial fill and the point the bar
    // grows from.
    KTPoint m_midpoint;
    KTPoint m_barChangeRate;
    bool m_reverseDirection = false;
};

} // namespace kite
