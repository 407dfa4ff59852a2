#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/database/local_store.h"
#include "core/payroll/leave_service.h"
#include "core/payroll/payroll_service.h"
#include "core/services/bank_service.h"
#include "core/services/budget_service.h"
#include "core/services/contact_service.h"
#include "core/services/document_service.h"
#include "core/services/sample_dates.h"
#include "core/services/stock_service.h"
#include "core/utils/clock.h"

#include <QCoroTask>

#include <map>
#include <string>

// Fills a business once with the demonstration records of a small hardware shop, written
// through the same services as the screens use, so they pass every rule user data passes.
class SampleDataService {
public:
    SampleDataService(LocalStore& store, AccountService& accounts, JournalService& journal,
                      StockService& stock, DocumentService& documents, ContactService& contacts,
                      BankService& banks, BudgetService& budgets, PayrollService& payroll,
                      LeaveService& leave, std::string taxRate, const Clock& clock = Clock::system());

    // Steps already done stay written when a later one fails; the business counts as
    // loaded only after the last one.
    QCoro::Task<void> load();
    bool alreadyLoaded();

private:
    // What the steps hand on to later ones, by the sample's own names ("C1", "P1", "EMP-0002").
    struct Written {
        SampleDates dates;
        std::string rate;
        std::string bank;
        std::string cash;
        std::map<std::string, std::string> ids;
    };

    void addBank(Written& done);
    void addContacts(Written& done);
    void addItems(Written& done);
    void addOpeningStock(const Written& done);
    // Invoices, bills, payments, the credit note and the quotation, in the order they happened.
    QCoro::Task<void> addDocuments(const Written& done);
    DocLineInput line(const Written& done, const std::string& item, const std::string& description,
                      const char* quantity, const char* unitPrice) const;
    DocumentInput document(const Written& done, const std::string& docType, const std::string& contact,
                           Date issueDate, std::optional<int> dueDays, std::vector<DocLineInput> lines,
                           std::optional<std::string> notes = std::nullopt) const;
    PaymentInput payment(const Written& done, const std::string& contact, bool incoming, const Row& document,
                         Money amount, Date date, const std::string& reference) const;
    void countStock(const Written& done);
    void postRunningCosts(const Written& done);
    void postTransfer(const std::string& memo, const Date& date, const std::string& debitAccountId,
                      const std::string& creditAccountId, Money amount, const std::string& sourceType);
    void addPayrollSettings(Written& done);
    void addEmployees(Written& done);
    void runPayroll(const Written& done);
    void addLeave(const Written& done);
    void addTimesheets(const Written& done);
    void addBudget();

    LocalStore& _store;
    AccountService& _accounts;
    JournalService& _journal;
    StockService& _stock;
    DocumentService& _documents;
    ContactService& _contacts;
    BankService& _banks;
    BudgetService& _budgets;
    PayrollService& _payroll;
    LeaveService& _leave;
    std::string _taxRate;
    const Clock& _clock;
};
