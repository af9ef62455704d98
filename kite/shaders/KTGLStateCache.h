#pragma once

// Process-wide cache of the GL state every draw touches: the current program,
// the blend function, the texture bound on each unit, the enabled vertex
// attributes and the bound vertex-array object. Calls that would not change
// GL state are dropped. Main thread only.
//
// Every call first draws the renderer's queued quads: whoever changes state is about to draw
// (or upload) something that must land after them.

#include "kite/platform/KTGL.h"

namespace kite {

// Number of texture units the cache remembers.
inline constexpr int kKTMaxActiveTexture = 16;

// Frees the matrix stacks and forgets everything: the next call of each
// function below reaches GL again.
void ktGLInvalidateStateCache();

// Whether the context offers GL_OES_element_index_uint.
bool ktGLOffersWideIndices();
void ktGLUseProgram(GLuint program);
void ktGLDeleteProgram(GLuint program);

// (GL_ONE, GL_ZERO) switches blending off; any other pair switches it on.
void ktGLBlendFunc(GLenum sfactor, GLenum dfactor);
// Puts back the default premultiplied-alpha blend (GL_ONE, GL_ONE_MINUS_SRC_ALPHA).
void ktGLBlendResetToCache();

void ktGLBindTexture2D(GLuint textureId);
void ktGLBindTexture2DN(GLuint textureUnit, GLuint textureId);
void ktGLDeleteTexture(GLuint textureId);

void ktGLBindVAO(GLuint vaoId);

// Enables exactly the attributes in flags (kKTVertexAttribFlag_*), disabling the others.
void ktGLEnableVertexAttribs(unsigned int flags);

// Server-state flags of a node: nothing to do on GL ES 2.0.
void ktGLEnable(int flags);

// Called when the projection changes; the programs read the matrix stacks at
// every draw, so there is nothing to do.
void ktSetProjectionMatrixDirty();

} // namespace kite
