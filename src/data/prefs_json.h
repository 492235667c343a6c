#pragma once
// The save dump's JSON object, shared by `pipkeep save --dump` and the browser page's
// downloadable save: integers and reals as numbers, booleans as booleans, texts as strings.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/prefs.h"

namespace pk {

// Adds one stored value to the dump, or (a key or text that is not UTF-8, a real that is not
// finite) a line saying why not to `left_out`.
void add_dump_row(nlohmann::json& dump, const std::string& key, const PrefValue& value, std::vector<std::string>& left_out);

// Every value of a store, in key order, as the dump prints it.
std::string dump_json(const std::map<std::string, PrefValue>& values, std::vector<std::string>& left_out);

}  // namespace pk
