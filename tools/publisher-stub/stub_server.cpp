#include "stub_server.h"

#include <httplib.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace stub {

namespace {

// ---------------------------------------------------------------- pictures

void put_u32(std::string& out, uint32_t v) {
    // PNG numbers are big-endian, so the top byte goes first: 60000 is 0xEA60 and comes out as 00
    // 00 EA 60.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void put_chunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the CRC below covers the type and the data. An empty
    // IEND thus has length 0 but still a CRC over its four letters.
    put_u32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put_u32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                             static_cast<uInt>(body.size()))));
}

std::string deflated(const std::string& raw) {
    // compressBound gives the largest size the result can have. compress() then overwrites
    // packed_size with the real one, and the resize cuts off the unused tail.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packed_size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(packed_size);
    return packed;
}

std::string ihdr(uint32_t w, uint32_t h) {
    std::string d;
    put_u32(d, w);
    put_u32(d, h);
    // The explicit length 5 is needed because the zero bytes would otherwise end the string early.
    d += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    return d;
}

// A picture that is plainly a promotion: a diagonal gradient between two colours drawn from
// the name, with a light frame, so screenshots show which picture arrived.
std::string make_png(uint32_t w, uint32_t h, const std::string& name) {
    // The same name gives the same colours throughout a run. Each channel takes its own bits of
    // the hash and starts at 60 to 219, 40 to 199 or 80 to 239, so the sums fit a byte.
    const uint32_t seed = static_cast<uint32_t>(std::hash<std::string>{}(name));
    const uint8_t r0 = 60 + seed % 160, g0 = 40 + (seed >> 8) % 160, b0 = 80 + (seed >> 16) % 160;
    std::string raw;
    // Each row is one filter byte plus four bytes per pixel: 128 x 128 takes 513 * 128 = 65664
    // bytes.
    raw.reserve((w * 4 + 1) * h);
    for (uint32_t y = 0; y < h; ++y) {
        // Filter type 0: the row's bytes are stored as they are.
        raw.push_back(0);
        for (uint32_t x = 0; x < w; ++x) {
            const float t = static_cast<float>(x + y) / static_cast<float>(w + h);
            // The frame is 8 pixels wide on each side, so a picture of 16 pixels or less in either
            // direction is all white.
            const bool frame = x < 8 || y < 8 || x + 8 >= w || y + 8 >= h;
            raw.push_back(static_cast<char>(frame ? 255 : r0 + (255 - r0) * t * 0.5f));
            raw.push_back(static_cast<char>(frame ? 255 : g0 * (1 - t * 0.5f)));
            raw.push_back(static_cast<char>(frame ? 255 : b0 + (255 - b0) * t * 0.3f));
            raw.push_back(static_cast<char>(255));
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", ihdr(w, h));
    put_chunk(png, "IDAT", deflated(raw));
    put_chunk(png, "IEND", "");
    return png;
}

// A well-formed PNG whose header claims 60000 x 60000 pixels.
std::string make_huge_png() {
    std::string png = make_png(4, 4, "huge");
    std::string head = "\x89PNG\r\n\x1a\n";
    std::string patched = head;
    put_chunk(patched, "IHDR", ihdr(60000, 60000));
    // Skips the small picture's signature (8 bytes) and its IHDR chunk (4 length, 4 type, 13 data,
    // 4 CRC: 25 bytes), then keeps its IDAT and IEND. The new header has a correct CRC, so only
    // the claimed size is out of line with the pixel data.
    return patched + png.substr(head.size() + 25);
}

// A 2048 x 2048 picture of noise in 64 colours: a few megabytes to send, 16 MB once decoded,
// and nothing a compressor can shrink. Made once, the same for every name.
const std::string& noise_png() {
    // A static local is initialised once even when several server threads ask at the same time;
    // the later ones wait for the first.
    static const std::string png = [] {
        constexpr uint32_t side = 2048;
        std::string d;
        put_u32(d, side);
        put_u32(d, side);
        d += std::string("\x08\x03\x00\x00\x00", 5);  // 8-bit palette
        std::string palette;
        // Red climbs from 0 to 252 while green falls from 255 to 3. Blue passes 255 from i = 7 on
        // and wraps in the cast to a byte.
        for (int i = 0; i < 64; ++i) palette += {static_cast<char>(i * 4), static_cast<char>(255 - i * 4), static_cast<char>(i * 37)};
        std::string raw;
        raw.reserve((side + 1) * side);
        // A fixed start makes the noise the same in every run. It must not be zero, because the
        // shifts and xors below would then give zero for ever.
        uint32_t x = 2463534242u;
        for (uint32_t y = 0; y < side; ++y) {
            raw.push_back(0);
            for (uint32_t i = 0; i < side; ++i) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                // Six bits keep each index within the 64 palette entries.
                raw.push_back(static_cast<char>(x & 63));
            }
        }
        std::string out = "\x89PNG\r\n\x1a\n";
        put_chunk(out, "IHDR", d);
        put_chunk(out, "PLTE", palette);
        put_chunk(out, "IDAT", deflated(raw));
        put_chunk(out, "IEND", "");
        return out;
    }();
    return png;
}

// Just under 4 MiB of empty objects in one array: 1.4 million values for a parser to build.
std::string braces_json() {
    std::string body = "{\"extraData\":[{}";
    // Leaves room for the closing two characters. The opening has 16, the loop adds 1398095 times
    // 3, and with the end the text is 4194303 bytes, one short of 4 MiB.
    const size_t cap = (4u << 20) - 2;
    while (body.size() + 3 <= cap) body += ",{}";
    return body + "]}";
}

// The brackets balance, so the text is valid JSON and only its depth is unusual.
std::string deep_json(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string json_text(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Only quotes and backslashes are escaped. Control characters pass through as they are, so
        // the text must not hold any.
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

}  // namespace

// ---------------------------------------------------------------- server

StubServer::StubServer(std::string cert_file, std::string key_file)
    : m_cert(std::move(cert_file)), m_key(std::move(key_file)) {}

StubServer::~StubServer() { stop(); }

// Binds on the caller's thread, so a bad certificate or a taken port comes back as false before
// any thread exists, and m_port is known when this returns true. Port 0 lets the system pick a
// free one.
bool StubServer::start(int port) {
    m_server = std::make_unique<httplib::SSLServer>(m_cert.c_str(), m_key.c_str());
    if (!m_server->is_valid()) return false;
    // One request per connection: no idle connection holds a worker thread between requests.
    m_server->set_keep_alive_max_count(1);
    m_server->set_read_timeout(5, 0);
    m_server->set_write_timeout(5, 0);
    // Registered before the listen loop starts, so the handler table doesn't change while requests
    // are being matched.
    routes();
    if (port == 0) {
        m_port = m_server->bind_to_any_port("127.0.0.1");
    } else {
        m_port = m_server->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (m_port <= 0) return false;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Until the loop runs, a stop() would be lost (the loop would start afterwards and never
    // end), so wait for it; connections made meanwhile wait in the socket's backlog.
    for (int i = 0; i < 2000 && !m_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// May be called again, as the destructor does after an explicit stop: the thread is then no longer
// joinable. Nothing here sets m_stopping back, so another run needs a new object.
void StubServer::stop() {
    // Set before the join, because a handler in the middle of a \"stall\" or \"drip\" would
    // otherwise keep the server's threads busy and the join waiting.
    m_stopping = true;
    if (m_server) m_server->stop();
    if (m_thread.joinable()) m_thread.join();
}

void StubServer::set_mode(const std::string& route, const std::string& mode) {
    std::lock_guard lock(m_mutex);
    m_modes[route] = mode;
}

// A route's own mode wins over \"*\", and \"ok\" is the fallback. With \"*\" set to \"500\" and
// \"access\" to \"ok\", access answers normally while the other routes fail.
std::string StubServer::mode(const std::string& route) const {
    std::lock_guard lock(m_mutex);
    if (auto it = m_modes.find(route); it != m_modes.end()) return it->second;
    if (auto it = m_modes.find("*"); it != m_modes.end()) return it->second;
    return "ok";
}

void StubServer::clear_modes() {
    std::lock_guard lock(m_mutex);
    m_modes.clear();
}

// Returns a copy, so the caller can walk through it while handlers add lines.
std::vector<std::string> StubServer::log() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

void StubServer::clear_log() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

void StubServer::record(const std::string& line) {
    std::lock_guard lock(m_mutex);
    m_log.push_back(line);
}

// Sleeps in slices of 20 ms, so a stop is noticed soon even in a wait of minutes. True means the
// full time passed with the server still running.
bool StubServer::wait_while_running(double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (m_stopping) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return !m_stopping;
}

// Patterns must match the whole path, so /v3/l/5/abc/a goes to \"access\" and /v3/l/5/abc/ad/x to
// \"watchads\". The string given to handle() is the name that set_mode() takes.
void StubServer::routes() {
    using httplib::Request;
    using httplib::Response;
    auto& s = *m_server;

    // The failure modes every route shares; true when one of them answered.
    auto common = [this](const std::string& mode, Response& res) -> bool {
        if (mode == "404" || mode == "500") {
            res.status = std::stoi(mode);
            res.set_content(mode == "404" ? "not found" : "server error", "text/plain");
            return true;
        }
        if (mode == "301" || mode == "302") {
            res.status = std::stoi(mode);
            // No handler is registered for /moved, so following the redirect ends in a 404. The
            // body carries a uuid of its own, which gives away a client that reads a redirect as
            // an answer.
            res.set_header("Location", base() + "/moved");
            res.set_content("{\"uuid\":\"moved-uuid\"}", "application/json");
            return true;
        }
        if (mode == "redirect-file" || mode == "redirect-http") {
            res.status = 302;
            res.set_header("Location", mode == "redirect-file" ? "file:///etc/passwd"
                                                               : "http://127.0.0.1:" + std::to_string(m_port) + "/");
            return true;
        }
        if (mode == "stall") {
            // Ten minutes of silence, or until stop(); the empty object after it is sent in both
            // cases.
            wait_while_running(600);
            res.status = 200;
            res.set_content("{}", "application/json");
            return true;
        }
        if (mode == "drip") {
            // One space a second with no end of its own: leading blanks are legal JSON, so a
            // parser just sees an unfinished text. It ends when the client leaves or the server
            // stops.
            res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
                if (!wait_while_running(1.0)) return false;
                ++m_bytes_sent;
                return sink.write(" ", 1);
            });
            return true;
        }
        if (mode == "huge") {
            res.set_chunked_content_provider("application/json", [this](size_t offset, httplib::DataSink& sink) {
                static const std::string block(64 << 10, ' ');
                // 1600 blocks of 64 KiB make 100 MiB, after which the reply ends properly. A stop
                // ends it early in the same way.
                if (m_stopping || offset >= (100u << 20)) {
                    sink.done();
                    return true;
                }
                // Counted before the write, so the total can include a block the client never
                // took.
                m_bytes_sent += block.size();
                return sink.write(block.data(), block.size());
            });
            return true;
        }
        if (mode == "truncated") {
            // Promises 1000 bytes, but the first call sends only 10.
            res.set_content_provider(1000, "application/json", [this](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;  // close the connection 990 bytes short
                m_bytes_sent += 10;
                return sink.write("{\"uuid\":\"t", 10);
            });
            return true;
        }
        const std::map<std::string, std::string> bodies = {
            {"invalid-json", "{\"uuid\": \"abc\", oops"},
            {"non-object", "[1, 2, 3]"},
            {"deep-json", deep_json(100000)},
            {"html", "<!DOCTYPE html><html><body><h1>Captive portal</h1></body></html>"},
        };
        if (auto it = bodies.find(mode); it != bodies.end()) {
            res.status = 200;
            // The page comes with status 200, so only its type and content tell it from a real
            // reply.
            res.set_content(it->second, mode == "html" ? "text/html" : "application/json");
            return true;
        }
        // A mode not known here is left to the route, which treats a name it doesn't know either
        // as \"ok\".
        return false;
    };

    // Control: not logged, so tests see only what the game sent.
    s.Get("/_stub/mode", [this](const Request& req, Response& res) {
        set_mode(req.get_param_value("route"), req.get_param_value("mode"));
        res.set_content("ok", "text/plain");
    });
    s.Get("/_stub/clear", [this](const Request&, Response& res) {
        clear_modes();
        clear_log();
        res.set_content("ok", "text/plain");
    });
    s.Get("/_stub/log", [this](const Request&, Response& res) {
        std::string out;
        for (const auto& line : log()) out += line + "\n";
        res.set_content(out, "text/plain");
    });

    // Wraps a route's answer with the steps they share. The copy of common is needed because the
    // handlers run long after routes() has returned and its locals are gone.
    auto handle = [this, common](const std::string& route, auto answer) {
        return [this, common, route, answer](const Request& req, Response& res) {
            // Logged before the mode is applied, so requests that fail or stall are in the log
            // too. The target is the path with its query, as sent.
            record("GET " + req.target);
            const std::string m = mode(route);
            if (common(m, res)) return;
            answer(m, req, res);
        };
    };

    s.Get(R"(/v3/l/(-?\d+)/i/android/([^/]+)/([^/]+))", handle("identifier", [this](const std::string& m, const Request&, Response& res) {
        // The normal reply, which stays in place unless a mode below replaces it.
        std::string body = "{\"uuid\":\"4f0c2a9e-stub-0001\"}";
        if (m == "hostile-uuid") body = "{\"uuid\":\"../../prefs\"}";
        if (m == "empty-uuid") body = "{\"uuid\":\"\"}";
        if (m == "mistyped-uuid") body = "{\"uuid\":12345}";
        if (m == "missing-uuid") body = "{\"id\":\"x\"}";
        res.set_content(body, "application/json");
    }));

    // Puts the reply together from parts: modes first alter the picture list, the type or the
    // badges, and the chain at the end sets them into a body. A mode such as \"video\" changes its
    // one part and otherwise gets the normal reply.
    s.Get(R"(/v3/l/(-?\d+)/([^/]+)/a)", handle("access", [this](const std::string& m, const Request&, Response& res) {
        const std::string img = base() + "/img/";
        std::string urls = "[" + json_text(img + "promo_a.png") + "]";
        std::string type = "image";
        if (m == "slide") {
            type = "slide";
            urls = "[" + json_text(img + "slide_1.png") + "," + json_text(img + "slide_2.png") + "," +
                   json_text(img + "slide_3.png") + "]";
        }
        if (m == "noise") urls = "[" + json_text(img + "noise_1.png") + "]";
        if (m == "noise-slides") {
            type = "slide";
            urls = "[";
            for (int i = 1; i <= 10; ++i) urls += (i > 1 ? "," : "") + json_text(img + "noise_" + std::to_string(i) + ".png");
            urls += "]";
        }
        if (m == "video") type = "video";
        if (m == "empty-urls") urls = "[]";
        if (m == "file-url") urls = "[\"file:///etc/passwd\"]";
        // This is the server's own TLS port, so a plain HTTP request to it gets no picture.
        if (m == "http-url") urls = "[" + json_text("http://127.0.0.1:" + std::to_string(m_port) + "/img/promo_a.png") + "]";
        // Once decoded, the first two names become ../../escape.png and a\\b.png. The third has
        // 304 characters, more than the 255 bytes common file systems allow in a name.
        if (m == "hostile-names")
            urls = "[" + json_text(img + "..%2F..%2Fescape.png") + "," + json_text(img + "a%5Cb.png") + "," +
                   json_text(img + std::string(300, 'n') + ".png") + "]";
        std::string badges = "[{\"gameId\":20000011,\"iconUrl\":" + json_text(img + "badge_1.png") +
                             ",\"storeUrl\":\"https://store.example/app11\"},"
                             "{\"gameId\":20000012,\"iconUrl\":" + json_text(img + "badge_2.png") +
                             ",\"storeUrl\":\"https://store.example/app12\"}]";
        if (m == "badges-10000") {
            std::string many = "[";
            for (int i = 0; i < 10000; ++i) {
                if (i) many += ",";
                // The ids run from 30000000 to 30009999, but the icons repeat: entries 0, 1, 2 and
                // 3 use badge_1, badge_2, badge_3 and badge_1 again. Ten thousand badges thus need
                // only three different pictures.
                many += "{\"gameId\":" + std::to_string(30000000 + i) + ",\"iconUrl\":" +
                        json_text(img + "badge_" + std::to_string(i % 3 + 1) + ".png") +
                        ",\"storeUrl\":\"https://store.example/many\"}";
            }
            badges = many + "]";
        }
        std::string cp = "{\"gameId\":20000002,\"type\":\"" + type + "\",\"resourceUrls\":" + urls +
                         ",\"storeUrl\":\"https://store.example/app2\",\"rid\":77}";
        std::string body;
        // Modes that replace the whole body are picked here, and the last branch is the normal
        // reply. \"mistyped\" keeps the key names but gives them other JSON types, \"big-numbers\"
        // goes past 32 bits and, with 5e20, past 64, and \"deep-extra\" puts a normal cp before an
        // extraData nested 100000 deep.
        if (m == "no-cp") body = "{\"badgePool\":" + badges + "}";
        else if (m == "missing-keys") body = "{}";
        else if (m == "braces-4mib") body = braces_json();
        else if (m == "mistyped")
            body = "{\"badgePool\":{\"gameId\":1},\"cp\":{\"gameId\":\"20000002\",\"type\":7,\"resourceUrls\":\"x\","
                   "\"storeUrl\":5,\"rid\":\"77\"},\"interstitialInterval\":\"soon\",\"extraData\":[1],"
                   "\"fuVersion\":3}";
        else if (m == "big-numbers")
            body = "{\"cp\":{\"gameId\":1e12,\"type\":\"image\",\"resourceUrls\":" + urls +
                   ",\"storeUrl\":\"https://store.example/app2\",\"rid\":99999999999},\"interstitialInterval\":5e20}";
        else if (m == "deep-extra")
            body = "{\"cp\":" + cp + ",\"extraData\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
        else
            body = "{\"badgePool\":" + badges + ",\"cp\":" + cp +
                   ",\"interstitialInterval\":120,\"extraData\":{\"event\":\"winter\"},"
                   "\"fuVersion\":\"1.2.0\",\"fuTargetVersion\":\"0.0.1\"}";
        res.set_content(body, "application/json");
    }));

    // For routes that only report something: the answer is always the same, so the log shows what
    // arrived, and only the shared modes change the outcome.
    auto plain_ok = [](const std::string&, const Request&, Response& res) { res.set_content("ok", "text/plain"); };
    s.Get(R"(/v3/l/(-?\d+)/([^/]+)/r)", handle("referrer", plain_ok));
    s.Get(R"(/v3/l/(-?\d+)/([^/]+)/ad/([^/]+))", handle("watchads", plain_ok));
    s.Get(R"(/v3/l/(-?\d+)/([^/]+)/c/([^/]+)/(-?\d+))", handle("click", plain_ok));
    s.Get(R"(/v3/l/(-?\d+)/([^/]+)/e/([^/]+)/(-?\d+))", handle("expose", plain_ok));

    // The pattern wants at least one slash at the end and accepts several. The doubled backslashes
    // in the texts leave a JSON \\n escape in the reply, not a raw line break.
    s.Get(R"(/v3/privacyPolicy/+)", handle("privacy", [](const std::string& m, const Request&, Response& res) {
        std::string body = "{\"version\":3,\"privacyPolicy\":\"Stand-in privacy policy, version 3.\\n\\n"
                           "We keep a device identifier to count installs and promotion clicks. "
                           "<b>Tags stay text.</b>\"}";
        if (m == "new-version")
            body = "{\"version\":4,\"privacyPolicy\":\"Stand-in privacy policy, version 4.\\n\\nUpdated terms.\"}";
        if (m == "no-text") body = "{\"version\":3}";
        res.set_content(body, "application/json");
    }));

    s.Get(R"(/img/(.+))", handle("picture", [](const std::string& m, const Request& req, Response& res) {
        const std::string name = req.matches[1];
        if (m == "broken-png") {
            // A true 8-byte signature followed by 10 bytes of text, so a check of the signature
            // alone passes and decoding fails.
            res.set_content(std::string("\x89PNG\r\n\x1a\nnot really", 18), "image/png");
            return;
        }
        if (m == "huge-png") {
            res.set_content(make_huge_png(), "image/png");
            return;
        }
        // The modes above come first, so \"broken-png\" also applies to noise and badge names.
        // After that the start of the name decides the kind of picture.
        if (name.rfind("noise", 0) == 0) {
            res.set_content(noise_png(), "image/png");
            return;
        }
        const bool badge = name.rfind("badge", 0) == 0;
        res.set_content(badge ? make_png(128, 128, name) : make_png(900, 600, name), "image/png");
    }));
}

// ---------------------------------------------------------------- certificates

bool make_certificates(const std::string& dir, const std::string& tag) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With ec given, a failure doesn't throw; an unusable folder shows when the first openssl
    // command fails.
    fs::create_directories(dir, ec);
    // The folder goes into shell commands between single quotes, so neither it nor the tag may
    // contain one.
    const std::string q = "'" + dir + "'";
    const std::string ext = dir + "/leaf.ext";
    {
        // The braces close the file before openssl reads it. Clients check an IP address against
        // subjectAltName, and x509 -req takes extensions from this file rather than from the
        // request.
        std::ofstream out(ext);
        out << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
               "extendedKeyUsage=serverAuth\n";
    }
    const std::string quiet = " >/dev/null 2>&1";
    // The order matters: the CA comes first, then the server's key and request, and the last
    // command signs that request with the CA's key. Both certificates last 2 days, so they are
    // meant to be made anew, not kept.
    const std::string cmds[] = {
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=" + tag + " CA' -keyout " + q +
            "/ca.key -out " + q + "/ca.pem" + quiet,
        "openssl req -newkey rsa:2048 -nodes -subj '/CN=127.0.0.1' -keyout " + q + "/server.key -out " + q +
            "/server.csr" + quiet,
        "openssl x509 -req -days 2 -in " + q + "/server.csr -CA " + q + "/ca.pem -CAkey " + q +
            "/ca.key -CAcreateserial -extfile '" + ext + "' -out " + q + "/server.pem" + quiet,
    };
    // Stops at the first command that fails, which includes openssl not being installed. Files
    // already made stay in the folder.
    for (const auto& cmd : cmds)
        if (std::system(cmd.c_str()) != 0) return false;
    return fs::exists(dir + "/server.pem") && fs::exists(dir + "/ca.pem");
}

}  // namespace stub
