#include "core/network/http_connection.h"
#include "support/await_task.h"
#include "tour/tour_server.h"

#include <gtest/gtest.h>

namespace {

HttpConnection::Reply pull(TourServer::Reach reach) {
    HttpConnection connection(TourServer::instance().baseUrl(reach), {});
    return awaitTask(connection.send({.method = "GET", .path = "/sync/pull"}));
}

// The pictures of an online business rest on these two addresses: one that brings
// nothing new, one that is out of reach before any request goes out, as without internet.
TEST(TourServerTest, AnswersTheSyncAtOneAddressAndRefusesEveryConnectionAtTheOther) {
    const HttpConnection::Reply answered = pull(TourServer::Reach::answering);
    EXPECT_EQ(answered.status, 200);
    EXPECT_NE(answered.body.find("\"has_more\":false"), std::string::npos);

    const HttpConnection::Reply refused = pull(TourServer::Reach::unreachable);
    EXPECT_FALSE(refused.status.has_value());
    EXPECT_FALSE(refused.sent);
}

} // namespace
