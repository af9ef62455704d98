// Playing and drawing armatures allocates nothing per frame once warmed up: tweens, events,
// bone transforms and the batched atlases reuse their storage.
#include "extensions/ArmatureTestSupport.h"

#include "kitetest/AllocationCounter.h"

using namespace armaturetest;

namespace {

// Counts both kinds of event, so the test can show that callbacks really ran during the counted
// frames.
class Counter : public kite::KTObject {
public:
    void onMovement(KTArmature*, MovementEventType, const char*) { ++movements; }
    void onFrame(KTBone*, const char*, int, int) { ++frames; }
    int movements = 0;
    int frames = 0;
};

class FrameAllocationTest : public ArmatureGLTest {};

TEST_F(FrameAllocationTest, PlayingAndDrawingAllocateNothing) {
    KTArmature* armature = loadTwo();
    ASSERT_NE(armature, nullptr);
    Counter counter;
    armature->getAnimation()->setMovementEventCallFunc(&counter,
                                                       movementEvent_selector(Counter::onMovement));
    armature->getAnimation()->setFrameEventCallFunc(&counter,
                                                    frameEvent_selector(Counter::onFrame));
    armature->getAnimation()->play("move");
    // Sets an orthographic projection before any visit draws.
    kitetest::setOrtho();
    auto frame = [&] {
        armature->update(1 / 60.0f);
        armature->visit();
    };
    // Sixty warm-up frames let the tweens, event queues and atlases grow to their steady size
    // before counting starts.
    for (int i = 0; i < 60; ++i)
        frame();

    // Counting covers only the 120 frames between the two flag writes, so setup allocations are
    // excluded.
    kitetest::g_allocations = 0;
    kitetest::g_counting = true;
    for (int i = 0; i < 120; ++i)
        frame();
    kitetest::g_counting = false;
    EXPECT_EQ(kitetest::g_allocations, 0);
    EXPECT_GT(counter.movements, 6) << "loops were reported meanwhile";
    EXPECT_GT(counter.frames, 6) << "frame events were reported meanwhile";
}

} // namespace
