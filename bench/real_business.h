#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/services/contact_service.h"
#include "core/services/document_service.h"
#include "core/services/stock_service.h"
#include "core/sync/number_service.h"

#include <memory>
#include <string>
#include <vector>

// A business shaped like a real one, made through the services the screens call: the
// shipped chart with accounts added up to 40, 220 customers, 30 suppliers and 100 items,
// 40 of them stock-tracked products with enough opening stock for every benchmark.
class RealBusiness {
public:
    static constexpr int kAccounts = 40;
    static constexpr int kCustomers = 220;
    static constexpr int kSuppliers = 30;
    static constexpr int kItems = 100;
    static constexpr int kTrackedItems = 40;

    explicit RealBusiness(const std::string& path);

    AppDatabase& db() { return *_db; }
    LocalStore& store() { return _store; }
    DocumentService& documents() { return _documents; }

    // The `n`th invoice of a steady trade: a stock-tracked product, a service and a line of
    // its own, for a customer and items taken in turn.
    DocumentInput invoice(int n, const Date& issued) const;
    // Posts `count` invoices through the document service, spread evenly over `days` days
    // from `first`, in one unit of work, so that filling costs one commit.
    void postInvoices(int count, const Date& first, int days);

private:
    void addAccounts();
    void addContacts();
    void addItems();

    std::unique_ptr<AppDatabase> _db;
    LocalStore _store;
    AccountService _accounts;
    JournalService _journal;
    StockService _stock;
    NumberService _numbers;
    DocumentService _documents;
    ContactService _contacts;
    std::vector<std::string> _customers;
    std::vector<std::string> _tracked;
    std::vector<std::string> _services;
};
