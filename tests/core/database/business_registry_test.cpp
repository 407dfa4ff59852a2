/*
 * Checks how the list of businesses is read from and written to businesses.json, and how it
 * recovers when that file is missing, damaged or unreadable. Each load goes through a new
 * BusinessRegistry, so the result comes from the disk and not from an earlier object. The tests
 * compare both the returned state and the text left on disk, because a load may rewrite the file,
 * keep a damaged copy aside or have to leave it alone. The remaining tests cover the value types
 * the registry is made of, and the storage mode names.
 */
#include "core/database/app_database.h"
#include "core/database/business_registry.h"
#include "core/database/local_store.h"
#include "core/database/storage_mode.h"
#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using namespace std::chrono;

// Compared character by character with the file, so the order of members, the indentation, the
// nulls and the lack of a final line break all count.
const std::string defaultRegistryText = R"({
  "version": 1,
  "active": "main",
  "device_id": null,
  "businesses": [
    {
      "id": "main",
      "file": "fernhollow.sqlite",
      "tokens": "session.bin",
      "name": null,
      "mode": null,
      "role": null,
      "email": null,
      "server_id": null,
      "test": false,
      "last_used": null
    }
  ]
})";

class BusinessRegistryTest : public ::testing::Test {
protected:
    // While sub is empty this is the temporary folder itself; a test that sets sub must create the
    // folder before writing to it.
    std::string folder() const { return AppFiles::join(dir.path().toStdString(), sub); }
    std::string registryPath() const { return AppFiles::join(folder(), "businesses.json"); }
    // A missing file gives a text that no registry could hold, so a comparison fails visibly
    // instead of throwing.
    std::string registryText() const { return AppFiles::readText(registryPath()).value_or("<missing>"); }
    void writeRegistry(const std::string& text) const {
        // The stream is a temporary, so the text is flushed and the file closed before this
        // returns. Binary mode keeps the bytes as given.
        std::ofstream(registryPath(), std::ios::binary) << text;
    }

    std::vector<std::string> keptAside() const {
        std::vector<std::string> kept;
        for (const auto& file : AppFiles::list(folder())) {
            if (file.find("businesses.json.corrupt-") != std::string::npos)
                kept.push_back(file);
        }
        return kept;
    }

    RegistryState load() const { return BusinessRegistry(folder()).load(); }

    QTemporaryDir dir;
    std::string sub; // a fresh folder per case of a table
};

TEST_F(BusinessRegistryTest, MissingFileGivesTheDefaultRegistryWrittenAtOnce) {
    const RegistryState state = load();
    EXPECT_EQ(state, RegistryState({BusinessEntry::defaultEntry()}, "main", folder()));
    EXPECT_EQ(registryText(), defaultRegistryText);
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(BusinessRegistryTest, SaveAndLoadGiveBackEntriesActiveIdAndDeviceId) {
    // The fraction has all six digits in use, so a time cut to milliseconds on saving would not
    // compare equal after loading.
    const LocalDateTime lastUsed(local_days{year{2024} / 2 / 29}.time_since_epoch() + hours{23} + minutes{5} +
                                 seconds{1} + microseconds{123457});
    const RegistryState saved({BusinessEntry::defaultEntry(), BusinessEntry::blank("0a1b2c3d4e5f")
                                                                  .copyWith({
                                                                      .name = "Kwetu Caf\xC3\xA9 \"Mbabane\"",
                                                                      .mode = "online",
                                                                      .role = "owner",
                                                                      .userEmail = "thandi@example.com",
                                                                      .serverBusinessId = "srv-9",
                                                                      .isTest = true,
                                                                      .lastUsed = lastUsed,
                                                                  })},
                              "0a1b2c3d4e5f", folder(), "6f1c1f9e-6b1e-4c55-9e55-0c6a3e4c1f00");
    BusinessRegistry(folder()).save(saved);
    EXPECT_EQ(load(), saved);
    EXPECT_NE(registryText().find(R"("last_used": "2024-02-29T23:05:01.123457")"), std::string::npos);
    EXPECT_NE(registryText().find(R"("device_id": "6f1c1f9e-6b1e-4c55-9e55-0c6a3e4c1f00")"),
              std::string::npos);
}

TEST_F(BusinessRegistryTest, MissingMembersGetTheirDefaults) {
    // Entry main leaves members out, b2 has a null and two values that cannot be used, and b3 is
    // correct. None of this makes the file count as damaged.
    writeRegistry(R"({"active": "b2", "businesses": [
        {"id": "main", "file": "fernhollow.sqlite"},
        {"id": "b2", "file": "fernhollow_b2.sqlite", "tokens": null, "test": "true", "last_used": "last Tuesday"},
        {"id": "b3", "file": "fernhollow_b3.sqlite", "test": true, "last_used": "2024-05-01T08:00:00.000"}]})");
    const std::string before = registryText();
    const RegistryState state = load();
    ASSERT_EQ(state.entries().size(), 3u);
    EXPECT_EQ(state.activeId(), "b2");
    EXPECT_EQ(state.deviceId(), std::nullopt);
    // The name is derived from the id, so main gets session_main.bin here, although the default
    // entry, which has the same id, uses session.bin.
    EXPECT_EQ(state.entries()[0].tokens(), "session_main.bin");
    EXPECT_EQ(state.entries()[0].name(), std::nullopt);
    EXPECT_EQ(state.entries()[1].tokens(), "session_b2.bin");
    // The text "true" is not the JSON value true, so it counts as false.
    EXPECT_FALSE(state.entries()[1].isTest());
    EXPECT_EQ(state.entries()[1].lastUsed(), std::nullopt);
    EXPECT_TRUE(state.entries()[2].isTest());
    EXPECT_EQ(state.entries()[2].lastUsed(),
              LocalDateTime(local_days{year{2024} / 5 / 1}.time_since_epoch() + hours{8}));
    // Filling in defaults happens in memory; loading must not write them back.
    EXPECT_EQ(registryText(), before);
}

TEST_F(BusinessRegistryTest, ActiveIdNamingNoEntrySelectsTheFirstAndLeavesTheFileAlone) {
    // An id that matches no entry, a null and an empty text, each put into the JSON as it stands.
    for (const char* active : {R"("gone")", "null", R"("")"}) {
        writeRegistry(std::string(R"({"active": )") + active +
                      R"(, "device_id": "dev-1", "businesses": [{"id": "b1", "file": "f1.sqlite"},
                         {"id": "b2", "file": "f2.sqlite"}]})");
        const std::string before = registryText();
        const RegistryState state = load();
        EXPECT_EQ(state.activeId(), "b1") << active;
        EXPECT_EQ(state.active().id(), "b1") << active;
        // The device id survives because the rest of the file is sound; replacing the registry by
        // the default would lose it.
        EXPECT_EQ(state.deviceId(), "dev-1") << active;
        EXPECT_EQ(registryText(), before) << active;
    }
}

TEST_F(BusinessRegistryTest, ContentOfTheWrongFormIsKeptAsideAndReplacedByTheDefault) {
    // Each text has one flaw: no JSON at all, a wrong outer type, a missing or mistyped list, or a
    // member of the wrong type. A last_used that is a number is refused, while an unreadable text
    // there is merely ignored, as the test of missing members shows.
    const char* contents[] = {
        " ",
        "not json",
        "[]",
        R"({"businesses": {}})",
        R"({"active": "main"})",
        R"({"businesses": [{"id": "main"}]})",
        R"({"businesses": [{"id": 7, "file": "f.sqlite"}]})",
        R"({"businesses": ["main"]})",
        R"({"active": 1, "businesses": [{"id": "main", "file": "f.sqlite"}]})",
        R"({"device_id": true, "businesses": [{"id": "main", "file": "f.sqlite"}]})",
        R"({"businesses": [{"id": "b", "file": "f.sqlite", "last_used": 1714550400}]})",
        R"({"businesses": [{"id": "b", "file": "f.sqlite", "email": ["a@b.c"]}]})",
    };
    int n = 0;
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        // A folder of its own for each case, so that the count of kept files below is 1 and not
        // the sum of the earlier cases.
        sub = "case" + std::to_string(++n);
        std::filesystem::create_directories(folder());
        writeRegistry(content);
        EXPECT_EQ(load(), RegistryState({BusinessEntry::defaultEntry()}, "main", folder()));
        EXPECT_EQ(registryText(), defaultRegistryText);
        ASSERT_EQ(keptAside().size(), 1u);
        // The kept copy must be the text exactly as it was, since it is what remains of the user's
        // list.
        EXPECT_EQ(AppFiles::readText(keptAside().front()), content);
    }
}

TEST_F(BusinessRegistryTest, ADamagedListIsRebuiltFromTheBooksInTheFolder) {
    std::filesystem::create_directories(folder());
    // Makes a real database with the given meta values and, if given, a profile row, as the
    // rebuild has to find them. It is closed at the end so that load() can open the file itself.
    const auto books = [&](const std::string& file, const std::map<std::string, std::string>& meta,
                           std::optional<std::pair<std::string, std::string>> profile) {
        auto db = AppDatabase::file(AppFiles::join(folder(), file));
        LocalStore store(*db);
        for (const auto& [key, value] : meta)
            store.setMeta(key, value);
        if (profile)
            db->execute("INSERT INTO business_profile(id, name, updated_at) VALUES(?, ?, '2026-01-01')",
                        {profile->first, profile->second});
        db->close();
    };
    books("fernhollow.sqlite", {{"mode", "offline"}}, std::pair{"local-1", "Main Street Bakery"});
    books("fernhollow_a1b2c3d4e5f6.sqlite", {{"mode", "online"}, {"user_email", "ann@example.com"}},
          std::pair{"srv-9", "Cloud Traders"});
    books("fernhollow_0123456789ab.sqlite", {{"mode", "offline"}, {"is_test_company", "1"}},
          std::pair{"test-shop", "Test Shop (TEST)"});
    // Files that lie beside books without being any: a log, restore leftovers with something after
    // .sqlite, and a database whose name lacks the prefix.
    for (const char* other : {"fernhollow_a1b2c3d4e5f6.sqlite-wal", "fernhollow_a1b2c3d4e5f6.sqlite.restore",
                              "fernhollow.sqlite.before-restore-2026-01-02T03-04-05.678Z", "notes.sqlite"})
        std::ofstream(AppFiles::join(folder(), other)) << "not books";
    // The name fits but the content is no database. The business is still expected in the list,
    // with nothing known but its id, so that it does not vanish from view.
    std::ofstream(AppFiles::join(folder(), "fernhollow_badbadbadbad.sqlite")) << "damaged";
    // The text breaks off in the middle of a file name, like a write that was cut short.
    writeRegistry(R"({"businesses": [{"id": "main", "file": "fernho)");

    const RegistryState state = load();
    // The default file comes first and the others follow by id: 0123456789ab, a1b2c3d4e5f6,
    // badbadbadbad. The profile id becomes the server id only for the online business; local-1 and
    // test-shop are not carried over.
    const std::vector<BusinessEntry> expected = {
        BusinessEntry::defaultEntry().copyWith({.name = "Main Street Bakery", .mode = "offline"}),
        BusinessEntry::blank("0123456789ab").copyWith({.name = "Test Shop (TEST)", .mode = "offline", .isTest = true}),
        BusinessEntry::blank("a1b2c3d4e5f6")
            .copyWith({.name = "Cloud Traders", .mode = "online", .userEmail = "ann@example.com",
                       .serverBusinessId = "srv-9"}),
        BusinessEntry::blank("badbadbadbad"),
    };
    EXPECT_EQ(state.entries(), expected);
    EXPECT_EQ(state.activeId(), "main");
    // A second load reads what the first one wrote. The single kept file checked next shows that
    // this load found nothing damaged.
    EXPECT_EQ(load(), state) << "the list was not written";
    EXPECT_EQ(keptAside().size(), 1u);
}

TEST_F(BusinessRegistryTest, EmptyFileOrListOfBusinessesGivesTheDefaultWithNothingToKeep) {
    // A file of zero length holds nothing worth keeping, unlike the single space in the table
    // above, which is kept aside.
    writeRegistry("");
    load();
    EXPECT_EQ(registryText(), defaultRegistryText);

    writeRegistry(R"({"version": 1, "active": "x", "device_id": "dev-1", "businesses": []})");
    const RegistryState state = load();
    // With no businesses the whole registry is replaced, and the device id goes with it.
    EXPECT_EQ(state.deviceId(), std::nullopt);
    EXPECT_EQ(registryText(), defaultRegistryText);
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(BusinessRegistryTest, TextThatIsNotUtf8IsKeptAsideAndReplacedByTheDefault) {
    // The bytes FF and FE cannot occur in UTF-8. Apart from them the JSON is well formed, so the
    // encoding alone causes the refusal.
    const std::string notUtf8 = "{\"active\": \"\xFF\xFE\", \"businesses\": [{\"id\": \"b\", \"file\": \"f.sqlite\"}]}";
    writeRegistry(notUtf8);
    EXPECT_EQ(load(), RegistryState({BusinessEntry::defaultEntry()}, "main", folder()));
    EXPECT_EQ(registryText(), defaultRegistryText);
    ASSERT_EQ(keptAside().size(), 1u);
    // Read as bytes, because the content is not valid text and has to be compared without
    // decoding.
    const auto bytes = AppFiles::readBytes(keptAside().front());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), notUtf8);
}

TEST_F(BusinessRegistryTest, FileThatCannotBeReadIsAnErrorAndStaysAsItIs) {
    // A directory in the place of the file makes reading fail although something is there. This
    // must not be taken for a missing file, or the default would be written over it.
    std::filesystem::create_directories(registryPath() + "/inside");
    EXPECT_THROW(load(), FileException);
    EXPECT_TRUE(std::filesystem::is_directory(registryPath() + "/inside"));
    EXPECT_TRUE(keptAside().empty());
}

TEST(BusinessEntryTest, BlankDefaultAndCopyWith) {
    const BusinessEntry blank = BusinessEntry::blank("abc");
    EXPECT_EQ(blank.file(), "fernhollow_abc.sqlite");
    EXPECT_EQ(blank.tokens(), "session_abc.bin");
    EXPECT_FALSE(blank.isTest());
    EXPECT_FALSE(blank.isOnline());

    const BusinessEntry named = blank.copyWith({.name = "Shop", .mode = "online", .isTest = true});
    EXPECT_TRUE(named.isOnline());
    // Members not named in copyWith keep their values, so name, mode and the test flag from the
    // step before must still be there.
    const BusinessEntry again = named.copyWith({.role = "owner"});
    EXPECT_EQ(again.name(), "Shop");
    EXPECT_EQ(again.mode(), "online");
    EXPECT_TRUE(again.isTest());
    EXPECT_EQ(again.role(), "owner");
    // A false that is passed has to be told apart from a flag that is left out, which would keep
    // true.
    EXPECT_EQ(again.copyWith({.isTest = false}).isTest(), false);
}

TEST(RegistryStateTest, LooksUpEntriesAndKeepsItsFolder) {
    // The default entry has no server id, so byServerId has to pass over it without a match.
    const RegistryState state(
        {BusinessEntry::defaultEntry(), BusinessEntry::blank("b").copyWith({.serverBusinessId = "s1"})}, "b",
        "/data/Fernhollow");
    EXPECT_EQ(state.active().id(), "b");
    EXPECT_EQ(state.byId("main"), BusinessEntry::defaultEntry());
    EXPECT_EQ(state.byId("zzz"), std::nullopt);
    EXPECT_EQ(state.byServerId("s1")->id(), "b");
    EXPECT_EQ(state.byServerId("s2"), std::nullopt);
    EXPECT_EQ(state.pathOf(BusinessEntry::defaultEntry()), "/data/Fernhollow/fernhollow.sqlite");
    // The folder and the entries are not given here and must carry over; losing the folder would
    // change what pathOf returns.
    const RegistryState changed = state.copyWith({.activeId = "main", .deviceId = "d"});
    EXPECT_EQ(changed.directory(), "/data/Fernhollow");
    EXPECT_EQ(changed.entries(), state.entries());
    EXPECT_TRUE(changed.persistent());
    // The state made by memory() has the same default entry but is not meant to be written to
    // disk.
    EXPECT_FALSE(RegistryState::memory().persistent());
    EXPECT_EQ(RegistryState::memory().active(), BusinessEntry::defaultEntry());
}

TEST(StorageModeTest, ParsesExactNamesOnly) {
    EXPECT_EQ(StorageMode::parse("offline"), StorageMode::offline);
    EXPECT_EQ(StorageMode::parse("online"), StorageMode::online);
    // Case counts: a mode with a capital letter is unknown and gives no value, just as an absent
    // one does.
    EXPECT_EQ(StorageMode::parse("Online"), std::nullopt);
    EXPECT_EQ(StorageMode::parse(std::nullopt), std::nullopt);
    EXPECT_EQ(StorageMode(StorageMode::online).toString(), "StorageMode.online");
    EXPECT_EQ(StorageMode(StorageMode::offline).name(), "offline");
}

} // namespace
