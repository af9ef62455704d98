#pragma once

// The one GL header engine code includes. OpenGL ES 2.0 core calls are
// linked directly; the vertex-array-object and map-buffer extensions are not
// exported by the GL library, so they go through pointers that the platform
// layer fills once a context exists. Until then (or when the driver lacks an
// extension) they point at harmless fallbacks: no vertex-array objects (names
// come back 0) and no buffer mapping (null), so callers take their plain path.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace kite {

extern PFNGLGENVERTEXARRAYSOESPROC ktglGenVertexArraysOES;
extern PFNGLBINDVERTEXARRAYOESPROC ktglBindVertexArrayOES;
extern PFNGLDELETEVERTEXARRAYSOESPROC ktglDeleteVertexArraysOES;
extern PFNGLISVERTEXARRAYOESPROC ktglIsVertexArrayOES;
extern PFNGLMAPBUFFEROESPROC ktglMapBufferOES;
extern PFNGLUNMAPBUFFEROESPROC ktglUnmapBufferOES;
extern PFNGLGETBUFFERPOINTERVOESPROC ktglGetBufferPointervOES;

// Resolves the extension functions for the current context. Returns true when
// vertex-array objects are available. Implemented by the platform layer.
bool ktGLLoadExtensions();
// True once ktGLLoadExtensions found the vertex-array-object functions.
bool ktGLHasVertexArrayObjects();
// True once ktGLLoadExtensions found the map-buffer functions.
bool ktGLHasMapBuffer();
// Puts the fallbacks back (a context is gone).
void ktGLResetExtensions();

} // namespace kite

#define glGenVertexArraysOES ::kite::ktglGenVertexArraysOES
#define glBindVertexArrayOES ::kite::ktglBindVertexArrayOES
#define glDeleteVertexArraysOES ::kite::ktglDeleteVertexArraysOES
#define glIsVertexArrayOES ::kite::ktglIsVertexArrayOES
#define glMapBufferOES ::kite::ktglMapBufferOES
#define glUnmapBufferOES ::kite::ktglUnmapBufferOES
#define glGetBufferPointervOES ::kite::ktglGetBufferPointervOES
