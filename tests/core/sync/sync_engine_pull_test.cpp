/*
 * Exercises the pull half of a sync run against a scripted server: which sequence number is asked
 * from, which rows get written and what is remembered for the next run. The tests script GET
 * /sync/pull, seed the local store, call runSync and read rows and meta values back. Two meta
 * values carry the outcome: server_seq becomes the since parameter of the next run's first
 * request, and last_sync_at stays absent when a first run ends in an error. Tests that count
 * requests over several runs clear the recorded ones in between, because the counts would
 * otherwise add up.
 */
#include "sync_engine_fixture.h"

#include "core/sync/replaced_records.h"

#include <atomic>

namespace {

using PullTest = SyncEngineTest;

// Builds one entry of a page's changes list. The version is fixed at 3 so that a row taken from
// the server differs from one saved here, which stays at 0 until the server's version arrives.
Json contactChange(const std::string& id, const std::string& name) {
    return {{"table", "contacts"},
            {"row",
             {{"id", id},
              {"version", 3},
              {"created_at", "2024-05-01T10:00:00.000Z"},
              {"updated_at", "2024-05-01T10:00:00.000Z"},
              {"name", name}}}};
}

// Ids run from `from` up to but not including `from + count`: contactPage(300, 2) yields srv-300
// and srv-301, which is why that page reports 302 as its next_seq.
Json contactPage(int from, int count) {
    Json changes = Json::array();
    for (int i = from; i < from + count; ++i)
        changes.push_back(contactChange("srv-" + std::to_string(i), "Server " + std::to_string(i)));
    return changes;
}

// The statement must return a row with an integer column named n, as front() has nothing to refer
// to in an empty result. A plain COUNT(*) meets this even when no row matches.
std::int64_t countOf(LocalStore& store, const std::string& sql) {
    return store.query(sql).front()["n"].get<std::int64_t>();
}

TEST_F(PullTest, PagesAreFollowedWhileTheServerHasMoreAndEachIsCommittedOnItsOwn) {
    // The handler holds this by reference, so flipping it later lets the second page through
    // without registering another handler.
    std::atomic<bool> secondPageFails = true;
    server.on("GET", "/sync/pull", [&secondPageFails](const TestRequest& request) {
        if (request.param("since") == "0")
            return TestResponse::json(
                {{"data", {{"changes", contactPage(0, 300)}, {"next_seq", 300}, {"has_more", true}}}});
        // Plain text carries no error message to show, so the run is expected to report the bare
        // status instead.
        if (secondPageFails)
            return TestResponse::text("upstream down", 502);
        return TestResponse::json(
            {{"data", {{"changes", contactPage(300, 2)}, {"next_seq", 302}, {"has_more", false}}}});
    });

    const SyncResult failed = runSync();

    // The run reports both its error and the 300 rows of the page that had already been committed.
    EXPECT_EQ(failed.toString(),
              "SyncResult(pushed: 0, pulled: 300, conflicts: 0, rejected: 0, error: Server error (502))");
    EXPECT_EQ(store().getMeta("server_seq"), "300");
    EXPECT_EQ(countOf(store(), "SELECT COUNT(*) AS n FROM contacts WHERE sync_state = 'synced'"), 300);
    // The time of the last sync belongs to completed runs, so a pull that broke off halfway leaves
    // it unset although rows did arrive.
    EXPECT_EQ(store().getMeta("last_sync_at"), std::nullopt);

    secondPageFails = false;
    server.clearRequests();
    const SyncResult completed = runSync();

    EXPECT_EQ(completed.error, std::nullopt);
    EXPECT_EQ(completed.pulled, 2);
    const auto pulls = server.requests("GET", "/sync/pull");
    ASSERT_EQ(pulls.size(), 1u);
    // The second run resumes at the stored 300. The first page is not asked for again, and one
    // request is enough because its answer has has_more false.
    EXPECT_EQ(pulls[0].param("since"), "300");
    EXPECT_EQ(pulls[0].param("limit"), "300");
    EXPECT_EQ(store().getMeta("server_seq"), "302");
    const Row last = contact("srv-301");
    EXPECT_EQ(last["name"], "Server 301");
    EXPECT_EQ(last["version"], 3);
    EXPECT_EQ(last["sync_state"], "synced");
    EXPECT_TRUE(store().getMeta("last_sync_at"));
}

// What happens to an incoming row depends on the state of the local one: a pending row is kept, a
// rejected or synced row is overwritten, and an unknown id is inserted.
TEST_F(PullTest, UnknownTablesAndRowsPendingHereAreSkippedAndOthersOverwritten) {
    const std::string pending = saveContact("Local edit")["id"];
    const std::string rejected = saveContact("Refused")["id"];
    // The state is set directly, sparing a push with a rejecting verdict. The error text is there
    // so that the check further down can show that the pull clears it.
    store().execute("UPDATE contacts SET sync_state = 'rejected', sync_error = 'No' WHERE id = ?",
                    {rejected});
    // Goes in as the server's row, so it starts out synced and is not waiting to be pushed.
    store().applyServerRow("contacts", contactChange("synced-1", "Old")["row"]);
    // Nothing to push: the pull alone is under test.
    server.on("POST", "/sync/push", [](const TestRequest&) {
        // A reply without results gives no verdict on the pending contact, so it is still pending
        // when the pull brings a copy of it.
        return TestResponse::json({{"data", Json::object()}});
    });
    // The first two entries name tables that exist in the local database but are not accepted from
    // the server. One bad table name must not stop the four contacts behind it.
    answerPull(Json::array({{{"table", "audit_logs"}, {"row", {{"id", "x"}}}},
                            {{"table", "sqlite_master"}, {"row", {{"id", "x"}}}},
                            contactChange(pending, "Server copy"),
                            contactChange(rejected, "Server copy"),
                            contactChange("synced-1", "Server copy"),
                            contactChange("new-1", "Server copy")}),
               6, false);

    const SyncResult result = runSync();

    EXPECT_EQ(result.error, std::nullopt);
    // Six changes came, but skipped ones are not counted: two unknown tables and one pending
    // contact leave three.
    EXPECT_EQ(result.pulled, 3);
    EXPECT_EQ(contact(pending)["name"], "Local edit");
    EXPECT_EQ(contact(pending)["sync_state"], "pending");
    for (const char* id : {rejected.c_str(), "synced-1", "new-1"}) {
        const Row row = contact(id);
        EXPECT_EQ(row["name"], "Server copy") << id;
        EXPECT_EQ(row["sync_state"], "synced") << id;
        EXPECT_EQ(row["sync_error"], Json()) << id;
    }
    // Filtering on the id from the page keeps audit rows with other ids out of the count.
    EXPECT_EQ(countOf(store(), "SELECT COUNT(*) AS n FROM audit_logs WHERE entity_id = 'x'"), 0);
    // Only the refused change was thrown away, and the user hears of it.
    EXPECT_EQ(ReplacedRecords::noted(store()), std::vector<std::string>{"Contact Refused"});
}

// The stored text has to be a number from its first character to its last. "12x" does not become
// 12, and " 7" does not become 7 even though std::stoll would accept both.
TEST_F(PullTest, AMissingOrUnreadableSequenceNumberStartsFromZero) {
    const struct {
        const char* stored; // null: never stored
        const char* since;
    } cases[] = {{nullptr, "0"}, {"abc", "0"}, {"12x", "0"}, {"", "0"}, {" 7", "0"}, {"42", "42"}};
    for (const auto& c : cases) {
        // Set anew for each case, since the run before may have stored a sequence number of its
        // own.
        store().setMeta("server_seq", c.stored ? std::optional<std::string>(c.stored) : std::nullopt);
        server.clearRequests();

        runSync();

        const auto pulls = server.requests("GET", "/sync/pull");
        // Stops here if nothing was requested, because pulls[0] would then be out of range.
        ASSERT_EQ(pulls.size(), 1u);
        EXPECT_EQ(pulls[0].param("since"), c.since) << (c.stored ? c.stored : "absent");
    }
}

// The text "true", the number 1 and null all count as no more pages, so each case makes exactly
// one request. 12.9 is kept as 12, and the floating-point 1e3 as "1000" without a decimal part.
// The stored value also goes down, from 1000 to 77 and then to 5: the number of a final page is
// taken even when it is lower than the one asked from.
TEST_F(PullTest, AFractionalNextSeqIsCutAndOnlyTrueAsksForMore) {
    const struct {
        Json nextSeq;
        Json hasMore;
        const char* stored;
    } cases[] = {{12.9, "true", "12"}, {1e3, 1, "1000"}, {77, nullptr, "77"}, {5, false, "5"}};
    for (const auto& c : cases) {
        answerPull(Json::array(), c.nextSeq, c.hasMore);
        server.clearRequests();

        const SyncResult result = runSync();

        EXPECT_EQ(result.error, std::nullopt) << c.stored;
        EXPECT_EQ(server.count("GET", "/sync/pull"), 1u) << c.stored;
        EXPECT_EQ(store().getMeta("server_seq"), c.stored);
    }
}

// A page must move beyond the since it answers if it asks for more. Stored 7 with next_seq 7 stops
// after one request, and so does 9 with 4. Stored 0 with next_seq 5 gets a second request from 5,
// which again answers 5 and ends the run.
TEST_F(PullTest, APageThatAsksForMoreWithoutAdvancingStopsThePullAndKeepsWhatCame) {
    const struct {
        const char* stored;
        std::int64_t nextSeq;
        std::size_t pulls;
    } cases[] = {{"0", 0, 1}, {"7", 7, 1}, {"9", 4, 1}, {"0", 5, 2}};
    for (const auto& c : cases) {
        store().setMeta("server_seq", c.stored);
        std::atomic<int> answered = 0;
        // A server stuck for good would keep the old engine pulling forever; this one
        // gives up after a few pages so that a wrong run ends and shows.
        server.on("GET", "/sync/pull", [&answered, c](const TestRequest&) {
            // Numbers the answers from 0, so the row's id tells which page brought it.
            const int page = answered++;
            const Json changes = Json::array({contactChange("stuck-" + std::to_string(page), "Stuck")});
            return TestResponse::json(
                {{"data", {{"changes", changes}, {"next_seq", c.nextSeq}, {"has_more", page < 5}}}});
        });
        server.clearRequests();

        const SyncResult result = runSync();

        EXPECT_EQ(result.error, "The server sent no new changes; try again later.") << c.stored;
        EXPECT_EQ(server.count("GET", "/sync/pull"), c.pulls) << c.stored;
        EXPECT_EQ(result.pulled, static_cast<int>(c.pulls)) << c.stored;
        // The page that ends the run is still written: with two pulls, stuck-1 is stored as well
        // as stuck-0.
        EXPECT_EQ(contact("stuck-" + std::to_string(c.pulls - 1))["sync_state"], "synced") << c.stored;
        // The number from the last page is kept even when it went backwards, as from 9 to 4.
        EXPECT_EQ(store().getMeta("server_seq"), std::to_string(c.nextSeq)) << c.stored;
        EXPECT_EQ(store().getMeta("last_sync_at"), std::nullopt) << c.stored;
    }
}

// The sequence such a run was sent past may be beyond the server's own: keeping it would
// skip every change the server records below it.
TEST_F(PullTest, APullThatNeverEndsStopsAfterAHundredPagesAndTheNextRunAsksFromTheLastRowsThatCame) {
    store().setMeta("server_seq", "10");
    // One page with a row, then always more, always further on, never a row.
    server.on("GET", "/sync/pull", [](const TestRequest& request) {
        // The reply is derived from the request: asked from 10 it gives a row and 11, asked from
        // 11 it gives nothing and 12, and so on without end.
        const std::int64_t since = std::stoll(request.param("since").value_or("0"));
        const Json changes = since == 10 ? Json::array({contactChange("srv-1", "Server")}) : Json::array();
        return TestResponse::json({{"data", {{"changes", changes}, {"next_seq", since + 1}, {"has_more", true}}}});
    });

    const SyncResult first = runSync();

    EXPECT_EQ(first.error, "The server has more changes than one sync takes; the next sync brings the rest.");
    EXPECT_EQ(first.pulled, 1);
    // One page with a row plus a hundred empty ones. The empty pages had moved on to 111, yet the
    // number kept is the 11 that came with the row.
    EXPECT_EQ(server.count("GET", "/sync/pull"), 101u);
    EXPECT_EQ(store().getMeta("server_seq"), "11");
    EXPECT_EQ(store().getMeta("last_sync_at"), std::nullopt);
    EXPECT_FALSE(engine.running());

    server.clearRequests();
    answerPull(Json::array({contactChange("srv-2", "Later")}), 12, false);
    const SyncResult next = runSync();
    EXPECT_EQ(next.error, std::nullopt);
    const auto asked = server.requests("GET", "/sync/pull");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().param("since"), "11");
    EXPECT_EQ(contact("srv-2")["sync_state"], "synced");
    EXPECT_EQ(store().getMeta("server_seq"), "12");
}

// Books larger than the runaway bound still come down in one run: only pages that bring
// nothing count against it.
TEST_F(PullTest, ALongPullThatBringsChangesOnEveryPageEndsInOneRun) {
    // More than the hundred empty pages a run puts up with. Being constexpr, it can be read in the
    // handler without a capture.
    constexpr std::int64_t last = 150;
    server.on("GET", "/sync/pull", [](const TestRequest& request) {
        const std::int64_t since = std::stoll(request.param("since").value_or("0"));
        const Json change = contactChange("srv-" + std::to_string(since), "Server " + std::to_string(since));
        return TestResponse::json(
            {{"data", {{"changes", Json::array({change})}, {"next_seq", since + 1}, {"has_more", since + 1 < last}}}});
    });

    const SyncResult run = runSync();

    EXPECT_EQ(run.error, std::nullopt);
    // Requests go from since 0 to since 149 with one row each, and the answer to 149 is the first
    // to say that nothing follows.
    EXPECT_EQ(run.pulled, last);
    EXPECT_EQ(store().getMeta("server_seq"), std::to_string(last));
}

// A page is written whole or not at all. In the last three cases a good change comes before the
// broken one, so finding srv-1 afterwards would mean that part of the page had been kept. The
// cases share one store, so leftovers of an earlier case would show in the later ones too.
TEST_F(PullTest, AMalformedPageFailsTheRunAndKeepsNothingOfIt) {
    const Json good = contactChange("srv-1", "Server");
    const struct {
        const char* name;
        Json page;
    } cases[] = {
        {"not an object", Json::array()},
        {"changes not a list", {{"changes", {{"a", 1}}}, {"next_seq", 1}}},
        {"next_seq not a number", {{"changes", Json::array({good})}, {"next_seq", "1"}}},
        {"next_seq missing", {{"changes", Json::array({good})}}},
        {"change without table",
         {{"changes", Json::array({good, {{"row", {{"id", "srv-2"}}}}})}, {"next_seq", 1}}},
        {"row not an object",
         {{"changes", Json::array({good, {{"table", "contacts"}, {"row", "srv-2"}}})}, {"next_seq", 1}}},
        {"row id not text",
         {{"changes", Json::array({good, {{"table", "contacts"}, {"row", {{"id", 2}}}}})}, {"next_seq", 1}}},
    };
    for (const auto& c : cases) {
        // The handler takes its own copy of the page, so it does not depend on the loop variable.
        const Json page = c.page;
        server.on("GET", "/sync/pull", [page](const TestRequest&) {
            return TestResponse::json({{"data", page}});
        });

        const SyncResult result = runSync();

        EXPECT_TRUE(result.error && result.error->starts_with("Sync failed: ")) << c.name;
        EXPECT_EQ(result.pulled, 0) << c.name;
        EXPECT_EQ(store().find("contacts", "srv-1", true), std::nullopt) << c.name;
        // Still absent, not zero: a failed first page must not record any position.
        EXPECT_EQ(store().getMeta("server_seq"), std::nullopt) << c.name;
        EXPECT_EQ(store().getMeta("last_sync_at"), std::nullopt) << c.name;
    }
}

} // namespace
