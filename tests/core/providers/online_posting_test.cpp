/*
 * Posts documents of an online business through a test server and checks what the user is told, or
 * shown, for each way the exchange can go. A posting involves the sync engine as well as the
 * posting request: the draft goes up first, and the posted copy comes back through a pull. The
 * tests therefore script both the sync routes and the posting route, and let the engine finish its
 * first sync before they post. Refusals made on this side are also checked by counting that no
 * posting request reached the server.
 */
#include "core/services/document_exception.h"
#include "support/failure_message.h"
#include "support/app_context_fixture.h"
#include "support/sync_server.h"

#include <mutex>

namespace {

// The document service of an online business posts through the server, with the
// syncs around each call going to the test server too.
class OnlinePostingTest : public AppContextFixture {
protected:
    // The tokens are in place before the mode is chosen, so the session goes online already signed
    // in and the engine may start at once. Callers wait for it before they post.
    AppContext& signedIn() {
        AppContext& ctx = start({entry("a", "A", "online")}, "a");
        ctx.tokenStore().save("access", "refresh");
        awaitTask(session().chooseMode(StorageMode::online));
        return ctx;
    }

    // One line of 1 x 10 without tax, so the total is 10.00, the same figure the scripted server
    // copies carry. An id makes the input stand for a draft that already exists.
    static DocumentInput invoice(std::optional<std::string> id = std::nullopt) {
        DocumentInput input;
        input.id = std::move(id);
        input.docType = "invoice";
        input.contactId = "c-1";
        input.issueDate = dates::fromYmd(2024, 3, 1);
        input.lines = {{.description = "Work", .quantity = Qty::parse("1"), .unitPrice = Money::parse("10")}};
        return input;
    }
};

TEST_F(OnlinePostingTest, APostingThatHasNotArrivedYetSaysSo) {
    serveEmptySync();
    // The server accepts and returns the id, but its pulls stay empty, so the posted row does not
    // reach the local database.
    server.on("POST", "/documents/finalise", [](const TestRequest& r) {
        return TestResponse::json({{"data", {{"id", r.json()["id"]}}}});
    });
    AppContext& ctx = signedIn();
    settle();
    EXPECT_EQ(messageOfTask<DocumentException>(ctx.documentService().saveAndPost(invoice())),
              "It was posted, but this PC has not received it yet. Wait for the next sync.");
    const auto sent = server.requests("POST", "/documents/finalise").at(0).json();
    EXPECT_EQ(sent["doc_type"], "invoice");
    // The input was parsed from "10", but money is sent with two decimals.
    EXPECT_EQ(sent["lines"].at(0)["unit_price"], "10.00");
}

TEST_F(OnlinePostingTest, ADraftIsNotPostedWhileTheEngineStaysBusy) {
    // The push gets no answer, which keeps the engine running while the posting is tried.
    server.hang("POST", "/sync/push");
    AppContext& ctx = signedIn();
    // Written straight to the store, this draft gives the engine something to push.
    ctx.localStore().save("documents", {{"id", "d-1"},
                                        {"doc_type", "invoice"},
                                        {"number", "DRAFT"},
                                        {"issue_date", "2024-03-01"},
                                        {"status", "draft"}});
    EXPECT_TRUE(waitUntil([&] { return ctx.syncEngine().running(); }));
    EXPECT_EQ(messageOfTask<DocumentException>(ctx.documentService().post("d-1")), "Still syncing. Try again in a moment.");
    EXPECT_EQ(server.count("POST", "/documents/d-1/post"), 0u);
    // Waits for the stalled sync to end, so it is not still running when the fixture is taken
    // down.
    EXPECT_TRUE(waitUntil([&] { return !ctx.syncEngine().running(); }));
}

TEST_F(OnlinePostingTest, ADraftWhoseLinesDoNotAddUpIsNotSentForPosting) {
    serveEmptySync();
    AppContext& ctx = signedIn();
    settle();
    const std::string id = awaitTask(ctx.documentService().saveDraft(invoice()))["id"];
    // Added behind the service's back: the document's total stays 10.00 while its lines now come
    // to 10.00 + 5.00 = 15.00.
    ctx.localStore().save("document_lines", {{"document_id", id},
                                             {"line_no", 2},
                                             {"description", "More work"},
                                             {"quantity", "1"},
                                             {"unit_price", "5.00"},
                                             {"tax_rate", "0"}});
    EXPECT_EQ(messageOfTask<DocumentException>(ctx.documentService().post(id)),
              "The lines of this document do not add up to its total, so it cannot be posted. "
              "Open it, check its lines and save it again.");
    EXPECT_EQ(server.count("POST", "/documents/" + id + "/post"), 0u);
}

TEST_F(OnlinePostingTest, AFinaliseWhoseReplyIsLostShowsThePostedCopyTheNextSyncBrings) {
    serveEmptySync();
    // Both handlers use the posted row, one writing and one reading it, so each takes this lock
    // first.
    std::mutex guard;
    std::optional<Json> posted;
    server.on("POST", "/documents/finalise", [&](const TestRequest& request) {
        std::lock_guard lock(guard);
        // Filled only when the finalise request arrives, so earlier pulls return no changes and
        // the row keeps the id the client sent.
        posted = Json{{"id", request.json()["id"]},      {"doc_type", "invoice"},   {"number", "INV-00007"},
                      {"contact_id", "c-1"},             {"issue_date", "2024-03-01"}, {"status", "sent"},
                      {"subtotal", "10.00"},             {"tax_total", "0.00"},     {"total", "10.00"},
                      {"version", 1},                    {"created_at", "2024-03-01T10:00:00.000000Z"},
                      {"updated_at", "2024-03-01T10:00:00.000000Z"}};
        // Posted, then the connection drops before the answer.
        return TestResponse{.status = 0};
    });
    server.on("GET", "/sync/pull", [&](const TestRequest&) {
        std::lock_guard lock(guard);
        const Json changes = posted ? Json::array({{{"table", "documents"}, {"row", *posted}}}) : Json::array();
        return TestResponse::json({{"data", {{"changes", changes}, {"next_seq", 1}, {"has_more", false}}}});
    });
    AppContext& ctx = signedIn();
    settle();

    // The reply was lost, but the pull that follows brings a row with the same id, so the call
    // returns that row instead of failing.
    const Row shown = awaitTask(ctx.documentService().saveAndPost(invoice()));
    EXPECT_EQ(shown["number"], "INV-00007");
    EXPECT_EQ(shown["status"], "sent");
}

TEST_F(OnlinePostingTest, AFinaliseThatStallsSaysTheServerMayHaveIt) {
    serveEmptySync();
    // No answer comes and the pulls bring nothing, so the outcome stays unknown. The message must
    // claim neither success nor failure.
    server.hang("POST", "/documents/finalise");
    AppContext& ctx = signedIn();
    settle();
    EXPECT_EQ(messageOfTask<DocumentException>(ctx.documentService().saveAndPost(invoice())),
              "The server may have received this, but its answer was lost. The next sync will show whether it "
              "was done; check before you try again.");
}

// Such a server stops every pull at the bound; the draft still reaches it, and the
// posted copy still comes back.
TEST_F(OnlinePostingTest, ADraftIsFinalisedWhileTheServerAlwaysSaysItHasMore) {
    SyncServer sync(server);
    sync.claimMoreForEver();
    // The handler keeps a reference to sync, which therefore has to live as long as requests can
    // arrive. Writing the row there lets later pulls deliver it.
    server.on("POST", "/documents/finalise", [&sync](const TestRequest& request) {
        const Json body = request.json();
        sync.write("documents", {{"id", body["id"]},          {"doc_type", "invoice"},      {"number", "INV-00007"},
                                 {"contact_id", "c-1"},       {"issue_date", "2024-03-01"}, {"status", "sent"},
                                 {"subtotal", "10.00"},       {"tax_total", "0.00"},        {"total", "10.00"},
                                 {"version", 2},              {"created_at", "2024-03-01T10:00:00.000000Z"},
                                 {"updated_at", "2024-03-01T10:00:00.000000Z"}});
        return TestResponse::json({{"data", {{"id", body["id"]}}}});
    });
    AppContext& ctx = signedIn();
    // Waits only for the engine to stop, because the server never reports that it has nothing
    // more.
    ASSERT_TRUE(waitUntil([&] { return !ctx.syncEngine().running(); }));
    const std::string id = awaitTask(ctx.documentService().saveDraft(invoice()))["id"];

    // Passes the saved draft's id, so that very document is finalised and no second one is made.
    const Row posted = awaitTask(ctx.documentService().saveAndPost(invoice(id)));

    EXPECT_EQ(posted["number"], "INV-00007");
    EXPECT_EQ(posted["status"], "sent");
}

TEST_F(OnlinePostingTest, TheServersRefusalIsTheUsersMessage) {
    serveEmptySync();
    // A 422 is a definite answer, so the server's own words reach the user unchanged, unlike the
    // case of a lost reply.
    server.on("POST", "/documents/finalise", [](const TestRequest&) {
        return TestResponse::json({{"error", {{"message", "Contact is archived."}}}}, 422);
    });
    AppContext& ctx = signedIn();
    settle();
    EXPECT_EQ(messageOfTask<DocumentException>(ctx.documentService().saveAndPost(invoice())), "Contact is archived.");
}

} // namespace
