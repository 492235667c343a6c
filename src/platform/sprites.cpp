/*
 * Interns names both ways: the map finds a name's id, which is its index in the vector.
 */
#include "platform/sprites.h"

#include <unordered_map>
#include <vector>

namespace pk {

namespace {
struct Registry {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

int sprite_id(std::string_view name) {
    if (name.empty()) return -1;
    auto& r = registry();
    auto it = r.ids.find(std::string(name));
    if (it != r.ids.end()) return it->second;
    // Read before the push, so the first name gets 0.
    int id = int(r.names.size());
    r.names.emplace_back(name);
    r.ids.emplace(std::string(name), id);
    return id;
}

// Ids out of range, such as -1, give the empty string; adding a name may invalidate references
// returned earlier.
const std::string& sprite_name(int id) {
    static const std::string empty;
    auto& r = registry();
    return id >= 0 && id < int(r.names.size()) ? r.names[size_t(id)] : empty;
}

int sprite_count() { return int(registry().names.size()); }

}  // namespace pk
