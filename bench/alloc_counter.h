#pragma once
// Counts heap allocations of the whole process (include in exactly one benchmark source), so a
// benchmark can report allocations per frame. Both operator new and the C allocator are
// counted (SQLite and other C libraries allocate with malloc): malloc, calloc and realloc are
// replaced here and forward to glibc's own. A benchmark may set g_on_allocation to look at
// each allocation (say, to record where it came from); the hook must not allocate itself.
#include <atomic>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
}

namespace bench {
inline std::atomic<unsigned long long> g_allocations{0};
inline void (*g_on_allocation)(std::size_t size) = nullptr;
inline unsigned long long allocations() { return g_allocations.load(std::memory_order_relaxed); }
inline void count_allocation(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_on_allocation) g_on_allocation(size);
}
}  // namespace bench

extern "C" {
void* malloc(std::size_t size) {
    bench::count_allocation(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    bench::count_allocation(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    bench::count_allocation(size);
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}

void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p;  // counted by malloc
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
