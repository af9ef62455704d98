/*
 * Keeps a process-wide copy, in file-static variables, of the GL state the draws touch: the
 * program, the blend pair, the texture on each unit, three vertex-attribute enables and the bound
 * VAO. Each ktGL* setter reaches GL only when the request differs from that copy. Every
 * state-changing call first runs ktFlushQuads, so quads queued under the old state are drawn
 * before anything changes. ktGLInvalidateStateCache resets the copy to unknown and also purges the
 * renderer's buffers and the matrix stacks.
 */
#include "kite/shaders/KTGLStateCache.h"

#include <cstring>

#include "kite/math/GL/matrix.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/shaders/KTTypes.h"

namespace kite {

namespace {

// Marks a cached value as unknown; requests are compared against it like any other value, so any
// request other than kUnset reaches GL.
constexpr GLuint kUnset = static_cast<GLuint>(-1);

GLuint s_currentProgram = kUnset;
GLenum s_blendSrc = kUnset;
GLenum s_blendDst = kUnset;
// One entry per unit from 0 to kKTMaxActiveTexture-1; all 16 are written out because a shorter
// brace list would fill the rest with 0, not kUnset.
GLuint s_boundTextures[kKTMaxActiveTexture] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset,
                                               kUnset, kUnset, kUnset, kUnset, kUnset, kUnset,
                                               kUnset, kUnset, kUnset, kUnset};
bool s_attribPosition = false;
bool s_attribColor = false;
bool s_attribTexCoords = false;
GLuint s_vao = 0;

void setBlending(GLenum sfactor, GLenum dfactor) {
    // (GL_ONE, GL_ZERO) writes the source unchanged, the same result as no blending, so blending
    // is switched off instead of being set.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

void setAttrib(bool wanted, bool& remembered, GLuint index) {
    if (wanted == remembered)
        return;
    if (wanted)
        glEnableVertexAttribArray(index);
    else
        glDisableVertexAttribArray(index);
    remembered = wanted;
}

} // namespace

void ktGLInvalidateStateCache() {
    // The renderer's buffers belong to the context being forgotten.
    KTRenderer::getInstance()->purge();
    mxGLFreeAll();
    // Every cached value goes back to unknown or to the GL default, so no later call is skipped
    // because of state remembered from the old context.
    s_attribPosition = false;
    s_attribColor = false;
    s_attribTexCoords = false;
    s_currentProgram = kUnset;
    for (GLuint& texture : s_boundTextures)
        texture = kUnset;
    s_blendSrc = kUnset;
    s_blendDst = kUnset;
    s_vao = 0;
}

// Whether the context draws with 32-bit indices (the extension named as a whole word).
bool ktGLOffersWideIndices() {
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list)
        return false;
    const char* name = "GL_OES_element_index_uint";
    const size_t length = strlen(name);
    // The search goes on after each hit: a hit that is only part of a longer name beginning with
    // the wanted one fails the boundary checks, and the search resumes past it.
    for (const char* at = strstr(list, name); at; at = strstr(at + length, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

void ktGLUseProgram(GLuint program) {
    ktFlushQuads();
    if (program != s_currentProgram) {
        s_currentProgram = program;
        glUseProgram(program);
    }
}

void ktGLDeleteProgram(GLuint program) {
    ktFlushQuads();
    // Forgets the deleted name, so a later program given the same name is still sent to
    // glUseProgram.
    if (program == s_currentProgram)
        s_currentProgram = kUnset;
    glDeleteProgram(program);
}

void ktGLBlendFunc(GLenum sfactor, GLenum dfactor) {
    ktFlushQuads();
    if (sfactor != s_blendSrc || dfactor != s_blendDst) {
        s_blendSrc = sfactor;
        s_blendDst = dfactor;
        setBlending(sfactor, dfactor);
    }
}

void ktGLBlendResetToCache() {
    ktFlushQuads();
    // Writes GL without comparing, so it also restores a blend equation or function changed by
    // direct GL calls; the cache is then set to the pair it wrote.
    glBlendEquation(GL_FUNC_ADD);
    s_blendSrc = kKTBlendOne;
    s_blendDst = kKTBlendOneMinusSrcAlpha;
    setBlending(s_blendSrc, s_blendDst);
}

void ktGLBindTexture2D(GLuint textureId) {
    ktGLBindTexture2DN(0, textureId);
}

void ktGLBindTexture2DN(GLuint textureUnit, GLuint textureId) {
    ktFlushQuads();
    if (textureUnit >= static_cast<GLuint>(kKTMaxActiveTexture)) {
        // Beyond what the cache tracks: pass through.
        glActiveTexture(GL_TEXTURE0 + textureUnit);
        glBindTexture(GL_TEXTURE_2D, textureId);
        return;
    }
    if (s_boundTextures[textureUnit] != textureId) {
        s_boundTextures[textureUnit] = textureId;
        // The active unit is not cached, so it is selected again before every bind, and GL is left
        // with this unit active.
        glActiveTexture(GL_TEXTURE0 + textureUnit);
        glBindTexture(GL_TEXTURE_2D, textureId);
    }
}

void ktGLDeleteTexture(GLuint textureId) {
    ktFlushQuads();
    // GL unbinds a deleted texture from every unit and may hand its name out
    // again, so every unit that remembers it must forget it.
    for (GLuint& bound : s_boundTextures) {
        if (bound == textureId)
            bound = kUnset;
    }
    glDeleteTextures(1, &textureId);
}

void ktGLBindVAO(GLuint vaoId) {
    ktFlushQuads();
    if (s_vao != vaoId) {
        s_vao = vaoId;
        glBindVertexArrayOES(vaoId);
    }
}

void ktGLEnableVertexAttribs(unsigned int flags) {
    // Attribute enables belong to the bound vertex-array object; binding 0 first keeps the cached
    // flags describing the default one.
    ktGLBindVAO(0);
    setAttrib((flags & kKTVertexAttribFlag_Position) != 0, s_attribPosition,
              kKTVertexAttrib_Position);
    setAttrib((flags & kKTVertexAttribFlag_Color) != 0, s_attribColor, kKTVertexAttrib_Color);
    setAttrib((flags & kKTVertexAttribFlag_TexCoords) != 0, s_attribTexCoords,
              kKTVertexAttrib_TexCoords);
}

void ktGLEnable(int) {}

void ktSetProjectionMatrixDirty() {}

} // namespace kite
