#pragma once

#include <string>

#include "kite/base/KTGeometry.h"
#include "kite/shaders/KTTypes.h"

namespace kite {

// What a text texture is rendered from: font, box, alignment and the fill,
// shadow and stroke looks.
struct _ktFontDefinition {
    std::string m_fontName;
    int m_fontSize = 0;
    int m_alignment = 1;     // 0 left, 1 centre, else right
    int m_vertAlignment = 0; // 0 top, 1 centre, 2 bottom
    KTSize m_dimensions;
    ktColor3B m_fontFillColor = {255, 255, 255};
    bool m_shadowEnabled = false;
    KTSize m_shadowOffset;
    float m_shadowBlur = 0;
    float m_shadowOpacity = 0;
    bool m_strokeEnabled = false;
    ktColor3B m_strokeColor = {0, 0, 0};
    float m_strokeSize = 0;
};

typedef _ktFontDefinition ktFontDefinition;

} // namespace kite
