#pragma once
// Checked references: a handle remembers the slot and generation of its target's object and
// reads as empty once that object has been destroyed, so a persistent hub can safely point at
// a screen's objects across screen loads.
#include <cstdint>
#include <vector>

namespace pk {

struct SlotId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool operator==(const SlotId&) const = default;
};

namespace detail {
// One process-wide table so handles held in statics never outlive it.
struct SlotTable {
    std::vector<uint32_t> generations;
    std::vector<uint32_t> free;
    SlotId acquire();
    void release(SlotId id);
    bool alive(SlotId id) const {
        return id.index < generations.size() && generations[id.index] == id.generation;
    }
};
SlotTable& slots();
}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target, SlotId id) : m_ptr(target), m_id(id) {}
    T* get() const { return (m_ptr && detail::slots().alive(m_id)) ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { m_ptr = nullptr; m_id = {}; }
    SlotId id() const { return m_id; }
    bool operator==(const Handle& o) const { return m_ptr == o.m_ptr && m_id == o.m_id; }

private:
    T* m_ptr = nullptr;
    SlotId m_id;
};

}  // namespace pk
