/*
 * Takes a sign-in reply apart and stores it, the readers throwing a TypeError that names the
 * offending key. Strict readers serve the members a session cannot do without, while the
 * membership list and the user's e-mail tolerate absence. The whole reply can be checked first, so
 * that saving the tokens and writing the session, two separate steps, do not stop halfway over a
 * bad member.
 */
#include "core/session/sign_in_reply.h"

#include "core/database/local_store.h"
#include "core/session/session_end.h"
#include "core/utils/app_exception.h"

namespace {

[[noreturn]] void missing(const char* key) {
    throw TypeError(std::string("The server's reply has no valid \"") + key + "\".");
}

} // namespace

// The reference points into the given JSON, which must outlive it.
const SignInReply::Json& SignInReply::object(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_object())
        missing(key);
    return *it;
}

std::string SignInReply::text(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        missing(key);
    return it->get<std::string>();
}

// None covers only a missing or null member: a number here still throws.
std::optional<std::string> SignInReply::nullableText(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        missing(key);
    return it->get<std::string>();
}

std::vector<std::string> SignInReply::permissions(const Json& reply) {
    const auto it = reply.find("permissions");
    if (it == reply.end() || !it->is_array())
        missing("permissions");
    std::vector<std::string> granted;
    for (const auto& permission : *it) {
        if (!permission.is_string())
            missing("permissions");
        granted.push_back(permission.get<std::string>());
    }
    return granted;
}

std::string SignInReply::permissionText(const Json& reply) {
    std::string joined;
    // The comma goes before every permission but the first: "a" and "b" give "a,b", and an empty
    // list gives empty text.
    for (const auto& permission : permissions(reply))
        joined += (joined.empty() ? "" : ",") + permission;
    return joined;
}

SignInReply::Json SignInReply::memberships(const Json& reply) {
    const auto it = reply.find("businesses");
    return it != reply.end() && it->is_array() ? *it : Json::array();
}

std::optional<std::string> SignInReply::userEmail(const Json& reply) {
    const auto it = reply.find("user");
    return it != reply.end() && it->is_object() ? nullableText(*it, "email") : std::nullopt;
}

void SignInReply::checkComplete(const Json& reply) {
    // The results are dropped on purpose; these calls are made for the exception they throw.
    businessId(reply);
    text(reply, "access_token");
    text(reply, "refresh_token");
    const Json& user = object(reply, "user");
    text(user, "id");
    nullableText(user, "email");
    nullableText(user, "full_name");
    permissions(reply);
}

void SignInReply::saveTokens(TokenStore& tokens, const Json& reply) {
    // Both tokens are read before the save is called, so a reply lacking either one replaces
    // neither.
    tokens.save(text(reply, "access_token"), text(reply, "refresh_token"));
}

void SignInReply::writeSession(LocalStore& store, const Json& reply) {
    const Json& user = object(reply, "user");
    // Read ahead of the transaction, so bad permissions throw before it begins.
    const std::string permissionText = SignInReply::permissionText(reply);
    store.db().transaction([&] {
        store.setMeta("mode", "online");
        store.setMeta("user_id", text(user, "id"));
        store.setMeta("user_email", nullableText(user, "email"));
        store.setMeta("user_name", nullableText(user, "full_name"));
        store.setMeta("permissions", permissionText);
        // Cleared along with the new session keys, so a fresh sign-in does not keep the mark of an
        // ended one.
        SessionEnd::clear(store);
    });
}
