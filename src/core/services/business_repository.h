#pragma once

#include "core/database/local_store.h"
#include "core/database/storage_mode.h"
#include "core/services/business_profile.h"

#include <QCoroTask>

#include <optional>
#include <string>

class ApiClient;

// Reads and writes the one business profile of a business database, keeps the
// logo's copy in the data folder and, online, sends both to the server. A change
// that could not be sent is marked "business_dirty" and sent before a later sync.
class BusinessRepository {
public:
    struct UpdateResult {
        BusinessProfile profile;
        bool syncedToServer = false;
    };

    // The client is needed only online. Logo copies live in `dataFolder`.
    BusinessRepository(LocalStore& store, StorageMode mode, ApiClient* api, std::string dataFolder);

    std::optional<BusinessProfile> load();
    // Inserts or updates the row by id; no sync bookkeeping, no activity record.
    void saveLocal(const BusinessProfile& profile);
    // Saves and records the edited profile (with a copy of a newly chosen logo) and,
    // online, sends it.
    QCoro::Task<UpdateResult> update(BusinessProfile profile, std::optional<std::string> newLogo,
                                     std::optional<std::string> userId);
    QCoro::Task<void> pushIfDirty();
    // The server's logo written as "logo_" + id + ".png"; none when there is none.
    QCoro::Task<std::optional<std::string>> downloadLogo(std::string businessId);
    // Copies a chosen logo into the data folder, replacing the business's older logos.
    std::string copyLogo(const std::string& source, const std::string& businessId);

private:
    std::string logoPath(const std::string& businessId, const std::string& extension) const;

    LocalStore& _store;
    StorageMode _mode;
    ApiClient* _api;
    std::string _dataFolder;
};
