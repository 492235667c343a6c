#include "platform/handle.h"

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
    if (head) {
        FreeNode* n = head;
        head = n->next;
        return n;
    }
    return ::operator new(cls * k_class);
}

void seq_free(void* p, std::size_t size) {
    std::size_t cls = (size + k_class - 1) / k_class;
    if (cls >= k_classes) { ::operator delete(p); return; }
    auto* n = static_cast<FreeNode*>(p);
    n->next = free_lists()[cls];
    free_lists()[cls] = n;
}

}  // namespace pk::detail
