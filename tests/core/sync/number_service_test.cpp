/*
 * Checks how document numbers are made in the two storage modes. Offline, the service counts in
 * the number_sequences table, creating a row for a type on first use and building the number from
 * prefix, padding and counter. Online, it asks the server for each number and leaves that table
 * alone, so a failed request produces an exception and not a locally made number.
 */
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/sync/number_service.h"
#include "core/utils/app_exception.h"

#include "support/await_task.h"
#include "support/temp_database.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

namespace {

using Json = ApiClient::Json;

class NumberServiceTest : public ::testing::Test {
protected:
    std::string next(NumberService& service, const std::string& type) {
        return awaitTask(service.next(type));
    }
    Rows sequences() { return temp.store().query("SELECT * FROM number_sequences ORDER BY doc_type"); }

    TempDatabase temp;
    NumberService local{temp.store(), StorageMode::offline};
};

// The row stores the number to hand out next, so after 1 and 2 have been given it holds 3. The
// second call must reuse the row, not add another.
TEST_F(NumberServiceTest, LocalSequenceIsCreatedOnFirstUseAndCountsUp) {
    EXPECT_EQ(next(local, "invoice"), "INV-00001");
    EXPECT_EQ(next(local, "invoice"), "INV-00002");
    const Rows rows = sequences();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["doc_type"], "invoice");
    EXPECT_EQ(rows[0]["prefix"], "INV-");
    EXPECT_EQ(rows[0]["next_number"], 3);
    EXPECT_EQ(rows[0]["padding"], 5);
}

TEST_F(NumberServiceTest, CreatedPrefixesTakeTheFirstThreeCharactersInUpperCase) {
    // A type shorter than three characters is used whole, so "ab" gives "AB-" and "q" gives "Q-".
    const struct {
        const char* type;
        const char* number;
    } cases[] = {{"credit_note", "CRE-00001"}, {"ab", "AB-00001"}, {"q", "Q-00001"}, {"bill", "BIL-00001"}};
    for (const auto& c : cases)
        EXPECT_EQ(next(local, c.type), c.number) << c.type;
}

TEST_F(NumberServiceTest, StoredPrefixAndPaddingAreUsed) {
    // Padding is a minimum width: 123456 is longer than 5 digits and is printed whole, 0 adds no
    // zeros to 7, and 3 turns 42 into 042. The empty prefix is kept as stored, not replaced by
    // "BIL-".
    temp.store().execute("INSERT INTO number_sequences(doc_type, prefix, next_number, padding) VALUES"
                         "('quotation','Q-',123456,5), ('receipt','RCT/',7,0), ('bill','',42,3)");
    EXPECT_EQ(next(local, "quotation"), "Q-123456");
    EXPECT_EQ(next(local, "quotation"), "Q-123457");
    EXPECT_EQ(next(local, "receipt"), "RCT/7");
    EXPECT_EQ(next(local, "bill"), "042");
}

// The number is taken before the caller's transaction begins, so rolling that back leaves a gap
// instead of handing out the same number twice.
TEST_F(NumberServiceTest, ANumberIsUsedUpEvenWhenTheCallerFailsAfterwards) {
    const std::string first = next(local, "invoice");
    const auto failingPost = [&] {
        temp.db().transaction([&] {
            // Shows that the rollback really happened: had this change survived, the next number
            // would be INV-000000002 with nine digits.
            temp.store().execute("UPDATE number_sequences SET padding = 9");
            throw StateError("the post failed");
        });
    };
    EXPECT_THROW(failingPost(), StateError);
    EXPECT_EQ(first, "INV-00001");
    EXPECT_EQ(next(local, "invoice"), "INV-00002");
}

// The base class is complete before these members are built, so folder() can already read from
// temp. The client needs the server's address and the tokens, and so follows them.
class OnlineNumberServiceTest : public NumberServiceTest {
protected:
    std::string folder() const { return temp.folder(); }

    TestServer server;
    TokenStore tokens{folder() + "/session.bin", DataProtection(folder() + "/config")};
    ApiClient api{tokens, "device-1", [] {}, server.baseUrl()};
    NumberService online{temp.store(), StorageMode::online, &api};
};

TEST_F(OnlineNumberServiceTest, AsksTheServerAndKeepsNoCounter) {
    tokens.save("acc", "ref");
    // A local counter that would yield INV-00005. It must be neither used nor advanced, which the
    // check for 5 at the end confirms.
    temp.store().execute("INSERT INTO number_sequences(doc_type, prefix, next_number, padding) VALUES"
                         "('invoice','INV-',5,5)");
    server.on("POST", "/sequences/next", [](const TestRequest&) {
        return TestResponse::json({{"data", {{"number", "INV-2024-0042"}}}});
    });

    // The stub gives one fixed number for both types, and it comes back as sent, with no prefix or
    // padding added.
    EXPECT_EQ(next(online, "invoice"), "INV-2024-0042");
    EXPECT_EQ(next(online, "credit_note"), "INV-2024-0042");

    const auto requests = server.requests("POST", "/sequences/next");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].json(), Json({{"doc_type", "invoice"}}));
    EXPECT_EQ(requests[1].json(), Json({{"doc_type", "credit_note"}}));
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer acc");

    const Rows rows = sequences();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["next_number"], 5);
}

// With no connection the message names the type as passed in, and status, code and details stay
// empty because no reply came to fill them.
TEST_F(OnlineNumberServiceTest, AnUnreachableServerNeedsAConnection) {
    ApiClient offline(
        tokens, "device-1", [] {}, TestServer::unreachableUrl());
    NumberService service(temp.store(), StorageMode::online, &offline);
    try {
        next(service, "credit_note");
        FAIL();
    } catch (const ApiException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "An internet connection is needed to create a new credit_note number.");
        EXPECT_EQ(e.statusCode(), std::nullopt);
        EXPECT_EQ(e.code(), std::nullopt);
        EXPECT_EQ(e.details(), std::nullopt);
    }
    // No sequence row was created, so the service did not fall back to counting locally.
    EXPECT_TRUE(sequences().empty());
}

// A reply that is itself an error keeps its own message, status and code, unlike the missing
// connection, which gets its own wording.
TEST_F(OnlineNumberServiceTest, OtherFailuresReachTheCallerUnchanged) {
    server.on("POST", "/sequences/next", [](const TestRequest&) {
        return TestResponse::json({{"error", {{"message", "Numbering is locked"}, {"code", "locked"}}}}, 409);
    });
    try {
        next(online, "invoice");
        FAIL();
    } catch (const ApiException& e) {
        EXPECT_EQ(std::string(e.what()), "Numbering is locked");
        EXPECT_EQ(e.statusCode(), 409);
        EXPECT_EQ(e.code(), "locked");
    }

    // Registering the route again replaces the earlier reply. A number sent as JSON 42 instead of
    // a string is rejected, not converted.
    server.on("POST", "/sequences/next", [](const TestRequest&) {
        return TestResponse::json({{"data", {{"number", 42}}}});
    });
    EXPECT_THROW(next(online, "invoice"), TypeError);
}

} // namespace
