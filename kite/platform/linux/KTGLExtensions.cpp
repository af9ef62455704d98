// Extension entry points resolved through SDL for the current GL context.
#include "kite/platform/KTGL.h"

#include <SDL.h>

#include <cstring>

namespace kite {

namespace {

// The fallbacks keep each pointer callable before loading or without the extension: gen hands out
// name 0, map returns null and the query functions return GL_FALSE.
void GL_APIENTRY fallbackGenVertexArrays(GLsizei n, GLuint* arrays) {
    for (GLsizei i = 0; arrays && i < n; ++i)
        arrays[i] = 0;
}
void GL_APIENTRY fallbackBindVertexArray(GLuint) {}
void GL_APIENTRY fallbackDeleteVertexArrays(GLsizei, const GLuint*) {}
GLboolean GL_APIENTRY fallbackIsVertexArray(GLuint) {
    return GL_FALSE;
}
void* GL_APIENTRY fallbackMapBuffer(GLenum, GLenum) {
    return nullptr;
}
GLboolean GL_APIENTRY fallbackUnmapBuffer(GLenum) {
    return GL_FALSE;
}
void GL_APIENTRY fallbackGetBufferPointerv(GLenum, GLenum, void** params) {
    if (params)
        *params = nullptr;
}

// Each flag is set only when its complete set of entry points has loaded.
bool s_hasVAO = false;
bool s_hasMapBuffer = false;

// Whole-word search in the extension list.
bool hasExtension(const char* list, const char* name) {
    // glGetString returns null without a current context, and that case is treated as having no
    // extensions.
    if (!list)
        return false;
    const size_t len = std::strlen(name);
    // A whole-word match is required. When seeking "GL_OES_mapbuffer" in "GL_OES_mapbuffer_range
    // GL_OES_mapbuffer", the first hit is rejected because '_' follows it, and the search resumes
    // len bytes on and finds the second.
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += len) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[len] == ' ' || p[len] == '\0';
        if (startOk && endOk)
            return true;
    }
    return false;
}

template <typename T>
bool load(T& slot, const char* name) {
    // On failure the slot is left untouched, so it keeps the fallback or null it held.
    void* fn = SDL_GL_GetProcAddress(name);
    if (!fn)
        return false;
    slot = reinterpret_cast<T>(fn);
    return true;
}

} // namespace

PFNGLGENVERTEXARRAYSOESPROC ktglGenVertexArraysOES = fallbackGenVertexArrays;
PFNGLBINDVERTEXARRAYOESPROC ktglBindVertexArrayOES = fallbackBindVertexArray;
PFNGLDELETEVERTEXARRAYSOESPROC ktglDeleteVertexArraysOES = fallbackDeleteVertexArrays;
PFNGLISVERTEXARRAYOESPROC ktglIsVertexArrayOES = fallbackIsVertexArray;
PFNGLMAPBUFFEROESPROC ktglMapBufferOES = fallbackMapBuffer;
PFNGLUNMAPBUFFEROESPROC ktglUnmapBufferOES = fallbackUnmapBuffer;
PFNGLGETBUFFERPOINTERVOESPROC ktglGetBufferPointervOES = fallbackGetBufferPointerv;

// Restores every pointer to its fallback and clears both flags.
void ktGLResetExtensions() {
    ktglGenVertexArraysOES = fallbackGenVertexArrays;
    ktglBindVertexArrayOES = fallbackBindVertexArray;
    ktglDeleteVertexArraysOES = fallbackDeleteVertexArrays;
    ktglIsVertexArrayOES = fallbackIsVertexArray;
    ktglMapBufferOES = fallbackMapBuffer;
    ktglUnmapBufferOES = fallbackUnmapBuffer;
    ktglGetBufferPointervOES = fallbackGetBufferPointerv;
    s_hasVAO = false;
    s_hasMapBuffer = false;
}

bool ktGLLoadExtensions() {
    // Resetting first means a reload starts from the fallbacks, so an extension missing from the
    // current context cannot keep pointers from an earlier load.
    ktGLResetExtensions();
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));

    if (hasExtension(list, "GL_OES_vertex_array_object")) {
        PFNGLGENVERTEXARRAYSOESPROC gen = nullptr;
        PFNGLBINDVERTEXARRAYOESPROC bind = nullptr;
        PFNGLDELETEVERTEXARRAYSOESPROC del = nullptr;
        PFNGLISVERTEXARRAYOESPROC is = nullptr;
        // All four or none: a half-loaded set would mix real and fake names.
        if (load(gen, "glGenVertexArraysOES") && load(bind, "glBindVertexArrayOES") &&
            load(del, "glDeleteVertexArraysOES") && load(is, "glIsVertexArrayOES")) {
            ktglGenVertexArraysOES = gen;
            ktglBindVertexArrayOES = bind;
            ktglDeleteVertexArraysOES = del;
            ktglIsVertexArrayOES = is;
            s_hasVAO = true;
        }
    }
    if (hasExtension(list, "GL_OES_mapbuffer")) {
        PFNGLMAPBUFFEROESPROC map = nullptr;
        PFNGLUNMAPBUFFEROESPROC unmap = nullptr;
        PFNGLGETBUFFERPOINTERVOESPROC pointer = nullptr;
        if (load(map, "glMapBufferOES") && load(unmap, "glUnmapBufferOES") &&
            load(pointer, "glGetBufferPointervOES")) {
            ktglMapBufferOES = map;
            ktglUnmapBufferOES = unmap;
            ktglGetBufferPointervOES = pointer;
            s_hasMapBuffer = true;
        }
    }
    // Only VAO support is reported here; ktGLHasMapBuffer gives the mapbuffer result.
    return s_hasVAO;
}

bool ktGLHasVertexArrayObjects() {
    return s_hasVAO;
}
bool ktGLHasMapBuffer() {
    return s_hasMapBuffer;
}

} // namespace kite
