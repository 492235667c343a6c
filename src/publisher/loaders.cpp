/*
 * Fetches the privacy text and remote pictures through the shared client. The text loader sends a
 * query with the policy version already held, gives the parsed answer to the popup and then tells
 * its caller. The picture loader chooses between cache file and download, and puts the picture on
 * its image element before calling back.
 */
#include "publisher/loaders.h"

#include "platform/files.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "publisher/config.h"
#include "publisher/cross_promotion.h"
#include "publisher/logger.h"
#include "publisher/privacy.h"
#include "publisher/util.h"

namespace publisher {

using K = QuendalHttpConfig;

std::string shipped_privacy_text(std::string_view file_name) {
    return pk::read_text_file(pk::asset_dir() / "publisher" / std::string(file_name), 256u << 10).value_or("");
}

// ---------------------------------------------------------------- privacy text

void TextLoader::request(std::function<void(bool)> callback) {
    onReceieveText = std::move(callback);
    std::string u = resolve(K::GET_REQ_V3);
    addResource(u, K::REQ_RESOURCE_PRIVACY_POLICY);
    // The server expects the resource "/" appended as a segment: two slashes before the query.
    u += K::SLASH;
    u += K::SLASH;
    Parameter query(u);
    query.addParamater(K::RES_PARAM_GAME_ID, Config::GAME_ID)
        .addParamater(K::RES_PARAM_COUNTRY_CODE, Util::getRegion())
        .addParamater(K::RES_PARAM_PRIVACY_POLICY_VERSION, privacyPopup ? privacyPopup->privacyPolicyVersion : 0);
    // Success and failure both come out here: the override below calls it with true, the base
    // failure operation with false.
    onGETResponse = [this](bool ok) {
        if (onReceieveText) onReceieveText(ok);
    };
    sendGETRequest(query.getUrl(), true);
}

std::string TextLoader::readDeafultDescription() const {
    return CrossPromotion::getCompany() == Company::Vexmoor ? vexmoorDescription : quendalDescription;
}

void TextLoader::onGETResponseSuccess(const nlohmann::json& json) {
    // The popup reads the answer before the callback runs, because parseData may close the window
    // and the popup's callback tests for that first.
    if (privacyPopup) privacyPopup->parseData(json);
    if (onGETResponse) onGETResponse(true);
}

// ---------------------------------------------------------------- pictures

void TextureLoader::awake() { ensure(); }

void TextureLoader::ensure() {
    if (!targetRenderer) targetRenderer = object().get<pk::Image>();
    if (!imageTool) imageTool = std::make_unique<ImageTool>();
}

void TextureLoader::render(std::string address, std::function<void(bool)> callback) {
    ensure();
    imageUrl = std::move(address);
    m_callback = std::move(callback);
    fromCache = false;
    // The name is derived from the address, so a later render of the same address looks for the
    // same file.
    const std::string file = cache_name_for(imageUrl) + std::string(ImageTool::EX_PNG);
    if (imageTool->isFileExist(file))
        sendCachedTextureRequest(imageUrl, file, "Load Cache texture from local is FAIL. Try to download via https : " + imageUrl);
    else
        sendTextureRequest(imageUrl, file);
}

void TextureLoader::onTextureResponseSuccess(std::shared_ptr<const pk::Bitmap> image) {
    ensure();
    fromCache = answeredFromCache();
    // Set before the callback, which can therefore show an element that already has its picture.
    // Without an element the load still reports success.
    if (targetRenderer) targetRenderer->texture = std::move(image);
    if (m_callback) m_callback(true);
}

// The element keeps the texture it had.
void TextureLoader::onTextureResponseFail() {
    if (m_callback) m_callback(false);
}

}  // namespace publisher
