/*
 * Sets two installations, A and B, against one test server, lets both edit the same draft invoice
 * while out of step, and checks whose version survives. In the usual path A saves and syncs, B
 * syncs to receive the draft, both edit, and B syncs first, so A's later push is the one that
 * loses. Header and lines are separate rows, so the checks compare total, quantities, waiting rows
 * and the server's live lines to show that no mixture of two versions is left. The order of the
 * sync calls decides the winner and is part of each scenario.
 */
#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/network/api_client.h"
#include "core/network/token_store.h"
#include "core/services/document_exception.h"
#include "core/services/document_service.h"
#include "core/services/seed_service.h"
#include "core/services/stock_service.h"
#include "core/sync/number_service.h"
#include "core/sync/replaced_records.h"
#include "core/sync/sync_engine.h"

#include "support/await_task.h"
#include "support/failure_message.h"
#include "support/sync_server.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Json = ApiClient::Json;

// One installation of the program: its own books, services and engine, against the
// shared server.
struct Device {
    // Runs after the members below are built, so the token store already exists. The tokens differ
    // by device, such as access-a and access-b.
    Device(const std::string& baseUrl, const std::string& name) : url(baseUrl) {
        tokens.save("access-" + name, "refresh-" + name);
    }

    SyncResult sync() { return awaitTask(engine.sync()); }
    Row saveDraft(DocumentInput input) { return awaitTask(documents.saveDraft(std::move(input))); }
    Rows liveLines(const std::string& documentId) { return documents.lines(documentId); }
    LocalStore& store() { return temp.store(); }

    // Members are built in this order and destroyed in reverse. The services and the engine take
    // the store from temp, tokens needs its folder, and api needs url and tokens, so each has to
    // stay below what it uses.
    std::string url;
    TempDatabase temp;
    AccountService accounts{temp.store()};
    JournalService journal{temp.store(), std::string("user-1")};
    StockService stock{temp.store(), accounts, journal};
    // Numbers come from the local counter and the document service is given no API client, so
    // saving a draft sends nothing. Rows travel only when sync() runs.
    NumberService numbers{temp.store(), StorageMode::offline};
    DocumentService documents{nullptr, temp.store(),          accounts, journal, stock,
                              numbers, std::string("user-1"), "SZL"};
    TokenStore tokens{temp.folder() + "/session.bin", DataProtection(temp.folder() + "/config")};
    ApiClient api{tokens, "device", [] {}, url, {std::chrono::seconds(10), std::chrono::seconds(10)}};
    SyncEngine engine{temp.store(), api};
};

class DocumentConflictTest : public ::testing::Test {
protected:
    // Only A is seeded and given the customer. B starts without them and depends on the first
    // syncs to receive them.
    DocumentConflictTest() {
        SeedService(a.store()).seedOfflineBusiness(4, dates::today());
        customer = a.store().save("contacts", {{"type", "customer"}, {"name", "Acme"}})["id"];
    }

    // Without an id this makes a new draft; with one it saves over that draft. The total is
    // quantity x 150 plus 15% tax, so "3" gives 450 + 67.50 = 517.50 and "5" gives 750 + 112.50 =
    // 862.50.
    DocumentInput widgets(const char* quantity, std::optional<std::string> id = std::nullopt) const {
        DocumentInput input;
        input.id = std::move(id);
        input.docType = "invoice";
        input.contactId = customer;
        input.issueDate = dates::today();
        input.lines = {{.description = "Widget",
                        .quantity = Qty::parse(quantity),
                        .unitPrice = Money::parse("150"),
                        .taxRate = "15"}};
        return input;
    }

    // Parsing and printing through Qty compares amounts rather than the way a store or the server
    // happens to spell them.
    static std::vector<std::string> quantities(const Rows& lines) {
        std::vector<std::string> shown;
        for (const auto& line : lines)
            shown.push_back(Qty::parse(line["quantity"]).toString());
        return shown;
    }

    std::string loseWhilePushFails(int otherRows, SyncServer::PushFailure failure);

    // The server has to be up before the devices are built, because each takes its base URL in its
    // constructor.
    TestServer http;
    SyncServer server{http};
    Device a{http.baseUrl(), "a"};
    Device b{http.baseUrl(), "b"};
    std::string customer;
};

// Both devices start from quantity 1. B's 3 reaches the server first, so A's 4 meets a conflict,
// and a single run must leave A with B's header and B's line together.
TEST_F(DocumentConflictTest, TheLosingDeviceTakesTheWinnersLinesWithItsHeaderAndIsToldOnce) {
    const std::string id = a.saveDraft(widgets("1"))["id"];
    ASSERT_EQ(a.sync().error, std::nullopt);
    ASSERT_EQ(b.sync().error, std::nullopt);
    ASSERT_EQ(quantities(b.liveLines(id)), std::vector<std::string>{"1"});

    // B edits and syncs; A, not yet in step, edits the same draft and syncs after.
    b.saveDraft(widgets("3", id));
    ASSERT_EQ(b.sync().error, std::nullopt);
    a.saveDraft(widgets("4", id));
    const SyncResult lost = a.sync();

    EXPECT_EQ(lost.error, std::nullopt);
    // A lower bound, because the header and its lines are separate rows and more than one of them
    // may be counted.
    EXPECT_GE(lost.conflicts, 1);
    const Row header = *a.documents.liveDocument(id);
    EXPECT_EQ(header["total"], "517.50");
    EXPECT_EQ(quantities(a.liveLines(id)), std::vector<std::string>{"3"});
    // If A's losing rows still waited, the next sync would send them again over the winner's
    // version.
    EXPECT_EQ(a.store().pendingCount(), 0);
    // The user hears of the document, not of each of its lines.
    EXPECT_EQ(ReplacedRecords::noted(a.store()),
              std::vector<std::string>{"Document " + header["number"].get<std::string>()});

    // A's own line must not stay live on the server beside B's, which would give the document two
    // lines under a total for one.
    const auto onServer = server.liveRows("document_lines", "document_id", id);
    ASSERT_EQ(onServer.size(), 1u);
    EXPECT_EQ(Qty::parse(onServer.front()["quantity"]).toString(), "3");
    ASSERT_EQ(b.sync().error, std::nullopt);
    EXPECT_EQ(quantities(b.liveLines(id)), std::vector<std::string>{"3"});
    EXPECT_EQ(b.documents.liveDocument(id)->value("total", ""), "517.50");
}

// A saves 6 Widgets over the draft B has just saved with 5, then a push request of A's
// sync fails. With `otherRows` rows of A's before it the losing header fills the first
// request, its lines come after it, and the second request fails; with none, the first
// request, header and lines together, fails after the server has kept it.
std::string DocumentConflictTest::loseWhilePushFails(int otherRows, SyncServer::PushFailure failure) {
    const std::string id = a.saveDraft(widgets("1"))["id"];
    // EXPECT is used here because the ASSERT macros return without a value and do not compile in a
    // function that returns a string.
    EXPECT_EQ(a.sync().error, std::nullopt);
    EXPECT_EQ(b.sync().error, std::nullopt);
    b.saveDraft(widgets("5", id));
    EXPECT_EQ(b.sync().error, std::nullopt);
    a.saveDraft(widgets("6", id));
    // 399 contacts and the header make 400 rows, which fill the first request and leave the lines
    // for the second. Changing the count would move the point of failure.
    a.temp.db().transaction([&] {
        for (int i = 0; i < otherRows; ++i)
            a.store().save("contacts", {{"type", "customer"}, {"name", "Other " + std::to_string(i)}});
    });
    // The first argument is how many pushes go through before the failure: 1 fails the second
    // request, 0 the first.
    server.failPush(otherRows > 0 ? 1 : 0, failure);
    EXPECT_NE(a.sync().error, std::nullopt);
    return id;
}

TEST_F(DocumentConflictTest, ALoserWhosePushFailsStillEndsWithTheWinnersDocumentEverywhere) {
    using enum SyncServer::PushFailure;
    // The cases are lines refused after the header was answered, lines kept with the answer lost,
    // and header and lines kept together with the answer lost.
    const struct {
        int otherRows;
        SyncServer::PushFailure failure;
    } cases[] = {{399, refused}, {399, answerLost}, {0, answerLost}};
    // The rounds share both devices. Each uses a new document, and the check for no waiting rows
    // means the next round again has exactly 399 contacts ahead of its header.
    for (const auto& c : cases) {
        const std::string id = loseWhilePushFails(c.otherRows, c.failure);
        // A finishes its interrupted run first, so that B then pulls whatever A's repeated push
        // left on the server.
        ASSERT_EQ(a.sync().error, std::nullopt) << c.otherRows;
        ASSERT_EQ(b.sync().error, std::nullopt) << c.otherRows;

        for (Device* device : {&a, &b}) {
            EXPECT_EQ(quantities(device->liveLines(id)), std::vector<std::string>{"5"}) << c.otherRows;
            EXPECT_EQ(device->documents.liveDocument(id)->value("total", ""), "862.50") << c.otherRows;
            EXPECT_EQ(device->store().pendingCount(), 0) << c.otherRows;
        }
        const auto onServer = server.liveRows("document_lines", "document_id", id);
        ASSERT_EQ(onServer.size(), 1u) << c.otherRows;
        EXPECT_EQ(Qty::parse(onServer.front()["quantity"]).toString(), "5") << c.otherRows;
        // Whichever run replaced its rows, the user hears of the document alone.
        const std::string number = a.documents.liveDocument(id)->value("number", "");
        EXPECT_EQ(ReplacedRecords::noted(a.store()), std::vector<std::string>{"Document " + number}) << c.otherRows;
        // Clears the notice, or the next round would find this document's label beside its own.
        ReplacedRecords::forget(a.store(), ReplacedRecords::noted(a.store()));
    }
}

// The next push meets the server's copy of A's own edit, as a conflict: A did not lose.
TEST_F(DocumentConflictTest, AnEditWhosePushWasKeptButNotAnsweredIsNotTakenForALoss) {
    // The server keeps quantity 6 but A never hears so, and A sends the same edit again from its
    // old version. The resulting conflict must end with A's own 6 x 150 = 900, plus 15% = 1035.00,
    // on both devices.
    const std::string id = a.saveDraft(widgets("1"))["id"];
    ASSERT_EQ(a.sync().error, std::nullopt);
    a.saveDraft(widgets("6", id));
    server.failPush(0, SyncServer::PushFailure::answerLost);
    ASSERT_NE(a.sync().error, std::nullopt);

    ASSERT_EQ(a.sync().error, std::nullopt);
    ASSERT_EQ(b.sync().error, std::nullopt);

    for (Device* device : {&a, &b}) {
        EXPECT_EQ(quantities(device->liveLines(id)), std::vector<std::string>{"6"});
        EXPECT_EQ(device->documents.liveDocument(id)->value("total", ""), "1035.00");
    }
    EXPECT_EQ(server.liveRows("document_lines", "document_id", id).size(), 1u);
}

// Between the runs A holds B's header over the lines both had before: posting it, or
// saving it again as the refusal used to advise, would make a version of neither.
TEST_F(DocumentConflictTest, ALostDocumentWhoseLinesHaveNotArrivedIsNotPostedButWaitsForThem) {
    const std::string id = loseWhilePushFails(399, SyncServer::PushFailure::refused);

    // A's own edit to 6 is gone and B's 5 has not come, so the line is back to the shared quantity
    // 1 under a header whose total belongs to 5.
    EXPECT_EQ(quantities(a.liveLines(id)), std::vector<std::string>{"1"});
    EXPECT_EQ(messageOfTask<DocumentException>(a.documents.post(id)),
              "This document was replaced by a newer version from another device, and its lines have "
              "not all arrived yet. Wait for the next sync, then try again.");
    // This run brings the missing lines, after which the same call to post succeeds with B's total
    // of 862.50.
    ASSERT_EQ(a.sync().error, std::nullopt);
    const Row posted = awaitTask(a.documents.post(id));
    EXPECT_EQ(posted["total"], "862.50");
    EXPECT_EQ(quantities(a.liveLines(id)), std::vector<std::string>{"5"});
}

TEST_F(DocumentConflictTest, ADocumentThatLosesTwiceBeforeTheNoticeIsSeenIsNamedOnce) {
    const std::string id = a.saveDraft(widgets("1"))["id"];
    ASSERT_EQ(a.sync().error, std::nullopt);
    ASSERT_EQ(b.sync().error, std::nullopt);
    // In both rounds B syncs before A saves, so A loses to 3 and then to 5. The notice is not
    // cleared in between, and the second loss must not add a second label.
    for (const char* quantity : {"3", "5"}) {
        b.saveDraft(widgets(quantity, id));
        ASSERT_EQ(b.sync().error, std::nullopt);
        a.saveDraft(widgets("4", id));
        ASSERT_EQ(a.sync().error, std::nullopt);
    }

    EXPECT_EQ(quantities(a.liveLines(id)), std::vector<std::string>{"5"});
    const std::string number = a.documents.liveDocument(id)->value("number", "");
    EXPECT_EQ(ReplacedRecords::noted(a.store()), std::vector<std::string>{"Document " + number});
}

// B's version keeps the original line untouched, so when A loses, its removal of that line must be
// undone and its new line of 4 dropped, on A and on the server alike.
TEST_F(DocumentConflictTest, ALineTheLoserRemovedComesBackWhenTheWinnerKeptIt) {
    const std::string id = a.saveDraft(widgets("1"))["id"];
    ASSERT_EQ(a.sync().error, std::nullopt);
    ASSERT_EQ(b.sync().error, std::nullopt);

    // B changes only the header; A's resave removes the old line and adds a new one.
    b.store().save("documents", {{"id", id}, {"notes", "Deliver on Friday"}});
    ASSERT_EQ(b.sync().error, std::nullopt);
    a.saveDraft(widgets("4", id));
    ASSERT_EQ(a.sync().error, std::nullopt);

    EXPECT_EQ(a.documents.liveDocument(id)->value("notes", ""), "Deliver on Friday");
    EXPECT_EQ(quantities(a.liveLines(id)), std::vector<std::string>{"1"});
    EXPECT_EQ(server.liveRows("document_lines", "document_id", id).size(), 1u);
    EXPECT_EQ(a.store().pendingCount(), 0);
}

} // namespace
