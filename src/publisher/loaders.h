#pragma once
// The two loaders built on the client: the privacy text and remote pictures.
#include <functional>
#include <memory>
#include <string>

#include "publisher/caches.h"
#include "publisher/https_client.h"

namespace pk {
class Image;
}

namespace publisher {

class PrivacyPopup;

class TextLoader : public HttpsClient {
public:
    std::function<void(bool)> onReceieveText;
    PrivacyPopup* privacyPopup = nullptr;
    std::string quendalDescription;
    std::string vexmoorDescription;

    void request(std::function<void(bool)> callback);
    std::string readDeafultDescription() const;
    void onGETResponseSuccess(const nlohmann::json& json) override;
};

// Puts a remote picture on an image element, from the file cache when it holds a good copy.
// Either way the picture is decoded off the main thread and arrives in a later frame. A cached
// copy that no longer decodes is deleted and downloaded again; a failed download (redirect,
// HTML, broken or oversized picture) is never cached.
class TextureLoader : public HttpsClient {
public:
    pk::Image* targetRenderer = nullptr;
    std::unique_ptr<ImageTool> imageTool;
    std::string imageUrl;
    // Where the picture came from last time (tests and the badge's cache bookkeeping).
    bool fromCache = false;

    void awake() override;
    void render(std::string address, std::function<void(bool)> callback);
    void onTextureResponseSuccess(std::shared_ptr<const pk::Bitmap> image) override;
    void onTextureResponseFail() override;

private:
    void ensure();  // the loader may be asked before its object first wakes
    std::function<void(bool)> m_callback;
};

// Loads the shipped default privacy texts (assets/publisher); empty when missing.
std::string shipped_privacy_text(std::string_view file_name);

}  // namespace publisher
