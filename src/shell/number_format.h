#pragma once
#include <string>

// A whole amount with comma thousands separators ("{0:#,###}"), rounded half away from zero;
// nothing shows as "0" rather than an empty text.
std::string format_grouped(double value);
