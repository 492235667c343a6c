// SQLite's allocator: size classes on free lists, refilled from slabs.
// - The SQLite this game links is built without per-connection lookaside, so every statement
//   step asks the heap for its cursors and registers; with the system allocator a commit cost
//   a handful of malloc calls. Here a request is a pop from its class's list and a free a push.
// - Classes are 16-byte steps up to 128 bytes, then four per doubling up to 256 KiB (at most a
//   quarter of a block wasted). A class whose list is empty takes a slab of 4 to 64 KiB from
//   malloc and cuts it into blocks; blocks go back to their list, never to the system, so once
//   the store has run its first commits the lists hold everything a commit needs. Larger
//   requests (rare, at open) get a block of their own from malloc.
// - Every block starts with a 16-byte header holding its class, which keeps the payload
//   16-byte aligned and makes the size of a block one read.
// - One mutex guards the lists: the log fold runs on a worker connection of its own, and the
//   pool must not depend on how SQLite was built to serialise its calls.
// - Under AddressSanitizer the payload of a free block is poisoned, so a use after free inside
//   the pool is still caught.
#include "platform/sqlite_memory.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define PK_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PK_POOL_ASAN 1
#endif
#endif
#ifdef PK_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace pk {

namespace {

constexpr std::size_t k_header = 16;
constexpr std::size_t k_small_step = 16;
constexpr std::size_t k_small_limit = 128;
constexpr int k_small_classes = 8;
constexpr int k_first_shift = 7;     // classes above 128 = 2^7 come four per doubling
constexpr int k_largest_shift = 18;  // up to 256 KiB
constexpr int k_classes = k_small_classes + (k_largest_shift - k_first_shift) * 4;
constexpr std::size_t k_largest = std::size_t{1} << k_largest_shift;
constexpr std::uint32_t k_large = 0xffffffffu;
constexpr std::size_t k_min_slab = 4096, k_max_slab = 65536, k_blocks_per_slab = 16;

struct alignas(16) Header {
    union {
        Header* next_free;         // on its class's list
        std::uint64_t large_size;  // payload of a block of its own
    };
    std::uint32_t cls;  // size class, or k_large
};
static_assert(sizeof(Header) == k_header);

struct alignas(16) Slab {
    Slab* next;  // every slab stays reachable from the pool (leak checkers see it as held)
};
static_assert(sizeof(Slab) == 16);

struct Pool {
    std::mutex lock;
    std::array<Header*, k_classes> free{};
    Slab* slabs = nullptr;
    std::atomic<std::uint64_t> system_allocations{0};
    std::atomic<std::uint64_t> slab_bytes{0};
};
constinit Pool g_pool;

int class_of(std::size_t n) {
    if (n <= k_small_limit) return n == 0 ? 0 : int((n - 1) / k_small_step);
    const int k = int(std::bit_width(n - 1)) - 1;  // 2^k < n <= 2^(k+1)
    const std::size_t quarter = std::size_t{1} << (k - 2);
    const int sub = int((n - 1 - (std::size_t{1} << k)) / quarter);
    return k_small_classes + (k - k_first_shift) * 4 + sub;
}

std::size_t class_size(int c) {
    if (c < k_small_classes) return std::size_t(c + 1) * k_small_step;
    const int k = k_first_shift + (c - k_small_classes) / 4, sub = (c - k_small_classes) % 4;
    return (std::size_t{1} << k) + std::size_t(sub + 1) * (std::size_t{1} << (k - 2));
}

void poison(void* p, std::size_t n) {
#ifdef PK_POOL_ASAN
    ASAN_POISON_MEMORY_REGION(p, n);
#else
    (void)p;
    (void)n;
#endif
}

void unpoison(void* p, std::size_t n) {
#ifdef PK_POOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p;
    (void)n;
#endif
}

void* payload(Header* h) { return reinterpret_cast<std::byte*>(h) + k_header; }
Header* header_of(void* p) { return reinterpret_cast<Header*>(static_cast<std::byte*>(p) - k_header); }
std::size_t usable(const Header* h) { return h->cls == k_large ? std::size_t(h->large_size) : class_size(int(h->cls)); }

// Cuts a new slab into blocks of class `c` and puts them on its list (lock held).
bool refill(int c) {
    const std::size_t stride = k_header + class_size(c);
    const std::size_t count = std::max<std::size_t>(1, std::clamp(k_blocks_per_slab * stride, k_min_slab, k_max_slab) / stride);
    const std::size_t bytes = sizeof(Slab) + count * stride;
    auto* slab = static_cast<Slab*>(std::malloc(bytes));
    if (!slab) return false;
    g_pool.system_allocations.fetch_add(1, std::memory_order_relaxed);
    g_pool.slab_bytes.fetch_add(bytes, std::memory_order_relaxed);
    slab->next = g_pool.slabs;
    g_pool.slabs = slab;
    std::byte* first = reinterpret_cast<std::byte*>(slab) + sizeof(Slab);
    for (std::size_t i = count; i-- > 0;) {  // backwards, so blocks come out in address order
        auto* h = reinterpret_cast<Header*>(first + i * stride);
        h->cls = std::uint32_t(c);
        h->next_free = g_pool.free[size_t(c)];
        g_pool.free[size_t(c)] = h;
        poison(payload(h), class_size(c));
    }
    return true;
}

void* pool_malloc(int n) {
    const std::size_t size = std::size_t(std::max(n, 1));
    if (size > k_largest) {
        const std::size_t rounded = (size + 15) & ~std::size_t{15};
        auto* h = static_cast<Header*>(std::malloc(k_header + rounded));
        if (!h) return nullptr;
        g_pool.system_allocations.fetch_add(1, std::memory_order_relaxed);
        h->large_size = rounded;
        h->cls = k_large;
        return payload(h);
    }
    const int c = class_of(size);
    std::lock_guard guard(g_pool.lock);
    Header*& head = g_pool.free[size_t(c)];
    if (!head && !refill(c)) return nullptr;
    Header* h = head;
    head = h->next_free;
    unpoison(payload(h), class_size(c));
    return payload(h);
}

void pool_free(void* p) {
    if (!p) return;
    Header* h = header_of(p);
    if (h->cls == k_large) {
        std::free(h);
        return;
    }
    poison(p, class_size(int(h->cls)));
    std::lock_guard guard(g_pool.lock);
    Header*& head = g_pool.free[size_t(h->cls)];
    h->next_free = head;
    head = h;
}

int pool_size(void* p) { return p ? int(usable(header_of(p))) : 0; }

int pool_roundup(int n) {
    const std::size_t size = std::size_t(std::max(n, 1));
    if (size > k_largest) return int((size + 15) & ~std::size_t{15});
    return int(class_size(class_of(size)));
}

void* pool_realloc(void* p, int n) {
    if (!p) return pool_malloc(n);
    const std::size_t have = usable(header_of(p));
    if (std::size_t(std::max(n, 1)) <= have) return p;  // SQLite keeps using the block it has
    void* grown = pool_malloc(n);
    if (!grown) return nullptr;  // the old block stays valid, as realloc promises
    std::memcpy(grown, p, have);
    pool_free(p);
    return grown;
}

int pool_init(void*) { return SQLITE_OK; }
void pool_shutdown(void*) {}  // the lists outlive a shutdown; a later initialise reuses them

// Installed before main(): nothing may have touched SQLite yet, whatever runs first.
[[maybe_unused]] const bool g_installed_at_start = install_sqlite_memory();

}  // namespace

bool install_sqlite_memory() {
    static const bool installed = [] {
        sqlite3_mem_methods methods{pool_malloc,  pool_free, pool_realloc,  pool_size,
                                    pool_roundup, pool_init, pool_shutdown, nullptr};
        return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;  // SQLite keeps a copy
    }();
    return installed;
}

SqliteMemoryStats sqlite_memory_stats() {
    return {g_pool.system_allocations.load(std::memory_order_relaxed), g_pool.slab_bytes.load(std::memory_order_relaxed)};
}

}  // namespace pk
