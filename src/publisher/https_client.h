#pragma once
// The base of every publisher requester: one GET (or picture) at a time, answered on the
// main thread through the overridable success and failure operations.
//
// - A request succeeds exactly when the server answered 200: a redirect is not followed and is
//   a failure, like any other status; the status line is logged on failure.
// - A JSON request also fails when the body is not a JSON object (an HTML page, a truncated or
//   too deeply nested body).
// - With no server set (QuendalHttpConfig::HOST empty) nothing is sent and nothing logged: the
//   request fails on the next frame.
// - A second request on the same client cancels the first, so a late answer never lands on
//   a newer request; destroying the client cancels its request.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/https.h"
#include "platform/image.h"

namespace publisher {

class HttpsClient : public pk::Component {
public:
    std::function<void(bool)> onGETResponse;
    std::function<void(bool)> onTextureResponse;
    std::string url;

    static std::string resolve(std::string_view path);
    // url + "/" + the value, percent-encoded.
    static void addResource(std::string& target, std::string_view value);
    static void addResource(std::string& target, int value);
    static std::string resourceIdOf(std::string_view address);
    static std::string getStatusCode(const pk::HttpsResponse& response);
    static bool isRequestError(const pk::HttpsResponse& response);
    static bool isStatus200OK(const pk::HttpsResponse& response);
    static bool isStatus301MovedPermanently(const pk::HttpsResponse& response);
    static bool isStatus302MovedTemporarily(const pk::HttpsResponse& response);
    static std::string getLocation(const pk::HttpsResponse& response);
    static std::string finalRedirectionUrlOf(std::string_view address);

    void sendGETRequest(std::string address, bool isResponseJson);
    // With a cache file name, a picture that decoded is also written there (off the main thread;
    // a failed write logs "Save cache image FAIL.").
    void sendTextureRequest(std::string address, std::string cache_file = {});
    // The picture of `address` from its cache file, read and decoded off the main thread. A copy
    // that no longer decodes (or cannot be read) is deleted, "Cached file load FAIL" and
    // `stale_line` are logged, and the picture is downloaded and cached instead. Either way the
    // answer comes in a later frame, whether or not this client's object is active.
    void sendCachedTextureRequest(std::string address, std::string cache_file, std::string stale_line);
    bool requesting() const { return m_request != 0 || m_offline; }
    // The last picture answered came from the cache.
    bool answeredFromCache() const { return m_from_cache; }

    // Shared, so the picture reaches its element without a copy.
    virtual void onTextureResponseSuccess(std::shared_ptr<const pk::Bitmap> image);
    virtual void onTextureResponseFail();
    virtual void onGETResponseSuccess();
    virtual void onGETResponseSuccess(const nlohmann::json& json);
    virtual void onGETResponseFail();

    void on_destroy() override { cancel(); }

protected:
    // Starts the GET sequence for `url`.
    void startGET(bool isResponseJson);
    void cancel();

private:
    void on_get(pk::HttpsResponse& response, bool isResponseJson);
    void on_texture(pk::HttpsResponse& response);
    void on_cached(pk::HttpsResponse& response, std::string address, std::string cache_file, const std::string& stale_line);
    bool fail_offline(bool texture);
    static constexpr std::string_view k_offline_fail = "Offline_Request_Fail";
    pk::Https::Id m_request = 0;
    bool m_offline = false;  // a request with no server set, failing at the next frame
    bool m_from_cache = false;
};

// A query string: "?" before the first pair, "&" before later ones; values percent-encoded.
class Parameter {
public:
    std::string url;
    bool isFirstParameter = true;

    explicit Parameter(std::string prefix) : url(std::move(prefix)) {}
    Parameter& addParamater(std::string_view key, std::string_view text);
    Parameter& addParamater(std::string_view key, int value);
    Parameter& addParamater(std::string_view key, const std::vector<std::string>& texts);
    std::string getUrl() const { return url; }
};

}  // namespace publisher
