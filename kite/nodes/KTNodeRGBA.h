#pragma once

#include "kite/nodes/KTNode.h"
#include "kite/nodes/KTRGBAProtocol.h"

namespace kite {

// A node with colour and opacity that can cascade into its children.
class KTNodeRGBA : public KTNode, public KTRGBAProtocol {
public:
    KTNodeRGBA();
    ~KTNodeRGBA() override;

    static KTNodeRGBA* create();
    bool init() override;

    unsigned char getOpacity() override;
    unsigned char getDisplayedOpacity() override;
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    bool isCascadeOpacityEnabled() override;
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override;

    const ktColor3B& getColor() override;
    const ktColor3B& getDisplayedColor() override;
    void setColor(const ktColor3B& color) override;
    void updateDisplayedColor(const ktColor3B& parentColor) override;
    bool isCascadeColorEnabled() override;
    void setCascadeColorEnabled(bool cascadeColorEnabled) override;

    void setOpacityModifyRGB(bool value) override {}
    bool isOpacityModifyRGB() override { return false; }

protected:
    unsigned char m_displayedOpacity = 255;
    unsigned char m_realOpacity = 255;
    ktColor3B m_displayedColor{255, 255, 255};
    ktColor3B m_realColor{255, 255, 255};
    bool m_cascadeColorEnabled = false;
    bool m_cascadeOpacityEnabled = false;
};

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

} // namespace kite
