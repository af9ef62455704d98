#pragma once

#include "kite/math/mat4.h"

namespace kite {

struct mx_mat4_stack {
    int capacity;   // matrices allocated
    int item_count; // matrices in use
    mxMat4* top;    // null when empty
    mxMat4* stack;
};

void mx_mat4_stack_initialize(mx_mat4_stack* stack);
void mx_mat4_stack_push(mx_mat4_stack* stack, const mxMat4* item);
void mx_mat4_stack_pop(mx_mat4_stack* stack);
void mx_mat4_stack_release(mx_mat4_stack* stack);

} // namespace kite
