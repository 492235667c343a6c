/*
 * Reads the whole store first, so a read error ends the run before anything reaches `out`, then
 * turns each row into a JSON member or a line saying why it was left out.
 */
#include "data/prefs_dump.h"

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/prefs_json.h"
#include "platform/prefs.h"

namespace pk {

int run_save_dump(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    const StoredRows stored = read_sqlite_prefs(file);
    if (!stored.error.empty()) {
        err << "pipkeep save: " << stored.error << "\n";
        return 1;
    }
    nlohmann::json dump = nlohmann::json::object();
    std::vector<std::string> left_out;
    for (const StoredRow& row : stored.rows) {
        if (row.value) add_dump_row(dump, row.key, *row.value, left_out);
        else left_out.push_back(quoted_bytes(row.key) + ": the game skips this " + row.problem);
    }
    out << dump.dump() << "\n";
    // The object is printed even when rows are missing from it; the result 1 then marks the dump
    // as partial.
    if (left_out.empty()) return 0;
    err << "pipkeep save: " << left_out.size() << (left_out.size() == 1 ? " stored row is" : " stored rows are")
        << " not in the dump:\n";
    for (const std::string& line : left_out) err << "  " << line << "\n";
    return 1;
}

}  // namespace pk
