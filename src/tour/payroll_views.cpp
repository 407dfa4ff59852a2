/*
 * Brings the payroll page into the states to be pictured by working it much as a user would:
 * choosing a tab, clicking a run, pressing buttons. The views share one starting page and differ
 * in their stage, which is either a plain function or a lambda built by a helper such as tab or
 * run. Stages build on one another, so paying salaries first opens and approves a run. The settle
 * calls between steps let the page catch up before the next widget is looked for.
 */
#include "tour/payroll_views.h"

#include "features/payroll/presentation/pay_run_screen.h"
#include "features/payroll/presentation/pay_runs_tab.h"
#include "features/payroll/presentation/payroll_screen.h"
#include "features/payroll/presentation/payslip_dialog.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/provided_table.h"
#include "shared/widgets/section_tabs.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using Books = TourWorld::Books;

void chooseTab(QWidget* window, const QString& id) {
    if (auto* screen = window->findChild<PayrollScreen*>())
        screen->selectSection(id);
    settle();
}

// The id is captured by value because the stage runs after this function has returned.
ScreenshotTour::Stage tab(QString id) {
    return [id](QWidget* window) { chooseTab(window, id); };
}

// Opens the pay run whose status is `status` from the list.
void openRun(QWidget* window, const QString& status) {
    auto* runs = window->findChild<PayRunsTab*>();
    if (!runs)
        return;
    // The rows are read once, just below, so they must have loaded by then; with an empty list
    // nothing is clicked.
    settle(200);
    AppTable<Row>* table = runs->table()->table();
    for (std::size_t i = 0; i < table->rows().size(); ++i) {
        if (QString::fromStdString(table->rows()[i].value("status", "")) != status)
            continue;
        QTableView* view = table->tableView();
        // Emitting the signal runs the handlers a real click would, with no mouse position to work
        // out. The index into rows() serves as the view's row, so both must be in the same order.
        emit view->clicked(view->model()->index(static_cast<int>(i), 0));
        // Where several runs share the status, the first in the list is opened.
        break;
    }
    settle(300);
}

ScreenshotTour::Stage run(QString status) {
    return [status](QWidget* window) { openRun(window, status); };
}

// Approves the calculated run through its own buttons.
void openApprovedRun(QWidget* window) {
    openRun(window, "calculated");
    // In Qt button text a doubled ampersand stands for one visible ampersand, so this button reads
    // "Approve & lock".
    clickButton(window, "Approve && lock");
    settle(300);
    clickButton(window, "Approve");
    settle(400);
}

// The approved run's dialog for paying the salaries, with a date it cannot read refused.
void markSalariesPaid(QWidget* window, bool refused) {
    openApprovedRun(window);
    clickButton(window, "Mark salaries as paid");
    settle(300);
    // With no modal dialog open, the cast gives null, date stays null and the stage ends without
    // typing anything.
    auto* dialog = qobject_cast<FormDialog*>(QApplication::activeModalWidget());
    auto* date = dialog ? dialog->findChild<DateField*>() : nullptr;
    if (!refused || !date)
        return;
    // February has no 31st, so the text has the form of a date but names no day.
    date->lineEdit()->setText("31 Feb 2026");
    dialog->saveButton()->click();
    settle(200);
}

// A tab's dialog, opened by its button.
ScreenshotTour::Stage tabDialog(QString id, QString button) {
    return [id, button](QWidget* window) {
        chooseTab(window, id);
        // pressing returns a stage, which is called at once; the tab is chosen first so that its
        // button is there to press.
        pressing(button)(window);
    };
}

void openFirstPayslip(QWidget* window) {
    openRun(window, "calculated");
    auto* screen = window->findChild<PayRunScreen*>();
    // The payslip's id comes from the loaded run, so without data or payslips the stage stops at
    // the run itself.
    if (!screen || !screen->detail().data || screen->detail().data->payslips.empty())
        return;
    // This is a copy, so it stays valid whatever opening the payslip does to the screen's list.
    const Row first = screen->detail().data->payslips.front();
    screen->openPayslip(first.value("id", ""));
    settle(300);
}

void openRateDialog(QWidget* window) {
    chooseTab(window, "setup");
    // The text must match exactly, so a button such as "Add hours" is passed over. Only the first
    // match is pressed, which keeps a second "Add" from opening another dialog.
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == "Add") {
            button->click();
            break;
        }
    settle(300);
}

} // namespace

void addPayrollViews(ScreenshotTour& tour) {
    const auto payroll = TourWorld::at(Books::testCompany, "/payroll");
    tour.add("payroll-runs", payroll);
    tour.addStaged("payroll-employees", payroll, tab("employees"));
    tour.addStaged("payroll-leave", payroll, tab("leave"));
    tour.addStaged("payroll-timesheets", payroll, tab("time"));
    tour.addStaged("payroll-remittances", payroll, tab("remit"));
    tour.addStaged("payroll-setup", payroll, tab("setup"));
    tour.addStaged("payroll-run-calculated", payroll, run("calculated"));
    tour.addStaged("payroll-run-paid", payroll, run("paid"));
    tour.addStaged("payroll-run-approved", payroll, openApprovedRun);
    tour.addStaged("payroll-payslip", payroll, openFirstPayslip);
    tour.addStaged("payroll-rate-dialog", payroll, openRateDialog);
    tour.addStaged("payroll-new-run", payroll, pressing("New pay run"));
    tour.addStaged("payroll-add-employee", payroll, tabDialog("employees", "Add an employee"));
    tour.addStaged("payroll-new-leave", payroll, tabDialog("leave", "New leave request"));
    tour.addStaged("payroll-add-hours", payroll, tabDialog("time", "Add hours"));
    tour.addStaged("payroll-remittance-paid", payroll, tabDialog("remit", "Mark as paid"));
    tour.addStaged("payroll-approve", payroll, [](QWidget* window) {
        openRun(window, "calculated");
        pressing("Approve && lock")(window);
    });
    tour.addStaged("payroll-cancel-run", payroll, [](QWidget* window) {
        openRun(window, "calculated");
        pressing("Cancel pay run")(window);
    });
    // The button belongs to the payslip, so it is looked for in the active dialog and not in the
    // page's window.
    tour.addStaged("payroll-payslip-allowance", payroll, [](QWidget* window) {
        openFirstPayslip(window);
        if (QWidget* payslip = QApplication::activeModalWidget())
            pressing("Add allowance / extra pay")(payslip);
    });
    tour.addStaged("payroll-mark-paid", payroll, [](QWidget* window) { markSalariesPaid(window, false); });
    tour.addStaged("payroll-mark-paid-refused", payroll, [](QWidget* window) { markSalariesPaid(window, true); });
}
