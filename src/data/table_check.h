#pragma once
// The load check of the 24 monster tables. The reader itself accepts anything; this check
// finds what would make a lookup fail or a wave misbehave later, and says where: file, line
// and column. Faults are values; nothing here throws.
#include <array>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "data/monster_tables.h"

namespace pk {

struct TableFault {
    std::string file;         // file name inside the table folder
    int line = 0;             // 1-based; 0 when the fault is about the whole file
    int column = 0;           // 1-based field position; 0 when not about one field
    std::string message;      // names the column where there is one
};

// "file:line:column: message", leaving out a line or column of 0.
std::string to_string(const TableFault& fault);

// The check on texts already in memory, in k_table_names order; nullopt = the file could not be
// read, for the reason in `why` (empty: missing).
std::vector<TableFault> check_table_texts(
    const std::array<std::optional<std::string>, tables::k_table_count>& texts,
    const std::array<std::string, tables::k_table_count>& why = {});

// Reads the 24 tables from `dir` and checks them.
std::vector<TableFault> check_tables(const std::filesystem::path& dir);

// One message for the player or the log: a first line saying the game cannot start, then one
// line per fault.
std::string describe_table_faults(const std::vector<TableFault>& faults);

// The command-line check: prints "ok: 24 tables" or one line per fault; non-zero on a fault.
int run_check_tables(const std::filesystem::path& dir, std::ostream& out);

}  // namespace pk
