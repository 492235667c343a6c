#include "platform/handle.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

#include "platform/sequence.h"

namespace pk::detail {

SlotId SlotTable::acquire() {
    if (!free.empty()) {
        uint32_t index = free.back();
        free.pop_back();
        return {index, generations[index]};
    }
    generations.push_back(1);
    return {uint32_t(generations.size() - 1), 1};
}

void SlotTable::release(SlotId id) {
    if (!alive(id)) return;
    ++generations[id.index];
    free.push_back(id.index);
}

SlotTable& slots() {
    static SlotTable table;
    return table;
}

// Coroutine frames: free lists by 64-byte size class up to 4 KiB.
namespace {
constexpr std::size_t k_class = 64;
constexpr std::size_t k_classes = 64;
constexpr std::size_t k_block_bytes = 16 * 1024;
struct FreeNode { FreeNode* next; };
std::array<FreeNode*, k_classes>& free_lists() {
    static std::array<FreeNode*, k_classes> lists{};
    return lists;
}
}  // namespace

void* seq_alloc(std::size_t size) {
    std::size_t cls = (size + k_class - 1) / k_class;
    if (cls >= k_classes) return ::operator new(size);
    auto& head = free_lists()[cls];
    if (!head) {
        // Refilled a block at a time: the first sequences of a battle fill the class for the
        // many that run at once later (poison ticks on a crowded field), so frames rarely allocate.
        // Blocks are never returned; the free lists live as long as the program.
        const std::size_t bytes = cls * k_class;
        const std::size_t count = std::max<std::size_t>(1, k_block_bytes / bytes);
        auto* block = static_cast<unsigned char*>(::operator new(bytes * count));
        for (std::size_t i = count; i-- > 0;) {
            auto* n = reinterpret_cast<FreeNode*>(block + i * bytes);
            n->next = head;
            head = n;
        }
    }
    FreeNode* n = head;
    head = n->next;
    return n;
}

void seq_free(void* p, std::size_t size) {
    std::size_t cls = (size + k_class - 1) / k_class;
    if (cls >= k_classes) { ::operator delete(p); return; }
    auto* n = static_cast<FreeNode*>(p);
    n->next = free_lists()[cls];
    free_lists()[cls] = n;
}

}  // namespace pk::detail
