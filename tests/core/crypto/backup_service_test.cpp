/*
 * Drives the backup service through making, reading and staging backups of a temporary database,
 * and pins down the layout of the file. The fixture's backup() returns a new backup's bytes with
 * its manifest, and stage() writes bytes to a file and stages that as a restore; tests alter the
 * bytes in between to reach one refusal at a time. Folder listings then show whether a refused or
 * failed run left anything behind. Held worker threads expose the state halfway through a backup,
 * and a Python script checks the format from the other side.
 */
#include "core/crypto/backup_cipher.h"
#include "core/crypto/backup_exception.h"
#include "core/crypto/backup_service.h"
#include "core/crypto/zip_archive.h"
#include "core/database/db_location.h"
#include "core/database/sqlite_connection.h"
#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"
#include "core/platform/unfinished_files.h"
#include "support/await_task.h"
#include "support/forged_zip.h"
#include "support/manual_clock.h"
#include "support/temp_database.h"
#include "support/zip_bytes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QThreadPool>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <utility>

#include <sys/stat.h>

namespace {

const std::string goodPassword = "abcdefgh"; // exactly the shortest allowed

Secret secret(std::string text) {
    return Secret(std::move(text));
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::string hexSha256(const Bytes& bytes) {
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// EXPECT rather than ASSERT, which cannot return from a function with a result; a file that will
// not open is recorded as a failure and yields no bytes.
Bytes readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// Cuts an existing file down to the new bytes. The file closes on return, so the service that
// opens it next sees the whole content.
void writeFile(const std::string& path, const Bytes& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

struct CreatedBackup {
    Bytes file;
    BackupManifest manifest;
};

class BackupServiceTest : public ::testing::Test {
protected:
    BackupServiceTest() { temp.store().setMeta("device_id", "device-1"); }

    // Backups are written outside the data folder, as the user's own files are.
    std::string outside(const std::string& name) const {
        return elsewhere.filePath(QString::fromStdString(name)).toStdString();
    }

    // Each call writes to the same path, so a second backup replaces the first; compare backups by
    // the returned bytes.
    CreatedBackup backup(std::optional<std::string> logo = std::nullopt) {
        const std::string path = outside("made.fhbackup");
        BackupManifest manifest = awaitTask(
            service.createBackup("biz-1", "Acme Trading", std::move(logo), secret(goodPassword), path));
        return {readFile(path), std::move(manifest)};
    }

    // The last argument names the database file in the data folder; the restore is staged beside
    // it under that name with .restore added, as restorePath() gives.
    BackupManifest stage(const Bytes& file, const std::string& password = goodPassword) {
        const std::string path = outside("picked.fhbackup");
        writeFile(path, file);
        return awaitTask(service.stageRestore(path, secret(password), "fernhollow.sqlite"));
    }

    static Bytes decrypt(const Bytes& file) {
        return awaitTask(BackupService::decrypt(file, secret(goodPassword)));
    }

    // Encrypts with the right password, so a forged archive passes decryption and is judged by its
    // contents.
    static Bytes seal(const std::vector<ZipEntry>& entries) {
        return awaitTask(BackupService::encrypt(zipOf(entries), secret(goodPassword)));
    }

    // The bytes of a database made from `start` (none: an empty file) and changed by `change`.
    Bytes databaseOf(const std::function<void(SqliteConnection&)>& change, const Bytes& start = {}) const {
        const std::string path = outside("built.sqlite");
        writeFile(path, start);
        {
            // The scope closes the connection before the file is read, so that no change is left
            // waiting in a write-ahead log.
            SqliteConnection db(path);
            change(db);
        }
        const Bytes bytes = readFile(path);
        for (const std::string& file : DbLocation::withSideFiles(path))
            AppFiles::remove(file);
        return bytes;
    }

    std::string restorePath() const { return temp.folder() + "/fernhollow.sqlite.restore"; }

    // Beside the write-ahead log and its index, which belong to the open database.
    QStringList filesInFolder() const {
        QStringList files = QDir(QString::fromStdString(temp.folder())).entryList(QDir::Files);
        files.removeAll("fernhollow.sqlite-wal");
        files.removeAll("fernhollow.sqlite-shm");
        return files;
    }

    // The order matters: the service takes the database, its folder and the clock, so it is built
    // last and destroyed first.
    TempDatabase temp;
    QTemporaryDir elsewhere;
    // 07:08 plus 9123456 microseconds is 07:08:09.123456, a time that shows whether the manifest
    // keeps the microseconds.
    ManualClock clock{
        ManualClock::utc(std::chrono::year(2024) / 3 / 5, std::chrono::hours(7) + std::chrono::minutes(8)) +
        std::chrono::microseconds(9123456)};
    BackupService service{temp.db(), temp.folder(), clock};
};

TEST_F(BackupServiceTest, RoundTripStagesTheSnapshotAndGivesBackTheManifest) {
    // Staging must replace this file, while making a backup must leave it where it is, as the
    // first listing shows.
    writeFile(restorePath(), bytesOf("an older staged restore"));
    const CreatedBackup created = backup();
    EXPECT_EQ(filesInFolder(), QStringList({"fernhollow.sqlite", "fernhollow.sqlite.restore"}));

    const BackupManifest staged = stage(created.file);
    EXPECT_EQ(staged, created.manifest);
    EXPECT_EQ(created.manifest.businessId, "biz-1");
    EXPECT_EQ(created.manifest.businessName, "Acme Trading");
    EXPECT_EQ(created.manifest.schemaVersion, 2);
    EXPECT_EQ(created.manifest.createdAt, clock.now());

    // The staged file is the archive's database entry byte for byte, its digest is
    // the manifest's, and it is a working copy of the business database.
    const Bytes stagedBytes = readFile(restorePath());
    const Bytes archive = decrypt(created.file);
    // AES-GCM output is as long as its input, so only the header and the tag account for the
    // difference.
    EXPECT_EQ(archive.size(), created.file.size() - BackupCipher::headerSize - BackupCipher::tagSize);
    const ZipArchive zip(archive);
    EXPECT_EQ(zip.names(), (std::vector<std::string>{"fernhollow.sqlite", "manifest.json"}));
    EXPECT_EQ(zip.read("fernhollow.sqlite", stagedBytes.size()), stagedBytes);
    EXPECT_EQ(hexSha256(stagedBytes), created.manifest.dbSha256);
    {
        // Opened only after the bytes were compared, and closed again at the end of the scope, so
        // that its side files do not show in the listing below.
        AppDatabase copy(restorePath());
        EXPECT_EQ(LocalStore(copy).getMeta("device_id"), "device-1");
    }

    // Compared as text, so the key order and the absence of spaces are part of the format too.
    const std::string expectedManifest =
        R"({"format":1,"business_id":"biz-1","business_name":"Acme Trading",)"
        R"("created_at":"2024-03-05T07:08:09.123456Z","schema_version":2,)"
        R"("db_sha256":")" +
        created.manifest.dbSha256 + R"("})";
    EXPECT_EQ(zip.read("manifest.json", 10000), bytesOf(expectedManifest));
    EXPECT_EQ(filesInFolder(), QStringList({"fernhollow.sqlite", "fernhollow.sqlite.restore"}));
}

TEST_F(BackupServiceTest, TwoBackupsOfOneDatabaseDifferInSaltNonceAndCiphertext) {
    const Bytes first = backup().file;
    const Bytes second = backup().file;
    const auto part = [](const Bytes& file, std::size_t from, std::size_t to) {
        return Bytes(file.begin() + static_cast<long>(from), file.begin() + static_cast<long>(to));
    };
    // The first five bytes are the mark, the next four the iteration count with the high byte
    // first: 0x0004BAF0 is 310000. The salt follows at 9 to 24, the nonce at 25 to 36, then the
    // ciphertext.
    EXPECT_EQ(part(first, 0, 9), (Bytes{'F', 'H', 'B', 'K', '1', 0x00, 0x04, 0xBA, 0xF0}));
    EXPECT_EQ(part(second, 0, 9), part(first, 0, 9));
    EXPECT_NE(part(first, 9, 25), part(second, 9, 25));
    EXPECT_NE(part(first, 25, 37), part(second, 25, 37));
    // The two files may differ in length, and the shorter one bounds the range.
    const std::size_t end = std::min(first.size(), second.size());
    EXPECT_NE(part(first, 37, end), part(second, 37, end));
}

TEST_F(BackupServiceTest, LogoEntryIsNamedAfterTheLogoFilesExtension) {
    // Two dots in the name show that only the part after the last one is kept.
    const std::string logoPath = temp.folder() + "/brand.mark.jpeg";
    const Bytes logo = bytesOf("not really a jpeg, but bytes all the same");
    writeFile(logoPath, logo);

    const ZipArchive withLogo(decrypt(backup(logoPath).file));
    EXPECT_EQ(withLogo.names(),
              (std::vector<std::string>{"fernhollow.sqlite", "manifest.json", "logo.jpeg"}));
    EXPECT_EQ(withLogo.read("logo.jpeg", 1000), logo);

    // A logo that is gone is left out and the backup still succeeds; one that is there but cannot
    // be read makes it fail, as the test with a folder in its place shows.
    const ZipArchive missingLogo(decrypt(backup(temp.folder() + "/gone.png").file));
    EXPECT_EQ(missingLogo.names(), (std::vector<std::string>{"fernhollow.sqlite", "manifest.json"}));
}

TEST_F(BackupServiceTest, ShortPasswordIsRefusedBeforeAnythingIsWritten) {
    // The second password is seven two-byte characters, 14 bytes in UTF-8, so counting bytes
    // instead of characters would let it through.
    for (const std::string password :
         {"abcdefg", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}) {
        try {
            awaitTask(service.createBackup("biz-1", "Acme Trading", std::nullopt, secret(password),
                                           outside("short")));
            ADD_FAILURE() << "accepted " << password;
        } catch (const BackupException& e) {
            EXPECT_STREQ(e.what(), "Use a backup password of at least 8 characters.");
        }
        EXPECT_EQ(filesInFolder(), QStringList({"fernhollow.sqlite"}));
    }
}

TEST_F(BackupServiceTest, FailedBackupLeavesNoSnapshotBehind) {
    const std::string logoFolder = temp.folder() + "/logo.png";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(logoFolder)));
    EXPECT_THROW(awaitTask(service.createBackup("biz-1", "Acme Trading", logoFolder, secret(goodPassword),
                                                outside("a"))),
                 AppException);
    // Text that is not UTF-8 cannot go into the manifest.
    EXPECT_THROW(awaitTask(service.createBackup("biz-1", "Acme \xFF", std::nullopt, secret(goodPassword),
                                                outside("b"))),
                 nlohmann::json::type_error);
    // Both folders are checked, as a failed backup could leave something in the one or the other.
    EXPECT_EQ(filesInFolder(), QStringList({"fernhollow.sqlite"}));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList());
}

// The limit is far beyond what a test can write; a smaller one shows that both sides
// keep to the same one.
TEST_F(BackupServiceTest, BooksAtTheSizeLimitAreBackedUpAndRestoredAndLargerOnesRefusedBeforeWriting) {
    // A first round trip only measures the snapshot: its staged copy is as large as the database
    // entry that the limit applies to.
    stage(backup().file);
    const std::uint64_t size = readFile(restorePath()).size();
    AppFiles::remove(restorePath());
    const auto backUp = [&](BackupService& limited, const std::string& path) {
        return awaitTask(limited.createBackup("biz-1", "Acme Trading", std::nullopt, secret(goodPassword), path));
    };
    const auto restore = [&](BackupService& limited, const std::string& path) {
        return awaitTask(limited.stageRestore(path, secret(goodPassword), "fernhollow.sqlite"));
    };

    // The limit is inclusive: a database of exactly that many bytes passes in both directions.
    BackupService atSize{temp.db(), temp.folder(), clock, size};
    const BackupManifest made = backUp(atSize, outside("at-limit.fhbackup"));
    EXPECT_EQ(restore(atSize, outside("at-limit.fhbackup")), made);
    EXPECT_EQ(readFile(restorePath()).size(), size);
    AppFiles::remove(restorePath());

    BackupService belowSize{temp.db(), temp.folder(), clock, size - 1};
    try {
        backUp(belowSize, outside("over.fhbackup"));
        ADD_FAILURE() << "backed up books over the limit";
    } catch (const BackupException& e) {
        EXPECT_STREQ(e.what(), "The books are too large for a backup file.");
    }
    try {
        // Restoring reports a database over the limit as damaged, not as too large, so the two
        // messages differ. The file comes from the service with the higher limit, since this one
        // refuses to make it.
        restore(belowSize, outside("at-limit.fhbackup"));
        ADD_FAILURE() << "restored books over the limit";
    } catch (const BackupException& e) {
        EXPECT_STREQ(e.what(), "The backup is damaged (checksum mismatch).");
    }
    // The made and picked files come from the measuring round above; over.fhbackup must be
    // missing.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files),
              QStringList({"at-limit.fhbackup", "made.fhbackup", "picked.fhbackup"}));
    EXPECT_EQ(filesInFolder(), QStringList({"fernhollow.sqlite"}));
}

// Every thread of the pool that runs the backups' work waits until it is let go, so a
// test can look at what a backup has made before it writes. The threads hold the
// semaphores with them, as they may still be on them when the test is over.
class HeldWorkers {
public:
    // Starts as many tasks as the pool has threads. Each blocks its thread, so none can run two,
    // and waiting for _count releases proves that the whole pool is occupied. If other work is
    // still running in the pool, this waits for it.
    HeldWorkers() : _count(QThreadPool::globalInstance()->maxThreadCount()) {
        for (int i = 0; i < _count; ++i)
            QThreadPool::globalInstance()->start([gates = _gates] {
                gates->waiting.release();
                gates->go.acquire();
            });
        _gates->waiting.acquire(_count);
    }
    // Lets the threads go even when a failed ASSERT leaves the test early; otherwise the pool
    // would stay blocked for later tests.
    ~HeldWorkers() { letGo(); }
    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;

    // The count is set to 0 on the first call, so the destructor after an explicit letGo()
    // releases nothing more.
    void letGo() { _gates->go.release(std::exchange(_count, 0)); }

private:
    struct Gates {
        QSemaphore waiting;
        QSemaphore go;
    };
    std::shared_ptr<Gates> _gates = std::make_shared<Gates>();
    int _count;
};

QStringList filesIn(const QTemporaryDir& folder) {
    return QDir(folder.path()).entryList(QDir::Files | QDir::System);
}

// A start while the backup is under way is what the next start finds when the run was
// stopped then: the backup's temporary goes, and the user's own files stay.
TEST_F(BackupServiceTest, ABackupStoppedBeforeItIsDoneIsRemovedByTheNextStartAndNothingOfTheUsers) {
    const std::string target = outside("stopped.fhbackup");
    writeFile(target, bytesOf("the user's older backup"));
    // This is the name a simple scheme would give the temporary, so cleaning up by that name would
    // delete the user's file.
    writeFile(target + ".tmp", bytesOf("the user's own file"));
    HeldWorkers held;
    auto writing = service.createBackup("biz-1", "Acme Trading", std::nullopt, secret(goodPassword), target);
    // The two files above and the backup's temporary, which exists before a worker has run.
    ASSERT_EQ(filesIn(elsewhere).size(), 3) << filesIn(elsewhere).join(", ").toStdString();

    UnfinishedFiles::removeLeftovers(temp.folder(), {});
    EXPECT_EQ(filesIn(elsewhere), QStringList({"stopped.fhbackup", "stopped.fhbackup.tmp"}));

    held.letGo();
    // With its temporary gone the backup must fail and leave the older file at the target as it
    // was.
    EXPECT_THROW(awaitTask(std::move(writing)), FileException);
    EXPECT_EQ(filesIn(elsewhere), QStringList({"stopped.fhbackup", "stopped.fhbackup.tmp"}));
    EXPECT_EQ(readFile(target), bytesOf("the user's older backup"));
    EXPECT_EQ(readFile(target + ".tmp"), bytesOf("the user's own file"));
    EXPECT_EQ(filesInFolder(), QStringList({"fernhollow.sqlite"}));
}

TEST_F(BackupServiceTest, ABackupLeavesTheUsersFileNamedLikeItsTemporaryAlone) {
    const std::string target = outside("made.fhbackup");
    writeFile(target + ".tmp", bytesOf("the user's own file"));
    const CreatedBackup created = backup();
    EXPECT_EQ(readFile(target + ".tmp"), bytesOf("the user's own file"));
    EXPECT_EQ(filesIn(elsewhere), QStringList({"made.fhbackup", "made.fhbackup.tmp"}));
    EXPECT_EQ(stage(created.file), created.manifest);
}

// Two programs on two data folders backing up to one file at once: each is done, and
// the file is whole, one of the two backups.
TEST_F(BackupServiceTest, TwoBackupsToOneFileAtOnceLeaveOneWholeBackup) {
    TempDatabase other;
    BackupService otherService{other.db(), other.folder(), clock};
    const std::string target = outside("shared.fhbackup");
    // Held until both backups have made their temporaries, so that the two are under way together.
    HeldWorkers held;
    auto first = service.createBackup("biz-1", "Acme Trading", std::nullopt, secret(goodPassword), target);
    auto second = otherService.createBackup("biz-2", "Bay Traders", std::nullopt, secret(goodPassword), target);
    held.letGo();
    const BackupManifest firstMade = awaitTask(std::move(first));
    const BackupManifest secondMade = awaitTask(std::move(second));

    EXPECT_EQ(filesIn(elsewhere), QStringList({"shared.fhbackup"}));
    // Staging checks the tag and the digest, so a file mixed from both backups would be refused
    // here.
    const BackupManifest staged = stage(readFile(target));
    EXPECT_TRUE(staged == firstMade || staged == secondMade) << staged.businessName;
}

TEST_F(BackupServiceTest, EveryRefusalHasItsMessageAndStagesNothing) {
    const Bytes good = backup().file;
    const Bytes database = ZipArchive(decrypt(good)).read("fernhollow.sqlite", 1u << 30).value();
    // The digest fits the database it is given, so a case gets past the checksum unless it passes
    // other bytes on purpose.
    const auto manifestFor = [](const Bytes& db, int schemaVersion = 2) {
        return BackupManifest{"biz-1", "Acme Trading", {}, schemaVersion, hexSha256(db)}.toJson();
    };
    const auto changed = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        Bytes file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(at));
        return file;
    };
    const auto archiveOf = [&](const Bytes& db, const std::string& manifest) {
        return seal({{"fernhollow.sqlite", db}, {"manifest.json", bytesOf(manifest)}});
    };
    const std::string notBackup = "This file is not a Quillmere backup.";
    const std::string corrupted = "This backup file is corrupted.";
    const std::string wrongPassword = "Wrong password, or the backup file has been damaged.";
    const std::string notValid = "This file is not a valid Quillmere backup.";
    const std::string checksum = "The backup is damaged (checksum mismatch).";
    const std::string notDatabase = "The backup does not contain a valid database.";

    // The files are built by functions run inside the loop, so a failure while forging one is
    // traced to its case. The messages also fix the order of the checks: a newer schema with a
    // wrong digest is reported as a checksum mismatch, so the digest comes first.
    const struct {
        const char* name;
        std::function<Bytes()> file;
        std::string password;
        std::string message;
    } cases[] = {
        {"wrong password", [&] { return good; }, "abcdefgi", wrongPassword},
        {"flipped salt byte", [&] { return changed(12, {static_cast<std::uint8_t>(good[12] ^ 1)}); },
         goodPassword, wrongPassword},
        {"flipped tag byte",
         [&] { return changed(good.size() - 1, {static_cast<std::uint8_t>(good.back() ^ 1)}); }, goodPassword,
         wrongPassword},
        {"iterations 99999",
         [&] {
             // 0x0001869F is 99999, one below the lowest count accepted.
             return changed(5, {0x00, 0x01, 0x86, 0x9F});
         },
         goodPassword, corrupted},
        {"iterations 5000001",
         [&] {
             // 0x004C4B41 is 5000001; a count this high gets the corruption message and is not
             // taken for a wrong password.
             return changed(5, {0x00, 0x4C, 0x4B, 0x41});
         },
         goodPassword, corrupted},
        {"52 bytes", [&] { return Bytes(good.begin(), good.begin() + 52); }, goodPassword, notBackup},
        {"wrong magic", [&] { return changed(4, {'2'}); }, goodPassword, notBackup},
        {"empty file", [] { return Bytes(); }, goodPassword, notBackup},
        {"no manifest",
         [&] {
             return seal({{"fernhollow.sqlite", database}});
         },
         goodPassword, notValid},
        {"no database",
         [&] {
             // The database is there, but under another name, and entries are looked up by name.
             return seal({{"manifest.json", bytesOf(manifestFor(database))}, {"db.sqlite", database}});
         },
         goodPassword, notValid},
        {"manifest that is not JSON", [&] { return archiveOf(database, "{\"business_id\": "); }, goodPassword,
         notValid},
        {"manifest without a digest",
         [&] { return archiveOf(database, R"({"business_id":"b","business_name":"B","schema_version":2})"); },
         goodPassword, notValid},
        {"manifest with a number for a name",
         [&] {
             return archiveOf(database, R"({"business_id":"b","business_name":7,"created_at":)"
                                        R"("2026-01-01T00:00:00.000Z","schema_version":2,"db_sha256":"x"})");
         },
         goodPassword, notValid},
        {"manifest with a date that is none",
         [&] {
             return archiveOf(database, R"({"business_id":"b","business_name":"B","created_at":"soon",)"
                                        R"("schema_version":2,"db_sha256":"x"})");
         },
         goodPassword, notValid},
        {"checksum mismatch", [&] { return archiveOf(database, manifestFor(bytesOf("other"))); },
         goodPassword, checksum},
        {"not a database",
         [&] {
             // The digest matches the junk, so the checksum passes and the check of the database
             // itself has to refuse it.
             const Bytes junk = bytesOf("SQLite format 2 but not really");
             return archiveOf(junk, manifestFor(junk));
         },
         goodPassword, notDatabase},
        {"database of 15 bytes",
         [&] {
             // A SQLite file starts with a 16-byte header string, so 15 bytes cannot hold even
             // that.
             const Bytes cut(database.begin(), database.begin() + 15);
             return archiveOf(cut, manifestFor(cut));
         },
         goodPassword, notDatabase},
        {"another program's database",
         [&] {
             // The user_version of 2 equals the schema version of real books, so the tables have
             // to give it away.
             const Bytes other = databaseOf([](SqliteConnection& db) {
                 db.exec("PRAGMA user_version = 2");
                 db.exec("CREATE TABLE notes(x)");
             });
             return archiveOf(other, manifestFor(other));
         },
         goodPassword, notDatabase},
        {"books without one of their tables",
         [&] {
             const Bytes cut = databaseOf([&](SqliteConnection& db) {
                 db.exec("DROP TABLE accounts");
             }, database);
             return archiveOf(cut, manifestFor(cut));
         },
         goodPassword, notDatabase},
        {"newer schema", [&] { return archiveOf(database, manifestFor(database, 3)); }, goodPassword,
         "This backup was made by a newer version of Quillmere. Please update the app first."},
        {"newer schema and a wrong digest",
         [&] { return archiveOf(database, manifestFor(bytesOf("other"), 3)); }, goodPassword, checksum},
        {"database claiming 4 GiB",
         [&] {
             const Bytes zip =
                 zipOf({{"fernhollow.sqlite", database}, {"manifest.json", bytesOf(manifestFor(database))}});
             // 0xFFFFFFF0 is 16 bytes short of 4 GiB. The real data and the digest are right, so
             // the claimed size alone causes the refusal.
             return awaitTask(BackupService::encrypt(withClaimedSize(zip, "fernhollow.sqlite", 0xFFFFFFF0u),
                                                     secret(goodPassword)));
         },
         goodPassword, checksum},
        {"database inflating over 100 times its compressed size",
         [&] {
             Bytes bomb = database;
             // The padding up to 4 MiB is zeros, which deflate to very little; the digest matches,
             // so the ratio is what is refused.
             bomb.resize(std::size_t{4} << 20);
             return archiveOf(bomb, manifestFor(bomb));
         },
         goodPassword, checksum},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            stage(c.file(), c.password);
            ADD_FAILURE() << "staged";
        } catch (const BackupException& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_EQ(filesInFolder(), QStringList({"fernhollow.sqlite"}));
    }
    try {
        awaitTask(service.stageRestore(outside("gone.fhbackup"), secret(goodPassword), "fernhollow.sqlite"));
        ADD_FAILURE() << "staged a missing file";
    } catch (const BackupException& e) {
        EXPECT_STREQ(e.what(), "Could not read that backup file.");
    }
}

TEST_F(BackupServiceTest, DatabaseAndStagedRestoreAreReadableByTheOwnerOnly) {
    // With this mask a new file would usually come out as 0644, so 0600 shows that the restore
    // sets its own mode. The mask belongs to the whole process and is put back before the checks
    // can end the test.
    const mode_t saved = ::umask(022);
    stage(backup().file);
    ::umask(saved);
    for (const char* name : {"fernhollow.sqlite", "fernhollow.sqlite.restore"}) {
        SCOPED_TRACE(name);
        struct stat info {};
        ASSERT_EQ(::stat((temp.folder() + "/" + name).c_str(), &info), 0);
        // st_mode also holds the file type; 0777 keeps the permission bits.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

// A second, standard implementation of PBKDF2 and AES-GCM reads our files and
// writes files that we read, straight from the documented layout.
class BackupReferenceTest : public BackupServiceTest {
protected:
    static QByteArray runReference(const QStringList& arguments, const std::string& password) {
        QProcess python;
        python.start("python3", QStringList{QUILLMERE_TEST_DATA "/crypto/backup_reference.py"} + arguments);
        // The password goes through standard input and so stays out of the argument list; closing
        // the channel gives the script its end of input.
        python.write(password.data(), static_cast<qint64>(password.size()));
        python.closeWriteChannel();
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return python.readAllStandardOutput();
    }
};

TEST_F(BackupReferenceTest, ReferenceDecryptsOurBackup) {
    const std::string logoPath = temp.folder() + "/logo.png";
    const Bytes logo = bytesOf("\x89PNG and then some");
    writeFile(logoPath, logo);
    const CreatedBackup created = backup(logoPath);
    const std::string backupPath = temp.folder() + "/business.fhbackup";
    writeFile(backupPath, created.file);

    const auto layout = nlohmann::json::parse(
        runReference({"decrypt", QString::fromStdString(backupPath)}, goodPassword).toStdString());
    EXPECT_EQ(layout["iterations"], 310000);
    // 53 is the header of 37 bytes plus the tag of 16.
    EXPECT_EQ(layout["archive_size"], created.file.size() - 53);
    EXPECT_EQ(layout["manifest"], created.manifest.toJson());
    const auto& entries = layout["entries"];
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]["name"], "fernhollow.sqlite");
    EXPECT_EQ(entries[0]["sha256"], created.manifest.dbSha256);
    EXPECT_EQ(entries[1]["name"], "manifest.json");
    EXPECT_EQ(entries[2]["name"], "logo.png");
    EXPECT_EQ(entries[2]["sha256"], hexSha256(logo));
    for (const auto& entry : entries)
        EXPECT_TRUE(entry["deflated"].get<bool>()) << entry["name"];
}

// Made with the lowest iteration count we accept, so the count really is read
// from the header.
TEST_F(BackupReferenceTest, WeDecryptTheReferencesFile) {
    // Not a ZIP archive: decrypt() returns the plain bytes without looking into them.
    const Bytes plain = bytesOf("any archive bytes at all");
    const std::string plainPath = temp.folder() + "/plain.bin", backupPath = temp.folder() + "/ref.fhbackup";
    writeFile(plainPath, plain);
    runReference({"encrypt", QString::fromStdString(plainPath), QString::fromStdString(backupPath), "100000"},
                 goodPassword);
    const Bytes file = readFile(backupPath);
    // Guards the iterators below, which would run past the end of a shorter file.
    ASSERT_GE(file.size(), 9u);
    EXPECT_EQ(Bytes(file.begin() + 5, file.begin() + 9), (Bytes{0x00, 0x01, 0x86, 0xA0}));
    // decrypt() is given no count, so a fixed 310000 would derive another key and fail on the tag.
    EXPECT_EQ(decrypt(file), plain);
}

} // namespace
