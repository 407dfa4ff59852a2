#include "features/payroll/presentation/payslip_dialog.h"

#include "core/data_providers/loaded_list.h"
#include "core/money/money.h"
#include "core/export/pdf_service.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/utils/validators.h"
#include "features/payroll/domain/payroll_lists.h"
#include "features/payroll/domain/payroll_text.h"
#include "core/export/pdf_business_of.h"
#include "features/payroll/domain/row_text.h"
#include "core/export/file_export.h"
#include "core/utils/clock.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/bare_box.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/column_scroll_area.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/form.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/money_field_options.h"
#include "shared/widgets/toast.h"
#include "shared/widgets/toast_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The amount a type offers: its usual amount, or nothing for exactly "0".
QString usualAmount(const Row& type) {
    const QString amount = row_text::of(type, "default_amount");
    return amount == "0" ? QString() : amount;
}

} // namespace

PayslipDialog::PayslipDialog(QWidget* context, ScreenContext& screens, PayrollLists& lists, std::string runId,
                             std::string payslipId)
    : AppDialog(context, "Payslip", "Close"), _screens(screens), _lists(lists), _runId(std::move(runId)),
      _payslipId(std::move(payslipId)), _content(new QWidget), _contentLayout(new QVBoxLayout(_content)) {
    _contentLayout->setContentsMargins(0, 0, 0, 0);
    _contentLayout->setSpacing(0);
    auto* scroll = new ColumnScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(_content);
    scroll->setFixedWidth(Breakpoints::fit(context, 560, Breakpoints::isPhone(context) ? 72 : 128));
    setBody(scroll);
    QPushButton* print = cancelButton();
    setButtonText(print, "PDF / Print");
    print->setIcon(icon("picture_as_pdf", AppColors::indigo, 18));
    disconnect(print, &QPushButton::clicked, this, &QDialog::reject);
    connect(print, &QPushButton::clicked, this, [this] { pdf(); });
    connect(confirmButton(), &QPushButton::clicked, this, &QDialog::accept);
    load();
}

void PayslipDialog::load() {
    AppContext& app = _screens.app;
    _payslip = app.localStore().find("payslips", _payslipId);
    if (!_payslip) {
        reject();
        return;
    }
    // Gone rows still give the name and the period.
    _run = app.localStore().find("pay_runs", _runId, true).value_or(Row::object());
    _employee = app.localStore().find("employees", row_text::of(*_payslip, "employee_id").toStdString(), true)
                    .value_or(Row::object());
    _lines = app.payrollService().payslipLines(_payslipId);
    const QString title = "Payslip: " + row_text::employeeName(_employee);
    setTitle(title);
    rebuild();
}

bool PayslipDialog::editable() const {
    const QString status = row_text::of(_run, "status");
    return status == "draft" || status == "calculated";
}

std::vector<RRowLite> PayslipDialog::rows() const {
    return _payslip ? payslipRows(*_payslip, _lines, _screens.app.currencyFormat()) : std::vector<RRowLite>();
}

void PayslipDialog::rebuild() {
    while (QLayoutItem* item = _contentLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _contentLayout->addWidget(styledLabel(payroll_text::period(_run), TextStyle::bodySmall));
    _contentLayout->addSpacing(12);
    for (const RRowLite& row : rows())
        _contentLayout->addWidget(rowWidget(row));
    if (editable()) {
        _contentLayout->addSpacing(14);
        QPushButton* allowance = actionButton("Add allowance / extra pay", "add", "outlined");
        QPushButton* deduction = actionButton("Add deduction", "remove", "outlined");
        connect(allowance, &QPushButton::clicked, this, [this] { add(true); });
        connect(deduction, &QPushButton::clicked, this, [this] { add(false); });
        // The two buttons wrap under each other where the dialog is narrow.
        auto* buttons = new QWidget;
        auto* layout = new FlowLayout(buttons, 10, 10);
        layout->addWidget(allowance);
        layout->addWidget(deduction);
        _contentLayout->addWidget(buttons);
    }
    _contentLayout->addStretch(1);
    // New rows show, and count in the layout, once the event loop turns: the dialog then
    // asks the scroll area anew for their height and grows to take them in.
    QTimer::singleShot(0, this, [this] {
        _contentLayout->activate();
        if (auto* scroll = findChild<ColumnScrollArea*>())
            scroll->updateGeometry();
        fitToContent();
    });
}

QWidget* PayslipDialog::rowWidget(const RRowLite& row) {
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    if (row.heading) {
        layout->setContentsMargins(0, 12, 0, 4);
        layout->addWidget(styledLabel(row.label.toUpper(), TextStyle::label));
        return widget;
    }
    layout->setContentsMargins(0, 3, 0, 3);
    QLabel* label = styledLabel(row.label, TextStyle::bodyMedium);
    QLabel* value = styledLabel(row.value, TextStyle::bodyMedium);
    label->setStyleSheet(row.total ? "font-weight: 800;" : "font-weight: 400;");
    value->setStyleSheet(row.total ? "font-weight: 800;" : "font-weight: 500;");
    layout->addWidget(label, 1);
    layout->addWidget(value);
    if (!editable())
        return widget;
    auto* slot = new QWidget;
    slot->setFixedWidth(36);
    auto* slotLayout = new QHBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    const bool removable = std::any_of(_lines.begin(), _lines.end(), [&](const Row& line) {
        return !row_text::of(line, "type_id").isEmpty() && row_text::of(line, "label") == row.label;
    });
    if (removable) {
        QPushButton* remove = iconButton("close", "Remove", 18);
        const QString label = row.label;
        connect(remove, &QPushButton::clicked, this, [this, label] { this->remove(label.toStdString()); });
        slotLayout->addWidget(remove);
    }
    layout->addWidget(slot);
    return widget;
}

QCoro::Task<> PayslipDialog::remove(std::string label) {
    QPointer<PayslipDialog> self(this);
    const auto line = std::find_if(_lines.begin(), _lines.end(), [&](const Row& l) {
        return !row_text::of(l, "type_id").isEmpty() && row_text::of(l, "label").toStdString() == label;
    });
    if (line == _lines.end())
        co_return;
    try {
        _screens.app.payrollService().removeAdjustment(row_text::id(*line));
    } catch (const std::exception& error) {
        toast(this, cleanError(error), true);
        co_return;
    }
    _screens.app.afterWrite();
    if (self)
        load();
}

QCoro::Task<> PayslipDialog::add(bool earning) {
    QPointer<PayslipDialog> self(this);
    const Rows types = co_await loadedList(earning ? _lists.earningTypes() : _lists.deductionTypes());
    if (!self)
        co_return;
    if (types.empty()) {
        toast(this, QString("Add ") + (earning ? "allowance" : "deduction") +
                        " types first under Payroll > Setup & rates.", true);
        co_return;
    }
    auto chosen = std::make_shared<std::string>(row_text::id(types.front()));
    auto* content = new QWidget;
    auto* form = new Form(content);
    AppFieldOptions amountOptions = moneyFieldOptions(_screens.app.currencyFormat(), usualAmount(types.front()));
    amountOptions.autofocus = true;
    amountOptions.validator = validatorOf([](const auto& value) { return Validators::money(value); });
    amountOptions.form = form;
    AppField* amount = appField("Amount", amountOptions);
    std::vector<std::pair<QString, std::string>> items;
    for (const Row& type : types)
        items.emplace_back(row_text::of(type, "name"), row_text::id(type));
    AppDropdown* what = appDropdown<std::string>(earning ? "What for" : "Deduction", *chosen, std::move(items),
                                                 [chosen, types, amount](const std::string& id) {
                                                     *chosen = id;
                                                     for (const Row& type : types)
                                                         if (row_text::id(type) == id)
                                                             amount->setText(usualAmount(type));
                                                 });
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(what);
    layout->addWidget(amount);
    AppContext& app = _screens.app;
    const std::string payslipId = _payslipId;
    SaveAction save = [&app, payslipId, amount, earning, chosen]() -> QCoro::Task<void> {
        app.payrollService().addAdjustment(payslipId, Money::parse(amount->text().toStdString()), earning, *chosen);
        co_return;
    };
    FormDialogOptions options{.form = form};
    const bool saved = co_await showFormDialog(this, earning ? "Add an allowance or extra pay" : "Add a deduction",
                                               content, std::move(save), std::move(options));
    if (!saved)
        co_return;
    app.afterWrite();
    if (self)
        load();
}

QCoro::Task<> PayslipDialog::pdf() {
    QPointer<PayslipDialog> self(this);
    const std::optional<AppSession>& session = _screens.app.session().value();
    if (!session || !session->profile || !_payslip)
        co_return;
    const PdfBusiness business = pdfBusinessOf(*session->profile);
    std::vector<std::vector<std::string>> table;
    std::vector<int> bold;
    for (const RRowLite& row : rows()) {
        if (row.heading || row.total)
            bold.push_back(static_cast<int>(table.size()));
        table.push_back({row.label.toStdString(), row.value.toStdString()});
    }
    const QString name = row_text::employeeName(_employee);
    QString subtitle = name + "  (" + row_text::of(_employee, "employee_no") + ")  |  " + payroll_text::period(_run);
    const QString tin = row_text::of(_employee, "tin").trimmed();
    if (!tin.isEmpty())
        subtitle += "  |  TIN " + tin;
    const std::string fileName =
        payroll_text::safeFileName(("Payslip " + name + " " + row_text::of(_run, "period_end") + ".pdf").toStdString());
    const std::vector<int> flex{6, 2};
    const std::vector<std::string> headers{"Description", "Amount"};
    const std::set<int> right{1};
    try {
        const std::string subtitleText = subtitle.toStdString();
        const std::string title = "Payslip";
        std::vector<unsigned char> bytes = co_await PdfService::table(business, bold, flex, headers, right, table,
                                                                       subtitleText, title, _screens.clock);
        if (!self)
            co_return;
        const QPointer<QObject> context(self.data());
        const std::string extension = "pdf";
        co_await _screens.files.save(context, std::move(bytes), extension, fileName);
    } catch (const std::exception& error) {
        if (self)
            toast(this, cleanError(error), true);
    }
}

QCoro::Task<> showPayslipDialog(QWidget* context, ScreenContext& screens, PayrollLists& lists, std::string runId,
                                std::string payslipId) {
    QPointer<AppDialog> dialog = new PayslipDialog(context, screens, lists, std::move(runId), std::move(payslipId));
    if (!static_cast<PayslipDialog*>(dialog.data())->loaded()) {
        dialog->deleteLater();
        co_return;
    }
    co_await AppDialog::run(dialog);
}
