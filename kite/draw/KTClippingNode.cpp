/*
 * Clips a node's children to the shape its stencil node draws, or to everything outside that shape
 * when inverted. visit gives each nesting depth one stencil-buffer bit, counted in the file-wide
 * s_layer that all clipping nodes share. It first draws the stencil with a test that always fails,
 * so that only the bit changes. It then draws the children where every bit from depth 0 up to its
 * own is set, and finally restores the saved stencil state and the depth. The stencil node is not
 * a child, so the enter and exit notifications are forwarded to it by hand.
 */
#include "kite/draw/KTClippingNode.h"

#include <cstdio>

#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/draw/KTDrawingPrimitives.h"
#include "kite/draw/KTStencilState.h"
#include "kite/math/GL/matrix.h"
#include "kite/platform/KTGL.h"
#include "kite/shaders/KTGLProgram.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/shaders/KTShaderCache.h"

namespace kite {

namespace {

// Stays -1 until the first init reads the buffer's stencil bits, which needs a current GL context
// at that moment.
GLint s_stencilBits = -1;
// Depth of the clipping node currently inside visit: -1 outside any, 0 for the outermost.
GLint s_layer = -1;
bool s_warned = false;
char s_warning[200] = {};

// Gives the program to the node and its whole subtree, depth first; a null entry ends the walk
// over that child list.
void setProgram(KTNode* node, KTGLProgram* program) {
    node->setShaderProgram(program);
    KTArray* children = node->getChildren();
    if (!children)
        return;
    const unsigned int count = children->count();
    for (unsigned int i = 0; i < count; ++i) {
        KTNode* child = static_cast<KTNode*>(children->objectAtIndex(i));
        if (!child)
            break;
        setProgram(child, program);
    }
}

} // namespace

KTClippingNode::KTClippingNode() = default;

KTClippingNode::~KTClippingNode() {
    KT_SAFE_RELEASE(m_stencil);
}

KTClippingNode* KTClippingNode::create() {
    return create(nullptr);
}

KTClippingNode* KTClippingNode::create(KTNode* stencil) {
    return ktCreateWith<KTClippingNode>([&](KTClippingNode* node) { return node->init(stencil); });
}

bool KTClippingNode::init() {
    return init(nullptr);
}

bool KTClippingNode::init(KTNode* stencil) {
    if (!KTNode::init())
        return false;
    // Releasing first lets init run again on a node that already holds a stencil.
    KT_SAFE_RELEASE(m_stencil);
    m_stencil = stencil;
    KT_SAFE_RETAIN(m_stencil);
    m_alphaThreshold = 1;
    m_inverted = false;
    static bool once = true;
    if (once) {
        glGetIntegerv(GL_STENCIL_BITS, &s_stencilBits);
        once = false;
    }
    return true;
}

int KTClippingNode::getStencilBits() {
    return s_stencilBits;
}

const char* KTClippingNode::getNestingWarning() {
    return s_warning;
}

void KTClippingNode::setStencil(KTNode* stencil) {
    // Retaining before releasing keeps the node alive when the same stencil is set again.
    KT_SAFE_RETAIN(stencil);
    KT_SAFE_RELEASE(m_stencil);
    m_stencil = stencil;
}

// The stencil runs its actions and schedules like a child, although it is not one. Without a
// stencil there is nothing to forward.
void KTClippingNode::onEnter() {
    KTNode::onEnter();
    if (m_stencil)
        m_stencil->onEnter();
}

void KTClippingNode::onEnterTransitionDidFinish() {
    KTNode::onEnterTransitionDidFinish();
    if (m_stencil)
        m_stencil->onEnterTransitionDidFinish();
}

// Exit order mirrors enter: the stencil is told before the node itself, as in onExit.
void KTClippingNode::onExitTransitionDidStart() {
    if (m_stencil)
        m_stencil->onExitTransitionDidStart();
    KTNode::onExitTransitionDidStart();
}

void KTClippingNode::onExit() {
    if (m_stencil)
        m_stencil->onExit();
    KTNode::onExit();
}

void KTClippingNode::visit() {
    // With no stencil bits (or before any init) the children are drawn unclipped.
    if (s_stencilBits < 1) {
        KTNode::visit();
        return;
    }
    // A missing or hidden stencil marks nothing. Inverted, the whole screen lies outside it, so
    // the children draw in full; otherwise nothing is drawn.
    if (!m_stencil || !m_stencil->isVisible()) {
        if (m_inverted)
            KTNode::visit();
        return;
    }
    // Every bit is already taken by enclosing clipping nodes, e.g. s_layer 7 with 8 bits. The
    // warning text is formatted once and the subtree draws unclipped.
    if (s_layer + 1 == s_stencilBits) {
        if (!s_warned) {
            std::snprintf(s_warning, sizeof s_warning,
                          "Nesting more than %d stencils is not supported. Everything will be "
                          "drawn without stencil for this node and its childs.",
                          s_stencilBits);
            s_warned = true;
        }
        KTNode::visit();
        return;
    }

    ++s_layer;
    // At depth 2 the mask is 4 and maskLE is 7, so bits 0 to 2 are covered.
    const GLint mask = 1 << s_layer;
    const GLint maskLE = mask | (mask - 1);

    KTStencilState saved;
    saved.save();

    glEnable(GL_STENCIL_TEST);
    glStencilMask(static_cast<GLuint>(mask));
    // The stencil write mask confines this clear to this depth's bit.
    glClear(GL_STENCIL_BUFFER_BIT);

    GLboolean depthWriteMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWriteMask);
    glDepthMask(GL_FALSE);

    // GL_NEVER fails every fragment, so nothing reaches the colour buffer and only the fail
    // operation writes the bit: the full-screen rect clears it, or sets it everywhere when
    // inverted.
    glStencilFunc(GL_NEVER, mask, static_cast<GLuint>(mask));
    glStencilOp(m_inverted ? GL_REPLACE : GL_ZERO, GL_KEEP, GL_KEEP);
    const KTSize win = KTDirector::sharedDirector()->getWinSize();
    ktDrawSolidRect(KTPoint(0, 0), KTPoint(win.width, win.height), ktColor4F{1, 1, 1, 1});

    glStencilFunc(GL_NEVER, mask, static_cast<GLuint>(mask));
    // Now the stencil shape sets the bit, or clears it when inverted.
    glStencilOp(m_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);

    // Below 1, the alpha-test shader discards the stencil's texels under the threshold, so only
    // their more opaque parts mark the bit.
    if (m_alphaThreshold < 1) {
        KTGLProgram* program = KTShaderCache::sharedShaderCache()->programForKey(
            kKTShader_PositionTextureColorAlphaTest);
        if (program) {
            const GLint location =
                glGetUniformLocation(program->getProgram(), kKTUniformAlphaTestValue);
            program->use();
            program->setUniformLocationWith1f(location, m_alphaThreshold);
            setProgram(m_stencil, program);
        }
    }

    mxGLPushMatrix();
    transform();
    m_stencil->visit();
    mxGLPopMatrix();
    // The stencil's own quads land in the stencil buffer only.
    ktFlushQuads();

    glDepthMask(depthWriteMask);

    // A fragment passes only when all bits up to this depth are set, that is, inside this clip and
    // every enclosing one.
    glStencilFunc(GL_EQUAL, maskLE, static_cast<GLuint>(maskLE));
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    KTNode::visit();

    saved.restore();

    // Hands the depth back as the enclosing clipping node left it.
    --s_layer;
}

} // namespace kite
