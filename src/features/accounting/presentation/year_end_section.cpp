/*
 * Lists the fiscal years and offers to close those that are still open. Each open row gets a
 * button, which stays disabled until the year's last day. Pressing it works out the year's result,
 * asks for confirmation and only then calls the year-end service. A failure at either step is
 * shown as a toast and ends the run without the after-write step.
 */
#include "features/accounting/presentation/year_end_section.h"

#include "core/data_providers/app_lists.h"
#include "core/providers/app_context.h"
#include "core/services/year_end_service.h"
#include "core/utils/clock.h"
#include "core/utils/json_fields.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/provided_table.h"
#include "shared/widgets/toast_area.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString textOf(const Row& row, const char* key) { return QString::fromStdString(JsonFields::textOrEmpty(row, key)); }

// A missing status reads as empty text, so such a year counts as open.
bool isClosed(const Row& year) { return JsonFields::textOrEmpty(year, "status") == "closed"; }

} // namespace

YearEndSection::YearEndSection(ScreenContext& screens, QWidget* parent)
    : QWidget(parent), _screens(screens) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new InfoBanner("Closing a year moves its profit or loss into Retained Earnings, locks those "
                                     "dates so nothing can be changed by accident, and starts the next year with "
                                     "income and expenses at zero.",
                                     AppColors::sky, "info"));
    column->addWidget(new ProvidedTable(
        _screens.app.lists().fiscalYears(),
        {{"Year", [](const Row& y) { return cellText(textOf(y, "name"), {.bold = true}); }, 3},
         {"From", [](const Row& y) { return cellText(fmtDate(JsonFields::text(y, "start_date"))); }, 2},
         {"To", [](const Row& y) { return cellText(fmtDate(JsonFields::text(y, "end_date"))); }, 2},
         {"Status",
          [](const Row& y) {
              return isClosed(y) ? cellChip({"Closed", AppColors::slate}) : cellChip({"Open", AppColors::green});
          },
          2},
         {"",
          [this](const Row& y) {
              return isClosed(y) ? cellText("") : cellWidget([this, y] { return actionOf(y); }, true);
          },
          3, true}},
        {}, new EmptyState("event_available", "No financial years found")));
    column->addStretch(1);
}

// For an end date of 31 December, 30 December gives false and 31 December gives true. A date that
// can't be parsed gives false, so its row shows the disabled button.
bool YearEndSection::mayClose(const std::string& endDate, const Date& today) {
    const auto end = dates::parse(endDate);
    return end && today >= *end;
}

QWidget* YearEndSection::actionOf(const Row& year) {
    if (!mayClose(JsonFields::textOrEmpty(year, "end_date"), _screens.clock.today())) {
        QPushButton* waiting = actionButton("Not ended yet");
        waiting->setEnabled(false);
        return waiting;
    }
    QPushButton* button = actionButton("Close this year");
    // The row is copied into the handler, which runs long after the reference given to actionOf()
    // may have gone.
    connect(button, &QPushButton::clicked, this, [this, year] { close(year); });
    return button;
}

// The row is taken by value because the coroutine still reads its id after the wait for the
// dialog, when a reference might dangle.
QCoro::Task<void> YearEndSection::close(Row year) {
    // The section can be destroyed while the dialog is open. The guarded pointer then turns null,
    // and the code after the wait uses it and the locals instead of members.
    QPointer<YearEndSection> self(this);
    AppContext& app = _screens.app;
    const QString name = textOf(year, "name");
    QString message;
    try {
        // The result is worked out before the dialog so that the user sees what will be moved. The
        // word carries the sign and the figure is absolute: a net of -1200 reads as a loss of
        // 1200.
        const Money net = app.reportService()
                              .profitAndLoss(dates::parseStored(JsonFields::textOrEmpty(year, "start_date")),
                                             dates::parseStored(JsonFields::textOrEmpty(year, "end_date")))
                              .netProfit();
        message = QString(net.isNegative() ? "Loss" : "Profit") + " for the year: " +
                  QString::fromStdString(app.currencyFormat().format(net.abs())) +
                  ".\n\nThis is moved to Retained Earnings and the year is locked. Back up your data first if "
                  "you are unsure.";
    } catch (const std::exception& error) {
        toast(this, cleanError(error), true);
        co_return;
    }
    const bool confirmed = co_await confirmDialog(this, "Close the year", message, "Close " + name + "?", true);
    // The guard is tested before anything else is done, so a section that has gone closes no year
    // even if the user agreed.
    if (!self || !confirmed)
        co_return;
    try {
        app.yearEndService().close(JsonFields::textOrEmpty(year, "id"));
    } catch (const std::exception& error) {
        toast(self, cleanError(error), true);
        co_return;
    }
    app.afterWrite();
    toast(self, name + " is closed.");
}
