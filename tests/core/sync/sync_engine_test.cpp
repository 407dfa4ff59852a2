/*
 * Checks the sync run as a whole: its text form, the refusal of overlapping runs, the end of a run
 * without a server, and the agreement of both sides after an answer was lost. The first three need
 * little more than the fixture. The last puts RecordingServer behind the push and pull routes, so
 * rows pushed by the engine are stored, logged and handed back by the following pull. Two runs in
 * a row then have to bring the local store and the server to the same state.
 */
#include "sync_engine_fixture.h"

#include <map>
#include <mutex>

namespace {

TEST(SyncResultTest, TextFormListsConflictsBeforeRejected) {
    SyncResult result;
    EXPECT_EQ(result.toString(), "SyncResult(pushed: 0, pulled: 0, conflicts: 0, rejected: 0, error: null)");
    // Designated initialisers must follow the order in which the members are declared, with
    // rejected before conflicts, while the text prints them the other way round. Four different
    // numbers make a mix-up visible.
    result = {.pushed = 1, .pulled = 2, .rejected = 3, .conflicts = 4, .error = "Offline"};
    EXPECT_EQ(result.toString(),
              "SyncResult(pushed: 1, pulled: 2, conflicts: 4, rejected: 3, error: Offline)");
}

TEST_F(SyncEngineTest, ASecondRunWhileOneIsGoingIsRefusedAtOnce) {
    const std::string id = saveContact("Waiting")["id"];
    EXPECT_FALSE(engine.running());

    // The run starts on the call itself, not when it is awaited, so the engine already counts as
    // running on the next line.
    auto first = engine.sync();
    ASSERT_TRUE(engine.running());
    const SyncResult refused = awaitTask(engine.sync());
    EXPECT_EQ(refused.toString(),
              "SyncResult(pushed: 0, pulled: 0, conflicts: 0, rejected: 0, error: Sync already running)");
    // The refused call must not clear the mark that belongs to the first run.
    EXPECT_TRUE(engine.running());
    const SyncResult completed = awaitTask(std::move(first));

    EXPECT_EQ(completed.error, std::nullopt);
    EXPECT_EQ(completed.pushed, 1);
    EXPECT_FALSE(engine.running());
    // One push and one pull in total: the refused call sent nothing.
    EXPECT_EQ(server.count("POST", "/sync/push"), 1u);
    EXPECT_EQ(server.count("GET", "/sync/pull"), 1u);
}

TEST_F(SyncEngineTest, AnUnreachableServerEndsTheRunWithTheClientsMessage) {
    // A separate client and engine work on the fixture's store, so the fixture's own engine stays
    // out of this test.
    ApiClient offline(tokens, "device-1", [] {}, TestServer::unreachableUrl(),
                      {std::chrono::seconds(5), std::chrono::seconds(5)});
    SyncEngine engineOffline(store(), offline);
    const std::string id = saveContact("Waiting")["id"];

    const SyncResult result = awaitTask(engineOffline.sync());

    EXPECT_EQ(result.error, "Cannot reach the server. Check your internet connection.");
    EXPECT_EQ(contact(id)["sync_state"], "pending");
    EXPECT_EQ(store().getMeta("last_sync_at"), std::nullopt);
    EXPECT_FALSE(engineOffline.running());

    // The engine runs again after a failure.
    EXPECT_EQ(awaitTask(engineOffline.sync()).error, result.error);
}

// A server that keeps the pushed rows, answers each key once (a repeated key gets
// the first answer again) and hands its changes back in sequence. It can lose the
// answer to one push after it has stored the rows.
class RecordingServer {
public:
    // Both handlers keep a pointer to this object, so it has to live as long as the server may
    // still call them.
    explicit RecordingServer(TestServer& server) {
        server.on("POST", "/sync/push", [this](const TestRequest& request) { return push(request); });
        server.on("GET", "/sync/pull", [this](const TestRequest& request) { return pull(request); });
    }

    // Pushes are counted from 1, so the initial 0 means that no answer is lost.
    void loseAnswerToPush(int number) {
        std::lock_guard lock(_mutex);
        _loseAnswerTo = number;
    }
    // Returns a copy made under the lock, which the test can walk through while requests may still
    // come in.
    std::map<std::string, Json> rows() const {
        std::lock_guard lock(_mutex);
        return _rows;
    }
    std::map<std::string, int> creations() const {
        std::lock_guard lock(_mutex);
        return _creations;
    }

private:
    TestResponse push(const TestRequest& request) {
        std::lock_guard lock(_mutex);
        const std::string key = request.header("X-Idempotency-Key").value_or("");
        // Returns before any row is touched, so a repeated key changes no version, adds nothing to
        // the log and is not counted as a push.
        if (const auto seen = _answered.find(key); seen != _answered.end())
            return seen->second;
        Json results = Json::array();
        const Json body = request.json();
        for (const auto& change : body["changes"]) {
            const std::string table = change["table"];
            Json row = change["row"];
            // Ids need to be unique only within their table, so the table is part of the key.
            const std::string rowKey = table + "|" + row["id"].get<std::string>();
            const auto stored = _rows.find(rowKey);
            // Has to be settled before the row is stored below, because afterwards the key is
            // always present.
            const bool created = stored == _rows.end();
            // The server assigns versions itself: 1 for a new row, then one more with each further
            // push, whatever the client sent.
            row["version"] = created ? 1 : stored->second["version"].get<int>() + 1;
            _rows[rowKey] = row;
            if (created)
                ++_creations[rowKey];
            _log.push_back({{"table", table}, {"row", row}});
            results.push_back({{"table", table},
                               {"id", row["id"]},
                               {"status", created ? "created" : "updated"},
                               {"row", row}});
        }
        const TestResponse answer = TestResponse::json({{"data", {{"results", results}}}});
        // Remembered before the answer may be lost, so a repeat under the same key gets the real
        // result, not the error.
        _answered[key] = answer;
        if (++_pushes == _loseAnswerTo)
            return TestResponse::text("gateway time-out", 500);
        return answer;
    }

    TestResponse pull(const TestRequest& request) {
        std::lock_guard lock(_mutex);
        // A sequence number is simply an index into the log, so since is the first entry that the
        // client does not have yet.
        const auto since = static_cast<std::size_t>(std::stoll(request.param("since").value_or("0")));
        const auto limit = static_cast<std::size_t>(std::stoll(request.param("limit").value_or("0")));
        // One past the last entry sent, which makes it the next since. With 656 entries and a
        // limit of 300, the pages end at 300, 600 and 656.
        const std::size_t end = std::min(_log.size(), since + limit);
        Json changes = Json::array();
        for (std::size_t i = since; i < end; ++i)
            changes.push_back(_log[i]);
        return TestResponse::json(
            {{"data", {{"changes", changes}, {"next_seq", end}, {"has_more", end < _log.size()}}}});
    }

    // Mutable because the const readers lock it too.
    mutable std::mutex _mutex;
    std::map<std::string, Json> _rows;
    std::map<std::string, int> _creations;
    std::vector<Json> _log;
    std::map<std::string, TestResponse> _answered;
    int _pushes = 0;
    int _loseAnswerTo = 0;
};

// There are 650 contacts, one entry and 5 lines, 656 rows in all. The first batch takes 400
// contacts; the second takes the other 250 and the entry with its lines, and its answer is the one
// that gets lost.
TEST_F(SyncEngineTest, AfterALostBatchTheNextRunLeavesEveryRowOnTheServerOnceAndNothingPending) {
    RecordingServer recording(server);
    recording.loseAnswerToPush(2);
    const auto ids = saveContacts(650);
    store().softDelete("contacts", ids[10]);
    temp.db().transaction([&] {
        store().save("journal_entries",
                     {{"id", "je-1"}, {"entry_number", "JE-1"}, {"entry_date", "2024-05-01"}},
                     {.audit = false});
        for (int i = 1; i <= 5; ++i)
            store().save("journal_lines", {{"entry_id", "je-1"}, {"line_no", i}, {"account_id", "acc-1000"}},
                         {.audit = false});
    });

    const SyncResult lost = runSync();
    EXPECT_EQ(lost.error, "Server error (500)");
    EXPECT_EQ(lost.pushed, 400);
    // The server has already stored these 256 rows, but without an answer the client must treat
    // them as unsent and push them again.
    EXPECT_EQ(store().pendingCount(), 256);

    const SyncResult second = runSync();
    EXPECT_EQ(second.error, std::nullopt);
    EXPECT_EQ(second.pushed, 256);
    EXPECT_EQ(store().pendingCount(), 0);

    const auto onServer = recording.rows();
    EXPECT_EQ(onServer.size(), 656u);
    for (const auto& [rowKey, times] : recording.creations())
        EXPECT_EQ(times, 1) << rowKey;
    // Reads the tables without a filter, so the soft-deleted contact is compared as well. Equal
    // versions and times show that the local rows match the server's latest state, not an earlier
    // push.
    for (const char* table : {"contacts", "journal_entries", "journal_lines"})
        for (const Row& row : store().query(std::string("SELECT * FROM ") + table)) {
            const auto there = onServer.find(std::string(table) + "|" + row["id"].get<std::string>());
            ASSERT_NE(there, onServer.end()) << table << " " << row["id"];
            EXPECT_EQ(row["version"], there->second["version"]);
            EXPECT_EQ(row["updated_at"], there->second["updated_at"]);
            EXPECT_EQ(row["sync_state"], "synced");
        }
    EXPECT_TRUE(contact(ids[10])["deleted_at"].is_string());
    // The deletion reached the server with the same time, and the row came back from the server
    // without losing it.
    EXPECT_EQ(onServer.at("contacts|" + ids[10])["deleted_at"], contact(ids[10])["deleted_at"]);
    EXPECT_TRUE(store().getMeta("last_sync_at"));
}

} // namespace
