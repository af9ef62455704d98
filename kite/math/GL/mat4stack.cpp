/*
 * Keeps matrices in one malloc'd block that grows by 50 slots. Push copies a matrix to the end,
 * and pop drops the last one.
 */
#include "kite/math/GL/mat4stack.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace kite {

namespace {

constexpr int kInitialCapacity = 30;
constexpr int kIncrement = 50;

mxMat4* allocateMatrices(int count) {
    auto* block = static_cast<mxMat4*>(std::malloc(sizeof(mxMat4) * count));
    // Running out of memory ends the program, so the stack never holds a null block.
    if (!block)
        std::abort();
    return block;
}

} // namespace

void mx_mat4_stack_initialize(mx_mat4_stack* stack) {
    stack->stack = allocateMatrices(kInitialCapacity);
    stack->capacity = kInitialCapacity;
    stack->top = nullptr;
    stack->item_count = 0;
}

void mx_mat4_stack_push(mx_mat4_stack* stack, const mxMat4* item) {
    stack->top = &stack->stack[stack->item_count];
    std::memcpy(stack->top, item, sizeof(mxMat4));
    stack->item_count++;

    // The block grows as soon as it fills, after the push, so the next push always has a free
    // slot. For example, the 30th push raises the capacity to 80 and re-points top into the new
    // block.
    if (stack->item_count >= stack->capacity) {
        mxMat4* old = stack->stack;
        const int oldCapacity = stack->capacity;
        stack->capacity += kIncrement;
        stack->stack = allocateMatrices(stack->capacity);
        std::memcpy(stack->stack, old, sizeof(mxMat4) * oldCapacity);
        std::free(old);
        stack->top = &stack->stack[stack->item_count - 1];
    }
}

void mx_mat4_stack_pop(mx_mat4_stack* stack) {
    assert(stack->item_count && "Cannot pop an empty stack");
    // Without asserts, popping an empty stack does nothing.
    if (stack->item_count == 0)
        return;
    stack->item_count--;
    // An emptied stack has no top; never point before the block.
    stack->top = stack->item_count > 0 ? &stack->stack[stack->item_count - 1] : nullptr;
}

void mx_mat4_stack_release(mx_mat4_stack* stack) {
    std::free(stack->stack);
    stack->stack = nullptr;
    stack->top = nullptr;
    stack->capacity = 0;
    stack->item_count = 0;
}

} // namespace kite
