#pragma once

#include "core/services/seed_service.h"
#include "core/utils/clock.h"

#include <QCoroTask>

#include <string>

// Builds a complete demonstration business in a new database file, on its own connection,
// outside the open business. Adding it to the registry is the caller's part.
class TestCompany {
public:
    TestCompany() = delete;

    // The demonstration business's name, shown the same in the registry and in its profile.
    static constexpr const char* name = "Jacaranda Hardware (TEST)";

    // Creates, seeds and fills the database at the path. The database is closed at the end,
    // also when a step fails; the failure is then passed on unchanged.
    static QCoro::Task<void> populate(std::string path, const Clock& clock = Clock::system(),
                                      SeedService::AssetTextLoader loadAsset = SeedService::shippedAsset);

    // "test-" and the name without " (TEST)", lower case, its words joined by hyphens.
    static std::string businessId();
};
