#pragma once
// The stand-in publisher server for tests: certificates made once per test process with
// openssl (one set per tag, so a second CA is at hand), a server on a free loopback port, and
// pumping helpers that let real network time pass between frames.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/https.h"
#include "platform/runtime.h"
#include "stub_server.h"

namespace pk_test {

struct StubCerts {
    std::string dir, ca, cert, key;
    bool ok = false;
};

// Certificates under the temp folder, made on first use and removed at process exit.
inline const StubCerts& stub_certs(const std::string& tag = "ours") {
    struct Store {
        std::map<std::string, StubCerts> sets;
        ~Store() {
            std::error_code ec;
            for (auto& [t, s] : sets) std::filesystem::remove_all(s.dir, ec);
        }
    };
    static Store store;
    auto it = store.sets.find(tag);
    if (it != store.sets.end()) return it->second;
    StubCerts c;
    c.dir = (std::filesystem::temp_directory_path() / ("pipkeep-certs-" + std::to_string(::getpid()) + "-" + tag)).string();
    c.ok = stub::make_certificates(c.dir, "Pipkeep " + tag);
    c.ca = c.dir + "/ca.pem";
    c.cert = c.dir + "/server.pem";
    c.key = c.dir + "/server.key";
    return store.sets.emplace(tag, c).first->second;
}

// A running stub with our certificate; `ok()` false when it could not start.
class Stub {
public:
    explicit Stub(const std::string& tag = "ours") : m_certs(stub_certs(tag)) {
        if (!m_certs.ok) return;
        m_server = std::make_unique<stub::StubServer>(m_certs.cert, m_certs.key);
        if (!m_server->start()) m_server.reset();
    }
    bool ok() const { return m_server != nullptr; }
    stub::StubServer& server() { return *m_server; }
    stub::StubServer* operator->() { return m_server.get(); }
    const StubCerts& certs() const { return m_certs; }
    std::string base() const { return m_server->base(); }

private:
    const StubCerts& m_certs;
    std::unique_ptr<stub::StubServer> m_server;
};

// Frames of 1/60 s with a short real pause each, until pred() holds or `seconds` of real time
// have passed. Returns whether pred() held.
inline bool pump(pk::Runtime& rt, const std::function<bool()>& pred, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        rt.tick(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline bool pump(pk::Https& https, const std::function<bool()>& pred, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        https.deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace pk_test
