#pragma once
// The 24 table files read on a worker thread while the window opens. load_table_text answers
// from what was read for that folder (the game reads its tables at start-up only, so the
// copy is what the files held then); any other folder still reads its files.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pk::tables {

void preload_table_texts(const std::filesystem::path& dir);

// The preloaded text of `name` in `dir` (waiting for the reader if it is still at work), or
// nothing when that folder was not preloaded. A file that could not be read gives its reason
// in `why`.
std::optional<std::optional<std::string>> take_preloaded_text(const std::filesystem::path& dir, std::string_view name,
                                                              std::string* why = nullptr);

}  // namespace pk::tables
