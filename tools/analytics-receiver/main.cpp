// The maker's local analytics receiver: run it, then start the game with
// --analytics-url http://127.0.0.1:PORT/v. One line is printed per session received.
#include "tools/analytics-receiver/AnalyticsReceiver.h"
#include "tools/analytics-receiver/ReceiverOptions.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

// Exits with 0 after a stop signal or --help, 2 for a bad command line, and 1 when the database or
// the port cannot be opened.
int main(int argc, char** argv) {
    using namespace Velmora::Tools;
    std::string error;
    const auto options = ReceiverOptions::Parse({argv + 1, argv + argc}, error);
    if (!options || options->help) {
        if (!options) std::fprintf(stderr, "analytics-receiver: %s\n", error.c_str());
        std::fputs(ReceiverOptions::Usage, options ? stdout : stderr);
        return options ? 0 : 2;
    }

    // The server's threads never see SIGINT / SIGTERM; the main thread waits for them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Must come before the server thread starts, since a thread inherits its creator's mask.
    // sigwait needs the signals blocked as well, or their default action would end the process.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    AnalyticsReceiver receiver(options->database, AllowedOrigins(options->origins));
    if (!receiver.IsOpen()) {
        std::fprintf(stderr, "analytics-receiver: cannot open the database %s\n", options->database.c_str());
        return 1;
    }
    receiver.onSession = [](const ReceivedSession& session) {
        std::printf("%s\n", Describe(session).c_str());
        // Output to a pipe or file is buffered in blocks, so without the flush a line could show
        // up much later.
        std::fflush(stdout);
    };
    const int bound = receiver.Bind(options->port);
    if (bound < 0) {
        std::fprintf(stderr, "analytics-receiver: cannot listen on 127.0.0.1:%d\n", options->port);
        return 1;
    }
    std::printf("analytics-receiver: listening on http://127.0.0.1:%d%s, storing into %s\n", bound,
                AnalyticsReceiver::Path, options->database.c_str());
    std::fflush(stdout);
    std::thread server([&] { receiver.Serve(); });
    int signal = 0;
    sigwait(&stop, &signal);
    receiver.Stop();
    // Serve returns once stopped, and waiting for it here keeps the receiver's destructor from
    // closing the database under a running handler.
    server.join();
    return 0;
}
