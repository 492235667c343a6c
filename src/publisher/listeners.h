#pragma once
// A list of listeners with removal by id. Announcing walks a copy, so a listener that
// unsubscribes (or subscribes another) while being called is safe.
#include <functional>
#include <utility>
#include <vector>

namespace publisher {

template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;
    int add(Fn fn) {
        m_items.emplace_back(++m_next, std::move(fn));
        return m_next;
    }
    void remove(int id) {
        std::erase_if(m_items, [id](const auto& item) { return item.first == id; });
    }
    void clear() { m_items.clear(); }
    size_t size() const { return m_items.size(); }
    void operator()(Args... args) const {
        const auto copy = m_items;
        for (const auto& item : copy)
            if (item.second) item.second(args...);
    }

private:
    std::vector<std::pair<int, Fn>> m_items;
    int m_next = 0;
};

}  // namespace publisher
