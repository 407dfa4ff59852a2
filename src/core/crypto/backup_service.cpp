#include "core/crypto/backup_service.h"

#include "core/crypto/backup_cipher.h"
#include "core/crypto/backup_exception.h"
#include "core/crypto/zip_archive.h"
#include "core/database/app_database.h"
#include "core/database/db_location.h"
#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"
#include "core/utils/worker.h"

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
// Bounds on what a backup's entries may inflate to: far above any business
// database, far below what would exhaust the memory. An entry beyond them, or one
// that inflates to another size than it claims, counts as damaged.
constexpr std::size_t maxDatabaseBytes = std::size_t{2} << 30;
constexpr std::size_t maxManifestBytes = std::size_t{1} << 20;
// A business database compresses far less than this; an entry beyond it is a bomb.
constexpr std::size_t maxCompressionRatio = 100;
constexpr std::size_t minPasswordCharacters = 8;
constexpr char damaged[] = "The backup is damaged (checksum mismatch).";

// A file that must not outlive the operation that made it, whatever way it ends.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : _path(std::move(path)) {}
    ~TemporaryFile() {
        try {
            AppFiles::remove(_path);
        } catch (const FileException&) {
            // Already failing or already removed: the original outcome stands.
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Removes it now, reporting a failure.
    void remove() { AppFiles::remove(_path); }

private:
    std::string _path;
};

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

std::string sha256Hex(const Bytes& bytes) {
    Sha256 sha;
    sha.add(bytes);
    return sha.hex();
}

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
        throw BackupException("This file is not a valid Quillmere backup.");
    const auto json = archive.read(manifestEntry, maxManifestBytes);
    if (!json)
        throw BackupException(damaged);
    return BackupManifest::fromJson(std::string_view(reinterpret_cast<const char*>(json->data()), json->size()));
}

// Inflates the database entry into `sink` while checking it against the manifest;
// throws once the whole entry went through if it does not match, so whoever keeps
// the pieces can drop them.
void extractDatabase(const ZipArchive& archive, const BackupManifest& manifest, const ZipArchive::Sink& sink) {
    Sha256 sha;
    Bytes header;
    const bool whole = archive.extract(databaseEntry, maxDatabaseBytes, maxCompressionRatio,
                                       [&](std::span<const std::uint8_t> piece) {
                                           sha.add(piece);
                                           const std::size_t wanted = std::min(16 - header.size(), piece.size());
                                           header.insert(header.end(), piece.begin(), piece.begin() + wanted);
                                           sink(piece);
                                       });
    if (!whole || sha.hex() != manifest.dbSha256)
        throw BackupException(damaged);
    if (!isSqliteDatabase(header))
        throw BackupException("The backup does not contain a valid database.");
}

} // namespace

BackupService::BackupService(AppDatabase& db, std::string dataFolder, const Clock& clock)
    : _db(db), _dataFolder(std::move(dataFolder)), _clock(clock) {}

QCoro::Task<CreatedBackup> BackupService::createBackup(std::string businessId, std::string businessName,
                                                       std::optional<std::string> logoPath, Secret password) {
    if (characterCount(password) < minPasswordCharacters)
        throw BackupException("Use a backup password of at least 8 characters.");

    const Bytes database = snapshot();
    BackupManifest manifest{
        .businessId = std::move(businessId),
        .businessName = std::move(businessName),
        .createdAt = time_point_cast<microseconds>(_clock.now()),
        .schemaVersion = AppDatabase::schemaVersion,
        .dbSha256 = sha256Hex(database),
    };
    const std::string manifestJson = manifest.toJson();
    std::vector<ZipEntry> entries{{databaseEntry, database}, {manifestEntry, bytesOf(manifestJson)}};
    const std::optional<Bytes> logo = logoPath ? AppFiles::readBytes(*logoPath) : std::nullopt;
    if (logo)
        entries.push_back({"logo" + extensionOf(*logoPath), *logo});

    Bytes archive = ZipArchive::write(entries);
    Bytes file = co_await encrypt(std::move(archive), std::move(password));
    co_return CreatedBackup{std::move(file), std::move(manifest)};
}

QCoro::Task<BackupManifest> BackupService::stageRestore(Bytes backup, Secret password, std::string file) {
    const ZipArchive archive(co_await decrypt(std::move(backup), std::move(password)));
    BackupManifest manifest = manifestOf(archive);
    if (manifest.schemaVersion > AppDatabase::schemaVersion)
        throw BackupException(
            "This backup was made by a newer version of Quillmere. Please update the app first.");
    AppFiles::writeStreamAtomically(DbLocation::pendingRestoreFile(_dataFolder, file),
                                    [&](const AppFiles::Sink& sink) { extractDatabase(archive, manifest, sink); });
    co_return manifest;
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

// A consistent copy of the open database, made through a temporary file in the
// data folder that is gone again before this returns.
Bytes BackupService::snapshot() {
    const auto now = duration_cast<microseconds>(_clock.now().time_since_epoch()).count();
    const std::string path = AppFiles::join(_dataFolder, "snapshot_" + std::to_string(now) + ".tmp");
    TemporaryFile temporary(path);
    AppFiles::createPrivate(path);
    _db.execute("VACUUM INTO ?", {path});
    std::optional<Bytes> copy = AppFiles::readBytes(path);
    if (!copy)
        throw BackupException("Could not read the backup snapshot.");
    temporary.remove();
    return std::move(*copy);
}
