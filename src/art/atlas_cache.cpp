#include "art/atlas_cache.h"

#include <link.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "platform/log.h"

namespace pk::art {

namespace {

constexpr char k_magic[8] = {'P', 'K', 'A', 'T', 'L', 'A', 'S', '1'};
constexpr const char* k_cache_name = "atlas.raw";
constexpr uint32_t k_max_side = 4096, k_max_sprites = 65536, k_max_name = 256;
constexpr size_t k_max_file = size_t(k_max_side) * 2048 * 4 + (8u << 20);

// FNV-1a over 8-byte words (then the tail bytes): a damaged file is told apart in a few
// milliseconds for the 16 MB of pixels.
uint64_t checksum(const uint8_t* p, size_t n) {
    uint64_t h = 0xcbf29ce484222325ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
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
            const size_t name_at = at + sizeof note, desc_at = name_at + ((note.n_namesz + 3) & ~3u);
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

std::string executable_build_id() {
    std::string id;
    dl_iterate_phdr(find_build_id, &id);
    if (!id.empty()) return id;
    struct stat st {};
    if (stat("/proc/self/exe", &st) != 0) return {};
    return "exe-" + std::to_string(st.st_size) + "-" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

std::vector<uint8_t> encode_atlas(const Atlas& atlas, std::string_view build_id) {
    Writer w;
    w.bytes.reserve(atlas.rgba.size() + atlas.names.size() * 80 + 64);
    w.raw(k_magic, sizeof k_magic);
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
    w.raw(atlas.rgba.data(), atlas.rgba.size());
    const uint64_t sum = checksum(w.bytes.data(), w.bytes.size());
    w.raw(&sum, sizeof sum);
    return std::move(w.bytes);
}

std::optional<Atlas> decode_atlas(const std::vector<uint8_t>& bytes, std::string_view build_id) {
    if (bytes.size() < sizeof k_magic + 8 || std::memcmp(bytes.data(), k_magic, sizeof k_magic) != 0) return std::nullopt;
    uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum);
    if (checksum(bytes.data(), bytes.size() - sizeof sum) != sum) return std::nullopt;
    Reader r(bytes.data() + sizeof k_magic, bytes.size() - sizeof k_magic - sizeof sum);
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
        s = {int(v[0]), int(v[1]), int(v[2]), int(v[3]), int(v[4]), int(v[5]), int(v[6]), int(v[7])};
        // Every rect inside the picture and every index in range: nothing read later can stray.
        if (v[0] > width || v[1] > height || v[2] > width - v[0] || v[3] > height - v[1] || v[8] >= count) return std::nullopt;
        a.by_name[i] = int(v[8]);
    }
    const size_t pixels = size_t(width) * height * 4;
    if (r.left() != pixels) return std::nullopt;
    const uint8_t* from = bytes.data() + (bytes.size() - sizeof sum - pixels);
    a.rgba.assign(from, from + pixels);  // one copy, no zero fill first
    return a;
}

Atlas load_or_build_atlas(Files* files) {
    if (!files) return build_atlas();
    const std::string id = executable_build_id();
    if (auto bytes = files->read_cache(k_cache_name, k_max_file))
        if (auto cached = decode_atlas(*bytes, id)) return std::move(*cached);
    Atlas atlas = build_atlas();
    std::error_code ec;
    std::filesystem::create_directories(files->cache_dir(), ec);
    if (!files->write_cache(k_cache_name, encode_atlas(atlas, id))) log_line("atlas: could not write the cache");
    return atlas;
}

}  // namespace pk::art
