/*
 * Sends one GET or picture request at a time and turns its outcome into a call of a virtual
 * success or failure operation. The send functions cancel what is pending, then hand the HTTPS
 * service a completion callback that finds the client again through a handle; parsing and cache
 * writing go into a prepare step whose result travels in response.prepared. m_request and
 * m_offline together say whether an answer is still due, and each completion handler clears
 * m_request before it calls out, so a callback can start the next request on the same client.
 * Parameter builds query strings for such addresses.
 */
#include "publisher/https_client.h"

#include <any>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/runtime.h"
#include "publisher/config.h"
#include "publisher/json_read.h"
#include "publisher/logger.h"
#include "publisher/util.h"

namespace publisher {

std::string HttpsClient::resolve(std::string_view path) { return QuendalHttpConfig::HOST + std::string(path); }

void HttpsClient::addResource(std::string& target, std::string_view value) {
    target += QuendalHttpConfig::SLASH;
    target += percent_encode(value);
}

void HttpsClient::addResource(std::string& target, int value) { addResource(target, std::to_string(value)); }

// "a/b/7" gives "7". An address without a slash comes back whole, and one that ends in a slash
// gives an empty string.
std::string HttpsClient::resourceIdOf(std::string_view address) {
    const auto slash = address.rfind('/');
    return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

std::string HttpsClient::getStatusCode(const pk::HttpsResponse& response) {
    return response.header(QuendalHttpConfig::RES_STATUS);
}

bool HttpsClient::isRequestError(const pk::HttpsResponse& response) { return !response.error.empty(); }
bool HttpsClient::isStatus200OK(const pk::HttpsResponse& response) { return response.code == 200; }
bool HttpsClient::isStatus301MovedPermanently(const pk::HttpsResponse& response) { return response.code == 301; }
bool HttpsClient::isStatus302MovedTemporarily(const pk::HttpsResponse& response) { return response.code == 302; }

std::string HttpsClient::getLocation(const pk::HttpsResponse& response) {
    return response.header(QuendalHttpConfig::RES_LOCATION);
}

// Keeps what follows the last comma: "a,b,c" gives "c", and text without a comma comes back whole.
std::string HttpsClient::finalRedirectionUrlOf(std::string_view address) {
    const auto comma = address.rfind(',');
    return std::string(comma == std::string_view::npos ? address : address.substr(comma + 1));
}

void HttpsClient::sendGETRequest(std::string address, bool isResponseJson) {
    url = std::move(address);
    startGET(isResponseJson);
}

// Covers both kinds of pending work, the delayed offline failure and a request held by the HTTPS
// service. An id of 0 means none is in flight, so calling this on an idle client changes nothing.
void HttpsClient::cancel() {
    if (m_offline) {
        cancel_invoke(k_offline_fail);
        m_offline = false;
    }
    if (m_request == 0) return;
    rt().https().cancel(m_request);
    m_request = 0;
}

// With no server set nothing is sent and nothing is logged: the request fails on the next
// frame, as a refused one would, so whatever waits on it goes on as before.
bool HttpsClient::fail_offline(bool texture) {
    if (!QuendalHttpConfig::HOST.empty()) return false;
    // Registered on each call because the captured flag decides which failure operation runs.
    op(std::string(k_offline_fail), [this, texture] {
        // Cleared before the failure operation runs: clearing it afterwards would wipe the flag of
        // a new request begun by the callback.
        m_offline = false;
        if (texture) onTextureResponseFail();
        else onGETResponseFail();
    });
    m_offline = true;
    invoke(k_offline_fail, 0);
    return true;
}

void HttpsClient::startGET(bool isResponseJson) {
    cancel();
    if (fail_offline(false)) return;
    // The callback keeps a handle instead of this and looks it up when the answer arrives, so an
    // answer for a client that is gone is dropped.
    auto self = handle_as<HttpsClient>();
    pk::Https::Prepare parse;
    if (isResponseJson) {
        // Parsed on the network thread: a large body never holds up a frame.
        parse = [](pk::HttpsResponse& r) {
            // Leaves prepared empty; on_get rejects these responses by error or code before it
            // looks there.
            if (!r.error.empty() || r.code != 200) return;
            // The stored type must match the any_cast in on_get exactly, const included, or a good
            // body would be taken for a failure.
            if (auto json = parse_json_object(r.body)) r.prepared = std::make_shared<const nlohmann::json>(std::move(*json));
            // The text is no longer needed once parsed; clear() alone would keep its capacity
            // allocated.
            r.body.clear();
            r.body.shrink_to_fit();
        };
    }
    m_request = rt().https().get(
        url, pk::HttpsBody::Text,
        [self, isResponseJson](pk::HttpsResponse& response) {
            if (auto* client = self.get()) client->on_get(response, isResponseJson);
        },
        std::move(parse));
}

void HttpsClient::sendTextureRequest(std::string address, std::string cache_file) {
    cancel();
    if (fail_offline(true)) return;
    auto self = handle_as<HttpsClient>();
    pk::Https::Prepare keep;
    // Without a file store or a cache name no prepare step is set, so prepared stays empty and
    // on_texture has no write result to report.
    if (pk::Files* files = rt().files(); files && !cache_file.empty()) {
        // The server's own bytes, once they decoded, go to the cache on the network thread:
        // nothing is encoded again, and no frame waits on the file.
        keep = [files, cache_file](pk::HttpsResponse& r) {
            if (r.image) r.prepared = files->write_cache(cache_file, std::vector<uint8_t>(r.body.begin(), r.body.end()));
        };
    }
    m_request = rt().https().get(
        std::move(address), pk::HttpsBody::Image,
        [self](pk::HttpsResponse& response) {
            if (auto* client = self.get()) client->on_texture(response);
        },
        std::move(keep));
}

// The server setting is not checked here, so a cached copy loads even with no host set. That check
// comes in sendTextureRequest, when the copy yields no picture or there is no file store.
void HttpsClient::sendCachedTextureRequest(std::string address, std::string cache_file, std::string stale_line) {
    cancel();
    pk::Files* files = rt().files();
    if (!files) {
        sendTextureRequest(std::move(address), std::move(cache_file));
        return;
    }
    auto self = handle_as<HttpsClient>();
    // A separate copy, because cache_file is moved into the callback within the same call and C++
    // does not fix the order in which arguments are evaluated.
    const std::string name = cache_file;
    m_request = rt().https().get_cached(
        *files, name,
        [self, address = std::move(address), cache_file = std::move(cache_file),
         stale_line = std::move(stale_line)](pk::HttpsResponse& response) mutable {
            if (auto* client = self.get()) client->on_cached(response, std::move(address), std::move(cache_file), stale_line);
        });
}

void HttpsClient::on_cached(pk::HttpsResponse& response, std::string address, std::string cache_file,
                            const std::string& stale_line) {
    m_request = 0;
    if (response.image) {
        m_from_cache = true;
        onTextureResponseSuccess(std::make_shared<const pk::Bitmap>(std::move(*response.image)));
        return;
    }
    Logger::error("Cached file load FAIL");
    Logger::error(stale_line);
    // Deleted before the download starts: if that fails too, the next render finds no file and
    // goes straight to the server.
    if (pk::Files* files = rt().files()) files->delete_cache(cache_file);
    sendTextureRequest(std::move(address), std::move(cache_file));
}

void HttpsClient::on_get(pk::HttpsResponse& response, bool isResponseJson) {
    m_request = 0;
    if (isRequestError(response)) {
        Logger::error("Https GET request FAIL : " + response.error);
        onGETResponseFail();
        return;
    }
    if (!isStatus200OK(response)) {
        Logger::error("Https GET response FAIL " + getStatusCode(response));
        onGETResponseFail();
        return;
    }
    if (!isResponseJson) {
        onGETResponseSuccess();
        return;
    }
    // The pointer form of any_cast gives null for an empty or different content instead of
    // throwing, so a body that was refused ends in the failure branch.
    const auto* json = std::any_cast<std::shared_ptr<const nlohmann::json>>(&response.prepared);
    if (!json || !*json) {
        Logger::error("Https GET response FAIL : the body is not a JSON object (" + response.url + ")");
        onGETResponseFail();
        return;
    }
    onGETResponseSuccess(**json);
}

void HttpsClient::on_texture(pk::HttpsResponse& response) {
    m_request = 0;
    if (isRequestError(response)) {
        Logger::error("Https Texture request FAIL : " + response.error);
        onTextureResponseFail();
        return;
    }
    if (!isStatus200OK(response)) {
        Logger::error("Https Texture response FAIL " + getStatusCode(response));
        onTextureResponseFail();
        return;
    }
    // A 200 answer whose body did not decode as a picture still counts as a failure.
    if (!response.image) {
        Logger::error("Https Texture response FAIL : " + response.image_error);
        onTextureResponseFail();
        return;
    }
    // A failed cache write is only logged; the picture is in memory and is still delivered as a
    // success.
    if (const auto* cached = std::any_cast<bool>(&response.prepared); cached && !*cached) Logger::error("Save cache image FAIL.");
    m_from_cache = false;
    onTextureResponseSuccess(std::make_shared<const pk::Bitmap>(std::move(*response.image)));
}

void HttpsClient::onTextureResponseSuccess(std::shared_ptr<const pk::Bitmap>) {
    if (onTextureResponse) onTextureResponse(true);
}
void HttpsClient::onTextureResponseFail() {
    if (onTextureResponse) onTextureResponse(false);
}
void HttpsClient::onGETResponseSuccess() {
    if (onGETResponse) onGETResponse(true);
}
// An override replaces this forwarding, so one that wants onGETResponse told must call it itself,
// as TextLoader does.
void HttpsClient::onGETResponseSuccess(const nlohmann::json&) {
    if (onGETResponse) onGETResponse(true);
}
void HttpsClient::onGETResponseFail() {
    if (onGETResponse) onGETResponse(false);
}

// Starting from "u", the pairs a=1 and b=2 give "u?a=1&b=2". The key is added as it stands; only
// the value is encoded.
Parameter& Parameter::addParamater(std::string_view key, std::string_view text) {
    url += isFirstParameter ? QuendalHttpConfig::QUERY_STRING : QuendalHttpConfig::AND;
    isFirstParameter = false;
    url += key;
    url += QuendalHttpConfig::EQUAL;
    url += percent_encode(text);
    return *this;
}

Parameter& Parameter::addParamater(std::string_view key, int value) {
    return addParamater(key, std::string_view(std::to_string(value)));
}

Parameter& Parameter::addParamater(std::string_view key, const std::vector<std::string>& texts) {
    // Each item is encoded on its own so the separating commas stay commas.
    std::string joined;
    // The items "a,b" and "c" become "a%2Cb,c", so the receiver can tell the two commas apart. An
    // empty list leaves the key with an empty value.
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) joined += QuendalHttpConfig::COMMA;
        joined += percent_encode(texts[i]);
    }
    // The pair is written out here because the text overload would encode the joined string a
    // second time.
    url += isFirstParameter ? QuendalHttpConfig::QUERY_STRING : QuendalHttpConfig::AND;
    isFirstParameter = false;
    url += key;
    url += QuendalHttpConfig::EQUAL;
    url += joined;
    return *this;
}

}  // namespace publisher
