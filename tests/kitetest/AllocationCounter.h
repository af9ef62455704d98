#pragma once

#include <atomic>

// Counts the C++ allocations of the test binary that links skyrun_alloc_counter.
namespace kitetest {
extern std::atomic<bool> g_counting;
extern std::atomic<long> g_allocations;
} // namespace kitetest
