#include "data/prefs_dump.h"

#include <variant>

namespace pk {

nlohmann::json dump_prefs(const Prefs& prefs) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : prefs.all())
        std::visit([&, &k = key](const auto& v) { out[k] = v; }, value);
    return out;
}

}  // namespace pk
