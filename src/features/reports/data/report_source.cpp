/*
 * Runs the calculation that a report key asks for on the ledger, report or stock service and hands
 * the figures to ReportRows, which turns them into finished text. The kind string alone picks the
 * branch. The trial balance, balance sheet and aging reports use just the end date, and the stock
 * report uses no date.
 */
#include "features/reports/data/report_source.h"

#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "features/reports/domain/report_rows.h"

#include <stdexcept>

namespace {

Date dateOf(const QDate& date) {
    return dates::fromYmd(date.year(), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

} // namespace

QString ReportSource::taxLabel() const {
    // Without a session or profile the plain word "Tax" is used, so the title and row labels built
    // from it still read well.
    const auto& session = _app.session().value();
    if (!session || !session->profile)
        return "Tax";
    return QString::fromStdString(session->profile->taxLabel);
}

ReportData ReportSource::load(const ReportKey& key) {
    // Hold the services across the whole computation.
    const auto services = _app.services();
    // ReportRows keeps only a reference to the format, so it must not outlive it.
    const ReportRows rows(services->currencyFormat);
    ReportService& reports = services->reports;
    const Date from = dateOf(key.from);
    const Date to = dateOf(key.to);
    if (key.kind == "trial")
        return rows.trial(services->ledger.trialBalance(to), key.to);
    if (key.kind == "pl")
        return rows.pl(reports.profitAndLoss(from, to), key.from, key.to);
    if (key.kind == "bs")
        return rows.bs(reports.balanceSheet(to), key.to);
    if (key.kind == "equity")
        return rows.equity(reports.equity(from, to), key.from, key.to);
    if (key.kind == "tax")
        return rows.tax(reports.taxReport(from, to), taxLabel(), key.from, key.to);
    if (key.kind == "ar" || key.kind == "ap")
        return rows.aging(reports.aging(to, key.kind == "ar"), key.kind == "ar", key.to);
    if (key.kind == "stock")
        return rows.stock(services->stock.levels());
    // Without a budget id the service is not asked, and the empty optional gives a report with
    // headers but no rows.
    if (key.kind == "budget")
        return rows.budget(key.budgetId ? std::optional(reports.budgetVsActual(key.budgetId->toStdString()))
                                        : std::nullopt);
    // A new kind needs its own branch above, or asking for it ends here.
    throw std::invalid_argument("Unknown report: " + key.kind.toStdString());
}
