#pragma once
// The stored timestamp text: "yyyy/MM/dd HH:mm:ss", always UTC.
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace pk {

std::string format_save_time(UtcTime t);
// Exactly that pattern with a real calendar date and time of day; nullopt for anything else.
std::optional<UtcTime> parse_save_time(std::string_view text);

}  // namespace pk
