/*
 * Turns resource URLs into file names and reads, writes and deletes the cached pictures and texts
 * under those names. Both tools work in the same cache folder and are told apart by file
 * extension; each method that takes a resource id appends the extension and passes the result on
 * to the folder's owner. Without a runtime or data folder the pointer they hold is null, and then
 * checks answer false, saves fail and loads come back empty.
 */
#include "publisher/caches.h"

#include <filesystem>

#include "platform/files.h"
#include "platform/runtime.h"
#include "publisher/https_client.h"
#include "publisher/logger.h"

namespace publisher {

namespace {

// Limits the URL segment alone. The longest picture name is 120 + 1 for the dot + 16 hash digits +
// 4 for ".png" = 141 bytes.
constexpr size_t k_max_name_bytes = 120;

pk::Files* files() {
    auto* rt = pk::Runtime::current();
    return rt ? rt->files() : nullptr;
}

// The result becomes part of file names on disk, so changing either constant makes files cached
// earlier unreachable. Reading bytes as unsigned keeps the hash equal on platforms where char is
// signed.
uint64_t fnv1a(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Accepts a segment only if it can stand as a single file name: no separators, no percent escapes,
// no control characters, and not a dot entry that means a folder. Bytes from 0x80 up pass.
bool plain_name(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > k_max_name_bytes) return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == '%' || c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

std::string cache_name_for(std::string_view url) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string hash(16, '0');
    uint64_t h = fnv1a(url);
    // Fills the digits from the last to the first, so the leading zeros stay and the hash is 16
    // characters long: 0x1f becomes "000000000000001f".
    for (int i = 15; i >= 0; --i, h >>= 4) hash[i] = hex[h & 15];
    const std::string segment = HttpsClient::resourceIdOf(url);
    return plain_name(segment) ? segment + "." + hash : "u" + hash;
}

// ---------------------------------------------------------------- pictures

std::string ImageTool::CACHE_PATH() {
    auto* f = files();
    return f ? f->cache_dir().string() : std::string();
}

ImageTool::ImageTool() : m_files(files()) {
    if (!m_files) return;
    // With an error code the call reports failure instead of throwing; the code is ignored, so
    // construction goes on without the folder.
    std::error_code ec;
    std::filesystem::create_directories(m_files->cache_dir(), ec);
}

std::string ImageTool::resolvePath(std::string_view fileName) const {
    return m_files ? (m_files->cache_dir() / std::string(fileName)).string() : std::string();
}

bool ImageTool::isFileExist(std::string_view fileName) const { return m_files && m_files->has_cache(fileName); }

bool ImageTool::isCacheExist(std::string_view resourceId) const {
    return isFileExist(std::string(resourceId) + std::string(EX_PNG));
}

bool ImageTool::saveTexture(std::string_view resourceId, const pk::Bitmap& image) {
    const auto bytes = pk::encode_png(image);
    if (!m_files || bytes.empty() || !m_files->write_cache(std::string(resourceId) + std::string(EX_PNG), bytes)) {
        Logger::error("Save cache image FAIL.");
        return false;
    }
    return true;
}

std::optional<pk::Bitmap> ImageTool::loadTextureFromCache(std::string_view resourceId) {
    if (!isCacheExist(resourceId)) {
        Logger::error("There is no cached file.");
        return std::nullopt;
    }
    return loadPNG(std::string(resourceId) + std::string(EX_PNG));
}

std::optional<pk::Bitmap> ImageTool::loadPNG(std::string_view fileName) {
    // 8u << 20 is 8,388,608 bytes. The byte limit applies to the read already, so an oversized
    // file is refused before any decoding.
    const pk::ImageLimits limits{2048, 2048, 8u << 20};
    auto bytes = m_files ? m_files->read_cache(fileName, limits.max_bytes) : std::nullopt;
    if (bytes) {
        auto decoded = pk::decode_png(bytes->data(), bytes->size(), limits);
        // The decoder returns either a bitmap or something else; anything but a bitmap falls
        // through to the error below.
        if (auto* image = std::get_if<pk::Bitmap>(&decoded)) return std::move(*image);
    }
    Logger::error("Cached file load FAIL");
    return std::nullopt;
}

void ImageTool::deleteCache(std::string_view resourceId) {
    if (m_files) m_files->delete_cache(std::string(resourceId) + std::string(EX_PNG));
}

void ImageTool::deleteAllCache() {
    auto* f = files();
    if (!f) return;
    std::error_code ec;
    std::filesystem::remove_all(f->cache_dir(), ec);
}

// ---------------------------------------------------------------- texts

TextTool::TextTool() : m_files(files()) {
    if (!m_files) return;
    std::error_code ec;
    std::filesystem::create_directories(m_files->cache_dir(), ec);
}

std::string TextTool::resolvePath(std::string_view fileName) const {
    return m_files ? (m_files->cache_dir() / std::string(fileName)).string() : std::string();
}

bool TextTool::isFileExist(std::string_view fileName) const { return m_files && m_files->has_cache(fileName); }

bool TextTool::isCacheExist(std::string_view resourceId) const {
    return isFileExist(std::string(resourceId) + std::string(EX_PRIVACY_POLICY));
}

bool TextTool::saveText(std::string_view resourceId, std::string_view text) {
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    if (!m_files || !m_files->write_cache(std::string(resourceId) + std::string(EX_PRIVACY_POLICY), bytes)) {
        Logger::error("Save cache text FAIL.");
        return false;
    }
    return true;
}

std::string TextTool::loadTextFromCache(std::string_view resourceId) {
    if (!isCacheExist(resourceId)) {
        Logger::error("There is no cached file.");
        return {};
    }
    return loadText(std::string(resourceId) + std::string(EX_PRIVACY_POLICY));
}

std::string TextTool::loadText(std::string_view fileName) {
    auto bytes = m_files ? m_files->read_cache(fileName, k_max_text_bytes) : std::nullopt;
    if (!bytes) {
        Logger::error("Cached file load FAIL");
        return {};
    }
    // An empty file gives the same empty string as a failed load; only the log tells them apart.
    return std::string(bytes->begin(), bytes->end());
}

// The folder is shared, so this removes the cached pictures as well.
void TextTool::deleteAllCache() { ImageTool::deleteAllCache(); }

}  // namespace publisher
