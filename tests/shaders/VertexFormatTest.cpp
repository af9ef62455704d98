/*
 * Checks the byte layout of the vertex records that GL reads through fixed offsets and strides,
 * and the colour conversion helpers; it uses plain TEST and so needs no GL context.
 */
#include "kite/base/KTVertex.h"
#include "kite/shaders/KTTypes.h"

#include <gtest/gtest.h>

#include <cstddef>

using namespace kite;

// GL reads these records through byte offsets and strides; the layout is the contract.
TEST(VertexFormat, RecordLayoutsMatchTheStridesGLIsGiven) {
    EXPECT_EQ(offsetof(ktV3F_C4B_T2F, vertices), 0u);
    EXPECT_EQ(offsetof(ktV3F_C4B_T2F, colors), 12u);
    EXPECT_EQ(offsetof(ktV3F_C4B_T2F, texCoords), 16u);
    // A vertex is 24 bytes: 12 for position, 4 for colour and 8 for texture coordinates. The
    // quad's corners sit back to back, so bl is the second vertex at 24 and br the fourth at 72 (3
    // × 24).
    EXPECT_EQ(offsetof(ktV3F_C4B_T2F_Quad, bl), 24u);
    EXPECT_EQ(offsetof(ktV3F_C4B_T2F_Quad, br), 72u);
    EXPECT_EQ(offsetof(ktV2F_C4B_T2F, colors), 8u);
    EXPECT_EQ(offsetof(ktV2F_C4B_T2F, texCoords), 12u);
    EXPECT_EQ(sizeof(ktColor3B), 3u);
    EXPECT_EQ(sizeof(ktColor4F), 16u);
    EXPECT_EQ(sizeof(ktBlendFunc), 8u);
}

TEST(VertexFormat, ColourConversions) {
    // 51 / 255 is 0.2, and converting 0.2 back gives 51, so the round trip is exact.
    const ktColor4F f = ktc4FFromc4B(ktc4(255, 0, 51, 255));
    EXPECT_FLOAT_EQ(f.r, 1.f);
    EXPECT_FLOAT_EQ(f.b, 0.2f);
    EXPECT_TRUE(ktc4BEqual(ktc4BFromc4F(ktc4f(1.f, 0.f, 0.2f, 1.f)), ktc4(255, 0, 51, 255)));
    EXPECT_EQ(kKTVertexAttribFlag_PosColorTex, 7);
}
