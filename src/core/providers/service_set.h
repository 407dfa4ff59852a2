#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/accounting/ledger_repository.h"
#include "core/network/remote_posting.h"
#include "core/payroll/leave_service.h"
#include "core/payroll/payroll_service.h"
#include "core/services/bank_service.h"
#include "core/services/budget_service.h"
#include "core/services/contact_service.h"
#include "core/services/document_service.h"
#include "core/services/report_service.h"
#include "core/services/stock_service.h"
#include "core/services/year_end_service.h"
#include "core/session/app_session.h"
#include "core/sync/number_service.h"
#include "core/utils/currency_format.h"

#include <chrono>
#include <memory>
#include <optional>

class OpenBusiness;

// Every service of the open business, built for one session value. The services keep
// no state of their own, so the set is simply built again for each new session or
// business; it keeps the business it was built over alive.
class ServiceSet {
public:
    ServiceSet(std::shared_ptr<OpenBusiness> business, const std::optional<AppSession>& session,
               std::chrono::milliseconds syncPollInterval, const Clock& clock);
    ServiceSet(const ServiceSet&) = delete;
    ServiceSet& operator=(const ServiceSet&) = delete;

private:
    std::shared_ptr<OpenBusiness> _business;

public:
    AccountService accounts;
    JournalService journal;
    ContactService contacts;
    StockService stock;
    PayrollService payroll;
    CurrencyFormat currencyFormat;
    ReportService reports;
    BankService bank;
    LedgerRepository ledger;
    NumberService numbers;
    // Only for an online business: posting, payments and voids then go to the server.
    std::unique_ptr<RemotePosting> remotePosting;
    DocumentService documents;
    BudgetService budgets;
    YearEndService yearEnd;
    LeaveService leave;
};
