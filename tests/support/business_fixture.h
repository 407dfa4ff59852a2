#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/accounting/ledger_repository.h"
#include "core/services/document_service.h"
#include "core/services/seed_service.h"
#include "core/services/stock_service.h"
#include "core/sync/number_service.h"

#include "support/temp_database.h"

#include <string>

// A business kept on this computer, seeded with the shipped chart (fiscal year from
// April), with the ledger, stock, numbering and document services over it.
class BusinessFixture {
public:
    BusinessFixture() { SeedService(store()).seedOfflineBusiness(4, dates::today()); }

    LocalStore& store() { return temp.store(); }
    std::string accountId(const std::string& code) { return accounts.idByCode(code); }
    std::string contact(const std::string& type, const std::string& name) {
        return store().save("contacts", {{"type", type}, {"name", name}})["id"];
    }

    TempDatabase temp;
    AccountService accounts{temp.store()};
    JournalService journal{temp.store(), std::string("user-1")};
    LedgerRepository ledger{temp.store()};
    StockService stock{temp.store(), accounts, journal};
    NumberService numbers{temp.store(), StorageMode::offline};
    DocumentService documents{nullptr, temp.store(),          accounts, journal, stock,
                              numbers, std::string("user-1"), "SZL"};
};
