#pragma once
// The persistent data folder and its cache folder. Writes are atomic: a temporary file is
// written and flushed, then renamed over the target.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pk {

// A regular file read piece by piece, each piece straight into the caller's memory: a big file
// whose parts go to different places is read once, with no copy between.
class FileReader {
public:
    // Not open for a missing file or anything but a regular file (a pipe cannot stall a reader).
    explicit FileReader(const std::filesystem::path& path);
    FileReader() = default;
    ~FileReader();
    FileReader(FileReader&& other) noexcept;
    FileReader& operator=(FileReader&&) = delete;
    FileReader(const FileReader&) = delete;

    bool is_open() const { return m_fd >= 0; }
    uint64_t size() const { return m_size; }  // as it was when opened
    // Exactly n bytes, or false (the end came first, or an error).
    bool read(void* out, size_t n);

private:
    int m_fd = -1;
    uint64_t m_size = 0;
};

class Files {
public:
    explicit Files(std::filesystem::path data_dir);
    const std::filesystem::path& data_dir() const { return m_data; }
    std::filesystem::path cache_dir() const { return m_data / "cache"; }

    // Names are plain file names inside the folder: a name with a separator, "..", or an
    // absolute path is refused (returns false / nullopt), so outside input cannot pick a path.
    bool write_cache(std::string_view name, const std::vector<uint8_t>& bytes);
    std::optional<std::vector<uint8_t>> read_cache(std::string_view name, size_t max_bytes = 16u << 20) const;
    bool delete_cache(std::string_view name);
    bool has_cache(std::string_view name) const;
    FileReader open_cache(std::string_view name) const;  // not open for a refused name

    static bool is_safe_name(std::string_view name);

private:
    std::filesystem::path m_data;
};

// Atomic write of any file: temporary sibling, fsync, rename.
bool write_file_atomic(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// Whole regular files only, opened without blocking: a pipe, a device or a folder is refused, as
// is a file over the limit. `why`, when given, gets the reason there is nothing: "missing",
// "a folder, not a file", "larger than the limit of N bytes", the system's word for an
// unreadable file or a loop of links.
std::optional<std::vector<uint8_t>> read_file(const std::filesystem::path& path, size_t max_bytes = 64u << 20,
                                              std::string* why = nullptr);
std::optional<std::string> read_text_file(const std::filesystem::path& path, size_t max_bytes = 16u << 20,
                                          std::string* why = nullptr);

// The player's data folder: $XDG_DATA_HOME/pipkeep, else ~/.local/share/pipkeep.
std::filesystem::path default_data_dir();
// The game's own read-only data (tables, settings, texts): $PIPKEEP_DATA_DIR when set, else
// share/pipkeep beside the program's bin/ folder. Never the source tree.
std::filesystem::path asset_dir();
// The desktop's pictures folder ($XDG_PICTURES_DIR, else the one in user-dirs.dirs), if it has one.
std::optional<std::filesystem::path> pictures_dir();

}  // namespace pk
