#pragma once

#include "core/database/local_store.h"
#include "core/utils/dates.h"

#include <functional>
#include <string>

// Fills the database of a new business kept on this computer with the shipped chart of
// accounts, number sequences and statutory rates, and opens its first fiscal year.
class SeedService {
public:
    // Gives the whole text of a shipped file named by its path below the project root
    // ("assets/seeds/default_coa.json").
    using AssetTextLoader = std::function<std::string(const std::string& path)>;

    explicit SeedService(LocalStore& store, AssetTextLoader loadAsset = shippedAsset)
        : _store(store), _loadAsset(std::move(loadAsset)) {}

    // Both files are read before anything is written; all rows go in one transaction.
    // The first fiscal year is the one that holds `today`.
    void seedOfflineBusiness(int fiscalYearStartMonth, const Date& today);

    // The open fiscal year that contains `today` when years start in that month.
    static Row firstFiscalYear(const Date& today, int fiscalYearStartMonth);
    // Reads a shipped file from the application's compiled-in resources.
    static std::string shippedAsset(const std::string& path);

private:
    Row loadObject(const std::string& path);
    void seedAccounts(const Row& chart);
    void seedSequences(const Row& chart);
    void seedRates(const Row& defaults);

    LocalStore& _store;
    AssetTextLoader _loadAsset;
};
