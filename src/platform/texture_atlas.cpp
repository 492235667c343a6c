/*
 * Turns sprite names into atlas indices through an index sorted by name, with a cache per runtime
 * id in front so that repeated requests skip the search.
 */
#include "platform/texture_atlas.h"

#include <algorithm>

#include "platform/sprites.h"

namespace pk {

int TextureAtlas::find(std::string_view name) const {
    // Only the sizes are compared, so a name changed in place needs index_names() again, or the
    // search runs over a stale order.
    if (by_name.size() != names.size()) {  // an atlas assembled by hand: no index to search
        for (size_t i = 0; i < names.size(); i++) {
            if (names[i] == name) return static_cast<int>(i);
        }
        return -1;
    }
    auto it = std::lower_bound(by_name.begin(), by_name.end(), name,
                               [&](int i, std::string_view n) { return names[static_cast<size_t>(i)] < n; });
    if (it == by_name.end() || names[static_cast<size_t>(*it)] != name) return -1;
    return *it;
}

void TextureAtlas::index_names() {
    by_name.resize(names.size());
    for (size_t i = 0; i < by_name.size(); i++) by_name[i] = static_cast<int>(i);
    std::sort(by_name.begin(), by_name.end(),
              [&](int a, int b) { return names[static_cast<size_t>(a)] < names[static_cast<size_t>(b)]; });
}

int AtlasSlots::index(int sprite) {
    if (sprite < 0) return -1;
    if (size_t(sprite) >= m_slots.size()) m_slots.resize(size_t(sprite) + 64, -2);
    int& slot = m_slots[size_t(sprite)];
    // A -1 is stored too, so a sprite the atlas lacks is not searched for again.
    if (slot == -2) slot = m_atlas.find(sprite_name(sprite));
    return slot;
}

}  // namespace pk
