/*
 * Checks the push half of a sync run: how pending rows are split into batches, what a request
 * carries, and how the server's verdicts change the local rows. Tests save rows through the store,
 * run the engine against replies to POST /sync/push, then compare the recorded requests with what
 * the store holds. A change travels as table, op and row, and its verdict is matched back by table
 * and id. Pushing comes before pulling, so a failed batch leaves the pull unsent and last_sync_at
 * unset.
 */
#include "sync_engine_fixture.h"

#include "core/sync/replaced_records.h"

#include <atomic>
#include <map>
#include <regex>
#include <set>

namespace {

using PushTest = SyncEngineTest;

// The id is worked into the entry number as well, so entries with different ids also get different
// numbers.
Row journalEntry(const std::string& id) {
    return {{"id", id}, {"entry_number", "JE-" + id}, {"entry_date", "2024-05-01"}};
}

// Leaves created_at out unless one is given. Tests that depend on the order of the lines pass
// explicit times, since rows saved in quick succession could otherwise share one.
Row journalLine(const std::string& entryId, int lineNo, const std::string& createdAt = "") {
    Row line = {{"entry_id", entryId}, {"line_no", lineNo}, {"account_id", "acc-1000"}};
    if (!createdAt.empty())
        line["created_at"] = createdAt;
    return line;
}

// An empty push is not sent at all, but the rest of the run goes ahead: a client with nothing to
// send still has to learn what others changed.
TEST_F(PushTest, NothingPendingSendsNoPushButStillPullsAndStampsTheRun) {
    const SyncResult result = runSync();

    EXPECT_EQ(result.toString(), "SyncResult(pushed: 0, pulled: 0, conflicts: 0, rejected: 0, error: null)");
    EXPECT_EQ(server.count("POST", "/sync/push"), 0u);
    const auto pulls = server.requests("GET", "/sync/pull");
    ASSERT_EQ(pulls.size(), 1u);
    EXPECT_EQ(pulls[0].param("since"), "0");
    EXPECT_EQ(pulls[0].param("limit"), "300");
    EXPECT_EQ(pulls[0].header("Authorization"), "Bearer acc");
    const auto stamp = store().getMeta("last_sync_at");
    // Must stop here when the stamp is missing, as it is dereferenced next.
    ASSERT_TRUE(stamp);
    // Accepts three or six fractional digits, so both millisecond and microsecond stamps pass, but
    // the time has to end in Z for UTC.
    EXPECT_TRUE(std::regex_match(*stamp, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?Z)")))
        << *stamp;
}

// 401 is the smallest number of contacts that needs a second batch, so it shows the limit from
// both sides: 400 go together and one is left over.
TEST_F(PushTest, RowsGoOutInBatchesOfAtMost400EachUnderANewKey) {
    const auto ids = saveContacts(401);

    const SyncResult result = runSync();

    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.pushed, 401);
    EXPECT_EQ(batchSizes(), (std::vector<std::size_t>{400, 1}));
    const auto requests = server.requests("POST", "/sync/push");
    std::set<std::string> keys;
    for (const auto& request : requests) {
        const auto key = request.header("X-Idempotency-Key").value_or("");
        // The key is "push-" followed by a version 4 UUID: the third group starts with the version
        // digit 4, and the fourth with one of the variant digits 8, 9, a or b.
        EXPECT_TRUE(std::regex_match(
            key, std::regex("push-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
            << key;
        keys.insert(key);
        EXPECT_EQ(request.header("Authorization"), "Bearer acc");
    }
    // A set drops duplicates, so two entries mean that the two batches did not share a key.
    EXPECT_EQ(keys.size(), 2u);

    const Json first = pushedBatches()[0][0];
    std::vector<std::string> members;
    for (const auto& [key, value] : first.items())
        members.push_back(key);
    // Order matters here as well as presence. An object that sorted its keys would give op, row,
    // table and fail.
    EXPECT_EQ(members, (std::vector<std::string>{"table", "op", "row"}));
    EXPECT_EQ(first["table"], "contacts");
    EXPECT_EQ(first["op"], "upsert");
    EXPECT_EQ(first["row"]["id"], ids[0]);
    EXPECT_EQ(first["row"]["name"], "Contact 0");
    // The columns for local bookkeeping stay on this device; the server gets the record's own
    // fields.
    EXPECT_FALSE(first["row"].contains("sync_state"));
    EXPECT_FALSE(first["row"].contains("sync_error"));
    EXPECT_FALSE(first["row"].contains("change_seq"));
    // The contact saved last is the one left for the second batch, so rows go out in the order
    // they were saved.
    EXPECT_EQ(pushedBatches()[1][0]["row"]["id"], ids[400]);
    EXPECT_EQ(store().pendingCount(), 401) << "a verdict without a row leaves the row pending";
}

// A soft-deleted row still exists locally, so it can be pushed like an edit. The filled deleted_at
// is what tells the server about the deletion; there is no separate op for it.
TEST_F(PushTest, DeletedRowsTravelAsUpsertsWithTheirDeletionTime) {
    const std::string id = saveContact("Gone")["id"];
    store().softDelete("contacts", id);

    runSync();

    const Json change = pushedBatches().at(0).at(0);
    EXPECT_EQ(change["op"], "upsert");
    EXPECT_EQ(change["row"]["id"], id);
    EXPECT_TRUE(change["row"]["deleted_at"].is_string());
}

// An entry and its lines form a group that is not split, even when it is larger than the limit of
// 400. The 10 contacts go first, since 451 more rows would not fit with them. The big group then
// travels alone, and the next entry starts a new batch with its line: 10 + 451 + 2 = 463.
TEST_F(PushTest, AJournalEntryTravelsInOneBatchWithItsPendingLines) {
    saveContacts(10);
    temp.db().transaction([&] {
        store().save("journal_entries", journalEntry("big"), {.audit = false});
        for (int i = 1; i <= 450; ++i)
            store().save("journal_lines", journalLine("big", i), {.audit = false});
        store().save("journal_entries", journalEntry("next"), {.audit = false});
        store().save("journal_lines", journalLine("next", 1), {.audit = false});
    });

    const SyncResult result = runSync();

    EXPECT_EQ(result.pushed, 463);
    EXPECT_EQ(batchSizes(), (std::vector<std::size_t>{10, 451, 2}));
    const auto batches = pushedBatches();
    EXPECT_EQ(batches[1][0]["table"], "journal_entries");
    EXPECT_EQ(batches[1][0]["row"]["id"], "big");
    std::set<int> lineNumbers;
    // Index 0 is the entry itself, which has to come before the lines that refer to it.
    for (std::size_t i = 1; i < batches[1].size(); ++i) {
        EXPECT_EQ(batches[1][i]["row"]["entry_id"], "big");
        lineNumbers.insert(batches[1][i]["row"]["line_no"].get<int>());
    }
    // 450 distinct numbers among 450 lines mean that none is missing and none was sent twice.
    EXPECT_EQ(lineNumbers.size(), 450u);
    EXPECT_EQ(batches[2][0]["row"]["id"], "next");
    EXPECT_EQ(batches[2][1]["row"]["entry_id"], "next");
}

// When the entry itself is already synced, its pending lines have no entry to travel with. They
// are then grouped by entry_id and sent after the entries that are pending.
TEST_F(PushTest, LinesUnderEntriesAlreadyOnTheServerFollowAsWholeGroups) {
    temp.db().transaction([&] {
        for (const char* id : {"synced-a", "synced-b"}) {
            Row entry = journalEntry(id);
            // Server rows bring their own times, so both are filled in here before the row is
            // applied.
            entry["created_at"] = entry["updated_at"] = "2024-01-01T00:00:00.000Z";
            store().applyServerRow("journal_entries", entry);
        }
        saveContacts(396);
        store().save("journal_entries", journalEntry("fresh"), {.audit = false});
        // The group of "synced-b" starts first, so it goes first.
        const std::vector<std::pair<const char*, const char*>> lines{
            {"synced-b", "2024-05-01T10:00:01.000Z"}, {"synced-a", "2024-05-01T10:00:02.000Z"},
            {"fresh", "2024-05-01T10:00:03.000Z"},    {"synced-b", "2024-05-01T10:00:04.000Z"},
            {"synced-a", "2024-05-01T10:00:05.000Z"}, {"synced-b", "2024-05-01T10:00:06.000Z"}};
        // Counts across all the entries, so a line number alone identifies a line: synced-b gets
        // 1, 4 and 6, synced-a gets 2 and 5, fresh gets 3.
        int lineNo = 0;
        for (const auto& [entryId, createdAt] : lines)
            store().save("journal_lines", journalLine(entryId, ++lineNo, createdAt), {.audit = false});
    });

    runSync();

    // 396 contacts + "fresh" and its line fill 398; the group of three would not fit whole.
    ASSERT_EQ(batchSizes(), (std::vector<std::size_t>{398, 5}));
    // The pairs show both orders at once: groups follow the time of their first line, and lines
    // within a group follow their own. The two lines of synced-a would have filled the first batch
    // to exactly 400, but they do not overtake the group before them.
    std::vector<std::pair<std::string, int>> second;
    const auto sent = pushedBatches();
    for (const auto& change : sent[1])
        second.emplace_back(change["row"]["entry_id"], change["row"]["line_no"]);
    EXPECT_EQ(second,
              (std::vector<std::pair<std::string, int>>{
                  {"synced-b", 1}, {"synced-b", 4}, {"synced-b", 6}, {"synced-a", 2}, {"synced-a", 5}}));
}

// A row becomes synced when a known, accepting or conflicting status brings the server's copy.
// Without a copy it stays pending. A rejection needs no copy and stores its reason, and an unknown
// status changes nothing even with a copy attached.
TEST_F(PushTest, EachVerdictMovesTheRowAsItsStatusSays) {
    struct Case {
        // Also used as the name of the saved contact, so a storedName equal to it means that the
        // local data was left alone.
        const char* name;
        Json verdict; // without table and id; null sends no verdict at all
        const char* state;
        const char* storedName;
        const char* error;
    };
    // Has no id, because the id is known only after the contact of each case has been saved.
    const Json serverCopy = {{"name", "Server copy"}, {"version", 5}};
    const Case cases[] = {
        {"created with row", {{"status", "created"}, {"row", serverCopy}}, "synced", "Server copy", nullptr},
        {"updated without row", {{"status", "updated"}}, "pending", "updated without row", nullptr},
        {"unchanged with row",
         {{"status", "unchanged"}, {"row", serverCopy}},
         "synced",
         "Server copy",
         nullptr},
        {"deleted with null row",
         {{"status", "deleted"}, {"row", nullptr}},
         "pending",
         "deleted with null row",
         nullptr},
        {"conflict with row",
         {{"status", "conflict"}, {"row", serverCopy}},
         "synced",
         "Server copy",
         nullptr},
        {"conflict without row", {{"status", "conflict"}}, "pending", "conflict without row", nullptr},
        {"rejected with reason",
         {{"status", "rejected"}, {"message", "Name taken"}},
         "rejected",
         "rejected with reason",
         "Name taken"},
        {"rejected without reason",
         {{"status", "rejected"}},
         "rejected",
         "rejected without reason",
         "Rejected by server"},
        {"unknown status",
         {{"status", "archived"}, {"row", serverCopy}},
         "pending",
         "unknown status",
         nullptr},
        {"no verdict", nullptr, "pending", "no verdict", nullptr},
    };
    // Runs parallel to cases: ids[i] belongs to cases[i], also for the case that gets no verdict.
    std::vector<std::string> ids;
    Json results = Json::array();
    for (const auto& c : cases) {
        ids.push_back(saveContact(c.name)["id"]);
        if (c.verdict.is_null())
            continue;
        Json verdict = {{"table", "contacts"}, {"id", ids.back()}};
        verdict.update(c.verdict);
        // A null row has to stay null for the deleted case, so the id goes only into real objects.
        if (verdict.contains("row") && verdict["row"].is_object())
            verdict["row"]["id"] = ids.back();
        results.push_back(verdict);
    }
    // A later verdict on the same row replaces an earlier one.
    results.insert(results.begin(), Json{{"table", "contacts"}, {"id", ids[0]}, {"status", "rejected"}});
    server.on("POST", "/sync/push", [results](const TestRequest&) {
        return TestResponse::json({{"data", {{"results", results}}}});
    });

    const SyncResult result = runSync();

    // Accepting statuses count as pushed with or without a row: created, updated, unchanged and
    // deleted make 4. The unknown status and the missing verdict count nowhere, which leaves 8 of
    // the 10 rows. The extra rejection of the first contact is not counted, or rejected would be
    // 3.
    EXPECT_EQ(result.toString(), "SyncResult(pushed: 4, pulled: 0, conflicts: 2, rejected: 2, error: null)");
    // Only a conflict that brought the server's copy replaced the change made here.
    const std::vector<std::string> replaced{"Contact Server copy"};
    EXPECT_EQ(ReplacedRecords::noted(store()), replaced);
    // Once seen, only records replaced later are still noted.
    ReplacedRecords::note(store(), "Contact Later");
    // Takes the list that was shown, not simply everything noted, so a name noted in the meantime
    // is not lost unseen.
    ReplacedRecords::forget(store(), replaced);
    EXPECT_EQ(ReplacedRecords::noted(store()), std::vector<std::string>{"Contact Later"});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Row row = contact(ids[i]);
        EXPECT_EQ(row["sync_state"], c.state) << c.name;
        EXPECT_EQ(row["name"], c.storedName) << c.name;
        EXPECT_EQ(row["sync_error"], c.error ? Json(c.error) : Json()) << c.name;
        // The version comes with the server's copy. Rows that took none keep the 0 they were saved
        // with, including the rejected ones.
        EXPECT_EQ(row["version"], std::string(c.state) == "synced" ? 5 : 0) << c.name;
    }

    // Rejected rows stay home until they are saved again; the pending ones go out again.
    server.clearRequests();
    runSync();
    std::set<std::string> again;
    const auto sent = pushedBatches();
    for (const auto& change : sent.at(0))
        again.insert(change["row"]["id"]);
    // The expected ids are the cases that ended as pending: updated, deleted and conflict without
    // a row, the unknown status and the missing verdict.
    EXPECT_EQ(again, (std::set<std::string>{ids[1], ids[3], ids[5], ids[8], ids[9]}));
}

// The reply to a push may arrive after the user has changed the same row again. Such a row must
// keep the newer edit and stay pending, yet take over the server's version. The untouched row
// shows the normal outcome for the same reply.
TEST_F(PushTest, ARowSavedDuringThePushKeepsItsEditAndTakesTheServerVersion) {
    const std::string edited = saveContact("Before")["id"];
    const std::string touched = saveContact("Touched")["id"];
    const std::string untouched = saveContact("Untouched")["id"];
    // Same millisecond as the edit below: only the microseconds tell them apart.
    store().execute("UPDATE contacts SET updated_at = '2024-05-01T10:00:00.123Z' WHERE id = ?", {touched});
    server.on("POST", "/sync/push", [](const TestRequest& request) {
        Json results = Json::array();
        const Json body = request.json();
        for (const auto& change : body["changes"]) {
            // Works on a copy of the pushed row, so fields that are not changed here, such as
            // updated_at, come back as they were sent.
            Json row = change["row"];
            row["version"] = 7;
            row["name"] = "Server copy";
            results.push_back(
                {{"table", "contacts"}, {"id", row["id"]}, {"status", "updated"}, {"row", row}});
        }
        return TestResponse::json({{"data", {{"results", results}}}});
    });

    auto run = engine.sync(); // has read the pending rows and waits for the server
    // If the run had not started yet, the saves below would simply be part of the push and the
    // test would prove nothing.
    ASSERT_TRUE(engine.running());
    store().save("contacts", {{"id", edited}, {"name", "Edited here"}});
    // Changes nothing but the time, from .123Z to .123456Z. Comparing at millisecond precision
    // would take the row as untouched and overwrite it.
    store().execute("UPDATE contacts SET updated_at = '2024-05-01T10:00:00.123456Z' WHERE id = ?", {touched});
    const SyncResult result = awaitTask(std::move(run));

    // Acceptance by the server is what counts, so the two rows that are pending again are
    // included.
    EXPECT_EQ(result.pushed, 3);
    const Row afterEdit = contact(edited);
    EXPECT_EQ(afterEdit["name"], "Edited here");
    EXPECT_EQ(afterEdit["version"], 7);
    EXPECT_EQ(afterEdit["sync_state"], "pending");
    const Row afterTouch = contact(touched);
    EXPECT_EQ(afterTouch["name"], "Touched");
    EXPECT_EQ(afterTouch["version"], 7);
    EXPECT_EQ(afterTouch["sync_state"], "pending");
    EXPECT_EQ(contact(untouched)["name"], "Server copy");
    EXPECT_EQ(contact(untouched)["sync_state"], "synced");
}

// A batch refused with 401 is sent again after the token refresh. The repeat must look like the
// same request, so that a server which remembers keys can recognise it.
TEST_F(PushTest, TheRepeatAfterATokenRefreshCarriesTheSameKey) {
    tokens.save("expired", "ref");
    server.on("POST", "/auth/refresh", [](const TestRequest&) {
        return TestResponse::json({{"data", {{"access_token", "fresh"}, {"refresh_token", "ref-2"}}}});
    });
    server.on("POST", "/sync/push", [](const TestRequest& request) {
        if (request.header("Authorization") != "Bearer fresh")
            return TestResponse::json({{"error", {{"message", "Token expired"}}}}, 401);
        return acceptAll(request);
    });
    saveContacts(401);

    const SyncResult result = runSync();

    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.pushed, 401);
    const auto requests = server.requests("POST", "/sync/push");
    // Three requests for two batches: the first batch refused, the same batch repeated, then the
    // remaining contact.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer expired");
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer fresh");
    EXPECT_EQ(requests[0].header("X-Idempotency-Key"), requests[1].header("X-Idempotency-Key"));
    EXPECT_EQ(requests[0].body, requests[1].body);
    // A new batch gets its own key; only the repeat of a request may reuse one.
    EXPECT_NE(requests[2].header("X-Idempotency-Key"), requests[0].header("X-Idempotency-Key"));
}

// 801 contacts make batches of 400, 400 and 1, so there is one batch before the failing one and
// one after it.
TEST_F(PushTest, AFailedBatchEndsTheRunAndKeepsWhatEarlierBatchesAcknowledged) {
    const auto ids = saveContacts(801);
    std::atomic<int> pushes = 0;
    server.on("POST", "/sync/push", [&pushes](const TestRequest& request) {
        if (++pushes == 2)
            return TestResponse::json({{"error", {{"message", "Database is busy"}}}}, 500);
        Json results = Json::array();
        const Json body = request.json();
        // Returns the rows as they came, which is enough to mark them as synced.
        for (const auto& change : body["changes"])
            results.push_back({{"table", "contacts"},
                               {"id", change["row"]["id"]},
                               {"status", "created"},
                               {"row", change["row"]}});
        return TestResponse::json({{"data", {{"results", results}}}});
    });

    const SyncResult result = runSync();

    // The error text comes from the message in the reply; the bare status is not shown when the
    // server gives a reason.
    EXPECT_EQ(result.toString(),
              "SyncResult(pushed: 400, pulled: 0, conflicts: 0, rejected: 0, error: Database is busy)");
    EXPECT_EQ(batchSizes(), (std::vector<std::size_t>{400, 400})) << "the third batch is not sent";
    EXPECT_EQ(contact(ids[399])["sync_state"], "synced");
    EXPECT_EQ(contact(ids[400])["sync_state"], "pending");
    // The 400 rows of the failed batch plus the one that was not sent.
    EXPECT_EQ(store().pendingCount(), 401);
    EXPECT_EQ(server.count("GET", "/sync/pull"), 0u);
    EXPECT_EQ(store().getMeta("last_sync_at"), std::nullopt);
    EXPECT_FALSE(engine.running());
}

TEST_F(PushTest, AMalformedPushReplyFailsTheRunAndLeavesTheRowsPending) {
    const struct {
        const char* name;
        Json data;
    } cases[] = {{"not an object", Json::array()}, {"results not a list", {{"results", "none"}}}};
    // Saved once for both cases. Since a failed run leaves it pending, the second case also has
    // something to push; with nothing pending, no push would be sent and the broken reply would
    // not be seen.
    const std::string id = saveContact("Waiting")["id"];
    for (const auto& c : cases) {
        const Json data = c.data;
        server.on("POST", "/sync/push", [data](const TestRequest&) {
            return TestResponse::json({{"data", data}});
        });

        const SyncResult result = runSync();

        EXPECT_TRUE(result.error && result.error->starts_with("Sync failed: ")) << c.name;
        EXPECT_EQ(contact(id)["sync_state"], "pending") << c.name;
        EXPECT_EQ(store().getMeta("last_sync_at"), std::nullopt) << c.name;
    }
}

} // namespace
