#pragma once
// HTTPS GET on a worker thread, answered on the main thread.
//
// - One worker thread drives every transfer through one curl multi handle, so a stalled
//   server never blocks another request or a frame. Two pictures download at once at most (a
//   picture's body is held whole until it is decoded); the others wait their turn.
// - Results wait in a queue until deliver(), which the runtime calls at the start of each
//   frame: callbacks always run on the main thread, in the order transfers finished.
// - Certificates and host names are always verified (a test CA comes from the settings);
//   only https is spoken, for the request and for any redirect, and no redirect is followed.
// - A body is counted as it arrives and the transfer is cut at the cap, so a server cannot
//   make the game hold more than the cap (libcurl's own file-size limit trusts the header).
// - Pictures already on the machine (cache files) are read and decoded by a second worker, at a
//   lower priority, and answered through the same queue: a large cached picture never holds up
//   a frame, and the answer arrives whether or not the object that asked is active.
// - Destruction (or cancel_all) aborts running transfers at once and joins the workers.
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
    // Nothing from the network is shown wider than the 1080-unit canvas: a larger picture is kept
    // reduced (a 2048 x 2048 one takes 4 MB, not 16).
    ImageLimits image_limits{2048, 2048, 8u << 20, 1080, 1080};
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

class Files;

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
    // A picture from the cache folder, read and decoded off the frame thread (in the browser, by
    // the browser, as a download is) within the image limits. Answered in a later deliver() like
    // a picture request: code 200 with `image` or `image_error`, or `error` when the file cannot
    // be read. `files` must outlive this client (the runtime owns both).
    Id get_cached(const Files& files, std::string name, Callback callback);
    // Waits (at most `max_seconds`) until every cached picture asked for so far is decoded, so
    // the next deliver() answers them: for staged screens whose screenshots must not depend on
    // the machine's speed. The frame that calls it waits. The browser build cannot wait: false.
    bool finish_cached(double max_seconds);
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
