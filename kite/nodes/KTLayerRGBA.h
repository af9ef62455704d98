#pragma once

#include "kite/nodes/KTLayer.h"
#include "kite/nodes/KTRGBAProtocol.h"

namespace kite {

// A layer with colour and opacity that can cascade into its children.
class KTLayerRGBA : public KTLayer, public KTRGBAProtocol {
public:
    KTLayerRGBA();
    ~KTLayerRGBA() override;

    static KTLayerRGBA* create();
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
    bool m_cascadeOpacityEnabled = false;
    bool m_cascadeColorEnabled = false;
};

} // namespace kite
