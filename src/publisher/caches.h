#pragma once
// The file caches of promotion pictures and the privacy text, in the data folder's "cache".
//
// - A resource id becomes a file name only through cache_name_for(): the URL's last segment
//   when it is a plain name, always followed by a hash of the whole URL, so two addresses
//   ending alike never share a file and no server text can choose a path.
// - Nothing is written anywhere else; without a data folder the caches hold nothing.
#include <optional>
#include <string>
#include <string_view>

#include "platform/image.h"

namespace pk {
class Files;
}

namespace publisher {

// The cache file stem for a resource URL (see above). Stable across runs.
std::string cache_name_for(std::string_view url);

class ImageTool {
public:
    static constexpr std::string_view SLASH = "/";
    static constexpr std::string_view EX_PNG = ".png";
    static std::string CACHE_PATH();

    ImageTool();
    std::string resolvePath(std::string_view fileName) const;
    bool isFileExist(std::string_view fileName) const;
    bool isCacheExist(std::string_view resourceId) const;
    bool saveTexture(std::string_view resourceId, const pk::Bitmap& image);
    // Decodes on the calling thread: the loaders read the cache off the frame instead
    // (HttpsClient::sendCachedTextureRequest).
    std::optional<pk::Bitmap> loadTextureFromCache(std::string_view resourceId);
    std::optional<pk::Bitmap> loadPNG(std::string_view fileName);
    void deleteCache(std::string_view resourceId);
    static void deleteAllCache();

private:
    pk::Files* m_files;
};

class TextTool {
public:
    static constexpr std::string_view SLASH = "/";
    static constexpr std::string_view EX_PRIVACY_POLICY = ".text";
    static constexpr size_t k_max_text_bytes = 256u << 10;

    TextTool();
    std::string resolvePath(std::string_view fileName) const;
    bool isFileExist(std::string_view fileName) const;
    bool isCacheExist(std::string_view resourceId) const;
    bool saveText(std::string_view resourceId, std::string_view text);
    std::string loadTextFromCache(std::string_view resourceId);
    std::string loadText(std::string_view fileName);
    static void deleteAllCache();

private:
    pk::Files* m_files;
};

}  // namespace publisher
