#include "core/services/document_exception.h"
#include "support/failure_message.h"
#include "support/app_context_fixture.h"

namespace {

// The document service of an online business posts through the server, with the
// syncs around each call going to the test server too.
class OnlinePostingTest : public AppContextFixture {
protected:
    AppContext& signedIn() {
        AppContext& ctx = start({entry("a", "A", "online")}, "a");
        ctx.tokenStore().save("access", "refresh");
        awaitTask(session().chooseMode(StorageMode::online));
        return ctx;
    }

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
    server.on("POST", "/documents/finalise", [](const TestRequest& r) {
        return TestResponse::json({{"data", {{"id", r.json()["id"]}}}});
    });
    AppContext& ctx = signedIn();
    settle();
    EXPECT_EQ(messageOfTask<DocumentException>(ctx.documentService().saveAndPost(invoice())),
              "It was posted, but this PC has not received it yet. Wait for the next sync.");
    const auto sent = server.requests("POST", "/documents/finalise").at(0).json();
    EXPECT_EQ(sent["doc_type"], "invoice");
    EXPECT_EQ(sent["lines"].at(0)["unit_price"], "10.00");
}

TEST_F(OnlinePostingTest, ADraftIsNotPostedWhileTheEngineStaysBusy) {
    server.hang("POST", "/sync/push");
    AppContext& ctx = signedIn();
    ctx.localStore().save("documents", {{"id", "d-1"},
                                        {"doc_type", "invoice"},
                                        {"number", "DRAFT"},
                                        {"issue_date", "2024-03-01"},
                                        {"status", "draft"}});
    EXPECT_TRUE(waitUntil([&] { return ctx.syncEngine().running(); }));
    EXPECT_EQ(messageOfTask<DocumentException>(ctx.documentService().post("d-1")), "Still syncing. Try again in a moment.");
    EXPECT_EQ(server.count("POST", "/documents/d-1/post"), 0u);
    EXPECT_TRUE(waitUntil([&] { return !ctx.syncEngine().running(); }));
}

TEST_F(OnlinePostingTest, TheServersRefusalIsTheUsersMessage) {
    serveEmptySync();
    server.on("POST", "/documents/finalise", [](const TestRequest&) {
        return TestResponse::json({{"error", {{"message", "Contact is archived."}}}}, 422);
    });
    AppContext& ctx = signedIn();
    settle();
    EXPECT_EQ(messageOfTask<DocumentException>(ctx.documentService().saveAndPost(invoice())), "Contact is archived.");
}

} // namespace
