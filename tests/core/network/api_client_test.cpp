/*
 * Runs an ApiClient against a TestServer and checks both what the caller gets back and what the
 * server recorded. The fixture owns a temporary folder, the server, a token store in that folder
 * and a client joined to all of them. A test registers handlers, saves a token pair if it needs
 * one, awaits a call, then looks at the result, the recorded requests, the stored tokens and the
 * count of expired sessions. The largest group follows a 401 through its stages: a refresh, one
 * repetition of the refused request, and either new tokens, cleared tokens or tokens kept for a
 * later try.
 */
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"

#include "support/await_task.h"
#include "support/test_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace std::chrono_literals;
using Json = ApiClient::Json;

namespace {

// Awaits the task and hands back the ApiException it threw, so a test can check several of its
// properties. An exception of another type passes through and fails the test by itself. If nothing
// is thrown, the failure is recorded without stopping the test and an exception with an empty
// message is returned, so the caller's checks still run.
template <typename T> ApiException failureOf(QCoro::Task<T> task) {
    try {
        awaitTask(std::move(task));
    } catch (const ApiException& e) {
        return e;
    }
    ADD_FAILURE() << "the call did not fail with an ApiException";
    return ApiException("");
}

// Members are initialised in the order they are declared, and that order matters here: the token
// store needs the folder's path, and the client needs the store and the server's address.
// Destruction runs in reverse, so the client goes before everything it was built from.
class ApiClientTest : public ::testing::Test {
protected:
    std::string folder() const { return dir.path().toStdString(); }
    // Each client built here works with the fixture's token store and raises the same expiry
    // counter, so a test can use a second client with another address or shorter timeouts and
    // still check the shared members. The callback captures the fixture, which outlives clients
    // local to a test body.
    ApiClient clientFor(const std::string& baseUrl, ApiClient::Timeouts timeouts = {10s, 10s}) {
        return ApiClient(
            tokens, "device-1", [this] { ++expired; }, baseUrl, timeouts);
    }
    // Expects exactly one recorded request for the method and path. The check does not end the
    // test, so an empty request is returned when there was none, which avoids calling front() on
    // an empty vector. With several, the first is returned after the failure is recorded.
    TestRequest only(const std::string& method, const std::string& path) const {
        const auto requests = server.requests(method, path);
        EXPECT_EQ(requests.size(), 1u) << method << " " << path;
        return requests.empty() ? TestRequest{} : requests.front();
    }
    // Answers 200 with the path to the new access token and 401 to anything else.
    void protect(const std::string& path, std::atomic<int>& refused) {
        // The handler holds a reference to the caller's counter. A loop that makes a new counter
        // in each round must therefore call this again before it sends the next request, or the
        // handler would write to a counter that is gone.
        server.on("GET", path, [path, &refused](const TestRequest& request) {
            if (request.header("Authorization") == "Bearer new-access")
                return TestResponse::json({{"data", {{"path", path}}}});
            // Counted before the 401 goes out, so the counter may reach its value slightly before
            // the client has seen the refusal.
            ++refused;
            return TestResponse::json({{"error", {{"message", "Token expired"}, {"code", "unauthorised"}}}},
                                      401);
        });
    }
    // Serves a successful refresh whose access token is the one protect() accepts, so a request
    // repeated with it succeeds. The callback runs inside the handler, so whatever time it takes
    // delays the refresh reply.
    void answerRefresh(std::function<void()> beforeAnswer = [] {}) {
        server.on("POST", "/auth/refresh", [beforeAnswer](const TestRequest&) {
            beforeAnswer();
            return TestResponse::json(
                {{"data", {{"access_token", "new-access"}, {"refresh_token", "new-refresh"}}}});
        });
    }

    QTemporaryDir dir;
    TestServer server;
    TokenStore tokens{folder() + "/session.bin", DataProtection(folder() + "/config")};
    // How often a client reported the session as expired. Tests that loop over cases set it back
    // to zero if a case is expected to raise it.
    int expired = 0;
    ApiClient client = clientFor(server.baseUrl());
};

// A token is stored for all three calls, so the missing Authorization on the login comes from the
// false argument and not from an empty store. The device id is sent in either case.
TEST_F(ApiClientTest, EveryRequestCarriesTheDeviceIdAndTheTokenUnlessUnauthenticated) {
    tokens.save("acc", "ref");
    server.on("GET", "/things", [](const TestRequest&) { return TestResponse::json({{"data", 1}}); });
    server.on("POST", "/auth/login", [](const TestRequest&) { return TestResponse::json({{"data", 2}}); });
    server.on("POST", "/sync/push", [](const TestRequest&) { return TestResponse::json({{"data", 3}}); });

    EXPECT_EQ(awaitTask(client.get("/things")), 1);
    EXPECT_EQ(awaitTask(client.post("/auth/login", {{"email", "a@b.co"}}, false)), 2);
    EXPECT_EQ(
        awaitTask(client.post("/sync/push", {{"rows", Json::array()}}, true, {{"X-Idempotency-Key", "k1"}})),
        3);

    const TestRequest get = only("GET", "/things");
    EXPECT_EQ(get.header("X-Device-Id"), "device-1");
    EXPECT_EQ(get.header("Authorization"), "Bearer acc");
    EXPECT_EQ(get.header("Accept"), "application/json");

    const TestRequest login = only("POST", "/auth/login");
    EXPECT_EQ(login.header("X-Device-Id"), "device-1");
    EXPECT_EQ(login.header("Authorization"), std::nullopt);
    EXPECT_EQ(login.header("Content-Type"), "application/json");
    EXPECT_EQ(login.json(), Json({{"email", "a@b.co"}}));

    // The extra header is added beside the usual ones and does not replace them.
    const TestRequest push = only("POST", "/sync/push");
    EXPECT_EQ(push.header("Authorization"), "Bearer acc");
    EXPECT_EQ(push.header("X-Idempotency-Key"), "k1");
}

// Without a stored token the header is left out altogether, rather than sent as "Bearer" with
// nothing after it.
TEST_F(ApiClientTest, NoStoredTokenSendsNoAuthorization) {
    server.on("GET", "/things", [](const TestRequest&) { return TestResponse::json({}); });
    awaitTask(client.get("/things"));
    EXPECT_EQ(only("GET", "/things").header("Authorization"), std::nullopt);
    EXPECT_EQ(only("GET", "/things").header("X-Device-Id"), "device-1");
}

TEST_F(ApiClientTest, QueryParametersArriveIntact) {
    server.on("GET", "/sync/pull", [](const TestRequest&) { return TestResponse::json({}); });
    // The value of q is made of characters that mean something in a URL. Unescaped, the & would
    // end q early and start another parameter, and the + could be read as a space.
    awaitTask(client.get("/sync/pull", ApiClient::Fields{{"since", "42"}, {"q", "a+b&c=d é/?"}}));
    const TestRequest pull = only("GET", "/sync/pull");
    EXPECT_EQ(pull.param("since"), "42");
    EXPECT_EQ(pull.param("q"), "a+b&c=d é/?");
}

// An object with a data member is replaced by that member, even when it is null, and its siblings
// such as meta are dropped. An object without one comes back whole. Only the outermost level is
// looked at, so the array [1,{"data":2}] is unchanged. An empty body gives a null value and not an
// error.
TEST_F(ApiClientTest, RepliesAreUnwrappedFromTheirDataMember) {
    const struct {
        const char* body;
        Json expected;
    } cases[] = {
        {R"({"data":{"id":"b1","name":"Acme"}})", {{"id", "b1"}, {"name", "Acme"}}},
        {R"({"data":null,"meta":1})", Json()},
        {R"({"id":"b1","name":"Acme"})", {{"id", "b1"}, {"name", "Acme"}}},
        {R"([1,{"data":2}])", Json::array({1, {{"data", 2}}})},
        {R"({"data":[1,2]})", Json::array({1, 2})},
        {"", Json()},
    };
    for (const auto& c : cases) {
        // Registering the same method and path again replaces the previous handler, so each case
        // gets its own reply.
        server.on("GET", "/reply", [body = std::string(c.body)](const TestRequest&) {
            return TestResponse::text(body, 200, "application/json");
        });
        EXPECT_EQ(awaitTask(client.get("/reply")), c.expected) << c.body;
    }
}

// When the body holds an error object, its message is used, or "Request failed" if the message is
// absent or null. When error is missing or is not an object, as in {"error":"bad gateway"}, the
// message is built from the status, here "Server error (502)". A numeric code is turned into text,
// 17 becoming "17", and a null code counts as none. Details keep whatever JSON shape they had.
TEST_F(ApiClientTest, FailuresMapToFinishedMessages) {
    const struct {
        int status;
        const char* body;
        const char* message;
        std::optional<std::string> code;
        std::optional<Json> details;
    } cases[] = {
        {422, R"({"error":{"code":"invalid","details":{"name":["required"]}}})", "Request failed", "invalid",
         Json{{"name", {"required"}}}},
        {409, R"({"error":{"message":"Already posted","code":null,"details":[1,"two"]}})", "Already posted",
         std::nullopt, Json::array({1, "two"})},
        {400, R"({"error":{"message":null,"code":17}})", "Request failed", "17", std::nullopt},
        {500, "Internal trouble", "Server error (500)", std::nullopt, std::nullopt},
        {502, R"({"error":"bad gateway"})", "Server error (502)", std::nullopt, std::nullopt},
        {404, R"({"message":"Not here"})", "Server error (404)", std::nullopt, std::nullopt},
        // A success whose body cannot be decoded is no success.
        {200, "<html>", "Server error (200)", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        server.on("POST", "/fail", [status = c.status, body = std::string(c.body)](const TestRequest&) {
            return TestResponse::text(body, status, "application/json");
        });
        const ApiException e = failureOf(client.post("/fail", Json::object()));
        EXPECT_EQ(std::string(e.what()), c.message) << c.body;
        EXPECT_EQ(e.statusCode(), c.status) << c.body;
        EXPECT_EQ(e.code(), c.code) << c.body;
        EXPECT_EQ(e.details(), c.details) << c.body;
    }
}

// No connection is made, so the request cannot have been carried out and mayHaveArrived() is
// false. The session does not expire either, since no server has refused the token.
TEST_F(ApiClientTest, AnUnreachableServerHasNoStatus) {
    ApiClient offline = clientFor(TestServer::unreachableUrl());
    const ApiException e = failureOf(offline.get("/things"));
    EXPECT_EQ(std::string(e.what()), "Cannot reach the server. Check your internet connection.");
    EXPECT_EQ(e.statusCode(), std::nullopt);
    EXPECT_FALSE(e.mayHaveArrived());
    EXPECT_EQ(expired, 0);
}

// The request reached the server in both: it may have been carried out.
TEST_F(ApiClientTest, AServerThatNeverAnswersOrDropsTheReplyMayHaveActed) {
    // Two ways to lose a reply: /slow gets no answer until the client gives up, and for /dropped a
    // status of 0 makes the test server close without replying.
    server.hang("POST", "/slow");
    server.on("POST", "/dropped", [](const TestRequest&) { return TestResponse{.status = 0}; });
    // Only the second timeout is shortened. It ends the wait on /slow after 200 ms, while
    // connecting keeps its full 10 seconds.
    ApiClient impatient = clientFor(server.baseUrl(), {10s, 200ms});
    for (const char* path : {"/slow", "/dropped"}) {
        const ApiException e = failureOf(impatient.post(path, Json::object()));
        // The text is the same as for an unreachable server. Callers must use mayHaveArrived() to
        // tell the two apart, because repeating this request could carry it out twice.
        EXPECT_EQ(std::string(e.what()), "Cannot reach the server. Check your internet connection.") << path;
        EXPECT_EQ(e.statusCode(), std::nullopt) << path;
        EXPECT_TRUE(e.mayHaveArrived()) << path;
    }
}

// Both requests go out with old-access and are refused. One refresh serves both, and each is then
// repeated with new-access, which makes two requests per path and a single refresh.
TEST_F(ApiClientTest, TwoRefusedRequestsShareOneRefreshAndAreRepeatedOnce) {
    tokens.save("old-access", "old-refresh");
    std::atomic<int> refused = 0;
    protect("/a", refused);
    protect("/b", refused);
    // Holds the refresh back until both requests have been refused.
    answerRefresh([&refused] {
        // Waits at most 500 times 10 ms, about 5 seconds, so a missing second request fails the
        // test instead of hanging it. Because a refusal is counted before its reply is sent, the
        // further 100 ms lets the second 401 reach the client while the refresh is still open.
        for (int i = 0; i < 500 && refused < 2; ++i)
            std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(100ms);
    });

    // A QCoro task starts running when it is called, so both requests are under way before the
    // first is awaited. Awaiting each in turn at the call would run them one after the other and
    // would not test sharing.
    auto first = client.get("/a");
    auto second = client.get("/b");
    EXPECT_EQ(awaitTask(std::move(first)), Json({{"path", "/a"}}));
    EXPECT_EQ(awaitTask(std::move(second)), Json({{"path", "/b"}}));

    EXPECT_EQ(server.count("GET", "/a"), 2u);
    EXPECT_EQ(server.count("GET", "/b"), 2u);
    // The refresh identifies itself by the refresh token in its body alone and carries none of the
    // headers of an ordinary request.
    const TestRequest refresh = only("POST", "/auth/refresh");
    EXPECT_EQ(refresh.json(), Json({{"refresh_token", "old-refresh"}}));
    EXPECT_EQ(refresh.header("Authorization"), std::nullopt);
    EXPECT_EQ(refresh.header("X-Device-Id"), std::nullopt);
    EXPECT_NE(refresh.header("Accept"), "application/json");

    EXPECT_EQ(tokens.accessToken(), "new-access");
    // A second store opened on the same file shows that the new pair was written to disk and is
    // not merely held in memory.
    TokenStore reread(folder() + "/session.bin", DataProtection(folder() + "/config"));
    EXPECT_EQ(reread.refreshToken(), "new-refresh");
    EXPECT_EQ(expired, 0);
}

// The refresh succeeds but the new token is refused too. The caller gets the error of the
// repetition, and the count of one refresh shows that the client does not loop. The session is not
// reported as expired, because the refresh itself worked.
TEST_F(ApiClientTest, ARepetitionRefusedAgainFailsWithoutASecondRefresh) {
    tokens.save("old-access", "old-refresh");
    server.on("GET", "/a", [](const TestRequest&) {
        return TestResponse::json({{"error", {{"message", "Not allowed"}}}}, 401);
    });
    answerRefresh();

    const ApiException e = failureOf(client.get("/a"));
    EXPECT_EQ(std::string(e.what()), "Not allowed");
    EXPECT_EQ(e.statusCode(), 401);
    EXPECT_EQ(server.count("GET", "/a"), 2u);
    EXPECT_EQ(server.count("POST", "/auth/refresh"), 1u);
    EXPECT_EQ(server.requests("GET", "/a").back().header("Authorization"), "Bearer new-access");
    EXPECT_EQ(expired, 0);
}

// No tokens are saved, so there is nothing to refresh with. A working refresh is registered all
// the same, so that a count of zero shows the client did not ask for one. The caller sees the
// error of the original 401.
TEST_F(ApiClientTest, WithoutARefreshTokenTheSessionExpires) {
    std::atomic<int> refused = 0;
    protect("/a", refused);
    answerRefresh();

    const ApiException e = failureOf(client.get("/a"));
    EXPECT_EQ(std::string(e.what()), "Token expired");
    EXPECT_EQ(e.statusCode(), 401);
    EXPECT_EQ(e.code(), "unauthorised");
    EXPECT_EQ(expired, 1);
    EXPECT_EQ(server.count("POST", "/auth/refresh"), 0u);
    EXPECT_EQ(server.count("GET", "/a"), 1u);
}

// In these cases the server did answer the refresh, and the answer is final: a refusal with 400,
// 401 or 403, or a success without both tokens inside data. The old pair is of no more use, so it
// is deleted and the session is expired once.
TEST_F(ApiClientTest, AFailedRefreshClearsTheTokensAndExpiresTheSession) {
    const struct {
        const char* what;
        TestResponse reply;
    } cases[] = {
        {"refused", TestResponse::json({{"error", {{"message", "Expired"}}}}, 401)},
        {"malformed request", TestResponse::json({{"error", {{"message", "No token"}}}}, 400)},
        {"forbidden", TestResponse::text("", 403)},
        {"no refresh token in the reply", TestResponse::json({{"data", {{"access_token", "x"}}}})},
        {"tokens outside data", TestResponse::json({{"access_token", "x"}, {"refresh_token", "y"}})},
        {"not JSON", TestResponse::text("ok", 200)},
    };
    for (const auto& c : cases) {
        // The previous case has deleted the pair, so each round must store it again. Without it
        // the client would take the path for a missing refresh token.
        tokens.save("old-access", "old-refresh");
        expired = 0;
        std::atomic<int> refused = 0;
        protect("/a", refused);
        server.on("POST", "/auth/refresh", [reply = c.reply](const TestRequest&) { return reply; });

        const ApiException e = failureOf(client.get("/a"));
        // The status is that of the original request and not of the refresh: the case where the
        // refresh gives 403 still reports 401.
        EXPECT_EQ(e.statusCode(), 401) << c.what;
        EXPECT_EQ(expired, 1) << c.what;
        EXPECT_EQ(tokens.accessToken(), std::nullopt) << c.what;
        // The file must be gone as well, or the next start would load the dead tokens again.
        EXPECT_FALSE(std::filesystem::exists(tokens.path())) << c.what;
    }
}

// A lost reply, a 5xx, a 408 or a 429 says nothing about whether the refresh token is still good.
// The pair is therefore kept, the session stays open, and the caller sees the failure of the
// refresh in place of the 401, for example "Server error (503)" with status 503.
TEST_F(ApiClientTest, ARefreshWithoutAnAnswerOrWithAServerErrorKeepsTheTokensAndIsTriedAgainByTheNextCall) {
    const auto answer = [this](TestResponse reply) {
        server.on("POST", "/auth/refresh", [reply](const TestRequest&) { return reply; });
    };
    const char* const unreachable = "Cannot reach the server. Check your internet connection.";
    const struct {
        const char* what;
        // A function rather than a stored reply, because the time-out case has to call hang()
        // while the others register an answer.
        std::function<void()> serveRefresh;
        std::string message;
        std::optional<int> status;
    } cases[] = {
        {"time-out", [this] { server.hang("POST", "/auth/refresh"); }, unreachable, std::nullopt},
        {"dropped connection", [&] { answer(TestResponse{.status = 0}); }, unreachable, std::nullopt},
        {"server restarting", [&] { answer(TestResponse::text("", 503)); }, "Server error (503)", 503},
        {"server's time-out", [&] { answer(TestResponse::text("", 408)); }, "Server error (408)", 408},
        {"too many requests", [&] { answer(TestResponse::text("", 429)); }, "Server error (429)", 429},
        {"server failure with its reason",
         [&] { answer(TestResponse::json({{"error", {{"message", "Database down"}}}}, 500)); }, "Database down",
         500},
    };
    for (const auto& c : cases) {
        // Starts the counts afresh, so that the refresh count checked at the end belongs to this
        // case alone.
        server.clearRequests();
        tokens.save("old-access", "old-refresh");
        std::atomic<int> refused = 0;
        protect("/a", refused);
        c.serveRefresh();
        // Long enough for the refused request itself to come back on a loaded machine.
        ApiClient impatient = clientFor(server.baseUrl(), {10s, 1s});

        const ApiException e = failureOf(impatient.get("/a"));
        EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        EXPECT_EQ(e.statusCode(), c.status) << c.what;
        EXPECT_EQ(expired, 0) << c.what;
        EXPECT_EQ(tokens.accessToken(), "old-access") << c.what;
        EXPECT_EQ(tokens.refreshToken(), "old-refresh") << c.what;

        // The same client now meets a working refresh. Its next call is refused with old-access,
        // refreshes and is repeated, giving two refreshes in all: the failed one and this one. A
        // client that remembered the earlier failure would not get here.
        answerRefresh();
        EXPECT_EQ(awaitTask(impatient.get("/a")), Json({{"path", "/a"}})) << c.what;
        EXPECT_EQ(server.count("POST", "/auth/refresh"), 2u) << c.what;
        EXPECT_EQ(tokens.refreshToken(), "new-refresh") << c.what;
    }
}

// A 401 from the login is about the password and not about a stale token. Tokens and a working
// refresh are both at hand, so the zero count shows that the client chose not to refresh, and the
// stored pair is left as it was.
TEST_F(ApiClientTest, UnauthenticatedRequestsAreNeverRefreshed) {
    tokens.save("old-access", "old-refresh");
    server.on("POST", "/auth/login", [](const TestRequest&) {
        return TestResponse::json({{"error", {{"message", "Wrong email or password"}}}}, 401);
    });
    answerRefresh();

    const ApiException e = failureOf(client.post("/auth/login", Json::object(), false));
    EXPECT_EQ(std::string(e.what()), "Wrong email or password");
    EXPECT_EQ(e.statusCode(), 401);
    EXPECT_EQ(server.count("POST", "/auth/refresh"), 0u);
    EXPECT_EQ(expired, 0);
    EXPECT_EQ(tokens.accessToken(), "old-access");
}

TEST_F(ApiClientTest, ATokenFileThatCannotBeReadFailsTheRequestBeforeSending) {
    // A directory in place of the token file makes reading it fail. The FileException reaches the
    // caller unchanged, and the empty request list shows that the store is read before anything is
    // sent.
    std::filesystem::create_directories(tokens.path());
    EXPECT_THROW(awaitTask(client.get("/things")), FileException);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ApiClientTest, PutSendsTheBusinessProfile) {
    // The handler sends the received body back inside data, so the comparison covers both the
    // sending and the unwrapping.
    server.on("PUT", "/business", [](const TestRequest& request) {
        return TestResponse::json({{"data", request.json()}});
    });
    EXPECT_EQ(awaitTask(client.put({{"name", "Acme"}})), Json({{"name", "Acme"}}));
    EXPECT_EQ(only("PUT", "/business").header("Content-Type"), "application/json");
}

TEST_F(ApiClientTest, UploadSendsTheFileAsTheLogoField) {
    tokens.save("acc", "ref");
    // The length is given because the content has a zero byte, at which a plain C string would
    // end.
    const std::string content("\x89PNG\0\x01\x02", 7);
    // Quotes in the name would end the quoted filename in the multipart header early, so they are
    // expected to arrive as %22. The folder part of the path is not sent.
    const std::string path = folder() + "/my \"logo\".png";
    AppFiles::writeBytes(path, {content.begin(), content.end()});
    server.on("POST", "/business/logo", [](const TestRequest&) {
        return TestResponse::json({{"data", {{"ok", true}}}});
    });

    EXPECT_EQ(awaitTask(client.upload(path)), Json({{"ok", true}}));
    const TestRequest upload = only("POST", "/business/logo");
    EXPECT_EQ(upload.header("Authorization"), "Bearer acc");
    // This check must end the test on failure, since the next lines use the pointer.
    ASSERT_NE(upload.file("logo"), nullptr);
    EXPECT_EQ(upload.file("logo")->content, content);
    EXPECT_EQ(upload.file("logo")->filename, "my %22logo%22.png");
}

// The file is read before the request is made, so the failure has no status and the server sees
// nothing.
TEST_F(ApiClientTest, UploadOfAMissingFileSendsNothing) {
    const ApiException e = failureOf(client.upload(folder() + "/gone.png"));
    EXPECT_EQ(std::string(e.what()), "That file could not be read");
    EXPECT_EQ(e.statusCode(), std::nullopt);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ApiClientTest, GetBytesGivesTheRawBody) {
    // The bytes include a zero and end in text that looks like a reply with a data member, which
    // shows that a download is neither cut short nor unwrapped.
    const std::string content("\x89PNG\0{\"data\":1}", 15);
    server.on("GET", "/business/logo",
              [content](const TestRequest&) { return TestResponse::bytes(content); });
    const auto bytes = awaitTask(client.getBytes());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);

    // An empty body is a valid download and gives no bytes rather than an error.
    server.on("GET", "/business/logo", [](const TestRequest&) { return TestResponse::bytes(""); });
    EXPECT_TRUE(awaitTask(client.getBytes()).empty());
}

// Downloads use one fixed message in place of the server's own text and of the connection message.
// The status still tells the cases apart: 404 when the server answered, none when it could not be
// reached.
TEST_F(ApiClientTest, AFailedDownloadReadsDownloadFailed) {
    server.on("GET", "/business/logo", [](const TestRequest&) {
        return TestResponse::json({{"error", {{"message", "No logo"}}}}, 404);
    });
    ApiException e = failureOf(client.getBytes());
    EXPECT_EQ(std::string(e.what()), "Download failed");
    EXPECT_EQ(e.statusCode(), 404);

    ApiClient offline = clientFor(TestServer::unreachableUrl());
    e = failureOf(offline.getBytes());
    EXPECT_EQ(std::string(e.what()), "Download failed");
    EXPECT_EQ(e.statusCode(), std::nullopt);
}

} // namespace
