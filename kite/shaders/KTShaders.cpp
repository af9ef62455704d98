/*
 * Holds the GLSL ES source text of the built-in programs as raw-string constants that
 * KTShaderCache pairs into vertex and fragment stages. The vertex shaders transform the position
 * by KT_MVPMatrix and forward colour and texture coordinates as varyings. The fragment shaders
 * differ in how they combine vertex colour, texture and uniforms. Two entries are aliases that
 * point at another shader's text instead of holding their own.
 */
#include "kite/shaders/KTShaders.h"

namespace kite {

const char* ktPositionTextureColor_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

void main()
{
    gl_Position = KT_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// The vertex colour modulates every texel channel, alpha included.
const char* ktPositionTextureColor_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D KT_Texture0;

void main()
{
    gl_FragColor = v_fragmentColor * texture2D(KT_Texture0, v_texCoord);
}
)";

const char* ktPositionTextureColorAlphaTest_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D KT_Texture0;
uniform float KT_alpha_value;

void main()
{
    vec4 texColor = texture2D(KT_Texture0, v_texCoord);
    if (texColor.a <= KT_alpha_value)
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

const char* ktPositionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;

varying lowp vec4 v_fragmentColor;

void main()
{
    gl_Position = KT_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* ktPositionColor_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

const char* ktPositionTexture_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

varying mediump vec2 v_texCoord;

void main()
{
    gl_Position = KT_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* ktPositionTexture_frag = R"(
precision lowp float;

varying vec2 v_texCoord;
uniform sampler2D KT_Texture0;

void main()
{
    gl_FragColor = texture2D(KT_Texture0, v_texCoord);
}
)";

// Shares the plain textured vertex shader; colour comes from the u_color uniform in the fragment
// stage instead of from a vertex attribute.
const char* ktPositionTexture_uColor_vert = ktPositionTexture_vert;

const char* ktPositionTexture_uColor_frag = R"(
precision lowp float;

uniform vec4 u_color;
varying vec2 v_texCoord;
uniform sampler2D KT_Texture0;

void main()
{
    gl_FragColor = texture2D(KT_Texture0, v_texCoord) * u_color;
}
)";

const char* ktPositionTextureA8Color_vert = ktPositionTextureColor_vert;

// The texture's alpha scales the vertex alpha, while the colour channels come only from the
// vertex.
const char* ktPositionTextureA8Color_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D KT_Texture0;

void main()
{
    gl_FragColor = vec4(v_fragmentColor.rgb,
                        v_fragmentColor.a * texture2D(KT_Texture0, v_texCoord).a);
}
)";

// Colour and point size come from uniforms, so every vertex of one draw gets the same colour;
// gl_PointSize matters only when drawing points.
const char* ktPosition_uColor_vert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;

varying lowp vec4 v_fragmentColor;

void main()
{
    gl_Position = KT_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

const char* ktPosition_uColor_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// Colour is premultiplied here: rgb (1, 0, 0) with alpha 0.5 becomes (0.5, 0, 0, 0.5).
const char* ktPositionColorLengthTexture_vert = R"(
attribute mediump vec4 a_position;
attribute mediump vec2 a_texcoord;
attribute mediump vec4 a_color;

varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;

void main()
{
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texcoord;
    gl_Position = KT_MVPMatrix * a_position;
}
)";

const char* ktPositionColorLengthTexture_frag = R"(
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;

void main()
{
    // A disc of radius 1 in texture-coordinate space: transparent outside.
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

// Takes colour from u_texture, multiplies its alpha by u_mask's alpha at the same coordinates, and
// then applies the vertex colour.
const char* ktControlSwitch_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;

void main()
{
    vec4 texColor = texture2D(u_texture, v_texCoord);
    vec4 maskColor = texture2D(u_mask, v_texCoord);
    gl_FragColor = vec4(texColor.rgb, texColor.a * maskColor.a) * v_fragmentColor;
}
)";

} // namespace kite
