/*
 * Defines the plain value records that carry colours, blend factors, texture coordinates and
 * vertices, with constexpr builders, converters between byte and float colours, and exact-equality
 * tests. Vertex records pack position, colour and texture coordinates into one struct, so arrays
 * of them form interleaved vertex data, and static asserts pin their sizes. Enums give the
 * attribute slots with their bit flags and the built-in uniform slots. String constants give the
 * matching attribute and uniform names and the keys of the built-in shader programs.
 */
#pragma once

// Plain records in which colours, blend functions, texture coordinates and
// vertices are handed to GL, plus the attribute indices and the keys of the
// built-in shader programs. No GL header is needed to use them.

#include "kite/base/ktVertex2F.h"

#include <cstdint>

namespace kite {

// Colours -------------------------------------------------------------------

struct ktColor3B {
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

// Bytes 0 to 255 per channel; this is the form in which colours reach the vertex records.
struct ktColor4B {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};

// Channels run from 0 to 1, the range the byte converters below map 0 and 255 onto.
struct ktColor4F {
    float r;
    float g;
    float b;
    float a;
};

inline constexpr ktColor3B ktc3(uint8_t r, uint8_t g, uint8_t b) {
    return ktColor3B{r, g, b};
}
inline constexpr ktColor4B ktc4(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return ktColor4B{r, g, b, a};
}
inline constexpr ktColor4F ktc4f(float r, float g, float b, float a) {
    return ktColor4F{r, g, b, a};
}

// Each byte is divided by 255 and alpha is set to 1, so 128 becomes about 0.502 and 255 becomes
// exactly 1.
inline constexpr ktColor4F ktc4FFromc3B(const ktColor3B& c) {
    return ktColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f};
}
inline constexpr ktColor4F ktc4FFromc4B(const ktColor4B& c) {
    return ktColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}
// Multiplies by 255 and truncates rather than rounds: 0.5 gives 127 (127.5 cut down) and 1.0 gives
// 255.
inline constexpr ktColor4B ktc4BFromc4F(const ktColor4F& c) {
    return ktColor4B{static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                     static_cast<uint8_t>(c.b * 255), static_cast<uint8_t>(c.a * 255)};
}
inline constexpr bool ktc3BEqual(const ktColor3B& a, const ktColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
inline constexpr bool ktc4BEqual(const ktColor4B& a, const ktColor4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// Exact float comparison: two colours reached by different arithmetic can differ in the last bit
// and then compare unequal.
inline constexpr bool ktc4FEqual(const ktColor4F& a, const ktColor4F& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

inline constexpr ktColor3B ktWHITE{255, 255, 255};
inline constexpr ktColor3B ktBLACK{0, 0, 0};
inline constexpr ktColor3B ktRED{255, 0, 0};
inline constexpr ktColor3B ktGREEN{0, 255, 0};
inline constexpr ktColor3B ktBLUE{0, 0, 255};
inline constexpr ktColor3B ktYELLOW{255, 255, 0};
inline constexpr ktColor3B ktMAGENTA{255, 0, 255};
inline constexpr ktColor3B ktORANGE{255, 127, 0};
inline constexpr ktColor3B ktGRAY{166, 166, 166};

// Blend function ------------------------------------------------------------

// GL blend factors (GLenum values).
struct _ktBlendFunc {
    // src scales the incoming fragment colour and dst scales the colour already in the buffer.
    uint32_t src;
    uint32_t dst;
};
typedef _ktBlendFunc ktBlendFunc;

inline constexpr uint32_t kKTBlendZero = 0;                  // GL_ZERO
inline constexpr uint32_t kKTBlendOne = 1;                   // GL_ONE
inline constexpr uint32_t kKTBlendSrcAlpha = 0x0302;         // GL_SRC_ALPHA
inline constexpr uint32_t kKTBlendOneMinusSrcAlpha = 0x0303; // GL_ONE_MINUS_SRC_ALPHA

// Premultiplied alpha (textures) and plain alpha.
inline constexpr ktBlendFunc kKTBlendFuncPremultiplied{kKTBlendOne, kKTBlendOneMinusSrcAlpha};
// For colours that are not premultiplied: the source is weighted by its alpha and the destination
// by one minus that alpha.
inline constexpr ktBlendFunc kKTBlendFuncAlpha{kKTBlendSrcAlpha, kKTBlendOneMinusSrcAlpha};
// (GL_ONE, GL_ZERO) switches blending off.
inline constexpr ktBlendFunc kKTBlendFuncDisable{kKTBlendOne, kKTBlendZero};

// Vertices ------------------------------------------------------------------

struct ktTex2F {
    float u;
    float v;
};

struct ktVertex3F {
    float x;
    float y;
    float z;
};

// Four corners of a grid tile: bottom left, bottom right, top left, top right.
struct ktQuad3 {
    // The corner order here is bl, br, tl, tr, unlike ktV3F_C4B_T2F_Quad below, which starts at
    // tl; code copying between the two must map corners by name, not by position.
    ktVertex3F bl;
    ktVertex3F br;
    ktVertex3F tl;
    ktVertex3F tr;
};

inline constexpr ktVertex2F vertex2(float x, float y) {
    return ktVertex2F{x, y};
}
inline constexpr ktVertex3F vertex3(float x, float y, float z) {
    return ktVertex3F{x, y, z};
}
inline constexpr ktTex2F tex2(float u, float v) {
    return ktTex2F{u, v};
}

// One vertex of a textured quad: position, colour, texture coordinates.
struct ktV3F_C4B_T2F {
    // Three floats, four bytes and two floats make 12 + 4 + 8 = 24 bytes with no padding, as the
    // assert below requires.
    ktVertex3F vertices;
    ktColor4B colors;
    ktTex2F texCoords;
};

// Top-left, bottom-left, top-right, bottom-right.
struct ktV3F_C4B_T2F_Quad {
    // Four whole vertices laid end to end, so one quad is 4 x 24 = 96 bytes and an array of quads
    // is one contiguous vertex array.
    ktV3F_C4B_T2F tl;
    ktV3F_C4B_T2F bl;
    ktV3F_C4B_T2F tr;
    ktV3F_C4B_T2F br;
};

struct ktV2F_C4B_T2F {
    // The assert below fixes this record at 20 bytes, which leaves 8 bytes for the 2D position.
    ktVertex2F vertices;
    ktColor4B colors;
    ktTex2F texCoords;
};

struct ktV2F_C4B_T2F_Triangle {
    ktV2F_C4B_T2F a;
    ktV2F_C4B_T2F b;
    ktV2F_C4B_T2F c;
};

// These stop the build if padding appears, so arrays of these records stay tightly packed, with a
// stride equal to sizeof of the record.
static_assert(sizeof(ktColor4B) == 4);
static_assert(sizeof(ktV3F_C4B_T2F) == 24);
static_assert(sizeof(ktV3F_C4B_T2F_Quad) == 96);
static_assert(sizeof(ktV2F_C4B_T2F) == 20);
static_assert(sizeof(ktV2F_C4B_T2F_Triangle) == 60);

// Vertex attributes ---------------------------------------------------------

enum {
    // Slot indices 0 to 2; kKTVertexAttrib_MAX is their count, 3.
    kKTVertexAttrib_Position = 0,
    kKTVertexAttrib_Color = 1,
    kKTVertexAttrib_TexCoords = 2,
    kKTVertexAttrib_MAX = 3,
};

enum {
    kKTVertexAttribFlag_None = 0,
    // One bit per attribute slot: bit n stands for slot n.
    kKTVertexAttribFlag_Position = 1 << 0,
    kKTVertexAttribFlag_Color = 1 << 1,
    kKTVertexAttribFlag_TexCoords = 1 << 2,
    // All three bits together: 1 | 2 | 4 = 7.
    kKTVertexAttribFlag_PosColorTex =
        kKTVertexAttribFlag_Position | kKTVertexAttribFlag_Color | kKTVertexAttribFlag_TexCoords,
};

inline constexpr const char* kKTAttributeNamePosition = "a_position";
inline constexpr const char* kKTAttributeNameColor = "a_color";
inline constexpr const char* kKTAttributeNameTexCoord = "a_texCoord";

// Built-in uniforms, in slot order.
enum {
    // Slot indices into a program's table of built-in uniforms; kKTUniform_MAX ends up as their
    // count, 8.
    kKTUniformPMatrix = 0,
    kKTUniformMVMatrix,
    kKTUniformMVPMatrix,
    kKTUniformTime,
    kKTUniformSinTime,
    kKTUniformCosTime,
    kKTUniformRandom01,
    kKTUniformSampler,
    kKTUniform_MAX,
};

// These names follow the same order as the slot enum; KT_Texture0 is the name of the
// kKTUniformSampler slot.
inline constexpr const char* kKTUniformPMatrix_s = "KT_PMatrix";
inline constexpr const char* kKTUniformMVMatrix_s = "KT_MVMatrix";
inline constexpr const char* kKTUniformMVPMatrix_s = "KT_MVPMatrix";
inline constexpr const char* kKTUniformTime_s = "KT_Time";
inline constexpr const char* kKTUniformSinTime_s = "KT_SinTime";
inline constexpr const char* kKTUniformCosTime_s = "KT_CosTime";
inline constexpr const char* kKTUniformRandom01_s = "KT_Random01";
inline constexpr const char* kKTUniformSampler_s = "KT_Texture0";
// This name has no slot in the enum above, so it is looked up by its name alone.
inline constexpr const char* kKTUniformAlphaTestValue = "KT_alpha_value";

// Keys of the built-in programs in the shader cache.
inline constexpr const char* kKTShader_PositionTextureColor = "ShaderPositionTextureColor";
inline constexpr const char* kKTShader_PositionTextureColorAlphaTest =
    "ShaderPositionTextureColorAlphaTest";
inline constexpr const char* kKTShader_PositionColor = "ShaderPositionColor";
inline constexpr const char* kKTShader_PositionTexture = "ShaderPositionTexture";
inline constexpr const char* kKTShader_PositionTexture_uColor = "ShaderPositionTexture_uColor";
inline constexpr const char* kKTShader_PositionTextureA8Color = "ShaderPositionTextureA8Color";
inline constexpr const char* kKTShader_Position_uColor = "ShaderPosition_uColor";
inline constexpr const char* kKTShader_PositionLengthTextureColor =
    "ShaderPositionLengthTextureColor";
inline constexpr const char* kKTShader_ControlSwitch = "Shader_ControlSwitch";

} // namespace kite
