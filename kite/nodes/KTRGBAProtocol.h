/*
 * Every member is pure virtual, so each implementing node supplies its own and displayed colour
 * and opacity, the opacity-modifies-RGB flag, and the two cascade switches with their update
 * calls.
 */
#pragma once

#include "kite/shaders/KTTypes.h"

namespace kite {

// Colour and opacity of a node, optionally cascading into its children.
class KTRGBAProtocol {
public:
    virtual ~KTRGBAProtocol() = default;

    virtual void setColor(const ktColor3B& color) = 0;
    virtual const ktColor3B& getColor() = 0;
    virtual const ktColor3B& getDisplayedColor() = 0;
    virtual unsigned char getDisplayedOpacity() = 0;
    virtual unsigned char getOpacity() = 0;
    virtual void setOpacity(unsigned char opacity) = 0;
    virtual void setOpacityModifyRGB(bool value) = 0;
    virtual bool isOpacityModifyRGB() = 0;
    virtual bool isCascadeColorEnabled() = 0;
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled) = 0;
    // Takes a colour from outside the node, next to setColor's own colour; the interface leaves
    // how the two combine to the implementer.
    virtual void updateDisplayedColor(const ktColor3B& color) = 0;
    virtual bool isCascadeOpacityEnabled() = 0;
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) = 0;
    virtual void updateDisplayedOpacity(unsigned char opacity) = 0;
};

} // namespace kite
