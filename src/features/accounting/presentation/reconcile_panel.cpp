/*
 * Holds the working state of a bank reconciliation: the statement date, the uncleared lines read
 * for it and the ids ticked among them. A new date reads the lines again, while a tick or an
 * edited balance only works out the difference afresh. Both go through recalc(), which replaces
 * the chip and decides whether the finish button can be pressed. Finishing saves the balance, date
 * and ticked lines together, then runs the after-write step and calls the close callback.
 */
#include "features/accounting/presentation/reconcile_panel.h"

#include "core/providers/app_context.h"
#include "core/services/bank_service.h"
#include "core/utils/clock.h"
#include "core/utils/json_fields.h"
#include "features/payroll/domain/qt_dates.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/app_table.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/input_filter.h"
#include "shared/widgets/status_chip.h"
#include "shared/widgets/toast_area.h"
#include "shared/widgets/window_resize_watcher.h"

#include <QCheckBox>

#include <algorithm>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString amountText(ScreenContext& screens, Money amount) {
    return QString::fromStdString(screens.app.currencyFormat().format(amount, false));
}

} // namespace

// The id is read from the stored _account, not from the parameter, which has been moved from by
// then. This relies on _account being declared before _id, because members are initialised in
// declaration order.
ReconcilePanel::ReconcilePanel(ScreenContext& screens, Row bankAccount, std::function<void()> onClose,
                               QWidget* parent)
    : QWidget(parent), _screens(screens), _account(std::move(bankAccount)),
      _id(JsonFields::textOrEmpty(_account, "id")), _onClose(std::move(onClose)),
      _date(qt_dates::toQDate(screens.clock.today())) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(buildTitle());
    QLabel* help = styledLabel("Type the closing balance from your bank statement, then tick every line that "
                               "appears on the statement.",
                               TextStyle::bodyMedium);
    help->setWordWrap(true);
    column->addWidget(help);
    column->addWidget(buildFields());

    _nothingLeft = styledLabel("Nothing left to reconcile up to this date.", TextStyle::bodyMedium);
    column->addWidget(_nothingLeft);
    _table = new AppTable<RecLine>(
        {{"",
          [this](const RecLine& line) {
              // The line is copied into the inner lambda, because the reference passed in need not
              // outlive this call.
              return cellWidget([this, line] {
                  auto* box = new QCheckBox;
                  // The tick is set before the signal is connected; the other way round, building
                  // a box for a ticked line would call toggle() and untick it.
                  box->setChecked(_ticked.contains(line.lineId));
                  connect(box, &QCheckBox::toggled, this, [this, id = line.lineId] { toggle(id); });
                  return box;
              });
          },
          1},
         {"Date", [](const RecLine& line) { return cellText(fmtDate(line.entryDate)); }, 2},
         {"Number", [](const RecLine& line) { return cellText(QString::fromStdString(line.entryNumber)); }, 2},
         {"Description", [](const RecLine& line) { return cellText(QString::fromStdString(line.memo)); }, 5},
         {"Money in",
          [this](const RecLine& line) {
              // The sign of the amount picks the column: 50 shows as 50 under money in, -50 shows
              // as 50 under money out, and zero leaves both cells empty.
              if (line.amount <= Money())
                  return cellText("", {.right = true});
              return cellText(amountText(_screens, line.amount), {.color = AppColors::green, .right = true});
          },
          2, true},
         {"Money out",
          [this](const RecLine& line) {
              if (line.amount >= Money())
                  return cellText("", {.right = true});
              return cellText(amountText(_screens, -line.amount), {.color = AppColors::red, .right = true});
          },
          2, true}},
        {}, [this](const RecLine& line) {
            toggle(line.lineId);
            // The check boxes follow the ticks only when they are built again.
            _table->setRows(_shown);
        });
    _table->setFitToRows(true);
    column->addWidget(_table);

    _chipRow = new QBoxLayout(QBoxLayout::LeftToRight);
    _chipRow->setSpacing(12);
    // On a phone the difference and the button stand one under the other.
    new WindowResizeWatcher(this, [this] {
        _chipRow->setDirection(Breakpoints::isPhone(this) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    });
    _chipRow->addStretch(1);
    _finish = actionButton("Finish reconciliation", "check");
    connect(_finish, &QPushButton::clicked, this, [this] { finish(); });
    _chipRow->addWidget(_finish);
    column->addLayout(_chipRow);
    // Under the button whose press it answers, so its coming moves nothing above it.
    _errorBanner = new ErrorBanner("");
    _errorBanner->hide();
    column->addWidget(_errorBanner);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new AppCard(body, 20));
    // This has to come last: load() fills the table, replaces the chip, sets the button's state
    // and may show the banner, so all of them must exist.
    load();
}

QWidget* ReconcilePanel::buildTitle() {
    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(styledLabel("Reconcile " + QString::fromStdString(JsonFields::textOrEmpty(_account, "name")),
                               TextStyle::titleMedium),
                   1);
    auto* close = new QPushButton;
    close->setProperty("kind", "icon");
    close->setIcon(icon("close", AppColors::slate));
    close->setToolTip("Close");
    connect(close, &QPushButton::clicked, this, [this] { _onClose(); });
    row->addWidget(close);
    return title;
}

QWidget* ReconcilePanel::buildFields() {
    auto* fields = new QWidget;
    auto* flow = new FlowLayout(fields, 12, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    _dateField = new DateField(
        "Statement date", _date,
        [this](std::optional<QDate> chosen) {
            if (chosen)
                setStatementDate(*chosen);
        },
        false, _screens.clock);
    _dateField->setFixedWidth(190);
    flow->addWidget(_dateField);
    _balance = appField("Statement closing balance",
                        {.formatters = moneyFormatters(),
                         .keyboard = Keyboard::decimal,
                         .onChanged = [this](const QString&) { recalc(); },
                         .prefix = QString::fromStdString(_screens.app.currencyFormat().currency().symbol()) + " "});
    _balance->setFixedWidth(220);
    flow->addWidget(_balance);
    return fields;
}

// Stores the date before loading, since load() takes it from _date. The field is set too, so that
// a call from code and a pick in the field end in the same state.
void ReconcilePanel::setStatementDate(const QDate& date) {
    _date = date;
    _dateField->setValue(date);
    load();
}

// A failed read returns early, leaving the previous lines and ticks in place with the message in
// the banner.
void ReconcilePanel::load() {
    try {
        _shown = _screens.app.bankService().uncleared(_id, qt_dates::toDate(_date));
    } catch (const std::exception& error) {
        showError(cleanError(error));
        return;
    }
    // Ticks are kept across a change of date only for lines that are still listed. With a and b
    // ticked, an earlier date that lists only a drops b, and going back to the later date shows b
    // unticked.
    std::erase_if(_ticked, [this](const std::string& id) {
        return std::none_of(_shown.begin(), _shown.end(), [&id](const RecLine& line) { return line.lineId == id; });
    });
    showLines();
    recalc();
}

void ReconcilePanel::showLines() {
    _nothingLeft->setVisible(_shown.empty());
    _table->setVisible(!_shown.empty());
    _table->setRows(_shown);
}

// erase() returns how many ids it removed, so zero means the line was not ticked and is added now.
// The set holds an id at most once, which makes two calls cancel out.
void ReconcilePanel::toggle(const std::string& lineId) {
    if (!_ticked.erase(lineId))
        _ticked.insert(lineId);
    recalc();
}

// An empty field counts as a balance of zero, so the panel opens with a difference already worked
// out. Text that is not an amount gives none, which recalc() and finish() treat as nothing to work
// with.
std::optional<Money> ReconcilePanel::typedBalance() const {
    const QString text = _balance->text().trimmed();
    if (text.isEmpty())
        return Money();
    return Money::tryParse(text.toStdString());
}

// Walks the shown lines, not the set of ids, so the result holds whole lines in table order and
// can't include one that isn't listed.
std::vector<RecLine> ReconcilePanel::tickedLines() const {
    std::vector<RecLine> ticked;
    for (const RecLine& line : _shown)
        if (_ticked.contains(line.lineId))
            ticked.push_back(line);
    return ticked;
}

void ReconcilePanel::recalc() {
    const std::optional<Money> balance = typedBalance();
    if (balance) {
        try {
            _difference = _screens.app.bankService().difference(_id, *balance, tickedLines());
        } catch (const std::exception& error) {
            showError(cleanError(error));
        }
    }
    // The old chip is deleted once control returns to the event loop, and the pointer is cleared
    // at once so that chip() doesn't hand out a widget about to go.
    if (_chip)
        _chip->deleteLater();
    _chip = nullptr;
    if (balance) {
        _chip = _difference.isZero()
                    ? new StatusChip("Your books agree with the statement", AppColors::green)
                    : new StatusChip("Still unexplained: " +
                                         QString::fromStdString(_screens.app.currencyFormat().format(_difference)),
                                     AppColors::amber);
        // Index 0 puts the chip ahead of the stretch, which keeps the button at the far end of the
        // row.
        _chipRow->insertWidget(0, _chip);
    }
    _finish->setEnabled(balance && _difference.isZero());
}

void ReconcilePanel::showError(const QString& text) {
    _errorBanner->setText(text);
    _errorBanner->show();
}

void ReconcilePanel::finish() {
    const std::optional<Money> balance = typedBalance();
    if (!balance)
        return;
    // A problem with a typed date stops here with its message, before anything is saved. The date
    // and the ticked lines are read after this step, so the save uses their values as they stand
    // then.
    if (const std::optional<QString> problem = takeTypedDates(this)) {
        showError(*problem);
        return;
    }
    try {
        _screens.app.bankService().save(_id, *balance, qt_dates::toDate(_date), tickedLines());
    } catch (const std::exception& error) {
        showError(cleanError(error));
        return;
    }
    _screens.app.afterWrite();
    toast(this, "Reconciliation saved. Your books agree with the bank.");
    // The callback runs last, so nothing here touches the panel after its owner has been told to
    // close it.
    _onClose();
}
