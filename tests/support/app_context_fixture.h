/*
 * Gives tests a complete application context that talks to a local test server and keeps its files
 * in a temporary folder. A test sets up server replies, calls `start` with the businesses it
 * wants, and then drives the event loop with `settle` or `waitUntil` while requests and deferred
 * steps run. The session accessors go through the context, so they may be used only after `start`.
 * The JSON helpers build reply bodies for the server's handlers.
 */
#pragma once

#include "core/database/business_entry.h"
#include "core/database/registry_controller.h"
#include "core/platform/app_files.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/sync/sync_controller.h"
#include "support/await_task.h"
#include "support/test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A registry in a temporary data folder, the test server and an application context
// over both; the token key lives in the same folder.
class AppContextFixture : public ::testing::Test {
protected:
    using Json = nlohmann::ordered_json;

    std::string folder() const { return dir.path().toStdString(); }
    std::string at(const std::string& name) const { return AppFiles::join(folder(), name); }

    static BusinessEntry entry(const std::string& id, std::optional<std::string> name = std::nullopt,
                               std::optional<std::string> mode = std::nullopt,
                               std::optional<std::string> serverId = std::nullopt) {
        return BusinessEntry::blank(id).copyWith(
            {.name = std::move(name), .mode = std::move(mode), .serverBusinessId = std::move(serverId)});
    }

    // Builds the registry first, since the context is constructed over it. The address, key
    // folder, timeouts and poll interval set here replace those in the given options; the
    // remaining options stay as the caller chose them.
    AppContext& start(std::vector<BusinessEntry> entries, const std::string& activeId,
                      AppContextOptions options = {}) {
        registry = std::make_unique<RegistryController>(
            RegistryState(std::move(entries), activeId, folder(), "dev-1"));
        options.baseUrl = server.baseUrl();
        options.keyFolder = at("keys");
        // Shorter than the default limit of `waitUntil`, so one unanswered request times out while
        // a test is still waiting for the outcome.
        options.timeouts = {.connect = std::chrono::milliseconds(2000),
                            .receive = std::chrono::milliseconds(2000)};
        // Keeps tests from sitting through a real polling pause.
        options.syncPollInterval = std::chrono::milliseconds(1);
        context = std::make_unique<AppContext>(*registry, "dev-1", std::move(options));
        return *context;
    }

    // Runs what is queued on the event loop (deferred steps, single-shot timers).
    static void settle(int rounds = 5) {
        // Several rounds are needed because a handled event may queue a further step, which a
        // single pass might not reach.
        for (int i = 0; i < rounds; ++i)
            QCoreApplication::processEvents();
    }

    // Waits until the condition holds, running the event loop meanwhile.
    template <typename Condition> static bool waitUntil(Condition condition, int milliseconds = 5000) {
        QElapsedTimer timer;
        timer.start();
        // The condition is tested before any event is processed, so one that already holds
        // succeeds at once, and the time limit counts only after a failed test.
        while (!condition()) {
            if (timer.elapsed() > milliseconds)
                return false;
            // Returns straight away when nothing is pending, so the loop keeps polling; the 10
            // milliseconds only bound how long a busy queue can delay the next test of the
            // condition.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    SessionController& session() { return context->session(); }
    // Dereferences the session's value unchecked, so a session must be present, not merely a
    // started context.
    const AppSession& value() { return *context->session().value(); }

    static Json businessJson(const std::string& id, const std::string& name) {
        return {{"id", id},
                {"name", name},
                {"tin", nullptr},
                {"address", nullptr},
                {"phone", nullptr},
                {"email", nullptr},
                {"tax_enabled", false},
                {"tax_rate", 0},
                {"tax_label", "VAT"},
                {"currency", "SZL"},
                {"decimal_places", 2},
                {"fiscal_year_start_month", 4},
                {"logo_path", nullptr}};
    }

    // A sign-in reply for one business, with the user's memberships.
    static Json signIn(const std::string& businessId, const std::string& name,
                       Json memberships = Json::array(), const std::string& token = "t") {
        // The token text tells replies apart: "t" gives access-t and refresh-t, so a test can see
        // which sign-in a token came from. Memberships default to an empty array, not null.
        return {{"data",
                 {{"access_token", "access-" + token},
                  {"refresh_token", "refresh-" + token},
                  {"user", {{"id", "u-1"}, {"email", "ann@example.com"}, {"full_name", "Ann"}}},
                  {"business", businessJson(businessId, name)},
                  {"businesses", std::move(memberships)},
                  {"permissions", {"business:write", "documents:*"}}}}};
    }

    void serveEmptySync() {
        // No changes and no further page, so a pull is finished after one reply.
        server.on("GET", "/sync/pull", [](const TestRequest&) {
            return TestResponse::json(
                {{"data", {{"changes", Json::array()}, {"next_seq", 0}, {"has_more", false}}}});
        });
        // The result list is empty whatever was sent, so pushed items are not individually
        // acknowledged.
        server.on("POST", "/sync/push", [](const TestRequest&) {
            return TestResponse::json({{"data", {{"results", Json::array()}}}});
        });
    }

    // Members are destroyed in reverse order: the context goes first, then the registry it uses,
    // then the server, and the folder with their files last. Keep this order when adding members.
    QTemporaryDir dir;
    TestServer server;
    std::unique_ptr<RegistryController> registry;
    std::unique_ptr<AppContext> context;
};
