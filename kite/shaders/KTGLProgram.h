#pragma once

#include "kite/base/KTObject.h"
#include "kite/math/mat4.h"
#include "kite/platform/KTGL.h"
#include "kite/shaders/KTTypes.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace kite {

// A GL ES 2.0 shader program. Sources are compiled behind a common header
// that declares the built-in uniforms (KT_PMatrix, KT_MVMatrix, KT_MVPMatrix,
// KT_Time, KT_SinTime, KT_CosTime, KT_Random01). Uniform uploads go through a
// per-program cache of the bytes last sent, so unchanged values cost nothing.
//
// Order of use: initWithVertexShaderByteArray, addAttribute..., link,
// updateUniforms; then use + setUniformsForBuiltins before each draw.
class KTGLProgram : public KTObject {
public:
    KTGLProgram();
    ~KTGLProgram() override;

    // Compiles and attaches the given stages (null skips a stage). False when a
    // stage fails to compile; the compiler's log goes to the engine log.
    bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray,
                                       const GLchar* fShaderByteArray);

    // Binds an attribute name to an index; must come before link.
    void addAttribute(const char* attributeName, GLuint index);
    // Links and drops the shader objects. False (with the linker's log) when
    // linking fails.
    bool link();
    // Looks up the built-in uniform locations and points KT_Texture0 at unit 0.
    void updateUniforms();
    // Makes the program current through the GL state cache.
    void use();

    // True when the bytes differ from the last upload to the location (and
    // remembers them); false for a negative location or unchanged bytes.
    bool updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes);

    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats,
                                   unsigned int numberOfArrays);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                         unsigned int numberOfMatrices);

    // Uploads the projection, model-view and MVP matrices from the matrix
    // stacks, and the time and random values when the program reads them.
    void setUniformsForBuiltins();
    // The same with the model-view matrix the identity: the renderer's batch holds positions
    // already moved into view space.
    void setUniformsForBatch(const mxMat4& projection);

    // Batchable programs read no uniform but the built-ins, so quads of any nodes drawn with
    // them can share one draw (see KTRenderer). The shader cache marks its plain ones.
    void setBatchable(bool batchable) { m_batchable = batchable; }
    bool isBatchable() const { return m_batchable; }
    // A batchable program that draws what this one draws when its colour uniform is written
    // into the vertex colours instead (retained); null when there is none.
    void setVertexColorTwin(KTGLProgram* twin);
    KTGLProgram* getVertexColorTwin() const { return m_vertexColorTwin; }

    GLuint getProgram() const { return m_program; }
    GLint getUniformLocation(int slot) const {
        return (slot >= 0 && slot < kKTUniform_MAX) ? m_uniforms[slot] : -1;
    }
    GLint getUniformLocationForName(const char* name) const;
    bool usesTime() const { return m_usesTime; }

    // The compiler's or linker's last message (empty when none).
    const char* getLastLog() const { return m_lastLog.c_str(); }

private:
    void setBuiltins(const mxMat4& projection, const mxMat4& modelView);
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);

    GLuint m_program = 0;
    GLuint m_vertShader = 0;
    GLuint m_fragShader = 0;
    GLint m_uniforms[kKTUniform_MAX] = {};
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformCache;
    bool m_usesTime = false;
    bool m_batchable = false;
    KTGLProgram* m_vertexColorTwin = nullptr;
    std::string m_lastLog;
};

} // namespace kite
