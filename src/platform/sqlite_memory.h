#pragma once
// SQLite's heap for the whole process, served from size-class free lists so that a commit in a
// running battle takes nothing from the system allocator once the store has warmed up.
#include <cstdint>

namespace pk {

// Makes the pool SQLite's allocator. It must happen before SQLite's first use, which is why it
// also runs while the program starts; afterwards it is a no-op. False if SQLite was already in
// use with another allocator (the store then works on that one).
bool install_sqlite_memory();

struct SqliteMemoryStats {
    std::uint64_t system_allocations = 0;  // times the pool went to malloc: new slabs and large blocks
    std::uint64_t slab_bytes = 0;          // held in slabs, blocks in use and free alike
};
SqliteMemoryStats sqlite_memory_stats();

}  // namespace pk
