#pragma once

#include "kite/nodes/KTNode.h"

namespace kite {

// Draws its children only inside (or, inverted, only outside) the shape its stencil node draws,
// using one bit of the stencil buffer per nesting level.
class KTClippingNode : public KTNode {
public:
    KTClippingNode();
    ~KTClippingNode() override;

    static KTClippingNode* create();
    static KTClippingNode* create(KTNode* stencil);

    bool init() override;
    virtual bool init(KTNode* stencil);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit() override;

    KTNode* getStencil() const { return m_stencil; }
    void setStencil(KTNode* stencil);
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }

    // Stencil bits read at the first init (-1 before), and the warning given past the limit.
    static int getStencilBits();
    static const char* getNestingWarning();

protected:
    KTNode* m_stencil = nullptr;
    float m_alphaThreshold = 0.0f;
    bool m_inverted = false;
};

} // namespace kite
