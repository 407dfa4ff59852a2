/*
 * Takes pay runs through their screen from draft to paid and checks the buttons, messages,
 * payslips, exported files and books on the way. The fixture swaps the statutory rates for a small
 * set of its own, and OwnRates repeats the calculation apart from the program, so expected pay
 * does not come from the code under test. Employees are added before the run is worked out,
 * because payslips are made at that step. The screens load and save in the background, so the
 * helpers wait for a visible result before a test goes on.
 */
#include "core/accounting/ledger_repository.h"
#include "core/platform/app_files.h"
#include "features/payroll/presentation/pay_run_screen.h"
#include "features/payroll/presentation/payroll_screen.h"
#include "features/payroll/presentation/payslip_dialog.h"
#include "features/payroll/presentation/remittances_tab.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/search_picker.h"
#include "support/keyboard.h"
#include "support/pdf_file.h"
#include "ui/features/payroll/payroll_fixture.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The test's own rates: two bands, a rebate and ENPF with a ceiling.
struct OwnRates {
    // Band top and rebate are yearly amounts, the ENPF ceiling is monthly and the rates are
    // percentages. They have to stay equal to what openOwnBooks() stores, or the expected pay no
    // longer matches.
    double bandTop = 60000, lowRate = 10, highRate = 25, rebate = 1200;
    double enpfPercent = 5, ceiling = 1000;

    // Rounds instead of cutting off, because a product such as 9123.45 * 100 can land just below
    // the whole number in floating point.
    static long long cents(double units) { return std::llround(units * 100); }

    // Taxes twelve months' pay through both bands, takes off the rebate and gives a twelfth. For
    // 4,000 a month: 48,000 a year, 10% is 4,800, less 1,200 is 3,600, so 300.00 a month. For
    // 9,123.45: 109,481.40 a year gives 6,000 + 12,370.35 - 1,200 = 17,170.35, so 1,430.86 a
    // month.
    long long payeCents(double monthlyGross) const {
        const double yearly = monthlyGross * 12;
        const double tax = std::min(yearly, bandTop) * lowRate / 100 + std::max(0.0, yearly - bandTop) * highRate / 100;
        // Tax below the rebate counts as zero, not as a refund. Rounding comes once, at the end,
        // so no error builds up between the steps.
        return std::llround(std::max(0.0, tax - rebate) * 100 / 12);
    }
    // Amount times percent is already in cents: pay of 4,000 is held at the ceiling of 1,000, and
    // 1,000 * 5 = 5,000 cents, or 50.00.
    long long enpfCents(double monthlyGross) const { return std::llround(std::min(monthlyGross, ceiling) * enpfPercent); }
};

class PayRunScreenTest : public PayrollFixture {
protected:
    // An empty business whose statutory rates are replaced by the test's own.
    void openOwnBooks() {
        openEmptyBusiness();
        // The rates that come with the business go first, so that the calculation does not find
        // two sets side by side.
        for (const Row& rate : live("statutory_rates"))
            store().softDelete("statutory_rates", rate["id"]);
        auto add = [&](Row rate) {
            // A start date well before December 2026, so the rates are in force for the run's
            // period.
            rate["effective_from"] = "2020-01-01";
            store().save("statutory_rates", rate);
        };
        add({{"kind", "paye_bracket"}, {"band_from", "0"}, {"band_to", "60000"}, {"rate", "10"}});
        // Without a band_to the band has no upper end and takes all pay above 60,000 a year.
        add({{"kind", "paye_bracket"}, {"band_from", "60000"}, {"rate", "25"}});
        add({{"kind", "paye_rebate"}, {"fixed_amount", "1200"}});
        add({{"kind", "enpf_employee"}, {"rate", "5"}});
        add({{"kind", "enpf_employer"}, {"rate", "5"}});
        add({{"kind", "enpf_ceiling"}, {"fixed_amount", "1000"}});
    }

    // Other tests rely on this period: the payslip must print "1 Dec 2026 - 31 Dec 2026" and its
    // file name ends in 2026-12-31.
    std::string draftRun() {
        return context->payrollService().createRun(dates::fromYmd(2026, 12, 1), dates::fromYmd(2026, 12, 31),
                                                   dates::fromYmd(2026, 12, 31))["id"];
    }

    PayRunScreen* openRun(const std::string& id) {
        auto* screen = show(new PayRunScreen(screens(), QString::fromStdString(id)));
        waitUntil([&] { return !screen->detail().isLoading(); });
        settle();
        return screen;
    }

    // Gives the texts in the order of this list, not in the order on the screen, so expected lists
    // have to be written in the same order. A button whose text is not listed here goes unnoticed.
    QStringList actions(PayRunScreen* screen) {
        QStringList shown;
        for (const char* text : {"Work out the pay", "Recalculate", "Approve & lock", "Mark salaries as paid",
                                 "PAYE schedule (CSV)", "ENPF schedule (CSV)", "Cancel pay run"})
            if (QPushButton* button = findButton(screen->body(), text); button && button->isVisibleTo(screen))
                shown.append(text);
        return shown;
    }

    // The open kit dialog (a confirmation or the payslip), if any.
    AppDialog* appDialog() {
        // A FormDialog is an AppDialog too and is skipped, otherwise an open form could be taken
        // for the confirmation.
        for (QWidget* top : QApplication::topLevelWidgets())
            for (AppDialog* dialog : top->findChildren<AppDialog*>())
                if (dialog->isVisible() && !qobject_cast<FormDialog*>(dialog))
                    return dialog;
        return nullptr;
    }

    // Answers the confirmation that is open and gives its message.
    QString answer(bool yes) {
        waitUntil([&] { return appDialog() != nullptr; });
        AppDialog* dialog = appDialog();
        // EXPECT instead of ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that gives a QString. The check below then leaves with an empty message.
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return {};
        // The message is known by its opening words, so a confirmation worded differently gives an
        // empty text. It is read before the click, while the dialog is still there.
        QString message;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text().startsWith("The payslips") || label->text().startsWith("This posts"))
                message = label->text();
        click(yes ? dialog->confirmButton() : dialog->cancelButton());
        settle();
        return message;
    }

    void waitForActions(PayRunScreen* screen, const QStringList& expected) {
        // Waits for the whole list to match, for at most 3,000 ms; the comparison after it then
        // prints both lists if they still differ.
        waitUntil([&] { return actions(screen) == expected; }, 3000);
        EXPECT_EQ(actions(screen), expected);
    }
};

TEST_F(PayRunScreenTest, OffersTheActionsOfEachStatusWithTheirTexts) {
    openOwnBooks();
    addEmployee("EMP-0001", "Lwazi", "4000.00");
    const std::string id = draftRun();
    PayRunScreen* screen = openRun(id);
    EXPECT_EQ(actions(screen), (QStringList{"Work out the pay", "Cancel pay run"}));
    EXPECT_TRUE(hasText(screen, "Click \"Work out the pay\" to create a payslip for every working employee."));

    click(findButton(screen->body(), "Work out the pay"));
    EXPECT_EQ(waitForToast(screen), "Pay worked out.");
    waitForActions(screen, {"Recalculate", "Approve & lock", "PAYE schedule (CSV)", "ENPF schedule (CSV)",
                            "Cancel pay run"});

    // Both confirmations are declined, and the run must stay as it was: the status read from the
    // store below is still "calculated".
    screen->cancelRun();
    EXPECT_EQ(answer(false), "The payslips are removed.");
    screen->approve();
    EXPECT_TRUE(answer(false).startsWith("This posts the salaries, PAYE and ENPF to your books"));
    EXPECT_EQ(store().find("pay_runs", id)->at("status"), "calculated");

    screen->approve();
    answer(true);
    // Once approved, the run can no longer be recalculated or approved again, and paying the
    // salaries takes that place.
    waitForActions(screen, {"Mark salaries as paid", "PAYE schedule (CSV)", "ENPF schedule (CSV)", "Cancel pay run"});
    EXPECT_EQ(toastText(screen), "Approved and posted to your books.");
    screen->cancelRun();
    // The same action now warns of more, since approval has put entries into the books that
    // cancelling has to reverse.
    EXPECT_EQ(answer(false), "The payslips are removed and the entries in your books are reversed.");
}

// After working out the pay the focus is on the approval, after approving on the salary
// payment: the next Tab or Return goes on with the run, not back at the menu.
TEST_F(PayRunScreenTest, AfterEachStepTheFocusIsOnTheNextOne) {
    openOwnBooks();
    addEmployee("EMP-0001", "Lwazi", "4000.00");
    PayRunScreen* screen = openRun(draftRun());
    // Key presses go to the active window, so it has to be made active before the first one.
    keyboard::activate(screen);
    QPushButton* workOut = findButton(screen->body(), "Work out the pay");
    workOut->setFocus(Qt::TabFocusReason);
    keyboard::press(Qt::Key_Return);
    waitForActions(screen, {"Recalculate", "Approve & lock", "PAYE schedule (CSV)", "ENPF schedule (CSV)",
                            "Cancel pay run"});
    EXPECT_EQ(keyboard::focused(), findButton(screen->body(), "Approve & lock"));

    // No button is clicked or focused here: Return reaches the approval just because the step
    // before left the focus on it.
    keyboard::press(Qt::Key_Return);
    answer(true);
    waitForActions(screen, {"Mark salaries as paid", "PAYE schedule (CSV)", "ENPF schedule (CSV)", "Cancel pay run"});
    keyboard::activate(screen); // the window the confirmation went from is active again
    EXPECT_EQ(keyboard::focused(), findButton(screen->body(), "Mark salaries as paid"));
}

TEST_F(PayRunScreenTest, AFailingActionShowsTheServiceMessageAsARedToast) {
    openOwnBooks();
    const std::string id = draftRun();
    PayRunScreen* screen = openRun(id);
    // No employee was added, so this gives a worked-out run with no payslips. It is done through
    // the service, not the button, so the open page has to pick up the change by itself after
    // afterWrite().
    context->payrollService().calculate(id);
    context->afterWrite();
    waitUntil([&] { return actions(screen).contains("Approve & lock"); });
    EXPECT_TRUE(hasText(screen, "No payslips"));
    EXPECT_FALSE(actions(screen).contains("PAYE schedule (CSV)"));
    screen->approve();
    // The button is offered even for an empty run; the refusal comes from the service after the
    // confirmation, and its message has to reach the user.
    answer(true);
    EXPECT_EQ(waitForToast(screen), "There are no payslips in this pay run.");
    EXPECT_EQ(ToastArea::of(screen).current()->background(), QColor(0xEF, 0x44, 0x44));
}

TEST_F(PayRunScreenTest, ARunThatIsGoneSaysSo) {
    openOwnBooks();
    PayRunScreen* screen = openRun("no-such-run");
    // For an unknown id the banner is the page's whole body, not a part of it.
    EXPECT_TRUE(qobject_cast<ErrorBanner*>(screen->body()));
    EXPECT_EQ(static_cast<ErrorBanner*>(screen->body())->text(), "This pay run no longer exists.");
}

TEST_F(PayRunScreenTest, PayslipAdjustmentsNamedLikeACalculatedLineRemoveOnlyTheAdjustment) {
    openOwnBooks();
    addEmployee("EMP-0001", "Lwazi", "4000.00");
    // A deduction type with the same name as the calculated tax line: removing by name instead of
    // by line would take the wrong one or both.
    store().save("deduction_types", {{"name", "PAYE"}, {"is_pre_tax", 0}, {"calc_type", "fixed"}, {"default_amount", "0"}});
    const std::string id = draftRun();
    context->payrollService().calculate(id);
    PayRunScreen* screen = openRun(id);
    const std::string slip = screen->detail().data->payslips.at(0)["id"];
    screen->openPayslip(slip);
    waitUntil([&] { return appDialog() != nullptr; });
    auto* dialog = qobject_cast<PayslipDialog*>(appDialog());
    ASSERT_NE(dialog, nullptr);

    // false asks for a deduction, true for an allowance. The type's default amount is 0, which the
    // form shows as an empty field instead of a zero to be deleted first.
    dialog->add(false);
    FormDialog* form = waitForDialog();
    ASSERT_NE(form, nullptr);
    AppField* amount = fieldLabelled<AppField>(form, "Amount");
    EXPECT_EQ(amount->text(), "");
    type(amount, "25.00");
    click(form->saveButton());
    // The payslip starts with four calculated lines, so the adjustment makes five, and removing it
    // brings back four.
    waitUntil([&] { return dialog->lines().size() == 5; });
    QList<QPushButton*> removers;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->toolTip() == "Remove")
            removers.append(button);
    ASSERT_EQ(removers.size(), 2);
    // The last Remove button belongs to the line just added.
    click(removers.last());
    waitUntil([&] { return dialog->lines().size() == 4; });
    // Calculated lines have no type_id, so a null in each remaining line shows that the adjustment
    // is the one that went.
    for (const Row& line : dialog->lines())
        EXPECT_TRUE(line["type_id"].is_null());
    // Checks the stored lines as well as the dialog: exactly one PAYE line is left, the calculated
    // one.
    const Rows lines = context->payrollService().payslipLines(slip);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const Row& l) { return l["label"] == "PAYE"; }), 1);
    dialog->reject();
}

TEST_F(PayRunScreenTest, PayslipPdfLeavesOutAMissingTinAndNamesTheFileByPeriodEnd) {
    openOwnBooks();
    addEmployee("EMP-0001", "Lwazi", "4000.00");
    const std::string id = draftRun();
    context->payrollService().calculate(id);
    PayRunScreen* screen = openRun(id);
    screen->openPayslip(screen->detail().data->payslips.at(0)["id"]);
    waitUntil([&] { return appDialog() != nullptr; });
    auto* dialog = qobject_cast<PayslipDialog*>(appDialog());
    ASSERT_NE(dialog, nullptr);
    const QString path = QDir::temp().filePath("quillmere-payslip-test.pdf");
    // The answer to the file dialog is set beforehand, because pdf() asks for a place to save
    // while it runs.
    dialogs.saveAnswer = path.toStdString();
    awaitTask(dialog->pdf());
    ASSERT_EQ(dialogs.suggestedNames.size(), 1u);
    EXPECT_EQ(dialogs.suggestedNames[0], "Payslip Lwazi Test 2026-12-31.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const PdfFile pdf(std::vector<unsigned char>(bytes.begin(), bytes.end()), path);
    const std::string text = pdf.text();
    EXPECT_NE(text.find("(EMP-0001)"), std::string::npos) << text;
    EXPECT_NE(text.find("1 Dec 2026 - 31 Dec 2026"), std::string::npos) << text;
    // The label itself has to be missing, not just the number after it.
    EXPECT_EQ(text.find("TIN "), std::string::npos);
    EXPECT_NE(text.find("Gross pay"), std::string::npos);
    dialog->reject();
}

TEST_F(PayRunScreenTest, AddingWithoutTypesNamesWhatToAddFirst) {
    openOwnBooks();
    addEmployee("EMP-0001", "Lwazi", "4000.00");
    const std::string id = draftRun();
    context->payrollService().calculate(id);
    PayRunScreen* screen = openRun(id);
    screen->openPayslip(screen->detail().data->payslips.at(0)["id"]);
    waitUntil([&] { return appDialog() != nullptr; });
    auto* dialog = qobject_cast<PayslipDialog*>(appDialog());
    ASSERT_NE(dialog, nullptr);
    dialog->add(true);
    // The toast is looked for on the payslip dialog, which is where the user is, and no form may
    // open behind it.
    EXPECT_EQ(waitForToast(dialog), "Add allowance types first under Payroll > Setup & rates.");
    EXPECT_EQ(formDialog(), nullptr);
    dialog->reject();
}

TEST_F(PayRunScreenTest, ThePayrollFromTwoNewEmployeesToPaidPayeAndEnpfAddsUp) {
    openOwnBooks();
    const OwnRates own;
    auto* payroll = show(new PayrollScreen(screens()));
    payroll->selectSection("employees");
    settle();
    // The two salaries reach different bands: 4,000 is 48,000 a year, below the band top of
    // 60,000, while 9,123.45 is 109,481.40 and runs into the higher one. Both are above the ENPF
    // ceiling.
    for (const auto& [first, salary] : {std::pair{"Lwazi", "4000"}, std::pair{"Zodwa", "9123.45"}}) {
        payroll->openEmployee(std::nullopt);
        FormDialog* dialog = waitForDialog();
        ASSERT_NE(dialog, nullptr);
        type(fieldLabelled<AppField>(dialog, "First name"), first);
        type(fieldLabelled<AppField>(dialog, "Last name"), "Dlamini");
        type(fieldLabelled<AppField>(dialog, "Basic salary (per pay period)"), salary);
        click(dialog->saveButton());
        // The form has to be closed before the next round, or waitForDialog() could find the old
        // one.
        waitUntil([&] { return formDialog() == nullptr; });
    }
    payroll->selectSection("runs");
    settle();
    click(findButton(payroll, "New pay run"));
    FormDialog* newRun = waitForDialog();
    ASSERT_NE(newRun, nullptr);
    click(newRun->saveButton());
    ASSERT_TRUE(waitUntil([&] { return !seams.visited.isEmpty(); }));
    // The new run's id is the last part of the route the screen asked for. The fixture just
    // records that route, so the test opens the run itself.
    const std::string id = seams.visited.last().section('/', -1).toStdString();

    PayRunScreen* screen = openRun(id);
    click(findButton(screen->body(), "Work out the pay"));
    waitForActions(screen, {"Recalculate", "Approve & lock", "PAYE schedule (CSV)", "ENPF schedule (CSV)",
                            "Cancel pay run"});
    const Rows slips = screen->detail().data->payslips;
    ASSERT_EQ(slips.size(), 2u);
    // Worked through, Lwazi gets 4,000.00 - 300.00 - 50.00 = 3,650.00 and Zodwa 9,123.45 -
    // 1,430.86 - 50.00 = 7,642.59. Amounts are compared in whole cents, so a difference of one
    // cent fails.
    for (const Row& slip : slips) {
        const double gross = std::stod(slip["gross"].get<std::string>());
        const long long paye = own.payeCents(gross), enpf = own.enpfCents(gross);
        EXPECT_EQ(Money::parse(slip["paye"]).count(), paye) << slip["first_name"];
        EXPECT_EQ(Money::parse(slip["enpf_employee"]).count(), enpf);
        EXPECT_EQ(Money::parse(slip["net_pay"]).count(), OwnRates::cents(gross) - paye - enpf);
    }

    screen->approve();
    answer(true);
    waitForActions(screen, {"Mark salaries as paid", "PAYE schedule (CSV)", "ENPF schedule (CSV)", "Cancel pay run"});
    click(findButton(screen->body(), "Mark salaries as paid"));
    FormDialog* paid = waitForDialog();
    ASSERT_NE(paid, nullptr);
    click(paid->saveButton());
    waitUntil([&] { return store().find("pay_runs", id)->at("status") == "paid"; });

    QTemporaryDir folder;
    for (bool paye : {true, false}) {
        const std::string path = folder.filePath(paye ? "paye.csv" : "enpf.csv").toStdString();
        dialogs.saveAnswer = path;
        awaitTask(screen->saveSchedule(paye));
        // Python's csv module reads the file as an outside program would, so a quoting error shows
        // up as a wrong row count. Three rows are the heading and the two employees. The test
        // needs python3 on the path.
        QProcess python;
        python.start("python3", {"-c", "import csv,sys; rows=list(csv.reader(open(sys.argv[1], newline=''))); "
                                       "print(len(rows))",
                                 QString::fromStdString(path)});
        ASSERT_TRUE(python.waitForFinished(10000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        EXPECT_EQ(python.readAllStandardOutput().trimmed(), "3");
    }
    // The PAYE schedule is saved first in the loop, so its suggested name is the first recorded.
    EXPECT_EQ(dialogs.suggestedNames.front(), "PAYE schedule 1 Dec 2026 - 31 Dec 2026.csv");

    payroll = show(new PayrollScreen(screens()));
    payroll->selectSection("remit");
    auto* remit = qobject_cast<RemittancesTab*>(payroll->content());
    ASSERT_NE(remit, nullptr);
    // Approval leaves two amounts to pay over; the banner is built later than the rows are stored,
    // so both are waited for.
    ASSERT_TRUE(waitUntil([&] { return live("statutory_remittances").size() == 2 && remit->banner(); }));
    EXPECT_TRUE(remit->banner()->text().startsWith("You still need to pay over "));
    // The rows are read once, before the first payment, so marking one as paid does not disturb
    // the loop.
    for (const Row& remittance : live("statutory_remittances")) {
        remit->pay(remittance);
        FormDialog* payOver = waitForDialog();
        ASSERT_NE(payOver, nullptr);
        click(payOver->saveButton());
        waitUntil([&] { return formDialog() == nullptr; });
    }
    // Reads the rows again, since those in the loop above date from before the payments.
    for (const Row& remittance : live("statutory_remittances"))
        EXPECT_EQ(remittance["status"], "paid");
    EXPECT_TRUE(waitUntil([&] { return remit->banner()->text().startsWith("Nothing is waiting"); }));
    // The date in 2100 takes in all the entries. Salaries, deductions, wage payments and
    // remittances together must leave debits equal to credits.
    EXPECT_TRUE(context->ledgerRepository().trialBalance(dates::fromYmd(2100, 1, 1)).balanced());
}

} // namespace
