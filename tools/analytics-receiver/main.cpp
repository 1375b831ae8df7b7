// The maker's local analytics receiver: run it, then start the game with
// --analytics-url http://127.0.0.1:PORT/v. One line is printed per session received.
#include "tools/analytics-receiver/AnalyticsReceiver.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <string_view>
#include <thread>

namespace {

void Describe(const Velmora::Tools::ReceivedSession& received) {
    const nlohmann::json record = nlohmann::json::parse(received.body, nullptr, false);
    const nlohmann::json& session = record["session"];
    auto number = [&](const char* name) { return session.value(name, 0); };
    std::printf("session %s: %zu game(s), %d won, %d lost, playtime %d ms, fps %d%s\n", received.key.c_str(),
                session.contains("games") && session["games"].is_array() ? session["games"].size() : 0,
                number("nb_win"), number("nb_lose"), number("playtime"), number("fps"),
                received.duplicate ? " (already stored, ignored)" : "");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    int port = 8765;
    std::string database = "analytics-sessions.db";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--db" && i + 1 < argc) {
            database = argv[++i];
        } else {
            std::fprintf(stderr, "usage: analytics-receiver [--port N] [--db FILE]\n");
            return arg == "--help" ? 0 : 2;
        }
    }

    // The server's threads never see SIGINT / SIGTERM; the main thread waits for them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    Velmora::Tools::AnalyticsReceiver receiver(database);
    if (!receiver.IsOpen()) {
        std::fprintf(stderr, "analytics-receiver: cannot open the database %s\n", database.c_str());
        return 1;
    }
    receiver.onSession = Describe;
    const int bound = receiver.Bind(port);
    if (bound < 0) {
        std::fprintf(stderr, "analytics-receiver: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("analytics-receiver: listening on http://127.0.0.1:%d%s, storing into %s\n", bound,
                Velmora::Tools::AnalyticsReceiver::Path, database.c_str());
    std::fflush(stdout);
    std::thread server([&] { receiver.Serve(); });
    int signal = 0;
    sigwait(&stop, &signal);
    receiver.Stop();
    server.join();
    return 0;
}
