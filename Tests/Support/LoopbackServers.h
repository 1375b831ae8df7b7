/*
 * Provides the far ends that network tests talk to: servers that answer, one that stays silent, a
 * port that refuses, and a certificate for TLS. The answering servers bind in the constructor and
 * serve on their own thread, so a test can use the port at once, and their destructors stop the
 * server before joining. What the server thread records is shared with the test through a mutex or
 * an atomic. StepUntil drives the client's side on the test's thread in the meantime.
 */
#pragma once
// Real servers on the loopback interface for the network tests, each serving from its own thread.
#include "tools/analytics-receiver/AnalyticsReceiver.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Testing {

inline std::string LoopbackUrl(int port, const std::string& path = "", const char* scheme = "http") {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
}

// The analytics receiver, serving until destroyed; it records every session it accepts.
class ReceiverServer {
public:
    // port 0: any free port.
    explicit ReceiverServer(const std::filesystem::path& database, int port = 0,
                            Velmora::Tools::AllowedOrigins origins = {})
        : receiver_(database, std::move(origins)) {
        // Set before serving starts, so no session can arrive unrecorded. It runs while the
        // receiver is serving, hence the lock.
        receiver_.onSession = [this](const Velmora::Tools::ReceivedSession& session) {
            std::lock_guard lock(mutex_);
            received_.push_back(session);
        };
        port_ = receiver_.Bind(port);
        // Thrown before the thread exists; destroying a std::thread that is still joinable would
        // end the program.
        if (port_ < 0) throw std::runtime_error("the receiver could not listen");
        thread_ = std::thread([this] { receiver_.Serve(); });
    }
    ~ReceiverServer() {
        // Stop makes Serve return, and without it join would wait forever. Both come before the
        // members are destroyed, because the thread uses them.
        receiver_.Stop();
        thread_.join();
    }
    int Port() const { return port_; }
    std::string Base() const { return LoopbackUrl(port_, "/v"); }
    std::vector<Velmora::Tools::ReceivedSession> Received() const {
        // The copy is made under the lock, so the caller can go through it while further sessions
        // arrive.
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::vector<std::string> StoredKeys() const { return receiver_.StoredKeys(); }

private:
    Velmora::Tools::AnalyticsReceiver receiver_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::vector<Velmora::Tools::ReceivedSession> received_;
    std::thread thread_;
};

// A plain server whose handler a test writes; counts the requests it has answered.
class HandlerServer {
public:
    explicit HandlerServer(std::function<void(const httplib::Request&, httplib::Response&)> handler,
                           std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server_(std::move(server)) {
        // One request per connection: no worker is left waiting on an idle kept-alive connection
        // when the server is to stop.
        server_->set_keep_alive_max_count(1);
        // Matches every path, but POST requests only. The handler is copied into the route, and
        // the count rises after it returns and before the response goes out, so a client holding
        // the answer finds itself counted.
        server_->Post(".*", [this, handler](const httplib::Request& request, httplib::Response& response) {
            handler(request, response);
            ++answered_;
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the test server could not listen");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }
    ~HandlerServer() {
        // Ends listen_after_bind on the other thread, which lets the join below return.
        server_->stop();
        thread_.join();
    }
    int Port() const { return port_; }
    int Answered() const { return answered_; }

private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::atomic<int> answered_{0};
    std::thread thread_;
};

// Accepts connections (the kernel completes them from the listen queue) and never answers.
class SilentServer {
public:
    SilentServer() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname below overwrites
        // the address with the port it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The calls depend on one another, and the chain stops at the first failure. There is no
        // call to accept: after listen the kernel completes connections itself, so a client
        // connects, sends and then waits.
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(socket_, 8) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("the silent server could not listen");
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(socket_); }
    int Port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

// A port on which nothing listens (taken from the system, then released).
inline int ClosedPort() {
    // The port number is read before the probe is destroyed, and its destructor then closes the
    // socket, so a connection to that port is refused.
    SilentServer probe;
    return probe.Port();
}

// A self-signed certificate for 127.0.0.1, made in memory; Pem() writes it for a client to trust.
class SelfSignedCertificate {
public:
    SelfSignedCertificate() {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // Valid from a minute ago until an hour from now, so a start time rounded to whole seconds
        // cannot lie in the future.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, and the key below signs its own certificate, which
        // is what makes it self-signed.
        X509_set_issuer_name(cert_, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert_, cert_, nullptr, nullptr, 0);
        // Clients match an IP address against the subject alternative name, so the common name
        // would not be enough. CA:TRUE lets the certificate act as its own root when a client is
        // given it as the CA file.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(cert_, extension, -1);
            // X509_add_ext stores a copy, so the extension made here still has to be freed.
            X509_EXTENSION_free(extension);
        }
        // Comes last because the signature covers all fields and extensions; a change after it
        // would make the certificate invalid.
        X509_sign(cert_, key_, EVP_sha256());
    }
    ~SelfSignedCertificate() {
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    // The pointer stays owned by this object, as does the one from Key, so callers must not free
    // them.
    X509* Cert() const { return cert_; }
    EVP_PKEY* Key() const { return key_; }
    void WritePem(const std::filesystem::path& file) const {
        FILE* out = std::fopen(file.string().c_str(), "w");
        PEM_write_X509(out, cert_);
        std::fclose(out);
    }

private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
};

// Runs step (one frame) until done() or the wall-clock limit; the number of frames run.
inline int StepUntil(const std::function<void()>& step, const std::function<bool()>& done,
                     double seconds = 5) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int frames = 0;
    // Done is asked first, so a condition that already holds runs no step. Time is checked only
    // between steps, and a step that blocks can overrun the limit.
    while (!done() && std::chrono::steady_clock::now() < limit) {
        step();
        ++frames;
        // Gives the server threads time to run and keeps the loop from spinning; it also caps the
        // count at roughly 1000 steps a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

} // namespace Testing
