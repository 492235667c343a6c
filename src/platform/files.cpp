// - Atomic writes: the bytes go to a temporary sibling (same folder, so the rename cannot cross
//   file systems), which is flushed to disk before it is renamed over the target; the folder
//   is flushed too so the rename itself survives a power cut. A reader sees the old file or
//   the new one, never a half-written one.
// - Reads stop at a size limit, so a huge or endless file cannot exhaust memory, and take
//   regular files only, opened without blocking.
#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/device.h"
#include "platform/log.h"

namespace pk {

namespace fs = std::filesystem;

namespace {

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closing can report a deferred write error, so a writer must check it.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool write_all(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool fsync_folder(const fs::path& folder) {
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

fs::path temporary_sibling(const fs::path& path) {
    static std::atomic<uint64_t> counter{0};
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    return tmp;
}

const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

fs::path home_dir() {
    if (const char* home = env("HOME")) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

fs::path exe_dir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : exe.parent_path();
}

}  // namespace

Files::Files(fs::path data_dir) : m_data(std::move(data_dir)) {}

bool Files::is_safe_name(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool Files::write_cache(std::string_view name, const std::vector<uint8_t>& bytes) {
    if (!is_safe_name(name)) return false;
    return write_file_atomic(cache_dir() / name, bytes);
}

std::optional<std::vector<uint8_t>> Files::read_cache(std::string_view name, size_t max_bytes) const {
    if (!is_safe_name(name)) return std::nullopt;
    return read_file(cache_dir() / name, max_bytes);
}

FileReader Files::open_cache(std::string_view name) const {
    if (!is_safe_name(name)) return {};
    return FileReader(cache_dir() / name);
}

FileReader::FileReader(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_size = static_cast<uint64_t>(info.st_size);
}

FileReader::FileReader(FileReader&& other) noexcept : m_fd(other.m_fd), m_size(other.m_size) { other.m_fd = -1; }

FileReader::~FileReader() {
    if (m_fd >= 0) ::close(m_fd);
}

bool FileReader::read(void* out, size_t n) {
    if (m_fd < 0) return false;
    auto* at = static_cast<uint8_t*>(out);
    while (n > 0) {
        const ssize_t got = ::read(m_fd, at, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

bool Files::delete_cache(std::string_view name) {
    if (!is_safe_name(name)) return false;
    std::error_code ec;
    return fs::remove(cache_dir() / name, ec);
}

bool Files::has_cache(std::string_view name) const {
    if (!is_safe_name(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(cache_dir() / name, ec);
}

bool write_file_atomic(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    const fs::path folder = path.parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) return false;

    const fs::path tmp = temporary_sibling(path);
    Fd out(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.get() < 0) return false;
    const bool written = write_all(out.get(), bytes.data(), bytes.size()) && ::fsync(out.get()) == 0;
    if (!out.close() || !written || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The new content is in place; a failed folder flush only weakens power-cut safety.
    if (!fsync_folder(folder)) log_line("files: could not flush folder of " + path.string());
    return true;
}

namespace {

std::nullopt_t refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

std::string open_failure(int error) {
    switch (error) {
        case ENOENT: return "missing";
        case ELOOP: return "a loop of symbolic links";
        case EACCES: return "not readable (permission denied)";
        default: return std::error_code(error, std::generic_category()).message();
    }
}

std::string kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    return "not a regular file";
}

}  // namespace

std::optional<std::vector<uint8_t>> read_file(const fs::path& path, size_t max_bytes, std::string* why) {
    // Non-blocking, or opening a pipe with no writer would wait for ever.
    Fd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0) return refuse(why, open_failure(errno));
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) return refuse(why, open_failure(errno));
    if (!S_ISREG(info.st_mode)) return refuse(why, kind_of(info.st_mode));
    const auto limit_text = [&] { return "larger than the limit of " + std::to_string(max_bytes) + " bytes"; };
    if (static_cast<uint64_t>(info.st_size) > max_bytes) return refuse(why, limit_text());

    // Read until end of file rather than trusting the size: the file may grow meanwhile. One
    // byte past the limit is enough to know it is too big.
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(why, open_failure(errno));
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<size_t>(n) > max_bytes) return refuse(why, limit_text());
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

std::optional<std::string> read_text_file(const fs::path& path, size_t max_bytes, std::string* why) {
    auto bytes = read_file(path, max_bytes, why);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

fs::path default_data_dir() {
    // Relative XDG paths are invalid by the XDG rules and are ignored.
    if (const char* xdg = env("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "pipkeep";
    const fs::path home = home_dir();
    if (!home.empty()) return home / ".local" / "share" / "pipkeep";
    std::error_code ec;
    return fs::current_path(ec) / "pipkeep-data";
}

fs::path asset_dir() {
    if (const char* dir = env("PIPKEEP_DATA_DIR")) return dir;
    // bin/pipkeep -> share/pipkeep, wherever the tree was unpacked; the build tree is laid out
    // the same way (src/pipkeep and tests/* beside share/pipkeep).
    return (exe_dir() / ".." / "share" / "pipkeep").lexically_normal();
}

std::optional<fs::path> pictures_dir() {
    if (const char* dir = env("XDG_PICTURES_DIR"); dir && fs::path(dir).is_absolute()) return fs::path(dir);
    // The desktop's own choice, as xdg-user-dirs writes it: XDG_PICTURES_DIR="$HOME/Pictures".
    const char* config = env("XDG_CONFIG_HOME");
    const fs::path home = home_dir();
    const fs::path file = (config && fs::path(config).is_absolute() ? fs::path(config) : home / ".config") / "user-dirs.dirs";
    const auto text = read_text_file(file, 64u << 10);
    if (!text) return std::nullopt;
    size_t at = 0;
    while (at < text->size()) {
        size_t end = text->find('\n', at);
        if (end == std::string::npos) end = text->size();
        std::string_view line(text->data() + at, end - at);
        at = end + 1;
        constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
        if (!line.starts_with(key) || !line.ends_with('"')) continue;
        std::string_view value = line.substr(key.size(), line.size() - key.size() - 1);
        fs::path dir;
        if (value.starts_with("$HOME/")) dir = home / std::string(value.substr(6));
        else if (value.starts_with("/")) dir = std::string(value);
        else continue;
        // The file points at the home folder itself when the desktop has no pictures folder.
        if ((dir / "").lexically_normal() == (home / "").lexically_normal()) return std::nullopt;
        return dir;
    }
    return std::nullopt;
}

void Device::open_url(const std::string& url) {
    opened_urls.push_back(url);
    log_chatter("open url: " + url);
    if (windowed && browser) browser(url);
}

}  // namespace pk
