#pragma once

#include "kite/math/GL/mat4stack.h"
#include "kite/math/mat4.h"

namespace kite {

// Matrix modes, with the desktop GL values.
constexpr unsigned int MX_GL_MODELVIEW = 0x1700;
constexpr unsigned int MX_GL_PROJECTION = 0x1701;
constexpr unsigned int MX_GL_TEXTURE = 0x1702;

// The engine's own GL-style matrix stacks (GL ES 2.0 has none). The first call sets up
// the three stacks, each holding one identity matrix, with model-view current.
void mxGLMatrixMode(unsigned int mode);
void mxGLPushMatrix();
void mxGLPopMatrix();
void mxGLLoadIdentity();
void mxGLMultMatrix(const mxMat4* pIn);
void mxGLTranslatef(float x, float y, float z);
// Copies the top of the given mode's stack; an unknown mode writes nothing.
void mxGLGetMatrix(unsigned int mode, mxMat4* pOut);
// Releases the stacks; the next call starts afresh.
void mxGLFreeAll();

} // namespace kite
