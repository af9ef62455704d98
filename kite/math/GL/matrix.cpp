/*
 * Keeps three global matrix stacks and a pointer to the current one, set up by lazyInitialize on
 * the first call that needs them. The mode call selects the current stack, and push duplicates its
 * top. Load, multiply and translate rewrite the top in place. mxGLFreeAll releases all three
 * stacks and clears the flag, so the next call starts again from identities.
 */
#include "kite/math/GL/matrix.h"

#include <cassert>

namespace kite {

namespace {

mx_mat4_stack modelviewMatrixStack;
mx_mat4_stack projectionMatrixStack;
mx_mat4_stack textureMatrixStack;
mx_mat4_stack* currentStack = nullptr;
bool initialized = false;

void lazyInitialize() {
    if (initialized)
        return;

    mxMat4 identity;
    mxMat4Identity(&identity);

    mx_mat4_stack_initialize(&modelviewMatrixStack);
    mx_mat4_stack_initialize(&projectionMatrixStack);
    mx_mat4_stack_initialize(&textureMatrixStack);
    currentStack = &modelviewMatrixStack;
    initialized = true;

    // Each stack starts with one identity matrix as its top.
    mx_mat4_stack_push(&modelviewMatrixStack, &identity);
    mx_mat4_stack_push(&projectionMatrixStack, &identity);
    mx_mat4_stack_push(&textureMatrixStack, &identity);
}

} // namespace

void mxGLMatrixMode(unsigned int mode) {
    lazyInitialize();
    switch (mode) {
        case MX_GL_MODELVIEW:
            currentStack = &modelviewMatrixStack;
            break;
        case MX_GL_PROJECTION:
            currentStack = &projectionMatrixStack;
            break;
        case MX_GL_TEXTURE:
            currentStack = &textureMatrixStack;
            break;
        default:
            // In builds without asserts, an unknown mode keeps the current stack.
            assert(false && "Invalid matrix mode specified");
            break;
    }
}

void mxGLPushMatrix() {
    lazyInitialize();
    // Copy first: the push may move the block the top lives in.
    const mxMat4 top = *currentStack->top;
    mx_mat4_stack_push(currentStack, &top);
}

void mxGLPopMatrix() {
    assert(initialized && "Cannot Pop empty matrix stack");
    // Pop does not set the stacks up, so before any other call it does nothing.
    if (!initialized)
        return;
    mx_mat4_stack_pop(currentStack);
}

void mxGLLoadIdentity() {
    lazyInitialize();
    // Replaces the current top in place; nothing is pushed.
    mxMat4Identity(currentStack->top);
}

void mxGLMultMatrix(const mxMat4* pIn) {
    lazyInitialize();
    // The product is top times pIn, so pIn acts on vertices before what the top already held.
    // mxMat4Multiply allows its output to be one of its inputs.
    mxMat4Multiply(currentStack->top, currentStack->top, pIn);
}

void mxGLTranslatef(float x, float y, float z) {
    // Set up the stacks here too, so a translate before any other call has a top to work on.
    lazyInitialize();
    mxMat4 translation;
    mxMat4Translation(&translation, x, y, z);
    // Same order as a multiply: the translation applies to vertices first.
    mxMat4Multiply(currentStack->top, currentStack->top, &translation);
}

void mxGLGetMatrix(unsigned int mode, mxMat4* pOut) {
    lazyInitialize();
    switch (mode) {
        case MX_GL_MODELVIEW:
            *pOut = *modelviewMatrixStack.top;
            break;
        case MX_GL_PROJECTION:
            *pOut = *projectionMatrixStack.top;
            break;
        case MX_GL_TEXTURE:
            *pOut = *textureMatrixStack.top;
            break;
        default:
            break;
    }
}

void mxGLFreeAll() {
    // Before any init, the static stacks hold null blocks, and freeing null does nothing.
    mx_mat4_stack_release(&modelviewMatrixStack);
    mx_mat4_stack_release(&projectionMatrixStack);
    mx_mat4_stack_release(&textureMatrixStack);
    initialized = false;
    currentStack = nullptr;
}

} // namespace kite
