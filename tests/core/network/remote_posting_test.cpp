/*
 * Tests RemotePosting through the four callbacks it is built from: sending a request, running a
 * sync, checking a draft and looking up a document's status. FakeServer supplies all four and
 * writes sends, syncs and checks to one list, so a test can compare their exact order. Its public
 * members set the replies and failures beforehand. The tests then check that order, the bodies
 * sent, and the DocumentException text the user would read.
 */
#include "core/network/api_exception.h"
#include "core/network/remote_posting.h"
#include "core/services/document_exception.h"
#include "core/services/document_service.h"

#include "support/failure_message.h"
#include "support/await_task.h"

#include <QCoroTask>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace {

// Records what reaches the server and answers with canned replies or failures.
class FakeServer {
public:
    // The callbacks capture this object, so it must outlive the RemotePosting and stay where it
    // is. They read the members when they are called, which lets a test change the reply or the
    // failure after building the posting.
    RemotePosting posting() {
        return RemotePosting(
            [this](std::string path, Row body) -> QCoro::Task<Row> {
                // Recorded before a failure is thrown, so a send that fails still shows up in the
                // calls and the bodies.
                calls.push_back("send " + path);
                bodies.push_back(body);
                if (failure)
                    throw *failure;
                Row answer = reply; // co_return of a member would move it away
                co_return answer;
            },
            [this]() -> QCoro::Task<std::optional<std::string>> {
                calls.push_back("sync");
                std::optional<std::string> error;
                // Each sync takes one entry from the front. Once the list is empty, syncs succeed.
                if (!syncErrors.empty()) {
                    error = syncErrors.front();
                    syncErrors.pop_front();
                }
                co_return error;
            },
            [this](const std::string& id) {
                calls.push_back("check " + id);
                return draftStuck;
            },
            [this](const std::string&) {
                // What a sync has brought here by now.
                return syncs() > 0 ? statusAfterSync : std::nullopt;
            });
    }

    long syncs() const { return std::count(calls.begin(), calls.end(), "sync"); }

    std::vector<std::string> calls;
    std::vector<Row> bodies;
    Row reply = Row::object();
    // Stays set until a test changes it, so each send fails while it holds a value.
    std::optional<ApiException> failure;
    std::deque<std::optional<std::string>> syncErrors;
    // The answer to the draft check: true means the draft has not got through to the server.
    bool draftStuck = false;
    // Visible to the status lookup only after at least one sync, as if that sync had brought it.
    // Before then the lookup finds nothing.
    std::optional<std::string> statusAfterSync;
};

using Calls = std::vector<std::string>;

// The first sync takes the local draft to the server, which can only post what it has. The check
// confirms that it got there, and the last sync fetches the result.
TEST(RemotePostingTest, PostingADraftSyncsBeforeAndAfter) {
    FakeServer server;
    auto posting = server.posting();
    awaitTask(posting.postDraft("d1"));
    EXPECT_EQ(server.calls, (Calls{"sync", "check d1", "send /documents/d1/post", "sync"}));
    EXPECT_EQ(server.bodies.at(0), Row::object());
}

TEST(RemotePostingTest, DraftProblemsStopBeforeTheServerIsAsked) {
    FakeServer server;
    auto posting = server.posting();
    // A sync that is already running gets a message of its own, while the text of the next sync
    // error is passed on as it is.
    server.syncErrors = {"Sync already running"};
    EXPECT_EQ(messageOf<DocumentException>([&] { awaitTask(posting.postDraft("d1")); }),
              "Still syncing. Try again in a moment.");
    server.syncErrors = {"Cannot reach the server. Check your internet connection."};
    EXPECT_EQ(messageOf<DocumentException>([&] { awaitTask(posting.postDraft("d1")); }),
              "Cannot reach the server. Check your internet connection.");
    // The error list is used up by now, so the sync succeeds and it is the draft check that stops
    // the posting.
    server.draftStuck = true;
    EXPECT_EQ(messageOf<DocumentException>([&] { awaitTask(posting.postDraft("d1")); }),
              "This draft could not be sent to the server. Check your connection and try again.");
    for (const auto& call : server.calls)
        EXPECT_EQ(call.rfind("send", 0), std::string::npos) << call;
}

TEST(RemotePostingTest, ApiFailuresBecomeTheUsersMessage) {
    FakeServer server;
    auto posting = server.posting();
    // Without a status and without a sign that the request arrived, nothing can have changed on
    // the server, so the message may say so. With a status, as in the 409 below, the server's own
    // text is shown.
    server.failure = ApiException("Cannot reach the server. Check your internet connection.");
    EXPECT_EQ(messageOf<DocumentException>([&] { awaitTask(posting.voidDocument("d1")); }),
              "You need an internet connection to do this. Nothing was changed. Try again when you are back "
              "online.");
    server.failure = ApiException("Document is locked", 409, "locked");
    EXPECT_EQ(messageOf<DocumentException>([&] { awaitTask(posting.voidPayment("p1")); }), "Document is locked");
    // A void without a reason sends the member as null instead of leaving it out.
    EXPECT_EQ(server.bodies.back(), (Row{{"reason", nullptr}}));
}

// After an unanswered request, a sync is run and the document's status is looked up. "sent" proves
// that the finalise was carried out, so the call succeeds. Still "draft", or no status at all,
// proves nothing, and the user is told to check before trying again.
TEST(RemotePostingTest, ALostReplyIsNeverToldAsNothingChanged) {
    const std::string mayHaveArrived = "The server may have received this, but its answer was lost. The next sync "
                                       "will show whether it was done; check before you try again.";
    DocumentInput input;
    input.docType = "invoice";
    const struct {
        const char* what;
        std::optional<std::string> statusAfterSync;
        std::optional<std::string> message;
    } cases[] = {
        {"the posted copy came with the sync", "sent", std::nullopt},
        {"the draft is still a draft", "draft", mayHaveArrived},
        {"nothing came", std::nullopt, mayHaveArrived},
    };
    for (const auto& c : cases) {
        FakeServer server;
        auto posting = server.posting();
        server.failure = ApiException::unanswered("Cannot reach the server. Check your internet connection.");
        server.statusAfterSync = c.statusAfterSync;
        if (c.message) {
            EXPECT_EQ(messageOf<DocumentException>([&] { awaitTask(posting.finalise(input, false, "d1")); }),
                      *c.message)
                << c.what;
        } else {
            // No reply came, so the id must be the one given by the caller.
            EXPECT_EQ(awaitTask(posting.finalise(input, false, "d1")).id, "d1") << c.what;
        }
        EXPECT_EQ(server.calls, (Calls{"send /documents/finalise", "sync"})) << c.what;
    }

    FakeServer voiding;
    auto posting = voiding.posting();
    voiding.failure = ApiException::unanswered("Cannot reach the server. Check your internet connection.");
    EXPECT_EQ(messageOf<DocumentException>([&] { awaitTask(posting.voidPayment("p1")); }), mayHaveArrived);
    // For a void the status that proves success is "void", and finding it turns the lost reply
    // into a success.
    voiding.statusAfterSync = "void";
    EXPECT_NO_THROW(awaitTask(posting.voidDocument("d1")));
}

TEST(RemotePostingTest, FinaliseSendsTheDocumentWithoutTotals) {
    FakeServer server;
    auto posting = server.posting();
    server.reply = {{"id", "preset-1"}};
    DocumentInput input;
    input.docType = "invoice";
    input.contactId = "c1";
    input.issueDate = dates::fromYmd(2026, 2, 3);
    input.lines = {
        {std::string("item-1"), std::nullopt, "Tea", Qty::parse("2.5"), Money::parse("3.33"), "15"}};
    const RemoteDocument result = awaitTask(posting.finalise(input, false, "preset-1"));
    EXPECT_EQ(result.id, "preset-1");
    EXPECT_EQ(server.calls, (Calls{"send /documents/finalise", "sync"}));
    EXPECT_EQ(
        server.bodies.at(0).dump(),
        R"({"id":"preset-1","doc_type":"invoice","contact_id":"c1","issue_date":"2026-02-03","due_date":null,)"
        R"("related_document_id":null,"notes":null,"terms":null,"lines":[{"item_id":"item-1","account_id":null,)"
        R"("description":"Tea","quantity":"2.5","unit_price":"3.33","tax_rate":"15"}]})");

    // With true, finalise first syncs and checks the draft, as posting a draft does. Entries 0 and
    // 1 belong to the first call, so this one starts at 2.
    awaitTask(posting.finalise(input, true, "preset-1"));
    EXPECT_EQ(server.calls.at(2), "sync");
    EXPECT_EQ(server.calls.at(3), "check preset-1");
}

TEST(RemotePostingTest, PaymentsSendOnlyAllocationsAboveZero) {
    FakeServer server;
    auto posting = server.posting();
    server.reply = {{"payment", {{"id", "p1"}}}, {"receipt", {{"id", "r1"}}}};
    PaymentInput payment{"bank",
                         {{"d1", Money::parse("10")}, {"d2", Money()}},
                         Money::parse("10"),
                         "c1",
                         true,
                         dates::fromYmd(2026, 2, 3),
                         "eft",
                         std::nullopt,
                         std::nullopt};
    const RemotePayment result = awaitTask(posting.recordPayment(payment, "p1"));
    EXPECT_EQ(result.paymentId, "p1");
    EXPECT_EQ(result.receiptId, "r1");
    const Row body = server.bodies.at(0);
    EXPECT_EQ(body["direction"], "in");
    EXPECT_EQ(body["account_id"], "bank");
    // The zero allocation to d2 is dropped, and the amount 10 is written with two decimals as
    // "10.00".
    EXPECT_EQ(body["allocations"], Row::parse(R"([{"document_id":"d1","amount":"10.00"}])"));

    // A null receipt in the reply gives a payment without a receipt id and is not an error.
    server.reply = {{"payment", {{"id", "p2"}}}, {"receipt", nullptr}};
    EXPECT_FALSE(awaitTask(posting.recordPayment(payment, "p2")).receiptId);
}

} // namespace
