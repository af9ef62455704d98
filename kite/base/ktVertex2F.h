#pragma once

namespace kite {

// A 2D vertex position as sent to GL.
struct ktVertex2F {
    float x;
    float y;
};

} // namespace kite
