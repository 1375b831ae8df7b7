// The engine's HTTP client against real servers on the loopback interface.
#include "Engine/Net/HttpClient.h"
#include "Tests/Support/LoopbackServers.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

namespace {

using Engine::HttpClient;
using Engine::HttpOptions;
using Engine::HttpResult;

// Performs until the request is done (or a few seconds pass); the number of performs.
int Finish(HttpClient& client, const Engine::HttpRequest& request, double seconds = 5) {
    // The condition is tested before the first perform, so a request that is already done gives 0.
    // Running out of time is not reported here; the caller's checks on the result have to show it.
    return Testing::StepUntil([&] { client.Perform(); }, [&] { return request.IsDone(); }, seconds);
}

struct StatusCase {
    int status;
    HttpResult result;
};

TEST(HttpClient, StatusesOutside2xxAreProtocolErrorsAndRedirectsAreNotFollowed) {
    for (const StatusCase c :
         {StatusCase{200, HttpResult::Success}, StatusCase{204, HttpResult::Success},
          StatusCase{302, HttpResult::ProtocolError}, StatusCase{404, HttpResult::ProtocolError},
          StatusCase{500, HttpResult::ProtocolError}}) {
        SCOPED_TRACE(c.status);
        std::string seenType, seenBody;
        int redirected = 0;
        // The handler runs on the server's thread and writes to locals by reference. They are
        // declared before the server, so its destructor joins that thread while they still exist.
        Testing::HandlerServer server([&](const httplib::Request& request, httplib::Response& response) {
            if (request.path == "/elsewhere") {
                ++redirected;
                return;
            }
            seenType = request.get_header_value("Content-Type");
            seenBody = request.body;
            response.status = c.status;
            // The target is a path on the same server, where the handler would count a second
            // request instead of recording it as the first.
            if (c.status == 302) response.set_header("Location", "/elsewhere");
            // A 204 answer has no body by the HTTP standard, so none is set for it.
            if (c.status != 204) response.set_content("answer", "text/plain");
        });
        HttpClient client;
        auto request = client.Post(Testing::LoopbackUrl(server.Port(), "/in"), R"({"a":1})",
                                   {"Content-Type: application/json"});
        Finish(client, *request);
        EXPECT_EQ(request->Result(), c.result);
        // For 302 this also shows that the redirect answer itself is the final result, not
        // whatever its target would have given.
        EXPECT_EQ(request->Status(), c.status);
        EXPECT_EQ(seenType, "application/json");
        EXPECT_EQ(seenBody, R"({"a":1})");
        EXPECT_EQ(redirected, 0);
        if (c.result == HttpResult::ProtocolError) {
            // Error holds the short form and FailureReason the full sentence. For 404 they are
            // "HTTP 404" and "the server answered HTTP 404".
            EXPECT_EQ(request->Error(), "HTTP " + std::to_string(c.status));
            EXPECT_EQ(request->FailureReason(), "the server answered HTTP " + std::to_string(c.status));
        } else {
            EXPECT_EQ(request->FailureReason(), "");
        }
        if (c.status == 200) {
            EXPECT_EQ(request->Body(), "answer");
        }
        // A finished request must leave the client's count even while the test still holds its
        // handle.
        EXPECT_EQ(client.InFlight(), 0u);
    }
}

TEST(HttpClient, NoServerAndBadAddressesAreConnectionErrorsThatSayWhy) {
    // One client carries all three requests at once, so performing for the first also moves the
    // others along, and a later Finish may have little or nothing left to do.
    HttpClient client;
    auto refused = client.Post(Testing::LoopbackUrl(Testing::ClosedPort()), "{}", {});
    auto notHttp = client.Post("file:///etc/passwd", "{}", {});
    // A name under the reserved ".invalid" domain never resolves.
    auto noHost = client.Post("http://velmora-receiver.invalid/v6", "{}", {});
    Finish(client, *refused);
    Finish(client, *notHttp);
    Finish(client, *noHost);
    EXPECT_EQ(refused->Result(), HttpResult::ConnectionError);
    EXPECT_FALSE(refused->Error().empty());
    EXPECT_EQ(refused->Failure(), Engine::HttpFailure::Connection);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The text after the prefix depends on the system and is left open.
    EXPECT_EQ(refused->FailureReason().rfind("no connection: ", 0), 0u) << refused->FailureReason();
    EXPECT_EQ(notHttp->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(noHost->Failure(), Engine::HttpFailure::Host) << noHost->Error();
    EXPECT_EQ(noHost->FailureReason().rfind("host not found: ", 0), 0u);
}

TEST(HttpClient, SilentServerEndsAtTheTotalTimeoutWhilePerformsReturnAtOnce) {
    Testing::SilentServer server;
    HttpClient client;
    HttpOptions options;
    // Far below the 5 seconds Finish allows, so it is the client's own limit that ends the request
    // and not the loop giving up.
    options.totalTimeout = std::chrono::milliseconds(300);
    auto request = client.Post(Testing::LoopbackUrl(server.Port()), "{}", {}, options);
    const auto started = std::chrono::steady_clock::now();
    const int performs = Finish(client, *request);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
    EXPECT_EQ(request->Failure(), Engine::HttpFailure::Timeout);
    // The clock is started after Post, so the measured wait may come out slightly under 300 ms;
    // the 10 ms of slack covers that.
    EXPECT_GE(waited, 0.29);
    // Each perform returned without waiting for the server: many ran during the wait.
    EXPECT_GT(performs, 50);
}

TEST(HttpClient, SelfSignedCertificateFailsVerificationUnlessTrusted) {
    Testing::SelfSignedCertificate certificate;
    Testing::HandlerServer server(
        [](const httplib::Request&, httplib::Response& response) {
            response.set_content("secure", "text/plain");
        },
        std::make_unique<httplib::SSLServer>(certificate.Cert(), certificate.Key()));
    // The process id keeps test processes running at the same time from overwriting or removing
    // each other's certificate.
    const std::filesystem::path pem =
        std::filesystem::temp_directory_path() / ("velmora-test-ca-" + std::to_string(::getpid()) + ".pem");
    certificate.WritePem(pem);

    HttpClient client;
    auto untrusted = client.Post(Testing::LoopbackUrl(server.Port(), "/", "https"), "{}", {});
    Finish(client, *untrusted);
    EXPECT_EQ(untrusted->Result(), HttpResult::ConnectionError);
    EXPECT_NE(untrusted->Error().find("certificate"), std::string::npos) << untrusted->Error();
    EXPECT_EQ(untrusted->Failure(), Engine::HttpFailure::Certificate);
    EXPECT_EQ(untrusted->FailureReason().rfind("certificate not accepted: ", 0), 0u);

    // The same server with its certificate trusted: the failure above was verification alone.
    HttpOptions trusting;
    // Trust is given through the options of this one request, so the same client can be used for
    // both attempts.
    trusting.caFile = pem.string();
    auto trusted = client.Post(Testing::LoopbackUrl(server.Port(), "/", "https"), "{}", {}, trusting);
    Finish(client, *trusted);
    EXPECT_EQ(trusted->Result(), HttpResult::Success) << trusted->Error();
    EXPECT_EQ(trusted->Body(), "secure");
    std::filesystem::remove(pem);
}

TEST(HttpClient, DroppedHandlesStillCompleteAndDestructionAbandonsTheRest) {
    Testing::HandlerServer server([](const httplib::Request&, httplib::Response&) {});
    Testing::SilentServer silent;
    std::shared_ptr<Engine::HttpRequest> pending;
    {
        HttpClient client;
        // With the returned handle gone, the client alone has to keep the request alive until it
        // completes.
        client.Post(Testing::LoopbackUrl(server.Port()), "{}", {}); // handle dropped at once
        Testing::StepUntil([&] { client.Perform(); }, [&] { return client.InFlight() == 0; });
        // HandlerServer counts a request before its response is sent, so the count is already 1
        // once the client has nothing in flight.
        EXPECT_EQ(server.Answered(), 1);
        // This handle is declared outside the block and outlives the client. The silent server
        // guarantees that the request is still unanswered when the client is destroyed.
        pending = client.Post(Testing::LoopbackUrl(silent.Port()), "{}", {});
        client.Perform();
    }
    // Destruction has to settle the request with a result, or whoever holds the handle would wait
    // for an end that cannot come.
    EXPECT_EQ(pending->Result(), HttpResult::ConnectionError);
}

// Checked in a fresh process: libcurl (and its TLS stack) is not part of the program until a
// request is made.
TEST(HttpClient, LibcurlIsLoadedOnlyByTheFirstRequest) {
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does
    // not load it. A successful call still adds a reference, which dlclose gives back.
    auto loaded = [] {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
        if (library) dlclose(library);
        return library != nullptr;
    };
    // The threadsafe style starts the test program anew for the child. A plain fork would inherit
    // the libcurl that earlier tests have loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells which step failed: 1 means libcurl was there before any request, 2 that
    // Post did not load it, 3 that the request did not succeed. Leaving through _Exit skips
    // destructors, so the server thread need not be joined.
    EXPECT_EXIT(
        {
            HttpClient client;
            client.Perform();
            if (loaded()) std::_Exit(1);
            Testing::HandlerServer server([](const httplib::Request&, httplib::Response&) {});
            auto request = client.Post(Testing::LoopbackUrl(server.Port()), "{}", {});
            if (!loaded()) std::_Exit(2);
            Finish(client, *request);
            std::_Exit(request->Result() == HttpResult::Success ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
