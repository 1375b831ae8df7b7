// The maker's local analytics receiver as a network service: what it accepts and stores, the bounds
// it holds against large, slow or concurrent traffic, and the browser pages it lets post.
#include "GameUtils/Scripts/AppData.h"
#include "Tests/Support/LoopbackServers.h"
#include "Tests/Support/ScratchFolderTest.h"
#include "tools/analytics-receiver/AllowedOrigins.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <arpa/inet.h>
#include <chrono>
#include <future>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Velmora::Tools::AnalyticsReceiver;

// A session record as the game writes it, with the given key.
nlohmann::ordered_json Record(const std::string& key) {
    // The returned AppData is turned into JSON by its own conversion, so the tests post what that
    // conversion writes. The session must be emplaced before its fields are set. The 2 wins and 3
    // default games are the numbers the first test expects to read back.
    Velmora::GameUtils::AppData app;
    app.session.emplace();
    app.session->key = key;
    app.session->nb_win = 2;
    app.session->games.resize(3);
    return app;
}

// Each test starts with an empty folder from the base class and places its own received.db there,
// so the stored keys it reads come from its own posts alone.
class AnalyticsReceiverTest : public ScratchFolderTest {
protected:
    // Opens a fresh client for each call, which also lets a test call it from another thread. The
    // result is empty when no answer arrived, so callers check it before they read the status.
    httplib::Result Post(const Testing::ReceiverServer& receiver, const std::string& body,
                         const std::string& type = "application/json",
                         const std::string& path = AnalyticsReceiver::Path, httplib::Headers headers = {}) {
        httplib::Client client("127.0.0.1", receiver.Port());
        return client.Post(path, headers, body, type);
    }
};

TEST_F(AnalyticsReceiverTest, RecordsAreCheckedBeforeAnythingIsStored) {
    Testing::ReceiverServer receiver(folder / "received.db");
    // Swaps one session field for a value of the wrong kind. The field's name serves as the key,
    // so a record stored by mistake would name its case, except where the key itself is replaced.
    auto typed = [](const char* field, nlohmann::ordered_json value) {
        auto record = Record(field);
        record["session"][field] = std::move(value);
        return record.dump();
    };
    auto without = [](const char* field) {
        auto record = Record(field);
        record["session"].erase(field);
        return record.dump();
    };
    const struct {
        const char* name;
        std::string body;
        std::string type;
        std::string path;
        int status;
    } cases[] = {
        {"a whole record", Record("good").dump(), "application/json", AnalyticsReceiver::Path, 200},
        {"a text where a count goes", typed("nb_win", "many"), "application/json", AnalyticsReceiver::Path,
         400},
        {"games not a list", typed("games", 3), "application/json", AnalyticsReceiver::Path, 400},
        {"a field missing", without("fps"), "application/json", AnalyticsReceiver::Path, 400},
        {"a key that is a number", typed("key", 7), "application/json", AnalyticsReceiver::Path, 400},
        {"an empty key", typed("key", ""), "application/json", AnalyticsReceiver::Path, 400},
        {"not JSON", "{\"session\":", "application/json", AnalyticsReceiver::Path, 400},
        {"not sent as JSON", Record("plain").dump(), "text/plain", AnalyticsReceiver::Path, 415},
        {"another path", Record("elsewhere").dump(), "application/json", "/v6/analytics/other", 404},
    };
    // All cases go to one receiver, so the check after the loop would also find anything a refused
    // post had left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Post(receiver, c.body, c.type, c.path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
    }
    EXPECT_EQ(receiver.StoredKeys(), std::vector<std::string>{"good"});
    // Asserted before indexing, as the next lines read element 0.
    ASSERT_EQ(receiver.Received().size(), 1u);
    EXPECT_EQ(receiver.Received()[0].wins, 2);
    EXPECT_EQ(receiver.Received()[0].games, 3u);
}

// Keys are stored whole, whatever they hold: a NUL inside one does not cut it short, so two
// sessions that differ after it stay two, SQL in one stays text, and a re-sent key stays one.
TEST_F(AnalyticsReceiverTest, EachKeyIsStoredWholeAndOnce) {
    Testing::ReceiverServer receiver(folder / "received.db");
    // The first two keys need an explicit length: built from a plain C string, both would end at
    // the NUL and become the same "a".
    const std::vector<std::string> keys = {std::string("a\0b", 3), std::string("a\0c", 3),
                                           "k'); DROP TABLE sessions; --"};
    for (const auto& key : keys) {
        const auto result = Post(receiver, Record(key).dump());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
    }
    // Sending a known key again is no error for the sender: it gets 200 like the first time, and
    // only the duplicate field in the answer tells them apart. Four posts therefore leave three
    // keys, in the order they were first sent.
    const auto again = Post(receiver, Record(keys[0]).dump());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    EXPECT_TRUE(nlohmann::json::parse(again->body)["duplicate"].get<bool>());
    EXPECT_EQ(receiver.StoredKeys(), keys);
}

// However the body comes (with a length, in chunks, compressed), no more than the bound is read or
// stored.
TEST_F(AnalyticsReceiverTest, BodiesAreBoundedHoweverTheyAreSent) {
    Testing::ReceiverServer receiver(folder / "received.db");
    // The padding sits beside the session, not in it, and size counts the padding alone. The whole
    // body is longer than size, so MaxBody + 1000 is over the bound whatever the rest of the
    // record takes.
    auto padded = [](const std::string& key, std::size_t size) {
        auto record = Record(key);
        record["padding"] = std::string(size, 'x');
        return record.dump();
    };
    // A content provider without a length makes the client send in chunks, so the receiver can't
    // refuse by a declared length and has to count what arrives.
    auto chunked = [&](const std::string& body) {
        httplib::Client client("127.0.0.1", receiver.Port());
        return client.Post(
            AnalyticsReceiver::Path,
            [&body](std::size_t offset, httplib::DataSink& sink) {
                // The client calls this again with the offset reached so far until done is called.
                // A body of 100000 bytes goes out as 65536 and then 34464, and the second call
                // ends it because 65536 + 34464 equals the size.
                const std::size_t piece = std::min<std::size_t>(64 * 1024, body.size() - offset);
                sink.write(body.data() + offset, piece);
                if (offset + piece == body.size()) sink.done();
                return true;
            },
            "application/json");
    };
    // A long run of one letter packs very small, so a bound on the bytes sent would let this body
    // through; it has to hold for the unpacked size.
    auto compressed = [&](const std::string& body) {
        httplib::Client client("127.0.0.1", receiver.Port());
        client.set_compress(true);
        return client.Post(AnalyticsReceiver::Path, body, "application/json");
    };
    // Shows that sending in chunks is accepted as such, so the refusal of the large chunked body
    // below comes from its size.
    const auto small = chunked(padded("small chunked", 1000));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->status, 200);
    // The three posts are made one after another while this list is built, before the loop looks
    // at the first result.
    for (const auto& result : {chunked(padded("large chunked", AnalyticsReceiver::MaxBody + 1000)),
                               compressed(padded("large compressed", AnalyticsReceiver::MaxBody + 1000)),
                               Post(receiver, padded("large", AnalyticsReceiver::MaxBody + 1000))}) {
        // Refused, or cut off while still sending.
        if (result) {
            EXPECT_EQ(result->status, 413);
        }
    }
    // This also covers the posts that were cut off without a status: none of them may have left a
    // row.
    EXPECT_EQ(receiver.StoredKeys(), std::vector<std::string>{"small chunked"});
}

TEST_F(AnalyticsReceiverTest, APostWaitsForAnotherWriterOfTheDatabase) {
    Testing::ReceiverServer receiver(folder / "received.db");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "received.db").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until the first
    // statement that needs it, and the post would meet no lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The post blocks until it is answered, so it needs its own thread. Without std::launch::async
    // it could be deferred until get(), after the lock is gone, and the test would prove nothing.
    auto posted =
        std::async(std::launch::async, [&] { return Post(receiver, Record("while locked").dump()); });
    // Gives the post time to reach the locked database. It must wait there and succeed after the
    // COMMIT, not fail straight away.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const auto result = posted.get();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(receiver.StoredKeys(), std::vector<std::string>{"while locked"});
}

// A crowd of connections that start a request and fall silent neither fills the queue nor holds
// every worker: a real post made after them is still answered soon.
TEST_F(AnalyticsReceiverTest, SilentConnectionsLeaveRoomForARealPost) {
    Testing::ReceiverServer receiver(folder / "received.db");
    std::vector<int> silent;
    for (int i = 0; i < 100; ++i) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(receiver.Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Only the request line is sent, without the blank line that ends the headers, so the
        // server is left waiting for more on each connection.
        const std::string start = std::string("POST ") + AnalyticsReceiver::Path + " HTTP/1.1\r\n";
        ASSERT_GT(::send(socket, start.data(), start.size(), 0), 0);
        silent.push_back(socket);
    }
    httplib::Client client("127.0.0.1", receiver.Port());
    // Well beyond the receiver's silence timeout, well short of what a hundred silent
    // connections would hold up a post that waits behind them.
    client.set_connection_timeout(6);
    client.set_read_timeout(6);
    const auto result = client.Post(AnalyticsReceiver::Path, Record("honest").dump(), "application/json");
    // Closed only after the post has its result; closing them earlier would free what they hold
    // and take away the crowd being tested.
    for (int socket : silent)
        ::close(socket);
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
}

// A page may post from a browser only from an allowed origin: by default one served from this
// machine's loopback address, otherwise exactly the ones given.
TEST_F(AnalyticsReceiverTest, BrowserPagesPostFromAllowedOriginsOnly) {
    // The host has to match as a whole: 127.0.0.1.example.com begins like the loopback address but
    // is another host. An origin is scheme, host and optional port, so a path or a colon with no
    // port after it is refused.
    const struct {
        const char* origin;
        bool loopbackDefault;
    } origins[] = {
        {"http://127.0.0.1:8080", true},
        {"http://localhost:3000", true},
        {"https://localhost", true},
        {"http://[::1]:8000", true},
        {"http://127.0.0.1.example.com", false},
        {"http://localhost:80/path", false},
        {"http://localhost:", false},
        {"ftp://127.0.0.1", false},
        {"null", false},
        {"https://example.com", false},
    };
    const Velmora::Tools::AllowedOrigins byDefault, given({"https://example.com"});
    for (const auto& o : origins) {
        SCOPED_TRACE(o.origin);
        EXPECT_EQ(byDefault.Allows(o.origin), o.loopbackDefault);
        EXPECT_EQ(given.Allows(o.origin), std::string(o.origin) == "https://example.com");
    }

    Testing::ReceiverServer receiver(folder / "received.db");
    httplib::Client client("127.0.0.1", receiver.Port());
    // Browsers send this OPTIONS request before a cross-origin POST of application/json and go on
    // only if the answer allows the origin, the method and the content-type header.
    const auto preflight =
        client.Options(AnalyticsReceiver::Path, {{"Origin", "http://127.0.0.1:8080"},
                                                 {"Access-Control-Request-Method", "POST"},
                                                 {"Access-Control-Request-Headers", "content-type"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:8080");
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "POST");
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
    const auto refused = client.Options(AnalyticsReceiver::Path, {{"Origin", "https://example.com"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin"));

    // The answer to the post itself must name the origin too, or the browser keeps the page from
    // reading it. The header repeats the sender's own origin, here localhost and above 127.0.0.1.
    const auto page = Post(receiver, Record("from a page").dump(), "application/json",
                           AnalyticsReceiver::Path, {{"Origin", "http://localhost:8080"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Access-Control-Allow-Origin"), "http://localhost:8080");
    // The receiver refuses the post by itself and stores nothing, without relying on a browser
    // having stopped at the preflight.
    const auto foreign = Post(receiver, Record("from elsewhere").dump(), "application/json",
                              AnalyticsReceiver::Path, {{"Origin", "https://example.com"}});
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->status, 403);
    EXPECT_EQ(receiver.StoredKeys(), std::vector<std::string>{"from a page"});
}

} // namespace
