#pragma once

// A GL test that starts and ends with the state cache out of the way: the cache forgets what it
// knew of GL before and after each test, and the shader cache goes at the end.

#include "kitetest/GLTestContext.h"

#include "kite/shaders/KTGLStateCache.h"
#include "kite/shaders/KTShaderCache.h"

namespace kitetest {

class ShaderGLTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        kite::ktGLInvalidateStateCache();
    }
    void TearDown() override {
        kite::KTShaderCache::purgeSharedShaderCache();
        kite::ktGLInvalidateStateCache();
        glUseProgram(0);
    }
};

} // namespace kitetest
