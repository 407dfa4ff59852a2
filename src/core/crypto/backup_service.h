#pragma once

#include "core/crypto/backup_manifest.h"
#include "core/crypto/secret.h"
#include "core/utils/bytes.h"
#include "core/utils/clock.h"

#include <QCoroTask>

#include <optional>
#include <string>

class AppDatabase;

struct CreatedBackup {
    Bytes file;
    BackupManifest manifest;
};

// Password-protected backups of a business database, and restores staged beside
// the database file for the next start. The database is only read (its snapshot
// is made on the calling thread); key derivation and encryption run on a worker.
// Every refusal is a BackupException; the service must outlive its tasks.
class BackupService {
public:
    // `dataFolder` is the folder of the business databases: the snapshot is made
    // there, and restores are staged there. The clock stamps backups.
    BackupService(AppDatabase& db, std::string dataFolder, const Clock& clock = Clock::system());

    // The encrypted backup file of the open database with its manifest; the logo
    // goes in when the path is given and the file exists.
    QCoro::Task<CreatedBackup> createBackup(std::string businessId, std::string businessName,
                                            std::optional<std::string> logoPath, Secret password);
    // Checks the backup completely, then stages its database as `file` + ".restore"
    // in the data folder (replacing an earlier one, never half-written); nothing is
    // written unless every check passed.
    QCoro::Task<BackupManifest> stageRestore(Bytes backup, Secret password, std::string file);

    static QCoro::Task<Bytes> encrypt(Bytes data, Secret password);
    static QCoro::Task<Bytes> decrypt(Bytes backup, Secret password);

private:
    Bytes snapshot();

    AppDatabase& _db;
    std::string _dataFolder;
    const Clock& _clock;
};
