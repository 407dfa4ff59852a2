/*
 * Posts a bill, an invoice and a payment into existing books through the application's own
 * services, all working on one LocalStore. The order matters: the bill buys the sheets that the
 * invoice sells, and the payment needs the id of the posted invoice. The books must already hold
 * the items and contacts looked up here by sku and name, and at least one bank account.
 */
#include "tour/large_trade.h"

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/services/document_service.h"
#include "core/services/sample_dates.h"
#include "core/services/stock_service.h"
#include "core/sync/number_service.h"
#include "core/utils/clock.h"
#include "core/utils/json_fields.h"

namespace {

// The value is bound to the placeholder, but the column name becomes part of the SQL text, so pass
// only fixed names for it. A matching row must exist, since the first one found supplies the id.
std::string idWhere(LocalStore& store, const char* table, const char* column, const char* value) {
    return JsonFields::textOrEmpty(
        store.list(table, {.where = std::string(column) + " = ?", .args = {value}}).front(), "id");
}

DocumentInput document(const char* docType, std::string contactId, Date issueDate,
                       std::vector<DocLineInput> lines) {
    DocumentInput input;
    input.docType = docType;
    input.contactId = std::move(contactId);
    input.issueDate = issueDate;
    // An issue date of 1 March, for example, falls due on 31 March.
    input.dueDate = dates::addDays(issueDate, 30);
    input.lines = std::move(lines);
    return input;
}

QCoro::Task<void> trade(LocalStore& store) {
    AccountService accounts(store);
    JournalService journal(store, std::nullopt);
    StockService stock(store, accounts, journal);
    NumberService numbers(store, StorageMode::offline);
    DocumentService documents(nullptr, store, accounts, journal, stock, numbers, std::nullopt, "SZL");
    const SampleDates d(Clock::system().today());
    const std::string sheets = idWhere(store, "items", "sku", "IBR-36");
    const std::string fitting = idWhere(store, "items", "sku", "DEL-01");
    const std::string customer = idWhere(store, "contacts", "name", "Millbank Hardware");

    // 102000 sheets at 123.46 come to 12,592,920.00, a figure of eight digits before the cents.
    DocumentInput bill =
        document("bill", idWhere(store, "contacts", "name", "Summit Steel & Roofing"), d.at(4, 10),
                 {{sheets, std::nullopt, "IBR roofing sheet 3.6m", Qty::parse("102000"),
                   Money::parse("123.46"), "15"}});
    co_await documents.saveAndPost(std::move(bill));
    // The lines come to 370,000.00 and 16,500,000.00, together 16,870,000.00, so the 7,054,821.10
    // paid below leaves a balance open.
    DocumentInput invoice = document(
        "invoice", customer, d.at(3, 28),
        {{sheets, std::nullopt, "IBR roofing sheet 3.6m", Qty::parse("2000"), Money::parse("185.00"), "15"},
         {fitting, std::nullopt, "Roofing of the Millbank warehouse", Qty::parse("1"),
          Money::parse("16500000.00"), "15"}});
    const Row posted = co_await documents.saveAndPost(std::move(invoice));
    PaymentInput payment;
    payment.accountId = JsonFields::textOrEmpty(store.list("bank_accounts").front(), "account_id");
    payment.amount = Money::parse("7054821.10");
    // The whole payment goes to this one invoice, so no part of it stays unallocated.
    payment.allocations = {{JsonFields::textOrEmpty(posted, "id"), payment.amount}};
    payment.contactId = customer;
    payment.paymentDate = d.at(2, 1);
    payment.method = "eft";
    payment.reference = "Millbank ref 42";
    co_await documents.recordPayment(std::move(payment));
}

} // namespace

// The path is taken by value, so the coroutine keeps its own copy while it is suspended.
QCoro::Task<void> addLargeTrade(std::string path) {
    const auto db = AppDatabase::file(path);
    LocalStore store(*db);
    co_await trade(store);
    // The store works on this database until trade has finished, so closing comes last.
    db->close();
}
