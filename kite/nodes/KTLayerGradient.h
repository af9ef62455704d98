/*
 * Declares the gradient layer. It adds an end colour, per-end opacities, a direction vector and a
 * compression flag to a colour layer, and overrides updateColor to blend between the ends. The
 * using declaration keeps the base single-colour initWithColor overloads visible beside the
 * two-colour ones, which would otherwise hide them.
 */
#pragma once

#include "kite/nodes/KTLayerColor.h"

namespace kite {

// A colour layer whose rectangle shades from the start colour (the layer's own) to the end
// colour along a vector.
class KTLayerGradient : public KTLayerColor {
public:
    KTLayerGradient();
    ~KTLayerGradient() override;

    static KTLayerGradient* create();
    static KTLayerGradient* create(const ktColor4B& start, const ktColor4B& end);
    static KTLayerGradient* create(const ktColor4B& start, const ktColor4B& end, const KTPoint& v);

    bool init() override;
    virtual bool initWithColor(const ktColor4B& start, const ktColor4B& end);
    virtual bool initWithColor(const ktColor4B& start, const ktColor4B& end, const KTPoint& v);
    using KTLayerColor::initWithColor;

    virtual const ktColor3B& getStartColor();
    virtual void setStartColor(const ktColor3B& color);
    virtual const ktColor3B& getEndColor();
    virtual void setEndColor(const ktColor3B& color);
    virtual unsigned char getStartOpacity();
    virtual void setStartOpacity(unsigned char opacity);
    virtual unsigned char getEndOpacity();
    virtual void setEndOpacity(unsigned char opacity);
    virtual const KTPoint& getVector();
    virtual void setVector(const KTPoint& vector);
    virtual void setCompressedInterpolation(bool compress);
    virtual bool isCompressedInterpolation();

    void updateColor() override;

protected:
    ktColor3B m_endColor{0, 0, 0};
    unsigned char m_startOpacity = 0;
    unsigned char m_endOpacity = 0;
    // Direction from start to end in the layer's plane; its length is divided out, and only a zero
    // length turns the blend off.
    KTPoint m_alongVector;
    // When set, the corner weights are stretched to span the full 0..1 range.
    bool m_compressedInterpolation = false;
};

} // namespace kite
