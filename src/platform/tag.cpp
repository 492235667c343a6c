#include "platform/tag.h"

#include <mutex>
#include <vector>

namespace pk {

uint32_t tag_bit(std::string_view text) {
    // Tags are set while screens are built, not in a frame: a lock and a scan are cheap enough.
    static std::mutex lock;
    static std::vector<std::string> names;
    std::lock_guard<std::mutex> hold(lock);
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k] == text) return uint32_t(1) << k;
    if (names.size() < 31) {
        names.emplace_back(text);
        return uint32_t(1) << (names.size() - 1);
    }
    return uint32_t(1) << 31;
}

}  // namespace pk
