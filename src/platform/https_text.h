#pragma once
// Text helpers both HTTPS backends (curl, the browser's fetch) share.
#include <string_view>

namespace pk {

bool iequals(std::string_view a, std::string_view b);

}  // namespace pk
