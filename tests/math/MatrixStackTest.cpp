/*
 * Tests the GL-style matrix stacks: one stack per mode (model-view, projection, texture), set up
 * on first use with an identity top and reset by mxGLFreeAll. The fixture frees all stacks around
 * every test, so each test starts from that fresh state. The tests cover push and pop per mode,
 * growth of the raw mx_mat4_stack beyond its initial capacity, and orthographic and
 * perspective-plus-look-at projections built through the stacks and checked in clip coordinates.
 * In builds with assertions enabled, they also check the assertions on misuse.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kite/math/GL/matrix.h"
#include "kite/math/vec3.h"

using namespace kite;

namespace {

class MatrixStack : public ::testing::Test {
protected:
    // Freeing first matters because the stacks are global state that an earlier test may have left
    // pushed or changed.
    void SetUp() override { mxGLFreeAll(); }
    void TearDown() override { mxGLFreeAll(); }

    // Copies the top of the given mode's stack; the tests rely on it leaving the current mode
    // unchanged, since later pops still act on the mode set before.
    static mxMat4 top(unsigned int mode) {
        mxMat4 m;
        mxGLGetMatrix(mode, &m);
        return m;
    }
    // Compares bytewise with a fresh identity, so the check is exact: any rounding or a -0.0 in
    // the result fails it.
    static bool isIdentity(const mxMat4& m) {
        mxMat4 id;
        mxMat4Identity(&id);
        return std::memcmp(&m, &id, sizeof m) == 0;
    }
};

TEST_F(MatrixStack, FirstCallGivesIdentityOnEveryStackWithModelViewCurrent) {
    // The translation lands in model-view, showing that mode is current by default; element 12 is
    // the x translation in column-major layout.
    mxGLTranslatef(1, 2, 3); // works before any other call
    EXPECT_FLOAT_EQ(top(MX_GL_MODELVIEW).mat[12], 1);
    EXPECT_TRUE(isIdentity(top(MX_GL_PROJECTION)));
    EXPECT_TRUE(isIdentity(top(MX_GL_TEXTURE)));

    mxMat4 untouched;
    // A byte pattern makes any write by mxGLGetMatrix visible.
    std::memset(&untouched, 0x5a, sizeof untouched);
    const mxMat4 before = untouched;
    // A mode value outside the three known ones leaves the output untouched instead of writing
    // anything.
    mxGLGetMatrix(0x1703, &untouched);
    EXPECT_EQ(0, std::memcmp(&untouched, &before, sizeof untouched));

    // Freeing discards the translation, and the next access rebuilds the stacks.
    mxGLFreeAll();
    EXPECT_TRUE(isIdentity(top(MX_GL_MODELVIEW))); // starts afresh
}

TEST_F(MatrixStack, PushAndPopPerMode) {
    // Projection gets z -7 and model-view x 5, so the later checks can tell the stacks apart.
    mxGLMatrixMode(MX_GL_PROJECTION);
    mxGLTranslatef(0, 0, -7);
    mxGLMatrixMode(MX_GL_MODELVIEW);
    mxGLTranslatef(5, 0, 0);

    mxGLPushMatrix();
    EXPECT_FLOAT_EQ(top(MX_GL_MODELVIEW).mat[12], 5); // a copy of the top
    // Only the new top moves to 6; the pushed copy below keeps 5 for the pop.
    mxGLTranslatef(1, 0, 0);
    mxGLMatrixMode(MX_GL_TEXTURE);
    mxGLPushMatrix();
    mxGLLoadIdentity();
    // Texture is pushed, reset and moved 9 along y (element 13), leaving the other stacks alone.
    mxGLTranslatef(0, 9, 0);
    EXPECT_FLOAT_EQ(top(MX_GL_MODELVIEW).mat[12], 6);
    EXPECT_FLOAT_EQ(top(MX_GL_TEXTURE).mat[13], 9);
    EXPECT_FLOAT_EQ(top(MX_GL_PROJECTION).mat[14], -7);

    // Pop acts on the current mode, texture, bringing back its identity.
    mxGLPopMatrix();
    EXPECT_TRUE(isIdentity(top(MX_GL_TEXTURE)));
    mxGLMatrixMode(MX_GL_MODELVIEW);
    // Pop restores model-view to 5; projection was never pushed and stays at -7.
    mxGLPopMatrix();
    EXPECT_FLOAT_EQ(top(MX_GL_MODELVIEW).mat[12], 5);
    EXPECT_FLOAT_EQ(top(MX_GL_PROJECTION).mat[14], -7);
}

TEST_F(MatrixStack, GrowsPastInitialCapacityKeepingContents) {
    mx_mat4_stack stack;
    mx_mat4_stack_initialize(&stack);
    EXPECT_EQ(stack.capacity, 30);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);

    mxMat4 m;
    mxMat4Identity(&m);
    // Thirty pushes in all, the identity plus translations 1 to 29, exactly the initial capacity.
    mx_mat4_stack_push(&stack, &m); // the bottom matrix
    for (int i = 1; i <= 29; ++i) {
        mxMat4Translation(&m, static_cast<float>(i), 0, 0);
        mx_mat4_stack_push(&stack, &m);
    }
    EXPECT_EQ(stack.item_count, 30);
    // Capacity is 80 while only 30 items are held, so the stack grew by 50 while filling its first
    // 30 slots.
    EXPECT_EQ(stack.capacity, 80);
    // top must follow the storage after growth, pointing at the last used slot.
    EXPECT_EQ(stack.top, &stack.stack[29]);
    // Walking back down from 29 to 1 shows that growth kept every earlier matrix.
    for (int i = 29; i >= 1; --i) {
        EXPECT_FLOAT_EQ(stack.top->mat[12], static_cast<float>(i));
        mx_mat4_stack_pop(&stack);
    }
    EXPECT_EQ(stack.item_count, 1);
    EXPECT_EQ(stack.top->mat[12], 0);
    // Popping the last item leaves a null top, not a pointer into freed or stale slots.
    mx_mat4_stack_pop(&stack);
    EXPECT_EQ(stack.top, nullptr); // emptied: no top
    mx_mat4_stack_release(&stack);
    EXPECT_EQ(stack.capacity, 0);
    EXPECT_EQ(stack.stack, nullptr);

    // The same through the GL-style calls, past two growths.
    for (int i = 1; i <= 200; ++i) {
        // Each pass pushes a copy and moves it one further along x, so after i passes the top has
        // x = i.
        mxGLPushMatrix();
        mxGLTranslatef(1, 0, 0);
    }
    for (int i = 200; i >= 1; --i) {
        // ASSERT stops at the first mismatch, so a broken stack reports one failure instead of
        // 200.
        ASSERT_FLOAT_EQ(top(MX_GL_MODELVIEW).mat[12], static_cast<float>(i));
        mxGLPopMatrix();
    }
    EXPECT_TRUE(isIdentity(top(MX_GL_MODELVIEW)));
}

// The director's two projections: 2D orthographic, and 3D perspective with a look-at.
TEST_F(MatrixStack, OrthoAndLookAtThroughTheStacks) {
    mxMat4 projection, mvp;
    mxVec3 clip;

    mxGLMatrixMode(MX_GL_PROJECTION);
    mxGLLoadIdentity();
    // Maps x 0..800 and y 0..480 onto -1..1.
    mxMat4OrthographicProjection(&projection, 0, 800, 0, 480, -1024, 1024);
    mxGLMultMatrix(&projection);
    mxGLMatrixMode(MX_GL_MODELVIEW);
    mxGLLoadIdentity();

    // Clip position is projection times model-view, so model-view acts on the point first.
    mxMat4 p = top(MX_GL_PROJECTION), mv = top(MX_GL_MODELVIEW);
    mxMat4Multiply(&mvp, &p, &mv);
    const mxVec3 corner{800, 480, 0}, middle{400, 240, 0};
    // The far corner maps to (1,1) and the centre (400,240) to the origin.
    mxVec3TransformCoord(&clip, &corner, &mvp);
    EXPECT_NEAR(clip.x, 1, 1e-6);
    EXPECT_NEAR(clip.y, 1, 1e-6);
    mxVec3TransformCoord(&clip, &middle, &mvp);
    EXPECT_NEAR(clip.x, 0, 1e-6);
    EXPECT_NEAR(clip.y, 0, 1e-6);

    // The far plane at twice this distance keeps the z=0 plane, zEye away from the eye, inside the
    // frustum.
    const float zEye = 480 / 1.1566f;
    mxGLMatrixMode(MX_GL_PROJECTION);
    mxGLLoadIdentity();
    // Aspect 800/480 matches the orthographic screen, so both projections frame the same area.
    mxMat4PerspectiveProjection(&projection, 60, 800.0f / 480, 0.1f, zEye * 2);
    mxGLMultMatrix(&projection);
    mxGLMatrixMode(MX_GL_MODELVIEW);
    mxGLLoadIdentity();
    mxMat4 lookAt;
    const mxVec3 eye{400, 240, zEye}, center{400, 240, 0}, up{0, 1, 0};
    // The eye sits above the screen centre, looks along -z with y up, so the centre should project
    // to the origin.
    mxMat4LookAt(&lookAt, &eye, &center, &up);
    mxGLMultMatrix(&lookAt);

    p = top(MX_GL_PROJECTION);
    mv = top(MX_GL_MODELVIEW);
    mxMat4Multiply(&mvp, &p, &mv);
    mxVec3TransformCoord(&clip, &middle, &mvp);
    EXPECT_NEAR(clip.x, 0, 1e-5);
    EXPECT_NEAR(clip.y, 0, 1e-5);
    // At this distance a 60-degree field of view shows about the full height.
    const mxVec3 topMiddle{400, 480, 0};
    mxVec3TransformCoord(&clip, &topMiddle, &mvp);
    // The tolerance is looser because the eye distance only approximates the full-height view.
    EXPECT_NEAR(clip.y, 1, 5e-3) << clip.y;
}

#ifndef NDEBUG
using MatrixStackDeathTest = MatrixStack;

// Each misuse must abort with its assertion message.
TEST_F(MatrixStackDeathTest, MisuseAsserts) {
    // Popping before any push is refused.
    EXPECT_DEATH(mxGLPopMatrix(), "Cannot Pop empty matrix stack");
    // Setting an unknown mode asserts, whereas mxGLGetMatrix just ignores one.
    EXPECT_DEATH(mxGLMatrixMode(0x1703), "Invalid matrix mode specified");
    mx_mat4_stack stack;
    mx_mat4_stack_initialize(&stack);
    // The raw stack refuses to pop with zero items.
    EXPECT_DEATH(mx_mat4_stack_pop(&stack), "Cannot pop an empty stack");
    mx_mat4_stack_release(&stack);
}
#endif

} // namespace
