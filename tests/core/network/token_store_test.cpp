/*
 * Saves token pairs through one store object and reads them back through another on the same path,
 * so that what is checked came from the file and not from memory. The fixture builds each store
 * from a file path and a protection tied to a user's config folder, both inside a temporary
 * folder. The tests then swap, damage, remove or block the file between calls and watch whether a
 * getter answers, gives no token or throws.
 */
#include "core/network/token_store.h"
#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"
#include "support/file_size_limit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class TokenStoreTest : public ::testing::Test {
protected:
    std::string path() const { return dir.path().toStdString() + "/data/session.bin"; }
    // The user name only picks the config folder, so stores for two names share the session file
    // but not the protection.
    DataProtection protection(const char* user = "user") const {
        return DataProtection(dir.path().toStdString() + "/config-" + user);
    }
    TokenStore store(const char* user = "user") const { return TokenStore(path(), protection(user)); }

    // Protects any text as the default user, so a test can get past unprotecting and reach the
    // checks on the content itself.
    void writeProtected(const std::string& text) {
        AppFiles::writeBytes(path(),
                             protection().protect(std::vector<std::uint8_t>(text.begin(), text.end())));
    }

    QTemporaryDir dir;
};

TEST_F(TokenStoreTest, NoFileMeansNoTokensAndWritesNothing) {
    TokenStore tokens = store();
    EXPECT_EQ(tokens.accessToken(), std::nullopt);
    EXPECT_EQ(tokens.refreshToken(), std::nullopt);
    EXPECT_FALSE(fs::exists(path()));
}

TEST_F(TokenStoreTest, SavedTokensReadBackInANewStoreAndNeverInTheClear) {
    store().save("acc-123", "ref-456");

    TokenStore reread = store();
    EXPECT_EQ(reread.accessToken(), "acc-123");
    EXPECT_EQ(reread.refreshToken(), "ref-456");

    const auto bytes = *AppFiles::readBytes(path());
    const std::string raw(bytes.begin(), bytes.end());
    EXPECT_EQ(raw.find("acc-123"), std::string::npos);
    EXPECT_EQ(raw.find("access"), std::string::npos);
    EXPECT_FALSE(nlohmann::json::accept(raw));

    const auto plain = protection().unprotect(bytes);
    EXPECT_EQ(std::string(plain.begin(), plain.end()), R"({"access":"acc-123","refresh":"ref-456"})");
}

TEST_F(TokenStoreTest, ClearEmptiesTheCacheAndDeletesTheFile) {
    TokenStore tokens = store();
    tokens.save("a", "r");
    tokens.clear();
    EXPECT_EQ(tokens.accessToken(), std::nullopt);
    EXPECT_EQ(tokens.refreshToken(), std::nullopt);
    EXPECT_FALSE(fs::exists(path()));
    EXPECT_NO_THROW(tokens.clear());
}

TEST_F(TokenStoreTest, FileIsReadOnceThenTheCacheAnswers) {
    store().save("a", "r");
    TokenStore tokens = store();
    EXPECT_EQ(tokens.accessToken(), "a");
    // With the file gone, the refresh token can only come from what the first getter call loaded.
    fs::remove(path());
    EXPECT_EQ(tokens.refreshToken(), "r");
}

TEST_F(TokenStoreTest, DamagedOrForeignFilesReadAsNoTokens) {
    const auto expectNoTokens = [&](const char* what) {
        TokenStore tokens = store();
        EXPECT_EQ(tokens.accessToken(), std::nullopt) << what;
        EXPECT_EQ(tokens.refreshToken(), std::nullopt) << what;
    };

    store("someone-else").save("a", "r");
    expectNoTokens("protected for another user");

    auto bytes = *AppFiles::readBytes(path());
    bytes[bytes.size() / 2] ^= 0xFF;
    AppFiles::writeBytes(path(), bytes);
    expectNoTokens("damaged bytes");

    AppFiles::writeBytes(path(), {'{', '}'});
    expectNoTokens("bytes that were never protected");

    writeProtected("not json");
    expectNoTokens("protected text that is no JSON");

    writeProtected(R"(["a","r"])");
    expectNoTokens("JSON that is no object");

    // One bad member drops the pair: the access token here is good text, yet it is not returned
    // either.
    writeProtected(R"({"access":"a","refresh":5})");
    expectNoTokens("a member that is no text");

    writeProtected("{\"access\":\"\xff\"}");
    expectNoTokens("bytes that are no UTF-8");

    // A later save replaces the bad file.
    store().save("new-a", "new-r");
    EXPECT_EQ(store().accessToken(), "new-a");
}

TEST_F(TokenStoreTest, SaveThatFailsPartWayKeepsTheOldTokens) {
    store().save("old-a", "old-r");
    {
        // The limit lasts only for this block. A token of 4096 characters cannot fit within it, so
        // the write fails.
        const FileSizeLimit limit(1024);
        EXPECT_THROW(store().save(std::string(4096, 'a'), "new-r"), FileException);
    }
    TokenStore reread = store();
    EXPECT_EQ(reread.accessToken(), "old-a");
    EXPECT_EQ(reread.refreshToken(), "old-r");
    EXPECT_FALSE(fs::exists(AppFiles::temporaryOf(path())));
}

TEST_F(TokenStoreTest, FileThatCannotBeReadRaisesAndLeavesTheCacheUnset) {
    // A folder in the file's place exists but cannot be read as a file, which must raise instead
    // of passing for no tokens.
    fs::create_directories(path());
    TokenStore tokens = store();
    EXPECT_THROW(tokens.accessToken(), FileException);
    fs::remove(path());
    EXPECT_EQ(tokens.accessToken(), std::nullopt);
}

} // namespace
