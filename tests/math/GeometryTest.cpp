/*
 * Smoke test: the zero point equals a default-constructed point.
 */
#include <gtest/gtest.h>
#include "kite/base/KTGeometry.h"
using namespace kite;
TEST(Geometry, Compiles) { EXPECT_TRUE(KTPointZero.equals(KTPoint())); }
