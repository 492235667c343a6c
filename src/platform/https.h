#pragma once
// HTTPS GET on a worker thread, answered on the main thread.
//
// - One worker thread drives every transfer through one curl multi handle, so a stalled
//   server never blocks another request or a frame.
// - Results wait in a queue until deliver(), which the runtime calls at the start of each
//   frame: callbacks always run on the main thread, in the order transfers finished.
// - Certificates and host names are always verified (a test CA comes from the settings);
//   only https is spoken, for the request and for any redirect, and no redirect is followed.
// - A body is counted as it arrives and the transfer is cut at the cap, so a server cannot
//   make the game hold more than the cap (libcurl's own file-size limit trusts the header).
// - Destruction (or cancel_all) aborts running transfers at once and joins the worker.
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/image.h"

namespace pk {

struct HttpsSettings {
    std::string ca_file;  // empty: the system's certificate store
    long connect_timeout_ms = 5000;
    long total_timeout_ms = 15000;
    size_t max_body_bytes = 4u << 20;
    size_t max_header_bytes = 64u << 10;
    ImageLimits image_limits{2048, 2048, 8u << 20};
};

enum class HttpsBody { Text, Image };

struct HttpsResponse {
    std::string url;
    std::string error;        // non-empty: no usable response (refused, time-out, certificate, too large...)
    long code = 0;            // the response code libcurl read; 0 without one
    std::string status_line;  // "HTTP/1.1 200 OK", kept for the logs
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;               // text requests only
    std::optional<Bitmap> image;    // image requests with a 200 and a decodable PNG
    std::string image_error;        // why the picture could not be decoded
    std::any prepared;              // what the request's worker step made of the body

    // A header by name, case-insensitive; "STATUS" gives the status line.
    std::string header(std::string_view name) const;
};

class Https {
public:
    using Id = uint64_t;
    using Callback = std::function<void(HttpsResponse&)>;
    // Runs on the network thread once a response is complete, before it is handed to the main
    // thread: the heavy work on a body (parsing, writing it to a file) belongs here, so no
    // frame waits on it. It must not touch the game.
    using Prepare = std::function<void(HttpsResponse&)>;

    explicit Https(HttpsSettings settings = {});
    ~Https();
    Https(const Https&) = delete;
    Https& operator=(const Https&) = delete;

    // Later requests use these; running ones keep theirs.
    void set_settings(HttpsSettings settings);
    const HttpsSettings& settings() const { return m_settings; }

    // Starts a GET. The callback runs inside a later deliver(), never inside get(). An address
    // that is not https:// fails without leaving the machine.
    Id get(std::string url, HttpsBody kind, Callback callback, Prepare prepare = {});
    // The callback of a cancelled request never runs.
    void cancel(Id id);
    void cancel_all();
    // Runs the callbacks of finished requests (main thread).
    void deliver();

    size_t in_flight() const { return m_callbacks.size(); }
    // Requests handed to the network since start (tests: with no host set, nothing left).
    uint64_t sent() const { return m_sent; }

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    HttpsSettings m_settings;
    std::vector<std::pair<Id, Callback>> m_callbacks;
    Id m_next_id = 1;
    uint64_t m_sent = 0;
};

}  // namespace pk
