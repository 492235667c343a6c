#pragma once
// Every stored key and value as one JSON object (support dumps: `pipkeep save --dump`).
#include <nlohmann/json.hpp>

#include "platform/prefs.h"

namespace pk {

// Integers and reals become numbers, booleans booleans, texts strings; keys in key order.
nlohmann::json dump_prefs(const Prefs& prefs);

}  // namespace pk
