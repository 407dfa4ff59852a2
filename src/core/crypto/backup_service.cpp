#include "core/crypto/backup_service.h"

#include "core/crypto/backup_cipher.h"
#include "core/crypto/backup_exception.h"
#include "core/crypto/zip_archive.h"
#include "core/crypto/zip_writer.h"
#include "core/database/app_database.h"
#include "core/database/books_file.h"
#include "core/database/database_exception.h"
#include "core/database/db_location.h"
#include "core/platform/app_files.h"
#include "core/platform/scratch_file.h"
#include "core/platform/unfinished_files.h"
#include "core/utils/format_exception.h"
#include "core/utils/worker.h"

#include <nlohmann/json.hpp>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <span>

namespace {

using namespace std::chrono;

constexpr char databaseEntry[] = "fernhollow.sqlite";
constexpr char manifestEntry[] = "manifest.json";
constexpr std::string_view sqliteHeader = "SQLite format 3";
// The manifest is read whole, so it is bounded far below what would exhaust the
// memory; the database streams to the disk and is bounded by what a backup holds. An
// entry beyond its bound, or one that inflates to another size than it claims, counts
// as damaged.
constexpr std::size_t maxManifestBytes = std::size_t{1} << 20;
// A business database compresses far less than this; an entry beyond it is a bomb.
constexpr std::size_t maxCompressionRatio = 100;
constexpr std::size_t minPasswordCharacters = 8;
constexpr char damaged[] = "The backup is damaged (checksum mismatch).";
constexpr char notValid[] = "This file is not a valid Quillmere backup.";
constexpr char notDatabase[] = "The backup does not contain a valid database.";

// SHA-256 of bytes that come in pieces, as lowercase hex.
class Sha256 {
public:
    Sha256() : _context(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        if (!_context || EVP_DigestInit_ex(_context.get(), EVP_sha256(), nullptr) != 1)
            throw AppException("The encryption library failed.");
    }

    void add(std::span<const std::uint8_t> piece) {
        if (EVP_DigestUpdate(_context.get(), piece.data(), piece.size()) != 1)
            throw AppException("The encryption library failed.");
    }

    std::string hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(_context.get(), digest, &size) != 1)
            throw AppException("The encryption library failed.");
        static constexpr char digits[] = "0123456789abcdef";
        std::string hex;
        for (unsigned int i = 0; i < size; ++i) {
            hex += digits[digest[i] >> 4];
            hex += digits[digest[i] & 0x0F];
        }
        return hex;
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> _context;
};

// Characters of UTF-8 text: every byte that does not continue a sequence.
std::size_t characterCount(const Secret& text) {
    return static_cast<std::size_t>(std::count_if(text.data(), text.data() + text.size(),
                                                  [](unsigned char byte) { return (byte & 0xC0) != 0x80; }));
}

// The file name's extension with its point; none for a name that only starts with one.
std::string extensionOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

// OpenSSL keeps state per thread (error queue, random generator) until the thread
// ends; a pool thread that ran crypto work gives it back at once instead of
// sitting on it while idle.
class ThreadStateRelease {
public:
    ThreadStateRelease() = default;
    ~ThreadStateRelease() { OPENSSL_thread_stop(); }
    ThreadStateRelease(const ThreadStateRelease&) = delete;
    ThreadStateRelease& operator=(const ThreadStateRelease&) = delete;
};

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool isSqliteDatabase(const Bytes& header) {
    return header.size() >= 16 && std::equal(sqliteHeader.begin(), sqliteHeader.end(), header.begin());
}

BackupManifest manifestOf(const ZipArchive& archive) {
    if (!archive.contains(manifestEntry) || !archive.contains(databaseEntry))
        throw BackupException(notValid);
    const auto json = archive.read(manifestEntry, maxManifestBytes);
    if (!json)
        throw BackupException(damaged);
    // A manifest that does not read as one is no backup of ours, whatever the parser says.
    try {
        return BackupManifest::fromJson(std::string_view(reinterpret_cast<const char*>(json->data()), json->size()));
    } catch (const nlohmann::json::exception&) {
        throw BackupException(notValid);
    } catch (const FormatException&) {
        throw BackupException(notValid);
    }
}

// Inflates the database entry into `sink` while checking it against the manifest;
// throws once the whole entry went through if it does not match, so whoever keeps
// the pieces can drop them.
void extractDatabase(const ZipArchive& archive, const BackupManifest& manifest, std::uint64_t limit,
                     const ZipArchive::Sink& sink) {
    Sha256 sha;
    Bytes header;
    const bool whole = archive.extract(databaseEntry, limit, maxCompressionRatio,
                                       [&](std::span<const std::uint8_t> piece) {
                                           sha.add(piece);
                                           const std::size_t wanted = std::min(16 - header.size(), piece.size());
                                           header.insert(header.end(), piece.begin(), piece.begin() + wanted);
                                           sink(piece);
                                       });
    if (!whole || sha.hex() != manifest.dbSha256)
        throw BackupException(damaged);
    if (!isSqliteDatabase(header))
        throw BackupException(notDatabase);
}

void refuseNewerSchema(const BackupManifest& manifest) {
    if (manifest.schemaVersion > AppDatabase::schemaVersion)
        throw BackupException(
            "This backup was made by a newer version of Quillmere. Please update the app first.");
}

// A database that passed the digest may still not be books this program can open
// (another program's database, tables missing); it must never take the books' place.
void refuseOtherFiles(const std::string& database) {
    try {
        BooksFile::check(database);
    } catch (const DatabaseException&) {
        throw BackupException(notDatabase);
    }
}

struct BackupContent {
    ScratchFile database;
    BackupManifest manifest; // everything but the digest, known once the database went through
    std::optional<std::string> logoName;
    std::optional<Bytes> logo;
};

// The archive of the content, encrypted as it is written: the database entry is
// deflated piece by piece and digested on the way, then the manifest follows.
BackupManifest writeBackup(BackupContent& content, const Secret& password, const AppFiles::Sink& sink) {
    BackupCipher::Sealer sealer(password, sink);
    ZipWriter zip([&](std::span<const std::uint8_t> piece) { sealer.add(piece); },
                  content.manifest.createdAt);
    Sha256 sha;
    zip.begin(databaseEntry);
    content.database.readAll([&](std::span<const std::uint8_t> piece) {
        sha.add(piece);
        zip.write(piece);
    });
    zip.end();
    BackupManifest manifest = content.manifest;
    manifest.dbSha256 = sha.hex();
    zip.add(manifestEntry, bytesOf(manifest.toJson()));
    if (content.logo)
        zip.add(*content.logoName, *content.logo);
    zip.finish();
    sealer.finish();
    return manifest;
}

// The backup is decrypted into a nameless file and authenticated whole before any
// of it is read as an archive; the digest is checked before anything the manifest
// claims is believed.
BackupManifest stage(const std::string& backupPath, const Secret& password, const std::string& folder,
                     const std::string& staged, std::uint64_t databaseLimit) {
    ScratchFile plain = ScratchFile::create(folder);
    BackupCipher::openFile(backupPath, password,
                           [&](std::span<const std::uint8_t> piece) { plain.write(piece); });
    const ZipArchive archive(plain.release());
    BackupManifest manifest = manifestOf(archive);
    AppFiles::writeStreamAtomically(
        staged,
        [&](const AppFiles::Sink& sink) {
            extractDatabase(archive, manifest, databaseLimit, sink);
            refuseNewerSchema(manifest);
        },
        &refuseOtherFiles);
    return manifest;
}

} // namespace

BackupService::BackupService(AppDatabase& db, std::string dataFolder, const Clock& clock,
                             std::uint64_t databaseLimit)
    : _db(db), _dataFolder(std::move(dataFolder)), _clock(clock), _databaseLimit(databaseLimit) {}

void BackupService::checkPassword(const Secret& password) {
    if (characterCount(password) < minPasswordCharacters)
        throw BackupException("Use a backup password of at least 8 characters.");
}

QCoro::Task<BackupManifest> BackupService::createBackup(std::string businessId, std::string businessName,
                                                        std::optional<std::string> logoPath, Secret password,
                                                        std::string target) {
    checkPassword(password);
    BackupContent content{
        .database = ScratchFile::takeOver(snapshot()),
        .manifest = {.businessId = std::move(businessId),
                     .businessName = std::move(businessName),
                     .createdAt = time_point_cast<microseconds>(_clock.now()),
                     .schemaVersion = AppDatabase::schemaVersion},
        .logoName = logoPath ? std::optional("logo" + extensionOf(*logoPath)) : std::nullopt,
        .logo = logoPath ? AppFiles::readBytes(*logoPath) : std::nullopt,
    };
    if (content.database.size() > _databaseLimit)
        throw BackupException("The books are too large for a backup file.");
    // Until it is renamed, the backup is written beside the chosen file, out of the data
    // folder, under a name of its own; the note lets the next start remove it if this
    // run is stopped meanwhile.
    const std::string temporary = AppFiles::reserveTemporary(target);
    std::optional<UnfinishedFiles> unfinished;
    try {
        unfinished.emplace(_dataFolder, std::vector{temporary});
    } catch (...) {
        AppFiles::remove(temporary);
        throw;
    }
    auto work = [content = std::move(content), password = std::move(password), temporary,
                 target = std::move(target)]() mutable {
        const ThreadStateRelease release;
        BackupManifest manifest;
        AppFiles::writeStreamThrough(temporary, target, [&](const AppFiles::Sink& sink) {
            manifest = writeBackup(content, password, sink);
        });
        return manifest;
    };
    co_return co_await onWorker(std::move(work));
}

QCoro::Task<BackupManifest> BackupService::stageRestore(std::string backupPath, Secret password,
                                                        std::string file) {
    if (!AppFiles::exists(backupPath))
        throw BackupException("Could not read that backup file.");
    auto work = [backupPath = std::move(backupPath), password = std::move(password), folder = _dataFolder,
                 staged = DbLocation::pendingRestoreFile(_dataFolder, file), limit = _databaseLimit] {
        const ThreadStateRelease release;
        return stage(backupPath, password, folder, staged, limit);
    };
    co_return co_await onWorker(std::move(work));
}

QCoro::Task<Bytes> BackupService::encrypt(Bytes data, Secret password) {
    auto work = [data = std::move(data), password = std::move(password)] {
        const ThreadStateRelease release;
        return BackupCipher::seal(data, password);
    };
    co_return co_await onWorker(std::move(work));
}

QCoro::Task<Bytes> BackupService::decrypt(Bytes backup, Secret password) {
    auto work = [backup = std::move(backup), password = std::move(password)] {
        const ThreadStateRelease release;
        return BackupCipher::open(backup, password);
    };
    co_return co_await onWorker(std::move(work));
}

// A consistent copy of the open database in a private file of the data folder; the
// caller takes it over at once, which removes its name.
std::string BackupService::snapshot() {
    const auto now = duration_cast<microseconds>(_clock.now().time_since_epoch()).count();
    const std::string path = AppFiles::join(_dataFolder, "snapshot_" + std::to_string(now) + ".tmp");
    try {
        AppFiles::createPrivate(path);
        _db.execute("VACUUM INTO ?", {path});
    } catch (...) {
        for (const std::string& file : DbLocation::withSideFiles(path))
            AppFiles::remove(file);
        throw;
    }
    if (!AppFiles::exists(path))
        throw BackupException("Could not read the backup snapshot.");
    return path;
}
