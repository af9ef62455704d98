/*
 * Replaces the global operator new and delete of any binary that links it, so that each allocation
 * made while kitetest::g_counting is set adds one to kitetest::g_allocations. Every new form ends
 * in malloc or aligned_alloc and every delete form in free, so a pointer from any of these news
 * can be passed to any of these deletes. The array forms forward to the scalar ones, so an
 * allocation counts once. allocationsDuring in the header resets the count and sets and clears the
 * flag around the code being measured.
 */
#include "kitetest/AllocationCounter.h"

#include <cstdlib>
#include <new>

// GCC cannot see that these deletes pair with the mallocs above.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every C++ allocation of a binary linking this passes through here; counting is switched
// on only around the frames under test.
namespace kitetest {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace kitetest

void* operator new(std::size_t size) {
    if (kitetest::g_counting.load(std::memory_order_relaxed))
        kitetest::g_allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request asks malloc for one byte, so a successful new never returns null for
    // size zero.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    // Forwarding to the scalar form means an array allocation is counted once, not twice.
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (kitetest::g_counting.load(std::memory_order_relaxed))
        kitetest::g_allocations.fetch_add(1, std::memory_order_relaxed);
    // Unlike the throwing form, a failed malloc here returns null to the caller.
    return std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}

void* operator new(std::size_t size, std::align_val_t align) {
    if (kitetest::g_counting.load(std::memory_order_relaxed))
        kitetest::g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment before it goes to aligned_alloc; for
    // example, size 40 with alignment 32 gives (40 + 31) / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}

void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
