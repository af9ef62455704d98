#pragma once

#include "kite/nodes/KTNode.h"
#include "kite/nodes/KTRGBAProtocol.h"

namespace kite {

// The cascade arithmetic shared by every colour node: displayed = real x parent / 255,
// the product taken as an integer and truncated.
unsigned char ktCascadeChannel(unsigned char real, unsigned char parent);
ktColor3B ktCascadeColor(const ktColor3B& real, const ktColor3B& parent);
// Tells every child that implements the colour interface the new displayed opacity / colour.
void ktCascadeOpacityToChildren(KTNode* node, unsigned char displayedOpacity);
void ktCascadeColorToChildren(KTNode* node, const ktColor3B& displayedColor);
// The parent's displayed value when the parent cascades that property, else 255 / white.
unsigned char ktParentCascadeOpacity(KTNode* node);
ktColor3B ktParentCascadeColor(KTNode* node);

// Colour and opacity that can cascade into the children, on top of a node class (the node family
// and the layer family share the same rules).
template <class Base>
class KTRGBACascade : public Base, public KTRGBAProtocol {
public:
    unsigned char getOpacity() override { return m_realOpacity; }
    unsigned char getDisplayedOpacity() override { return m_displayedOpacity; }
    void setOpacity(unsigned char opacity) override {
        m_displayedOpacity = m_realOpacity = opacity;
        if (m_cascadeOpacityEnabled)
            updateDisplayedOpacity(ktParentCascadeOpacity(this));
    }
    void updateDisplayedOpacity(unsigned char parentOpacity) override {
        m_displayedOpacity = ktCascadeChannel(m_realOpacity, parentOpacity);
        if (m_cascadeOpacityEnabled)
            ktCascadeOpacityToChildren(this, m_displayedOpacity);
    }
    bool isCascadeOpacityEnabled() override { return m_cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override {
        m_cascadeOpacityEnabled = cascadeOpacityEnabled;
    }

    const ktColor3B& getColor() override { return m_realColor; }
    const ktColor3B& getDisplayedColor() override { return m_displayedColor; }
    void setColor(const ktColor3B& color) override {
        m_displayedColor = m_realColor = color;
        if (m_cascadeColorEnabled)
            updateDisplayedColor(ktParentCascadeColor(this));
    }
    void updateDisplayedColor(const ktColor3B& parentColor) override {
        m_displayedColor = ktCascadeColor(m_realColor, parentColor);
        if (m_cascadeColorEnabled)
            ktCascadeColorToChildren(this, m_displayedColor);
    }
    bool isCascadeColorEnabled() override { return m_cascadeColorEnabled; }
    void setCascadeColorEnabled(bool cascadeColorEnabled) override {
        m_cascadeColorEnabled = cascadeColorEnabled;
    }

    void setOpacityModifyRGB(bool value) override {}
    bool isOpacityModifyRGB() override { return false; }

protected:
    // Both opacities 255, both colours white.
    void resetColorAndOpacity() {
        m_displayedOpacity = m_realOpacity = 255;
        m_displayedColor = m_realColor = ktColor3B{255, 255, 255};
    }

    unsigned char m_displayedOpacity = 255;
    unsigned char m_realOpacity = 255;
    ktColor3B m_displayedColor{255, 255, 255};
    ktColor3B m_realColor{255, 255, 255};
    bool m_cascadeColorEnabled = false;
    bool m_cascadeOpacityEnabled = false;
};

} // namespace kite
