#pragma once

#include <atomic>

// Counts the C++ allocations of the test binary that links skyrun_alloc_counter.
namespace kitetest {
extern std::atomic<bool> g_counting;
extern std::atomic<long> g_allocations;

// The allocations made while fn runs.
template <typename Fn>
long allocationsDuring(Fn&& fn) {
    g_allocations = 0;
    g_counting = true;
    fn();
    g_counting = false;
    return g_allocations.load();
}
} // namespace kitetest
