/*
 * Keeps the access and refresh tokens in memory and in one protected file. The file is read at
 * most once, when a token is first asked for; from then on load() answers from `_cache`, which
 * save() and clear() change together with the file. A missing or unreadable file gives an empty
 * set, which is cached as well.
 */
#include "core/network/token_store.h"

#include "core/platform/app_files.h"

#include <nlohmann/json.hpp>

TokenStore::TokenStore(std::string path, DataProtection protection)
    : _path(std::move(path)), _protection(std::move(protection)) {}

std::optional<std::string> TokenStore::accessToken() {
    return token("access");
}

std::optional<std::string> TokenStore::refreshToken() {
    return token("refresh");
}

void TokenStore::save(const std::string& access, const std::string& refresh) {
    // The cache is set first, so the new tokens serve this run even when writing the file throws.
    _cache = Tokens{{"access", access}, {"refresh", refresh}};
    const nlohmann::ordered_json tokens = {{"access", access}, {"refresh", refresh}};
    const std::string text = tokens.dump();
    AppFiles::writeBytesAtomically(_path, _protection.protect(std::vector<std::uint8_t>(text.begin(), text.end())));
}

void TokenStore::clear() {
    // An empty set, not a reset optional, which would make load() read the file again.
    _cache = Tokens{};
    AppFiles::remove(_path);
}

const TokenStore::Tokens& TokenStore::load() {
    if (!_cache) {
        const auto bytes = AppFiles::readBytes(_path);
        _cache = bytes ? decode(*bytes) : Tokens{};
    }
    return *_cache;
}

std::optional<std::string> TokenStore::token(const std::string& name) {
    const Tokens& tokens = load();
    const auto found = tokens.find(name);
    if (found == tokens.end())
        return std::nullopt;
    return found->second;
}

TokenStore::Tokens TokenStore::decode(const std::vector<std::uint8_t>& bytes) const {
    // Whatever cannot be unprotected or read back counts as no tokens: the
    // business is then simply not signed in.
    try {
        const auto plain = _protection.unprotect(bytes);
        const auto json = nlohmann::json::parse(plain.begin(), plain.end());
        if (!json.is_object())
            return {};
        Tokens tokens;
        for (const auto& [key, value] : json.items()) {
            // One value that is not text voids the whole set, so half a pair is not used.
            if (!value.is_string())
                return {};
            tokens[key] = value.get<std::string>();
        }
        return tokens;
    } catch (const std::exception&) {
        return {};
    }
}
