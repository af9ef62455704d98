/*
 * Draws shapes straight from client memory with one uniform-colour shader, which is fetched from
 * the shader cache and retained on the first draw. Each call sets the colour uniform and a
 * position-only attribute pointer, then issues a single glDrawArrays. ktDrawFree drops the shader
 * and clears the locations, so the next draw fetches them again.
 */
#include "kite/draw/KTDrawingPrimitives.h"

#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/platform/KTGL.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"

namespace kite {

namespace {

bool s_initialized = false;
KTGLProgram* s_shader = nullptr;
GLint s_colorLocation = -1;
GLint s_pointSizeLocation = -1;
const ktColor4F s_drawColor{1, 1, 1, 1};

void lazyInit() {
    if (s_initialized)
        return;
    s_shader = KTShaderCache::sharedShaderCache()->programForKey(kKTShader_Position_uColor);
    // Without the program the flag stays false, so the next draw tries again.
    if (!s_shader)
        return;
    s_shader->retain();
    s_colorLocation = glGetUniformLocation(s_shader->getProgram(), "u_color");
    s_pointSizeLocation = glGetUniformLocation(s_shader->getProgram(), "u_pointSize");
    s_initialized = true;
}

// The points as float pairs; KTPoint is two floats.
static_assert(sizeof(KTPoint) == 2 * sizeof(GLfloat));

void drawArrays(GLenum mode, const KTPoint* points, unsigned int count, const ktColor4F& color) {
    lazyInit();
    if (!s_shader || !points || count == 0)
        return;
    s_shader->use();
    s_shader->setUniformsForBuiltins();
    s_shader->setUniformLocationWith4fv(s_colorLocation, &color.r, 1);
    ktGLEnableVertexAttribs(kKTVertexAttribFlag_Position);
    // Unbinding the array buffer makes the attribute pointer below address client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kKTVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, points);
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    ++g_uNumberOfDraws;
}

} // namespace

void ktDrawFree() {
    KT_SAFE_RELEASE_NULL(s_shader);
    s_initialized = false;
    s_colorLocation = -1;
    s_pointSizeLocation = -1;
}

void ktDrawSolidRect(const KTPoint& origin, const KTPoint& destination, const ktColor4F& color) {
    // Corners in winding order, so the triangle fan covers the rect with two triangles.
    const KTPoint vertices[4] = {origin, KTPoint(destination.x, origin.y), destination,
                                 KTPoint(origin.x, destination.y)};
    ktDrawSolidPoly(vertices, 4, color);
}

void ktDrawSolidPoly(const KTPoint* points, unsigned int count, const ktColor4F& color) {
    drawArrays(GL_TRIANGLE_FAN, points, count, color);
}

void ktDrawPoly(const KTPoint* points, unsigned int count, bool closePolygon) {
    drawArrays(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, points, count, s_drawColor);
}

} // namespace kite
