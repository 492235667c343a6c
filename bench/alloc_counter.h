#pragma once
// Counts heap allocations of the whole process (include in exactly one benchmark source), so a
// benchmark can report allocations per frame. A benchmark may set g_on_allocation to look at
// each allocation (say, to record where it came from); the hook must not allocate itself.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<unsigned long long> g_allocations{0};
inline void (*g_on_allocation)(std::size_t size) = nullptr;
inline unsigned long long allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace bench

void* operator new(std::size_t size) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (bench::g_on_allocation) bench::g_on_allocation(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
