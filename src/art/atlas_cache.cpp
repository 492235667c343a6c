/*
 * Turns a painted atlas into one block of bytes and back, and picks where the atlas comes from at
 * start-up. The bytes are a lead of magic and header length, a header with an id, the size and the
 * sprites, then the pixels and a checksum. encode_atlas writes that order and read_atlas must
 * follow it field for field, whether the source is a file or memory. The id decides who may use a
 * file: a shipped one carries painter_id, a cached one executable_build_id. A file that fails a
 * check yields nullopt, so load_or_build_atlas moves on from shipped to cached to painting.
 */
#include "art/atlas_cache.h"

#include <link.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/startup_trace.h"

namespace pk::art {

namespace {

constexpr char k_magic[8] = {'P', 'K', 'A', 'T', 'L', 'A', 'S', '2'};
constexpr const char* k_cache_name = "atlas.raw";
constexpr const char* k_shipped_name = "atlas.raw";
// These caps are checked before the buffers they govern are sized, so a corrupt count or length
// cannot ask for huge memory.
constexpr uint32_t k_max_side = 4096, k_max_sprites = 65536, k_max_name = 256;
// The file cap is tighter than the side cap: 4096 by 2048 pixels take 32 MB and fit, while 4096 by
// 4096 would take 64 MB and be refused.
constexpr size_t k_max_file = size_t(k_max_side) * 2048 * 4 + (8u << 20);
// Magic, then the length of the header (build id, size, sprites) that precedes the pixels.
constexpr size_t k_lead = sizeof k_magic + 4;
constexpr uint64_t k_prime = 0x100000001b3ull;

// FNV-1a over 8-byte words in four interleaved lanes (so the multiplies do not wait on one
// another), then the tail bytes: any change to a word changes the result, and the 16 MB of
// pixels take about a millisecond.
uint64_t digest(const uint8_t* p, size_t n) {
    uint64_t h[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9e3779b97f4a7c15ull, 0x7f4a7c159e3779b9ull};
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (size_t k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            h[k] = (h[k] ^ w) * k_prime;
        }
    // Tail bytes all go into the first lane: for 70 bytes, two rounds of 32 cover 64 and the last
    // 6 are mixed in here.
    for (; i < n; ++i) h[0] = (h[0] ^ p[i]) * k_prime;
    // Starting from the length makes inputs of different sizes start the final mix differently.
    uint64_t out = n;
    for (uint64_t lane : h) out = (out ^ lane) * k_prime;
    return out;
}


class Writer {
public:
    std::vector<uint8_t> bytes;
    void u32(uint32_t v) { raw(&v, 4); }
    void text(std::string_view s) {
        u32(uint32_t(s.size()));
        raw(s.data(), s.size());
    }
    void raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
};

// A bounds-checked cursor over bytes it does not own. The position never passes the end, so the
// subtraction in each check cannot wrap, and a failed raw read moves nothing.
class Reader {
public:
    Reader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    bool u32(uint32_t& v) { return raw(&v, 4); }
    bool text(std::string& s, uint32_t max) {
        uint32_t n = 0;
        if (!u32(n) || n > max || n > m_n - m_at) return false;
        s.assign(reinterpret_cast<const char*>(m_p + m_at), n);
        m_at += n;
        return true;
    }
    bool raw(void* out, size_t n) {
        if (n > m_n - m_at) return false;
        std::memcpy(out, m_p + m_at, n);
        m_at += n;
        return true;
    }
    size_t left() const { return m_n - m_at; }

private:
    const uint8_t* m_p;
    size_t m_n, m_at = 0;
};

// Callback for dl_iterate_phdr: returning 0 goes on to the next loaded object, 1 stops the walk.
// The id is appended to the string behind out as two hex digits a byte, so 0x3f becomes "3f".
int find_build_id(dl_phdr_info* info, size_t, void* out) {
    if (info->dlpi_name && info->dlpi_name[0]) return 0;  // the executable only
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const auto* p = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
        size_t at = 0;
        while (at + sizeof(ElfW(Nhdr)) <= ph.p_memsz) {
            ElfW(Nhdr) note;
            std::memcpy(&note, p + at, sizeof note);
            // Name and descriptor are each padded to 4 bytes. With a 12-byte note header, a 4-byte
            // name and a 20-byte descriptor, the descriptor starts at 16 and the next note at 36.
            const size_t name_at = at + sizeof note, desc_at = name_at + ((note.n_namesz + 3) & ~3u);
            // The name size of 4 counts the closing NUL, which the comparison covers too.
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(p + name_at, "GNU", 4) == 0) {
                static const char* hex = "0123456789abcdef";
                auto* id = static_cast<std::string*>(out);
                for (size_t k = 0; k < note.n_descsz; ++k) {
                    id->push_back(hex[p[desc_at + k] >> 4]);
                    id->push_back(hex[p[desc_at + k] & 15]);
                }
                return 1;
            }
            at = desc_at + ((note.n_descsz + 3) & ~3u);
        }
    }
    return 0;
}

}  // namespace

// The two parts are digested apart, so the pixels can stay in the atlas's own buffer instead of
// being joined to the header.
uint64_t atlas_checksum(const std::vector<uint8_t>& head, const std::vector<uint8_t>& pixels) {
    return (digest(head.data(), head.size()) ^ digest(pixels.data(), pixels.size())) * k_prime;
}

// The prefix keeps these ids apart from executable_build_id, whose results are hex digits or begin
// with "exe-".
std::string painter_id() { return "painter-" PIPKEEP_PAINTER_ID; }

std::string executable_build_id() {
    std::string id;
    dl_iterate_phdr(find_build_id, &id);
    if (!id.empty()) return id;
    // Without a build id note, the size and modification time of the running binary stand in, so a
    // rebuilt binary normally stops matching the old cache.
    struct stat st {};
    if (stat("/proc/self/exe", &st) != 0) return {};
    return "exe-" + std::to_string(st.st_size) + "-" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// Names, rects and by_name must have equal lengths, as one index walks all three.
std::vector<uint8_t> encode_atlas(const Atlas& atlas, std::string_view build_id) {
    Writer w;
    // A sprite takes 40 bytes besides its name: the name's length and nine numbers of 4 bytes. The
    // 80 leaves 40 for the name; a longer one only costs a reallocation.
    w.bytes.reserve(atlas.rgba.size() + atlas.names.size() * 80 + 64);
    w.raw(k_magic, sizeof k_magic);
    w.u32(0);  // the header's length, known below
    w.text(build_id);
    w.u32(uint32_t(atlas.width));
    w.u32(uint32_t(atlas.height));
    w.u32(uint32_t(atlas.names.size()));
    for (size_t i = 0; i < atlas.names.size(); ++i) {
        w.text(atlas.names[i]);
        const SpriteRect& r = atlas.rects[i];
        for (int v : {r.x, r.y, r.w, r.h, r.border_l, r.border_r, r.border_t, r.border_b}) w.u32(uint32_t(v));
        w.u32(uint32_t(atlas.by_name[i]));
    }
    const uint32_t header = uint32_t(w.bytes.size() - k_lead);
    std::memcpy(w.bytes.data() + sizeof k_magic, &header, 4);
    // The sum must be taken after the length is patched in and before the pixels are appended,
    // since read_atlas checks it over exactly the lead and header.
    const uint64_t sum = atlas_checksum(w.bytes, atlas.rgba);
    w.raw(atlas.rgba.data(), atlas.rgba.size());
    w.raw(&sum, sizeof sum);
    return std::move(w.bytes);
}

namespace {

class MemorySource {
public:
    explicit MemorySource(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool read(void* out, size_t n) {
        if (n > m_bytes.size() - m_at) return false;
        std::memcpy(out, m_bytes.data() + m_at, n);
        m_at += n;
        return true;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

// Reads an atlas of `total` bytes from `in`: the header first (refused at once when it is
// another build's or does not hold together), then the pixels straight into the atlas, then
// the checksum over both.
template <class Source>
std::optional<Atlas> read_atlas(Source& in, uint64_t total, std::string_view build_id) {
    // The lower bound of 20 bytes, lead plus checksum, also keeps the subtraction in the header
    // check below from wrapping.
    if (total < k_lead + sizeof(uint64_t) || total > k_max_file) return std::nullopt;
    std::vector<uint8_t> head(k_lead);
    if (!in.read(head.data(), k_lead) || std::memcmp(head.data(), k_magic, sizeof k_magic) != 0) return std::nullopt;
    uint32_t header = 0;
    std::memcpy(&header, head.data() + sizeof k_magic, 4);
    if (header > total - k_lead - sizeof(uint64_t)) return std::nullopt;
    head.resize(k_lead + header);
    if (!in.read(head.data() + k_lead, header)) return std::nullopt;

    Reader r(head.data() + k_lead, header);
    std::string id;
    uint32_t width = 0, height = 0, count = 0;
    if (!r.text(id, 1024) || id != build_id || !r.u32(width) || !r.u32(height) || !r.u32(count)) return std::nullopt;
    if (width == 0 || height == 0 || width > k_max_side || height > k_max_side || count > k_max_sprites) return std::nullopt;
    Atlas a;
    a.width = int(width);
    a.height = int(height);
    a.names.resize(count);
    a.rects.resize(count);
    a.by_name.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t v[9];
        if (!r.text(a.names[i], k_max_name)) return std::nullopt;
        for (uint32_t& x : v)
            if (!r.u32(x)) return std::nullopt;
        SpriteRect& s = a.rects[i];
        // The checks below use the unsigned values, so a negative number stored as a huge one is
        // refused. Position is tested before size: in a 2048-wide atlas, x 2000 leaves 48, and a
        // width of 100 fails.
        s = {int(v[0]), int(v[1]), int(v[2]), int(v[3]), int(v[4]), int(v[5]), int(v[6]), int(v[7])};
        // Every rect inside the picture and every index in range: nothing read later can stray.
        if (v[0] > width || v[1] > height || v[2] > width - v[0] || v[3] > height - v[1] || v[8] >= count) return std::nullopt;
        a.by_name[i] = int(v[8]);
    }
    const uint64_t pixels = uint64_t(width) * height * 4;
    // The header must be used up and the file size must match to the byte, so the pixel buffer is
    // sized only once the file is known to be long enough.
    if (r.left() != 0 || total != k_lead + header + pixels + sizeof(uint64_t)) return std::nullopt;
    a.rgba.resize(size_t(pixels));
    uint64_t sum = 0;
    if (!in.read(a.rgba.data(), a.rgba.size()) || !in.read(&sum, sizeof sum) || atlas_checksum(head, a.rgba) != sum) return std::nullopt;
    return a;
}

}  // namespace

std::optional<Atlas> decode_atlas(const std::vector<uint8_t>& bytes, std::string_view build_id) {
    MemorySource in(bytes);
    return read_atlas(in, bytes.size(), build_id);
}

std::optional<Atlas> load_cached_atlas(const Files& files) {
    FileReader in = files.open_cache(k_cache_name);
    if (!in.is_open()) return std::nullopt;
    auto cached = read_atlas(in, in.size(), executable_build_id());
    if (cached) startup_mark("atlas-read");
    return cached;
}

// A failed directory creation is not reported by itself; it shows up as the failed write, which is
// only logged, so the caller keeps its atlas.
void store_atlas_cache(Files& files, const std::vector<uint8_t>& encoded) {
    std::error_code ec;
    std::filesystem::create_directories(files.cache_dir(), ec);
    if (!files.write_cache(k_cache_name, encoded)) log_line("atlas: could not write the cache");
}

// Order is priority: load_shipped_atlas takes the first file that passes its checks.
std::vector<std::filesystem::path> shipped_atlas_paths() {
    std::vector<std::filesystem::path> paths{asset_dir() / k_shipped_name};
#ifdef PIPKEEP_BUILT_ATLAS
    if (const std::filesystem::path built = PIPKEEP_BUILT_ATLAS; built != paths.front()) paths.push_back(built);
#endif
    return paths;
}

std::optional<Atlas> load_shipped_atlas(const std::vector<std::filesystem::path>& paths) {
    const std::string id = painter_id();
    for (const std::filesystem::path& path : paths) {
        FileReader in(path);
        if (!in.is_open()) continue;
        if (auto shipped = read_atlas(in, in.size(), id)) {
            startup_mark("atlas-shipped");
            return shipped;
        }
        log_line("atlas: " + path.string() + " is damaged or of another painter; not used");
    }
    return std::nullopt;
}

bool paint_atlas_file(const std::filesystem::path& path) {
    std::error_code ec;
    // A bare file name has no parent, so there is no directory to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return write_file_atomic(path, encode_atlas(build_atlas(), painter_id()));
}

// With null files the cache is neither read nor written. Only a freshly painted atlas is stored.
Atlas load_or_build_atlas(Files* files, const std::vector<std::filesystem::path>& shipped_paths) {
    if (auto shipped = load_shipped_atlas(shipped_paths)) return std::move(*shipped);
    if (!files) return build_atlas();
    if (auto cached = load_cached_atlas(*files)) return std::move(*cached);
    Atlas atlas = build_atlas();
    store_atlas_cache(*files, encode_atlas(atlas, executable_build_id()));
    return atlas;
}

}  // namespace pk::art
