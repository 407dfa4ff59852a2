#pragma once

#include "core/crypto/backup_manifest.h"
#include "core/crypto/secret.h"
#include "core/utils/bytes.h"
#include "core/utils/clock.h"

#include <QCoroTask>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

class AppDatabase;

// Password-protected backups of a business database, and restores staged beside
// the database file for the next start. Both stream between files, so no size of
// books needs more than a few pieces of memory. The database is only read (its
// snapshot is made on the calling thread); key derivation, compression and
// encryption run on a worker. Every refusal is a BackupException; the service must
// outlive its tasks.
class BackupService {
public:
    // The largest database a backup holds, as an entry of a ZIP file without its
    // 64-bit extension; restores take every database up to the same size.
    static constexpr std::uint64_t maxDatabaseBytes = std::numeric_limits<std::uint32_t>::max();

    // `dataFolder` is the folder of the business databases: the snapshot is made
    // there, and restores are staged there. The clock stamps backups.
    BackupService(AppDatabase& db, std::string dataFolder, const Clock& clock = Clock::system(),
                  std::uint64_t databaseLimit = maxDatabaseBytes);

    // Refuses a password too short for a backup.
    static void checkPassword(const Secret& password);

    // Writes the encrypted backup of the open database to `target` (replacing a file
    // there, never half-written) and gives its manifest; the logo goes in when the
    // path is given and the file exists. Books beyond the limit are refused before
    // anything is written.
    QCoro::Task<BackupManifest> createBackup(std::string businessId, std::string businessName,
                                             std::optional<std::string> logoPath, Secret password,
                                             std::string target);
    // Checks the backup file completely, then stages its database as `file` +
    // ".restore" in the data folder (replacing an earlier one, never half-written);
    // nothing is written unless every check passed.
    QCoro::Task<BackupManifest> stageRestore(std::string backupPath, Secret password, std::string file);

    static QCoro::Task<Bytes> encrypt(Bytes data, Secret password);
    static QCoro::Task<Bytes> decrypt(Bytes backup, Secret password);

private:
    std::string snapshot();

    AppDatabase& _db;
    std::string _dataFolder;
    const Clock& _clock;
    std::uint64_t _databaseLimit;
};
