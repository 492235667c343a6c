#pragma once
// Decimal reals read and written exactly, on both standard libraries: where floating-point
// std::from_chars / std::to_chars are missing (the browser build's libc++), the C library's
// correctly rounded reader in the "C" locale stands in, held to from_chars' grammar.
#include <string>
#include <string_view>

namespace pk {

// True when all of `text` is one number as from_chars reads it (no leading '+', blank or hex;
// "inf" and "nan" are read, so callers that want finite numbers check).
bool read_real(std::string_view text, double& out);
bool read_real(std::string_view text, float& out);

// The shortest text that reads back as exactly `v`.
std::string shortest_real(double v);

}  // namespace pk
