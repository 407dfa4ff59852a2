/*
 * Checks that bytes sealed with a key file kept in a folder come back unchanged, and that foreign,
 * damaged or short input throws StateError. The first protect writes the key and later instances
 * over the same folder read it, while unprotect creates nothing.
 */
#include "core/platform/data_protection.h"
#include "core/utils/app_exception.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

class DataProtectionTest : public ::testing::Test {
protected:
    std::string folder(const char* name) const { return dir.path().toStdString() + "/" + name; }

    QTemporaryDir dir;
};

TEST_F(DataProtectionTest, RoundTripsUnderAKeyOnlyTheUserCanRead) {
    const DataProtection protection(folder("config"));
    const auto sealed = protection.protect(bytesOf("secret"));
    // "secret" is 6 bytes long, and sealing adds 28 more, so the result is 34 bytes.
    EXPECT_EQ(sealed.size(), 6u + 12u + 16u);
    EXPECT_EQ(protection.unprotect(sealed), bytesOf("secret"));

    ASSERT_TRUE(fs::exists(protection.keyPath()));
    EXPECT_EQ(fs::file_size(protection.keyPath()), 32u);
    EXPECT_EQ(fs::status(protection.keyPath()).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // A second instance over the same folder reuses the key.
    EXPECT_EQ(DataProtection(folder("config")).unprotect(sealed), bytesOf("secret"));
    // Every protection uses a fresh nonce.
    EXPECT_NE(protection.protect(bytesOf("secret")), sealed);
}

TEST_F(DataProtectionTest, RefusesForeignDamagedOrShortBytes) {
    const DataProtection protection(folder("mine"));
    const DataProtection other(folder("theirs"));
    const auto sealed = protection.protect(bytesOf("secret"));
    // Gives the other folder a key of its own, so the refusal below comes from a wrong key and not
    // from a missing one.
    other.protect(bytesOf("x"));

    auto flipped = sealed;
    // One changed bit inside the 34 sealed bytes must be enough for a refusal.
    flipped[14] ^= 0x01;
    EXPECT_THROW(other.unprotect(sealed), StateError);
    EXPECT_THROW(protection.unprotect(flipped), StateError);
    EXPECT_THROW(protection.unprotect(bytesOf("short")), StateError);
    EXPECT_THROW(DataProtection(folder("nokey")).unprotect(sealed), StateError);
    // A failed unprotect must not leave a folder or a new key behind.
    EXPECT_FALSE(fs::exists(folder("nokey")));
}

TEST_F(DataProtectionTest, ReplacesAKeyFileThatWasCutShort) {
    const DataProtection protection(folder("config"));
    fs::create_directories(folder("config"));
    { std::ofstream(protection.keyPath()) << "abc"; }
    // 40 bytes is more than the 28 that sealing adds, so the input is not refused for its length.
    // The next protect replaces the three-byte key with a full one.
    EXPECT_THROW(protection.unprotect(std::vector<std::uint8_t>(40)), StateError);

    const auto sealed = protection.protect(bytesOf("secret"));
    EXPECT_EQ(fs::file_size(protection.keyPath()), 32u);
    EXPECT_EQ(protection.unprotect(sealed), bytesOf("secret"));
}

TEST_F(DataProtectionTest, FailureTextNamesTheProtectionCall) {
    try {
        DataProtection(folder("config")).unprotect(bytesOf("short"));
        FAIL();
    } catch (const StateError& e) {
        EXPECT_EQ(std::string(e.what()), "DPAPI call failed (error 0)");
    }
}

} // namespace
