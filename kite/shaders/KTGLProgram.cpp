/*
 * Builds and drives a GL shader program. Each stage's source is compiled behind a precision line
 * and a shared header that declares the built-in uniforms; the stages are then linked, and the
 * built-in uniform locations are looked up once. Every uniform setter passes its bytes through a
 * per-location cache and calls GL only when they differ from the last upload. Before a draw,
 * setUniformsForBuiltins or setUniformsForBatch computes the matrices, the frame-based time values
 * and four random numbers, and sends them through those setters.
 */
#include "kite/shaders/KTGLProgram.h"

#include "kite/base/KTLog.h"
#include "kite/base/KTFrameState.h"
#include "kite/math/GL/matrix.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTRenderer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kite {

namespace {

// Vertex stages get high float precision and fragment stages medium; this line comes first in
// every source.
constexpr const char* kVertexPrecision = "precision highp float;\n";
constexpr const char* kFragmentPrecision = "precision mediump float;\n";
// Declares every built-in uniform for every shader, so a source may use any of them without
// declaring it. Those it does not use have location -1 after linking.
constexpr const char* kCommonHeader = "uniform mat4 KT_PMatrix;\n"
                                      "uniform mat4 KT_MVMatrix;\n"
                                      "uniform mat4 KT_MVPMatrix;\n"
                                      "uniform vec4 KT_Time;\n"
                                      "uniform vec4 KT_SinTime;\n"
                                      "uniform vec4 KT_CosTime;\n"
                                      "uniform vec4 KT_Random01;\n"
                                      "//KT INCLUDES END\n\n";

// The reported length counts the terminating NUL, so 1 or less means an empty log; the resize
// drops that NUL and anything after it.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return std::string();
    std::string log(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return std::string();
    std::string log(static_cast<size_t>(length), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

// Reads the frame count and frame interval from the global frame state; their product is the time
// fed to the shaders.
void frameTime(unsigned int* frames, double* interval) {
    *frames = g_frameState.totalFrames;
    *interval = g_frameState.animationInterval;
}

} // namespace

KTGLProgram::KTGLProgram() = default;

KTGLProgram::~KTGLProgram() {
    // Quads queued with this program are drawn while it still exists.
    ktFlushQuads();
    // Drops the reference taken in setVertexColorTwin.
    if (m_vertexColorTwin)
        m_vertexColorTwin->release();
    if (m_vertShader)
        glDeleteShader(m_vertShader);
    if (m_fragShader)
        glDeleteShader(m_fragShader);
    if (m_program)
        ktGLDeleteProgram(m_program);
}

// The program object is created before compiling, so on failure it and any stage already compiled
// stay in the members and are deleted by the destructor. A null source skips its stage.
bool KTGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray,
                                                const GLchar* fShaderByteArray) {
    m_program = glCreateProgram();
    m_vertShader = 0;
    m_fragShader = 0;

    if (vShaderByteArray && !compileShader(&m_vertShader, GL_VERTEX_SHADER, vShaderByteArray)) {
        KTLogError("ERROR: Failed to compile vertex shader: %s", m_lastLog.c_str());
        return false;
    }
    if (fShaderByteArray && !compileShader(&m_fragShader, GL_FRAGMENT_SHADER, fShaderByteArray)) {
        KTLogError("ERROR: Failed to compile fragment shader: %s", m_lastLog.c_str());
        return false;
    }
    if (m_vertShader)
        glAttachShader(m_program, m_vertShader);
    if (m_fragShader)
        glAttachShader(m_program, m_fragShader);
    // Cached bytes belong to a previous program's locations, so they are dropped.
    m_uniformCache.clear();
    return true;
}

bool KTGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source) {
    if (!source)
        return false;
    // Precision line first, then the header, then the caller's source; null lengths make GL read
    // each one as a NUL-terminated string.
    const GLchar* sources[] = {
        type == GL_VERTEX_SHADER ? kVertexPrecision : kFragmentPrecision,
        kCommonHeader,
        source,
    };
    *shader = glCreateShader(type);
    glShaderSource(*shader, 3, sources, nullptr);
    glCompileShader(*shader);

    GLint status = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status)
        return true;
    // A broken shader is reported and refused rather than taking the process down.
    m_lastLog = shaderLog(*shader);
    // The log is read before the shader is deleted; the caller prints m_lastLog.
    glDeleteShader(*shader);
    *shader = 0;
    return false;
}

void KTGLProgram::addAttribute(const char* attributeName, GLuint index) {
    glBindAttribLocation(m_program, index, attributeName);
}

// Must follow every addAttribute call, since attribute bindings take effect only when the program
// is linked. The shaders are deleted whether or not linking succeeds; GL frees attached shaders
// only once they are detached or the program is deleted, and zeroing the names keeps the
// destructor from deleting them again.
bool KTGLProgram::link() {
    glLinkProgram(m_program);
    if (m_vertShader)
        glDeleteShader(m_vertShader);
    if (m_fragShader)
        glDeleteShader(m_fragShader);
    m_vertShader = 0;
    m_fragShader = 0;

    GLint status = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    if (!status) {
        m_lastLog = programLog(m_program);
        KTLogError("ERROR: Failed to link program %u: %s", m_program, m_lastLog.c_str());
        return false;
    }
    return true;
}

// Must run after a successful link. A uniform the shaders do not use comes back as -1, and the
// setters skip -1.
void KTGLProgram::updateUniforms() {
    m_uniforms[kKTUniformPMatrix] = glGetUniformLocation(m_program, kKTUniformPMatrix_s);
    m_uniforms[kKTUniformMVMatrix] = glGetUniformLocation(m_program, kKTUniformMVMatrix_s);
    m_uniforms[kKTUniformMVPMatrix] = glGetUniformLocation(m_program, kKTUniformMVPMatrix_s);
    m_uniforms[kKTUniformTime] = glGetUniformLocation(m_program, kKTUniformTime_s);
    m_uniforms[kKTUniformSinTime] = glGetUniformLocation(m_program, kKTUniformSinTime_s);
    m_uniforms[kKTUniformCosTime] = glGetUniformLocation(m_program, kKTUniformCosTime_s);
    m_uniforms[kKTUniformRandom01] = glGetUniformLocation(m_program, kKTUniformRandom01_s);
    m_uniforms[kKTUniformSampler] = glGetUniformLocation(m_program, kKTUniformSampler_s);

    // setBuiltins computes the time values only when at least one time uniform is present.
    m_usesTime = m_uniforms[kKTUniformTime] != -1 || m_uniforms[kKTUniformSinTime] != -1 ||
                 m_uniforms[kKTUniformCosTime] != -1;

    // glUniform writes to the current program, so this one is made current before its sampler is
    // set to texture unit 0.
    use();
    setUniformLocationWith1i(m_uniforms[kKTUniformSampler], 0);
}

void KTGLProgram::setVertexColorTwin(KTGLProgram* twin) {
    // Setting the current twin again, or the program itself, does nothing, so a program never
    // retains itself. The new twin is retained before the old one is released.
    if (twin == m_vertexColorTwin || twin == this)
        return;
    if (twin)
        twin->retain();
    if (m_vertexColorTwin)
        m_vertexColorTwin->release();
    m_vertexColorTwin = twin;
}

void KTGLProgram::use() {
    ktGLUseProgram(m_program);
}

GLint KTGLProgram::getUniformLocationForName(const char* name) const {
    if (!name || !m_program)
        return -1;
    return glGetUniformLocation(m_program, name);
}

bool KTGLProgram::updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes) {
    // A negative location is never sent, so the caller skips its glUniform call.
    if (location < 0)
        return false;
    auto it = m_uniformCache.find(location);
    // First upload to a location: the bytes are stored and GL is called.
    if (it == m_uniformCache.end()) {
        const auto* p = static_cast<const unsigned char*>(data);
        m_uniformCache.emplace(location, std::vector<unsigned char>(p, p + bytes));
        return true;
    }
    std::vector<unsigned char>& cached = it->second;
    // A location keeps the length of its first upload.
    const size_t length = cached.size() < bytes ? cached.size() : bytes;
    // Compared byte by byte, so 0.0f and -0.0f count as different and are sent, while a repeated
    // NaN with the same bits counts as unchanged. Example: two setUniformLocationWith4f calls with
    // the same four floats send only the first.
    if (std::memcmp(cached.data(), data, length) == 0)
        return false;
    std::memcpy(cached.data(), data, length);
    return true;
}

void KTGLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
    if (updateUniformLocation(location, &i1, sizeof(i1)))
        glUniform1i(location, i1);
}

void KTGLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
    if (updateUniformLocation(location, &f1, sizeof(f1)))
        glUniform1f(location, f1);
}

void KTGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3,
                                           GLfloat f4) {
    const GLfloat floats[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, floats, sizeof(floats)))
        glUniform4f(location, f1, f2, f3, f4);
}

void KTGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats,
                                            unsigned int numberOfArrays) {
    // Each vec4 is 16 bytes, so n arrays compare 16 × n bytes.
    if (updateUniformLocation(location, floats, sizeof(float) * 4 * numberOfArrays))
        glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

void KTGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                  unsigned int numberOfMatrices) {
    // Each matrix is 64 bytes, so n matrices compare 64 × n bytes.
    if (updateUniformLocation(location, matrixArray, sizeof(float) * 16 * numberOfMatrices))
        glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

void KTGLProgram::setUniformsForBuiltins() {
    mxMat4 matrixP;
    mxMat4 matrixMV;
    // Takes the current tops of the projection and model-view stacks through mxGLGetMatrix.
    mxGLGetMatrix(MX_GL_PROJECTION, &matrixP);
    mxGLGetMatrix(MX_GL_MODELVIEW, &matrixMV);
    setBuiltins(matrixP, matrixMV);
}

void KTGLProgram::setUniformsForBatch(const mxMat4& projection) {
    mxMat4 identity;
    // With an identity model-view matrix, the uploaded MVP equals the projection.
    mxMat4Identity(&identity);
    setBuiltins(projection, identity);
}

void KTGLProgram::setBuiltins(const mxMat4& matrixP, const mxMat4& matrixMV) {
    mxMat4 matrixMVP;
    // MVP = projection × model-view, in that order.
    mxMat4Multiply(&matrixMVP, &matrixP, &matrixMV);

    setUniformLocationWithMatrix4fv(m_uniforms[kKTUniformPMatrix], matrixP.mat, 1);
    setUniformLocationWithMatrix4fv(m_uniforms[kKTUniformMVMatrix], matrixMV.mat, 1);
    setUniformLocationWithMatrix4fv(m_uniforms[kKTUniformMVPMatrix], matrixMVP.mat, 1);

    if (m_usesTime) {
        unsigned int frames = 0;
        double interval = 0.0;
        frameTime(&frames, &interval);
        // Time in seconds is counted from frames, not from a clock. Example: 120 frames at 1/60 s
        // give 2.0, so KT_Time is (0.2, 2, 4, 8) and KT_SinTime is (0.25, 0.5, 1, sin 2).
        const float time = static_cast<float>(frames * interval);
        setUniformLocationWith4f(m_uniforms[kKTUniformTime], time / 10.f, time, time * 2.f,
                                 time * 4.f);
        setUniformLocationWith4f(m_uniforms[kKTUniformSinTime], time / 8.f, time / 4.f, time / 2.f,
                                 std::sin(time));
        setUniformLocationWith4f(m_uniforms[kKTUniformCosTime], time / 8.f, time / 4.f, time / 2.f,
                                 std::cos(time));
    }

    // std::rand() is at most RAND_MAX, which is never above 2^31 − 1, so each component lies in
    // [0, 1). The values change on almost every call, so the cache rarely skips this upload.
    if (m_uniforms[kKTUniformRandom01] != -1) {
        constexpr float kScale = 4.656613e-10f; // 2^-31
        setUniformLocationWith4f(m_uniforms[kKTUniformRandom01], std::rand() * kScale,
                                 std::rand() * kScale, std::rand() * kScale, std::rand() * kScale);
    }
}

} // namespace kite
