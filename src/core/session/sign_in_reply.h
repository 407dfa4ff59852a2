#pragma once

#include "core/network/token_store.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

class LocalStore;

// Reads the members of a sign-in reply ("/auth/login", "/auth/register", "/auth/switch",
// "/auth/businesses"). A required member that is missing or of another kind is a
// TypeError, raised before the caller has stored anything of the reply.
class SignInReply {
public:
    using Json = nlohmann::ordered_json;

    static const Json& object(const Json& json, const char* key);
    static std::string text(const Json& json, const char* key);
    // Text or null; a missing member also reads as none.
    static std::optional<std::string> nullableText(const Json& json, const char* key);

    static const Json& business(const Json& reply) { return object(reply, "business"); }
    static std::string businessId(const Json& reply) { return text(business(reply), "id"); }
    static std::vector<std::string> permissions(const Json& reply);
    // The permissions as stored: joined with ",".
    static std::string permissionText(const Json& reply);
    // The list of memberships; empty when the reply has none.
    static Json memberships(const Json& reply);
    // The user's e-mail; none when the reply has no user or no e-mail.
    static std::optional<std::string> userEmail(const Json& reply);

    // Checks every member that taking the reply over for a business needs.
    static void checkComplete(const Json& reply);
    static void saveTokens(TokenStore& tokens, const Json& reply);
    // The session keys of a signed-in online business, in one transaction.
    static void writeSession(LocalStore& store, const Json& reply);
};
