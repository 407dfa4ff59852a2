/*
 * Keeps the business profile and its logo in the local database and data folder, and sends changes
 * to the server when the business works online. A test server on this machine records the
 * requests, so tests can check what was sent as well as what was stored. An update is saved
 * locally first and then sent; if the server cannot be reached or fails, the business_dirty mark
 * stays set and pushIfDirty() sends the profile later. The offline and online repositories share
 * one store, and only the online one has an API client.
 */
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/platform/app_files.h"
#include "core/services/business_repository.h"
#include "core/utils/app_exception.h"

#include "support/await_task.h"
#include "support/temp_database.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Json = ApiClient::Json;

class BusinessRepositoryTest : public ::testing::Test {
protected:
    // A folder of its own, apart from the session and configuration files, so that tests can list
    // it or expect it to be empty.
    std::string dataFolder() const { return temp.folder() + "/data"; }
    std::string file(const std::string& name) const { return (fs::path(dataFolder()) / name).string(); }
    void writeFile(const std::string& path, const std::string& content) {
        AppFiles::writeBytes(path, {content.begin(), content.end()});
    }
    std::string readFile(const std::string& path) {
        const auto bytes = AppFiles::readBytes(path);
        // A missing file gives a marker text, so it cannot be confused with an empty file or with
        // the expected content.
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
    }
    std::vector<std::string> logoFiles(const std::string& prefix) const {
        std::vector<std::string> names;
        // A directory is listed in no fixed order, so the names are sorted before tests compare
        // them.
        for (const auto& entry : fs::directory_iterator(dataFolder()))
            if (entry.path().filename().string().starts_with(prefix))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::optional<std::string> dirty() { return temp.store().getMeta("business_dirty"); }
    Rows audit() { return temp.store().query("SELECT * FROM audit_logs ORDER BY id"); }
    void acceptProfiles() {
        // The profile is sent back as it came, and the logo upload is answered without content. A
        // test that needs another answer sets its own handler.
        server.on("PUT", "/business", [](const TestRequest& r) {
            return TestResponse::json({{"data", r.json()}});
        });
        server.on("POST", "/business/logo", [](const TestRequest&) {
            return TestResponse::json({{"data", {}}});
        });
    }

    // The repositories were given only the path of this folder; it has to exist before a test
    // writes or lists files in it.
    void SetUp() override { fs::create_directories(dataFolder()); }

    const BusinessProfile profile{.id = "b1", .name = "Acme", .taxEnabled = true, .taxRate = "15"};

    TempDatabase temp;
    // The order of these fields matters: the client needs the token store and the address of the
    // running server, and the online repository keeps a pointer to the client. Fields are
    // destroyed in reverse, so the client outlives the repository that points to it.
    TestServer server;
    TokenStore tokens{temp.folder() + "/session.bin", DataProtection(temp.folder() + "/config")};
    ApiClient api{tokens, "device-1", [] {}, server.baseUrl()};
    BusinessRepository offline{temp.store(), StorageMode::offline, nullptr, dataFolder()};
    BusinessRepository online{temp.store(), StorageMode::online, &api, dataFolder()};
};

TEST_F(BusinessRepositoryTest, SaveLocalInsertsThenUpdatesTheOneRowWithoutBookkeeping) {
    // Before the first save there is no profile at all, not one filled with defaults.
    EXPECT_EQ(offline.load(), std::nullopt);
    offline.saveLocal(profile);
    EXPECT_EQ(offline.load(), profile);

    BusinessProfile renamed = profile;
    renamed.name = "Acme Trading";
    renamed.tin = "100-234";
    renamed.currency = AppCurrency::zar;
    offline.saveLocal(renamed);
    EXPECT_EQ(offline.load(), renamed);

    const Rows rows = temp.store().query("SELECT * FROM business_profile");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["tax_enabled"], 1);
    EXPECT_EQ(rows[0]["currency"], "ZAR");
    EXPECT_TRUE(rows[0]["updated_at"].is_string());
    // A plain local save leaves no audit record; only update() writes one, as the next test shows.
    EXPECT_TRUE(audit().empty());
}

TEST_F(BusinessRepositoryTest, UpdateOfflineSavesRecordsAndSendsNothing) {
    const auto result = awaitTask(offline.update(profile, std::nullopt, "u1"));
    // Offline, an update counts as synced although nothing was sent, because nothing is waiting to
    // be sent.
    EXPECT_TRUE(result.syncedToServer);
    EXPECT_EQ(result.profile, profile);
    EXPECT_EQ(offline.load(), profile);

    const Rows records = audit();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["event"], "update");
    EXPECT_EQ(records[0]["entity"], "business_profile");
    EXPECT_EQ(records[0]["entity_id"], "b1");
    EXPECT_EQ(records[0]["user_id"], "u1");
    // The record keeps only the name and the two tax fields as JSON text, not the whole profile.
    // It is parsed first, so the comparison does not depend on spacing.
    EXPECT_EQ(Json::parse(records[0]["details"].get<std::string>()),
              Json({{"name", "Acme"}, {"tax_enabled", true}, {"tax_rate", "15"}}));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(BusinessRepositoryTest, UpdateOnlineWithoutALogoSendsOnlyTheProfile) {
    acceptProfiles();
    const auto result = awaitTask(online.update(profile, std::nullopt, std::nullopt));
    EXPECT_TRUE(result.syncedToServer);
    // One request in all shows that no logo upload was tried.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests("PUT", "/business").at(0).json(), profile.toJson());
    EXPECT_EQ(dirty(), std::nullopt);
}

TEST_F(BusinessRepositoryTest, UpdateOnlineWithANewLogoCopiesItAndUploadsTheChosenFile) {
    acceptProfiles();
    // The capitals and the space are there on purpose: the local copy gets a name made from the
    // business id and the extension in small letters, while the upload keeps the file name the
    // user chose.
    const std::string chosen = temp.folder() + "/Shop Logo.JPG";
    writeFile(chosen, "jpeg bytes");

    const auto result = awaitTask(online.update(profile, chosen, "u1"));
    EXPECT_TRUE(result.syncedToServer);
    EXPECT_EQ(result.profile.logoPath, file("logo_b1.jpg"));
    EXPECT_EQ(online.load()->logoPath, file("logo_b1.jpg"));
    EXPECT_EQ(readFile(file("logo_b1.jpg")), "jpeg bytes");

    const auto uploads = server.requests("POST", "/business/logo");
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_NE(uploads[0].file("logo"), nullptr);
    EXPECT_EQ(uploads[0].file("logo")->filename, "Shop Logo.JPG");
    EXPECT_EQ(uploads[0].file("logo")->content, "jpeg bytes");
}

TEST_F(BusinessRepositoryTest, UpdateWithTheServerUnreachableKeepsTheChangeForLater) {
    ApiClient unreachable(
        tokens, "device-1", [] {}, TestServer::unreachableUrl());
    BusinessRepository repository(temp.store(), StorageMode::online, &unreachable, dataFolder());

    // A server that cannot be reached is not an error for the caller. The update returns normally,
    // reports that it was not synced, and leaves the mark for a later attempt.
    const auto result = awaitTask(repository.update(profile, std::nullopt, "u1"));
    EXPECT_FALSE(result.syncedToServer);
    EXPECT_EQ(dirty(), "1");
    EXPECT_EQ(repository.load(), profile);
    // The change is recorded once, even though sending it failed.
    EXPECT_EQ(audit().size(), 1u);
}

TEST_F(BusinessRepositoryTest, UpdateRefusedByTheServerFailsButKeepsTheLocalSave) {
    const struct {
        int status;
        std::optional<std::string> flag;
    } cases[] = {{422, std::nullopt}, {403, std::nullopt}, {500, "1"}, {503, "1"}};
    for (const auto& c : cases) {
        // Cleared before each case, so that a mark left by one status cannot pass for the result
        // of the next.
        temp.store().setMeta("business_dirty", std::nullopt);
        // The status is copied into the handler, which runs later, when the request comes in.
        server.on("PUT", "/business", [status = c.status](const TestRequest&) {
            return TestResponse::json({{"error", {{"message", "Refused"}}}}, status);
        });
        BusinessProfile edited = profile;
        // A different name in each case proves that the profile loaded below was saved in this
        // round and not in an earlier one.
        edited.name = "Acme " + std::to_string(c.status);
        try {
            awaitTask(online.update(edited, std::nullopt, std::nullopt));
            // Reports the missing exception without leaving the test, so the remaining cases still
            // run.
            ADD_FAILURE() << c.status;
        } catch (const ApiException& e) {
            EXPECT_EQ(e.statusCode(), c.status);
        }
        EXPECT_EQ(online.load()->name, edited.name) << c.status;
        // A failure on the server's side is sent again later; a refusal is not.
        EXPECT_EQ(dirty(), c.flag) << c.status;
    }
}

TEST_F(BusinessRepositoryTest, PushIfDirtySendsAWaitingProfileWithItsLogo) {
    acceptProfiles();
    BusinessProfile withLogo = profile;
    withLogo.logoPath = file("logo_b1.png");
    writeFile(*withLogo.logoPath, "png bytes");
    online.saveLocal(withLogo);

    // Without the mark nothing is sent, even though a profile and a logo are there.
    awaitTask(online.pushIfDirty());
    EXPECT_TRUE(server.requests().empty());

    temp.store().setMeta("business_dirty", "1");
    awaitTask(online.pushIfDirty());
    EXPECT_EQ(server.requests("PUT", "/business").at(0).json(), withLogo.toJson());
    EXPECT_EQ(server.requests("POST", "/business/logo").at(0).file("logo")->content, "png bytes");
    // The mark goes away once the profile and the logo have been sent, so the next call has
    // nothing to do.
    EXPECT_EQ(dirty(), std::nullopt);
}

TEST_F(BusinessRepositoryTest, PushIfDirtyWithTheLogoGoneSendsOnlyTheProfile) {
    acceptProfiles();
    BusinessProfile withLogo = profile;
    // The profile names a logo file that is never written, as if the file had been deleted since.
    withLogo.logoPath = file("logo_b1.png");
    online.saveLocal(withLogo);
    temp.store().setMeta("business_dirty", "1");

    awaitTask(online.pushIfDirty());
    EXPECT_EQ(server.count("PUT", "/business"), 1u);
    EXPECT_EQ(server.count("POST", "/business/logo"), 0u);
    // A missing picture must not keep the mark set, or the same profile would be sent again at
    // each attempt.
    EXPECT_EQ(dirty(), std::nullopt);
}

TEST_F(BusinessRepositoryTest, PushIfDirtyLeavesTheFlagWhenItCannotSend) {
    server.on("PUT", "/business", [](const TestRequest&) { return TestResponse::text("down", 502); });
    temp.store().setMeta("business_dirty", "1");

    // The mark is set but no profile is stored, so the call returns quietly and keeps the mark.
    awaitTask(online.pushIfDirty());
    EXPECT_TRUE(server.requests().empty()) << "no profile to send";
    EXPECT_EQ(dirty(), "1");

    online.saveLocal(profile);
    // Here the answer 502 reaches the caller as an exception, and the mark stays so that a later
    // call can try again.
    EXPECT_THROW(awaitTask(online.pushIfDirty()), ApiException);
    EXPECT_EQ(dirty(), "1");

    awaitTask(offline.pushIfDirty());
    // The one request counted is from the failed attempt above; the offline repository added none,
    // though the mark was still set.
    EXPECT_EQ(server.count("PUT", "/business"), 1u) << "an offline business sends nothing";
}

TEST_F(BusinessRepositoryTest, DownloadLogoWritesTheServersPicture) {
    // An older picture is there already, to show that the download replaces its content.
    writeFile(file("logo_b1.png"), "old");
    server.on("GET", "/business/logo", [](const TestRequest&) { return TestResponse::bytes("new picture"); });
    EXPECT_EQ(awaitTask(online.downloadLogo("b1")), file("logo_b1.png"));
    EXPECT_EQ(readFile(file("logo_b1.png")), "new picture");
}

TEST_F(BusinessRepositoryTest, DownloadLogoWritesNothingWithoutAPicture) {
    const struct {
        const char* what;
        // No logo on the server is a normal answer and not an error. An empty body is treated the
        // same way, so no empty picture file is left behind.
        TestResponse reply;
    } cases[] = {{"not found", TestResponse::json({{"error", {{"message", "No logo"}}}}, 404)},
                 {"empty body", TestResponse::bytes("")}};
    for (const auto& c : cases) {
        server.on("GET", "/business/logo", [reply = c.reply](const TestRequest&) { return reply; });
        EXPECT_EQ(awaitTask(online.downloadLogo("b1")), std::nullopt) << c.what;
        EXPECT_FALSE(fs::exists(file("logo_b1.png"))) << c.what;
    }
}

TEST_F(BusinessRepositoryTest, AServerIdThatIsNoPlainNameNeverBecomesAFileName) {
    server.on("GET", "/business/logo", [](const TestRequest&) { return TestResponse::bytes("picture"); });
    // The id becomes part of a file name, so slashes, blanks and dots in it are refused. With
    // "../evil" the path would lead out of the data folder.
    for (const char* id : {"../evil", "a/b", "", "b 1", "logo.png"})
        EXPECT_EQ(awaitTask(online.downloadLogo(id)), std::nullopt) << id;
    // The id is checked before anything is sent, so the server sees no request.
    EXPECT_TRUE(server.requests().empty());

    const std::string chosen = temp.folder() + "/pick.png";
    writeFile(chosen, "png");
    // Copying a logo the user has chosen reports a bad id with an exception, whereas downloading
    // just returns nothing.
    EXPECT_THROW(online.copyLogo(chosen, "../evil"), StateError);
    EXPECT_TRUE(fs::is_empty(dataFolder())) << "nothing was written";
}

TEST_F(BusinessRepositoryTest, CopyLogoReplacesOnlyThatBusinesssOlderLogos) {
    writeFile(file("logo_b1.png"), "old png");
    writeFile(file("logo_b1.gif"), "old gif");
    // This name also starts with "logo_b1" but belongs to business b10. Removing old logos by that
    // prefix alone would delete it; the dot after the id must be part of the match.
    writeFile(file("logo_b10.png"), "another business");
    const std::string chosen = temp.folder() + "/pick.JPG";
    writeFile(chosen, "jpeg");

    EXPECT_EQ(online.copyLogo(chosen, "b1"), file("logo_b1.jpg"));
    EXPECT_EQ(logoFiles("logo_b1"), (std::vector<std::string>{"logo_b1.jpg", "logo_b10.png"}));
    EXPECT_EQ(readFile(file("logo_b1.jpg")), "jpeg");
    // The chosen file is copied, not moved, so the user's own picture stays where it was.
    EXPECT_EQ(readFile(chosen), "jpeg");

    const std::string bare = temp.folder() + "/picture";
    writeFile(bare, "no extension");
    // A file without an extension is stored as .png, and the .jpg from the copy before is removed,
    // so the business is left with one logo. The dot in the prefix below keeps the file of b10 out
    // of the list.
    EXPECT_EQ(online.copyLogo(bare, "b1"), file("logo_b1.png"));
    EXPECT_EQ(logoFiles("logo_b1."), (std::vector<std::string>{"logo_b1.png"}));
}

} // namespace
