// publisher-stub: the stand-in publisher server on 127.0.0.1.
//   publisher-stub --cert server.pem --key server.key [--port N] [--mode ROUTE=MODE ...]
//   publisher-stub --make-certs DIR        (CA and 127.0.0.1 leaf for tests and local play)
// Prints "listening https://127.0.0.1:PORT" once it serves; stops on SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "stub_server.h"

int main(int argc, char** argv) {
    std::string cert, key;
    int port = 0;
    std::vector<std::pair<std::string, std::string>> modes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--make-certs" && has_value) return stub::make_certificates(argv[++i]) ? 0 : 1;
        if (arg == "--cert" && has_value) cert = argv[++i];
        else if (arg == "--key" && has_value) key = argv[++i];
        else if (arg == "--port" && has_value) port = std::atoi(argv[++i]);
        else if (arg == "--mode" && has_value) {
            const std::string m = argv[++i];
            const auto eq = m.find('=');
            if (eq == std::string::npos) {
                std::fprintf(stderr, "--mode wants ROUTE=MODE, got %s\n", m.c_str());
                return 2;
            }
            modes.emplace_back(m.substr(0, eq), m.substr(eq + 1));
        } else {
            std::fprintf(stderr, "usage: publisher-stub --cert FILE --key FILE [--port N] [--mode ROUTE=MODE]...\n"
                                 "       publisher-stub --make-certs DIR\n");
            return 2;
        }
    }
    if (cert.empty() || key.empty()) {
        std::fprintf(stderr, "publisher-stub: --cert and --key are required\n");
        return 2;
    }
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);  // the server's threads inherit the mask
    stub::StubServer server(cert, key);
    if (!server.start(port)) {
        std::fprintf(stderr, "publisher-stub: cannot serve (certificate or port)\n");
        return 1;
    }
    for (const auto& [route, mode] : modes) server.set_mode(route, mode);
    std::printf("listening %s\n", server.base().c_str());
    std::fflush(stdout);
    int sig = 0;
    sigwait(&set, &sig);
    server.stop();
    for (const auto& line : server.log()) std::printf("%s\n", line.c_str());
    return 0;
}
