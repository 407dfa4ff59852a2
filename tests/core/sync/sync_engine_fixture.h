/*
 * Gives sync engine tests a database, a stub server and helpers to save contacts, run the engine
 * and read back what it pushed. A test saves rows, replaces a default reply if it needs to, calls
 * runSync() and then inspects the result, the store or the batches.
 */
#pragma once

#include "core/network/api_client.h"
#include "core/network/token_store.h"
#include "core/sync/sync_engine.h"

#include "support/await_task.h"
#include "support/temp_database.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using Json = ApiClient::Json;

// A business database, an API client against the test server and the engine over
// both. Until a test says otherwise the server accepts every pushed row as "created"
// and has nothing to pull.
class SyncEngineTest : public ::testing::Test {
protected:
    // Registers the default replies. A test overrides one by registering the same route again.
    SyncEngineTest() {
        tokens.save("acc", "ref");
        server.on("POST", "/sync/push", [](const TestRequest& request) { return acceptAll(request); });
        answerPull(Json::array(), 0, false);
    }

    // Answers with one result for each pushed change, in the order sent, identified by table and
    // id, so that it fits a batch of any size.
    static TestResponse acceptAll(const TestRequest& request) {
        Json results = Json::array();
        const Json body = request.json();
        for (const auto& change : body["changes"])
            results.push_back(
                {{"table", change["table"]}, {"id", change["row"]["id"]}, {"status", "created"}});
        return TestResponse::json({{"data", {{"results", results}}}});
    }

    // The last two are Json rather than a number and a bool, so a test can also send values of the
    // wrong type. The handler keeps its own copy of the page and repeats it on each pull until
    // replaced.
    void answerPull(Json changes, Json nextSeq, Json hasMore) {
        const Json page = {{"changes", std::move(changes)}, {"next_seq", nextSeq}, {"has_more", hasMore}};
        server.on("GET", "/sync/pull", [page](const TestRequest&) {
            return TestResponse::json({{"data", page}});
        });
    }

    SyncResult runSync() { return awaitTask(engine.sync()); }

    Row saveContact(const std::string& name) {
        return store().save("contacts", {{"name", name}}, {.audit = false});
    }
    // Saves all the contacts in one transaction and returns their ids in the order saved.
    std::vector<std::string> saveContacts(int count) {
        std::vector<std::string> ids;
        temp.db().transaction([&] {
            for (int i = 0; i < count; ++i)
                ids.push_back(saveContact("Contact " + std::to_string(i))["id"].get<std::string>());
        });
        return ids;
    }
    // The result is dereferenced without a check, so the id must exist in the store.
    Row contact(const std::string& id) { return *store().find("contacts", id, true); }

    // The changes of every push request, in the order sent.
    std::vector<Json> pushedBatches() const {
        std::vector<Json> batches;
        for (const auto& request : server.requests("POST", "/sync/push"))
            batches.push_back(request.json()["changes"]);
        return batches;
    }
    std::vector<std::size_t> batchSizes() const {
        std::vector<std::size_t> sizes;
        for (const auto& batch : pushedBatches())
            sizes.push_back(batch.size());
        return sizes;
    }

    LocalStore& store() { return temp.store(); }

    // Declared in order of need: the tokens use the database folder, the client uses the tokens
    // and the server's address, and the engine uses the store and the client.
    TempDatabase temp;
    TestServer server;
    TokenStore tokens{temp.folder() + "/session.bin", DataProtection(temp.folder() + "/config")};
    ApiClient api{
        tokens, "device-1", [] {}, server.baseUrl(), {std::chrono::seconds(10), std::chrono::seconds(10)}};
    SyncEngine engine{temp.store(), api};
};
