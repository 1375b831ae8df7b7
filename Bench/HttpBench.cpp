// What a pending upload adds to a frame: one transfer step of the HTTP client.
#include "Engine/Net/HttpClient.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback listener that takes connections and never answers: the request stays in flight.
class SilentListener {
public:
    SilentListener() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(socket_, 8);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(socket_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v6/analytics/session"; }

private:
    int socket_ = -1;
    int port_ = 0;
};

void BM_PerformWithOneRequestInFlight(benchmark::State& state) {
    SilentListener server;
    Engine::HttpClient client;
    Engine::HttpOptions options;
    options.totalTimeout = std::chrono::minutes(10);
    auto request =
        client.Post(server.Url(), std::string(4000, 'x'), {"Content-Type: application/json"}, options);
    for (int i = 0; i < 100; ++i)
        client.Perform(); // connected and sent: now waiting for the answer
    for (auto _ : state)
        client.Perform();
    if (request->IsDone()) state.SkipWithError(request->Error().c_str());
}
BENCHMARK(BM_PerformWithOneRequestInFlight);

void BM_PerformIdle(benchmark::State& state) {
    Engine::HttpClient client;
    for (auto _ : state)
        client.Perform();
}
BENCHMARK(BM_PerformIdle);

} // namespace
