#include <benchmark/benchmark.h>

#include "kite/math/GL/matrix.h"
#include "kite/math/mat4.h"

using namespace kite;

namespace {

// The per-node product of a scene visit.
void BM_Mat4Multiply(benchmark::State& state) {
    mxMat4 a, b, out;
    for (int i = 0; i < 16; ++i) {
        a.mat[i] = 0.5f + i;
        b.mat[i] = 1.0f / (1 + i);
    }
    for (auto _ : state) {
        mxMat4Multiply(&out, &a, &b);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Mat4Multiply);

// A node's transform inside its visit: push, multiply by its local matrix, pop.
void BM_GLPushMultPop(benchmark::State& state) {
    mxMat4 local;
    mxMat4Translation(&local, 3, 4, 0);
    mxGLMatrixMode(MX_GL_MODELVIEW);
    for (auto _ : state) {
        mxGLPushMatrix();
        mxGLMultMatrix(&local);
        mxGLPopMatrix();
    }
    mxGLFreeAll();
}
BENCHMARK(BM_GLPushMultPop);

} // namespace
