#pragma once
// The support dump of the save store (`pipkeep save --dump`): every stored key and value as one
// JSON object, read without changing anything on disk.
#include <filesystem>
#include <iosfwd>

namespace pk {

// Prints the store at `file` as one JSON object on `out` (integers and reals as numbers,
// booleans as booleans, texts as strings, keys in key order) and returns 0. A store that
// cannot be read is one line on `err` and 1, with nothing on `out`. Rows the object cannot
// show (a value the store skips, a key or text that is not valid UTF-8, a real that is not
// finite) are listed on `err`, each with what is stored, and the result is 1.
int run_save_dump(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace pk
