// The table reader and its load check on arbitrary text: the first byte picks which of the 24
// tables the text replaces, the other 23 are the shipped ones.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "data/monster_tables.h"
#include "data/table_check.h"
#include "data/table_reader.h"
#include "platform/files.h"

namespace {

const std::array<std::optional<std::string>, pk::tables::k_table_count>& shipped() {
    static const auto texts = [] {
        std::array<std::optional<std::string>, pk::tables::k_table_count> t;
        for (size_t i = 0; i < t.size(); ++i) t[i] = pk::tables::load_table_text(pk::asset_dir() / "tables", pk::tables::k_table_names[i]);
        return t;
    }();
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Table table = pk::tables::read_text(text);
    for (const TableRow& row : table)
        for (const auto& [column, value] : row) {
            (void)pk::tables::int_at(row, column);
            (void)pk::tables::float_at(row, column);
        }
    auto texts = shipped();
    const size_t slot = data[0] % texts.size();
    // One slot in 32 stays missing: the check must say so, not read it.
    texts[slot] = data[0] >= 0xf8 ? std::nullopt : std::optional<std::string>(text);
    const auto faults = pk::check_table_texts(texts);
    for (const auto& f : faults) (void)pk::to_string(f);
    (void)pk::describe_table_faults(faults);
    return 0;
}
