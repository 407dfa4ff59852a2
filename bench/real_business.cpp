/*
 * Builds a business through the services, then posts invoices against it on request. The
 * constructor seeds the store and adds the rest in one transaction, keeping the ids of customers,
 * tracked products and services in three lists. `invoice` picks from those lists by its number
 * alone, so a number gives the same customer and items each time, and `postInvoices` numbers from
 * 0 on every call.
 */
#include "real_business.h"

#include "core/services/seed_service.h"
#include "core/utils/dates.h"

#include <QCoroTask>

#include <chrono>

RealBusiness::RealBusiness(const std::string& path)
    : _db(AppDatabase::file(path)), _store(*_db), _accounts(_store), _journal(_store, std::nullopt),
      _stock(_store, _accounts, _journal), _numbers(_store, StorageMode::offline),
      _documents(nullptr, _store, _accounts, _journal, _stock, _numbers, std::nullopt, "SZL"),
      _contacts(_store, _accounts, _journal, std::nullopt) {
    // Seeding comes before `addAccounts`, which counts the accounts already present.
    SeedService(_store).seedOfflineBusiness(4, dates::today());
    _db->transaction([&] {
        addAccounts();
        addContacts();
        addItems();
    });
}

void RealBusiness::addAccounts() {
    // With 28 accounts present, 12 are added, coded 6500 to 6610; with 40 or more the loop adds
    // none.
    const int missing = kAccounts - static_cast<int>(_accounts.idsByCode().size());
    for (int i = 0; i < missing; ++i)
        _accounts.ensure(std::to_string(6500 + i * 10), "Expense " + std::to_string(i + 1), "expense", std::nullopt);
}

void RealBusiness::addContacts() {
    for (int i = 0; i < kCustomers; ++i)
        _customers.push_back(_contacts.save({{"type", "customer"},
                                             {"name", "Customer " + std::to_string(i + 1)},
                                             {"email", "buyer" + std::to_string(i + 1) + "@example.com"}})["id"]);
    for (int i = 0; i < kSuppliers; ++i)
        _contacts.save({{"type", "supplier"}, {"name", "Supplier " + std::to_string(i + 1)}});
}

void RealBusiness::addItems() {
    for (int i = 0; i < kItems; ++i) {
        // The first 40 items end in `_tracked`, the other 60 in `_services`. Halving drops the
        // remainder, so i = 5 costs 6 and sells at 15.
        const bool tracked = i < kTrackedItems;
        const Row item = _stock.createItem({{"name", "Item " + std::to_string(i + 1)},
                                            {"kind", tracked ? "product" : "service"},
                                            {"track_stock", tracked ? 1 : 0},
                                            {"unit_price", Money::units(10 + i).toDecimalString()},
                                            {"cost_price", Money::units(4 + i / 2).toDecimalString()}},
                                           tracked ? Qty::units(10'000'000) : Qty(), Money::units(4 + i / 2),
                                           dates::fromYmd(2023, 4, 1));
        (tracked ? _tracked : _services).push_back(item["id"]);
    }
}

DocumentInput RealBusiness::invoice(int n, const Date& issued) const {
    // Step 7 shares no factor with the 40 products, so 40 invoices in a row use each once; step 3
    // over the 60 services repeats after 20. `n` must not be negative.
    const auto pick = [n](const std::vector<std::string>& ids, int step) {
        return ids[static_cast<std::size_t>(n * step) % ids.size()];
    };
    DocumentInput input;
    input.docType = "invoice";
    input.contactId = pick(_customers, 1);
    input.issueDate = issued;
    input.lines = {{pick(_tracked, 7), std::nullopt, "Goods", Qty::units(2), Money::parse("9.99"), "15"},
                   {pick(_services, 3), std::nullopt, "Service", Qty::units(1), Money::parse("25.00"), "15"},
                   {std::nullopt, std::nullopt, "Packing", Qty::parse("0.5"), Money::parse("3.00"), "0"}};
    return input;
}

void RealBusiness::postInvoices(int count, const Date& first, int days) {
    _db->transaction([&] {
        for (int i = 0; i < count; ++i) {
            // Multiplying before the whole-number division spreads the dates: 10 invoices over 365
            // days fall 0, 36, 73 and so on to 328 days after `first`. The product is an int, so
            // `count` times `days` must fit one.
            const Date issued(std::chrono::sys_days(first) + std::chrono::days(i * days / count));
            QCoro::waitFor(_documents.saveAndPost(invoice(i, issued)));
        }
    });
}
