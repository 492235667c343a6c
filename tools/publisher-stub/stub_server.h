#pragma once
// A stand-in for the publisher's server, for tests and for playing against on loopback.
//
// - HTTPS only (cpp-httplib on OpenSSL), with a certificate the caller made.
// - Every request is appended to an ordered log (method and raw target) before it is answered.
// - Failure modes are set per route at run time (set_mode or GET /_stub/mode?route=R&mode=M)
//   and stay until changed; route "*" applies to every route without a mode of its own.
// - Long modes (stall, drip) end as soon as the server stops, so a test never waits on them.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace stub {

// Routes: identifier, access, referrer, watchads, click, expose, privacy, picture.
// Modes for any route: ok, 404, 500, 301, 302, stall, drip, truncated, invalid-json, non-object,
// deep-json, html, huge. Route-specific: identifier hostile-uuid, empty-uuid, mistyped-uuid,
// missing-uuid; access slide, video, no-cp, empty-urls, mistyped, missing-keys, big-numbers,
// deep-extra, badges-10000, file-url, http-url, hostile-names, redirect-location, noise (one
// 2048 x 2048 noise picture), noise-slides (ten of them), braces-4mib (4 MiB of "{}," values);
// picture broken-png, huge-png (any picture named noise* is the noise picture); privacy
// new-version, no-text.
class StubServer {
public:
    StubServer(std::string cert_file, std::string key_file);
    ~StubServer();
    StubServer(const StubServer&) = delete;
    StubServer& operator=(const StubServer&) = delete;

    // Binds 127.0.0.1 on `port` (0: any free port) and serves on a thread. False when the
    // certificate cannot be loaded or the port is taken.
    bool start(int port = 0);
    void stop();
    int port() const { return m_port; }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(m_port); }

    void set_mode(const std::string& route, const std::string& mode);
    std::string mode(const std::string& route) const;
    void clear_modes();
    // Ordered "GET <target>" lines; control requests are not logged.
    std::vector<std::string> log() const;
    void clear_log();
    // Bytes of response bodies handed to the network so far (the huge and drip modes count).
    size_t bytes_sent() const { return m_bytes_sent; }

private:
    void routes();
    void record(const std::string& line);
    bool wait_while_running(double seconds) const;

    std::string m_cert, m_key;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<size_t> m_bytes_sent{0};
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_modes;
    std::vector<std::string> m_log;
};

// Makes a test CA and a leaf certificate for 127.0.0.1 signed by it in `dir` with openssl:
// ca.pem, ca.key, server.pem, server.key. `tag` makes the subject names distinct. False when
// openssl is missing or fails.
bool make_certificates(const std::string& dir, const std::string& tag = "Pipkeep test");

}  // namespace stub
