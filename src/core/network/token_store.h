#pragma once

#include "core/platform/data_protection.h"

#include <map>
#include <optional>
#include <string>

// The access and refresh tokens of one online business, kept in its token file in
// protected form. The file is read once, on the first ask; later reads use the cache.
class TokenStore {
public:
    TokenStore(std::string path, DataProtection protection);

    const std::string& path() const { return _path; }

    // None when no token is stored; a missing, damaged or foreign file holds none.
    // A file that exists but cannot be read raises the file error.
    std::optional<std::string> accessToken();
    std::optional<std::string> refreshToken();
    // Replaces both tokens in the cache, then replaces the file whole: a write that
    // fails keeps the old tokens on disk.
    void save(const std::string& access, const std::string& refresh);
    // Empties the cache, then deletes the file.
    void clear();

private:
    using Tokens = std::map<std::string, std::string>;

    const Tokens& load();
    std::optional<std::string> token(const std::string& name);
    Tokens decode(const std::vector<std::uint8_t>& bytes) const;

    std::string _path;
    DataProtection _protection;
    std::optional<Tokens> _cache;
};
