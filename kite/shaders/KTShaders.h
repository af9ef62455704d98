#pragma once

// Sources of the built-in shader programs. Each is compiled behind the common
// header of KTGLProgram (precision line and built-in uniforms).

namespace kite {

extern const char* ktPositionTextureColor_vert;
extern const char* ktPositionTextureColor_frag;
extern const char* ktPositionTextureColorAlphaTest_frag;
extern const char* ktPositionColor_vert;
extern const char* ktPositionColor_frag;
extern const char* ktPositionTexture_vert;
extern const char* ktPositionTexture_frag;
extern const char* ktPositionTexture_uColor_vert;
extern const char* ktPositionTexture_uColor_frag;
extern const char* ktPositionTextureA8Color_vert;
extern const char* ktPositionTextureA8Color_frag;
extern const char* ktPosition_uColor_vert;
extern const char* ktPosition_uColor_frag;
extern const char* ktPositionColorLengthTexture_vert;
extern const char* ktPositionColorLengthTexture_frag;
extern const char* ktControlSwitch_frag;

} // namespace kite
