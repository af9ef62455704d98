#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Every C++ allocation of this binary passes through here; counting is switched on only
// around the frames under test.
namespace actiontest {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace actiontest
using actiontest::g_allocations;
using actiontest::g_counting;

void* operator new(std::size_t size)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void* operator new(std::size_t size, std::align_val_t align)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, std::align_val_t align)
{
    return operator new(size, align);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

#include "ActionTestSupport.h"

#include "kite/actions/KTBezierBy.h"
#include "kite/actions/KTCallFuncN.h"
#include "kite/actions/KTDelayTime.h"
#include "kite/actions/KTEaseBounceOut.h"
#include "kite/actions/KTEaseElasticInOut.h"
#include "kite/actions/KTEaseInOut.h"
#include "kite/actions/KTFadeTo.h"
#include "kite/actions/KTHide.h"
#include "kite/actions/KTJumpBy.h"
#include "kite/actions/KTMoveBy.h"
#include "kite/actions/KTMoveTo.h"
#include "kite/actions/KTRepeat.h"
#include "kite/actions/KTRepeatForever.h"
#include "kite/actions/KTReverseTime.h"
#include "kite/actions/KTRotateBy.h"
#include "kite/actions/KTScaleBy.h"
#include "kite/actions/KTShow.h"
#include "kite/actions/KTSequence.h"
#include "kite/actions/KTSkewTo.h"
#include "kite/actions/KTSpawn.h"
#include "kite/actions/KTTintTo.h"

using namespace actiontest;

namespace {

class Counter : public KTObject {
public:
    void tick(KTNode*) { calls++; }
    int calls = 0;
};

}  // namespace

using ActionAllocationTest = ActionFixture;

TEST_F(ActionAllocationTest, SteadyFramesAllocateNothing)
{
    Counter* counter = new Counter();
    _ktBezierConfig bez;
    bez.controlPoint_1 = KTPoint(0, 40);
    bez.controlPoint_2 = KTPoint(40, 40);
    bez.endPosition = KTPoint(40, 0);

    KTSequence* busy = KTSequence::create(
        KTEaseInOut::create(KTMoveBy::create(0.3f, KTPoint(30, 0)), 2.0f),
        KTSpawn::create(KTFadeTo::create(0.2f, 40), KTScaleBy::create(0.4f, 1.5f), KTTintTo::create(0.1f, 1, 2, 3),
                        nullptr),
        KTRepeat::create(KTRotateBy::create(0.1f, 30.0f), 3), KTDelayTime::create(0.05f),
        KTCallFuncN::create(counter, callfuncN_selector(Counter::tick)), KTHide::create(), KTShow::create(),
        KTEaseBounceOut::create(KTJumpBy::create(0.3f, KTPoint(10, 0), 20, 2)),
        KTEaseElasticInOut::create(KTBezierBy::create(0.2f, bez)), KTSkewTo::create(0.1f, 10, 5),
        KTReverseTime::create(KTMoveTo::create(0.2f, KTPoint(5, 5))), nullptr);
    rgba->runAction(KTRepeatForever::create(busy));
    node->runAction(KTRepeat::create(static_cast<KTFiniteTimeAction*>(busy->copy()->autorelease()), 100000));
    KTNodeRGBA* third = KTNodeRGBA::create();
    third->onEnter();
    third->runAction(KTRepeatForever::create(KTSequence::create(
        KTFadeTo::create(0.2f, 0), KTFadeTo::create(0.2f, 255), nullptr)));

    frames(240, 1.0f / 60.0f);  // warm up: every part has run at least once
    KTPoolManager::sharedPoolManager()->pop();
    int callsBefore = counter->calls;

    g_allocations = 0;
    g_counting = true;
    frames(600, 1.0f / 60.0f);
    g_counting = false;

    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(counter->calls, callsBefore + 2);
    EXPECT_EQ(rgba->numberOfRunningActions(), 1u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    mgr->removeAllActions();
    counter->release();
}
