/*
 * Keeps one line of the editor in step: an EditorLine comes in, is shown in pickers and fields,
 * and line() hands back what they hold now. A change in a field first redoes the row's own total
 * and then calls _onChanged, so the owner is told once the row is up to date. Picking a product
 * fills the fields from the lists in _choices, which is held by reference and must outlive the
 * row. The constructor makes the widgets but places none of them: arrange() must be called with
 * the window width before they stand in a layout, and again when that width changes.
 */
#include "features/sales/presentation/document_line_row.h"

#include "core/utils/json_fields.h"
#include "features/sales/domain/editor_checks.h"
#include "features/sales/domain/running_totals.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/search_picker.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int gap = 10;
// The picker's value for a line without a product. pickItem() turns it back into an unset _itemId,
// so it is not kept as an id.
const std::string typeYourOwn = "-";

QString textOf(const Row& row, const char* key) {
    return QString::fromStdString(JsonFields::textOrEmpty(row, key));
}

// A number counts as set when it is not zero, a text only when it is exactly "1". So 1 and "1"
// give true, while 0, "0" and null give false.
bool flag(const Row& row, const char* key) {
    const auto& value = JsonFields::field(row, key);
    return value.is_number() ? value.get<double>() != 0 : value == "1";
}

} // namespace

// The ids are set before the body runs because buildProductPicker() reads _itemId for its first
// selection. refreshTotal() reads the four fields and writes to _total, so it has to wait until
// all of them exist. The account picker and the stock note are made for a bill only; on other
// types both stay null.
DocumentLineRow::DocumentLineRow(const LineChoices& choices, EditorLine line, std::function<void()> onChanged,
                                 std::function<void(DocumentLineRow*)> onRemove, QWidget* parent)
    : QWidget(parent), _choices(choices), _itemId(line.itemId), _accountId(line.accountId),
      _onChanged(std::move(onChanged)) {
    buildProductPicker();
    _description = appField("Description", {.text = line.description, .onChanged = [this](const QString&) {
                                                refreshTotal();
                                                _onChanged();
                                            }});
    _description->setParent(this);
    _qty = numberField("Qty", line.qty);
    _price = numberField("Price", line.price);
    _tax = numberField(_choices.taxLabel + " %", line.tax);
    _remove = new QPushButton(this);
    _remove->setProperty("kind", "icon");
    _remove->setIcon(icon("close", AppColors::slate, 20));
    _remove->setToolTip("Remove this line");
    // The row does not take itself away: it passes its own pointer to the owner, which keeps the
    // list of rows.
    connect(_remove, &QPushButton::clicked, this, [this, onRemove = std::move(onRemove)] { onRemove(this); });
    _totalCaption = styledLabel("Line total  ", TextStyle::bodyMedium, this);
    _total = styledLabel("", TextStyle::titleMedium, this);
    _total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (_choices.type == "bill") {
        buildAccountPicker();
        _stockNote = styledLabel("This adds to your stock and its average cost.", TextStyle::bodySmall, this);
    }
    refreshTotal();
    showBillExtras();
}

AppField* DocumentLineRow::numberField(const QString& label, const QString& text) {
    AppField* field = appField(label, {.text = text,
                                       .formatters = moneyFormatters(),
                                       .keyboard = Keyboard::decimal,
                                       .onChanged = [this](const QString&) {
                                           refreshTotal();
                                           _onChanged();
                                       }});
    // The row must own the field itself, because arrange() deletes and remakes the layouts while
    // the widgets live on.
    field->setParent(this);
    return field;
}

void DocumentLineRow::buildProductPicker() {
    const bool showStock = _choices.type == "invoice" || _choices.type == "credit_note" ||
                           _choices.type == "debit_note";
    SearchPicker<std::string>::Options options{{"- Type your own -", typeYourOwn}};
    for (const Row& item : _choices.items) {
        const std::string id = JsonFields::textOrEmpty(item, "id");
        // An inactive product is left out unless this line already has it, so that an older line
        // opened again still shows its product.
        if (!flag(item, "is_active") && id != _itemId)
            continue;
        QString label = textOf(item, "name");
        if (showStock && flag(item, "track_stock")) {
            // A stock-tracked product with no entry in onHand is shown as zero in stock.
            const auto held = _choices.onHand.find(id);
            const Qty onHand = held == _choices.onHand.end() ? Qty::zero() : held->second;
            label += "   (" + QString::fromStdString(onHand.toString()) + " in stock)";
        }
        options.emplace_back(label, id);
    }
    _product = new SearchPicker<std::string>(
        "Product / service", std::move(options), _itemId.value_or(typeYourOwn),
        [this](std::optional<std::string> value) { pickItem(value); }, 210, true, this);
}

// A pick is only stored in _accountId. _onChanged is not called for it; the new id shows up the
// next time line() is read.
void DocumentLineRow::buildAccountPicker() {
    SearchPicker<std::string>::Options options;
    for (const Row& account : _choices.expenseAccounts)
        options.emplace_back(textOf(account, "code") + "  " + textOf(account, "name"),
                             JsonFields::textOrEmpty(account, "id"));
    _account = new SearchPicker<std::string>(
        "Expense account (optional, defaults to General expenses)", std::move(options), _accountId,
        [this](std::optional<std::string> value) { _accountId = value; }, 520, true, this);
}

// An empty pick and "Type your own" both unlink the product but leave the typed description and
// figures alone, so the line total needs no refresh. A known product overwrites description, price
// and tax but not the quantity.
void DocumentLineRow::pickItem(const std::optional<std::string>& value) {
    if (!value || *value == typeYourOwn) {
        _itemId.reset();
        showBillExtras();
        _onChanged();
        return;
    }
    const auto found = std::find_if(_choices.items.begin(), _choices.items.end(), [&](const Row& item) {
        return JsonFields::textOrEmpty(item, "id") == *value;
    });
    // An id that is not in the list changes nothing, and the owner is not told.
    if (found == _choices.items.end())
        return;
    _itemId = value;
    _description->setText(textOf(*found, "name"));
    _price->setText(textOf(*found, _choices.type == "bill" ? "cost_price" : "unit_price"));
    // The rate is filled in only if there is one and the product is taxable. With a rate of 15, a
    // taxable product gets 15 and any other gets 0.
    _tax->setText(_choices.taxRate && flag(*found, "is_taxable") ? *_choices.taxRate : "0");
    // A stock-tracked product takes no expense account. The stored id is cleared along with the
    // picker, since line() would otherwise still hand over an account the user can no longer see.
    if (flag(*found, "track_stock")) {
        _accountId.reset();
        if (_account)
            _account->setSelected(std::nullopt);
    }
    refreshTotal();
    showBillExtras();
    _onChanged();
}

// Looks the product up afresh on each call. A line without a product, or with one missing from the
// list, counts as not tracked.
bool DocumentLineRow::tracksStock() const {
    if (!_itemId)
        return false;
    for (const Row& item : _choices.items)
        if (JsonFields::textOrEmpty(item, "id") == *_itemId)
            return flag(item, "track_stock");
    return false;
}

// Shows either the account picker or the stock note, never both. The test of _account also covers
// _stockNote, as the constructor makes the two together.
void DocumentLineRow::showBillExtras() {
    if (!_account)
        return;
    const bool tracked = tracksStock();
    _account->setVisible(!tracked);
    _stockNote->setVisible(tracked);
}

// The texts are passed on as typed, unchecked, so a reader must be ready for empty or half-typed
// figures.
EditorLine DocumentLineRow::line() const {
    return {_itemId, _accountId, _description->text(), _qty->text(), _price->text(), _tax->text()};
}

QString DocumentLineRow::totalText() const {
    return QString::fromStdString(_choices.currency.format(RunningTotals::lineTotal(line())));
}

// A line whose figures cannot be worked out says why, where its total would stand.
void DocumentLineRow::refreshTotal() {
    const std::optional<QString> problem = EditorChecks::figureProblem(line());
    // The argument of value_or() is worked out even when there is a problem, so
    // RunningTotals::lineTotal() is also called with figures that failed the check.
    _total->setText(problem.value_or(totalText()));
    _total->setWordWrap(problem.has_value());
    _total->setProperty("fieldError", problem.has_value());
    // Qt does not restyle a widget when a dynamic property changes; taking the style off and
    // putting it on again makes "fieldError" show.
    _total->style()->unpolish(_total);
    _total->style()->polish(_total);
}

// Word wrap is on exactly while a problem is shown, so it tells a message from a figure. The 0
// keeps a long message from widening the column of every row.
int DocumentLineRow::totalWidthNeeded() const {
    return _total->wordWrap() ? 0 : _total->sizeHint().width();
}

// The width is stored even while the row is stacked, and arrange() applies it when the row next
// becomes wide.
void DocumentLineRow::setTotalWidth(int width) {
    _totalWidth = width;
    if (_wide == true)
        _total->setFixedWidth(width);
}

// Lays out anew only when the form changes: wide, stacked, or stacked on a phone. Going from 1300
// to 1400 px does nothing, 1199 to 1200 px rebuilds. _wide is unset at first and equals neither
// value, so the first call always builds.
void DocumentLineRow::arrange(int windowWidth) {
    const bool wide = windowWidth >= wideFrom;
    if (_wide == wide && (wide || Breakpoints::isPhone(windowWidth) == Breakpoints::isPhone(_arrangedWidth)))
        return;
    _wide = wide;
    _arrangedWidth = windowWidth;
    // The widgets stay children of the row; only their arrangement is made anew.
    delete layout();
    // A widget accepts a new layout only once the old one is gone, hence the delete before this.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    if (wide) {
        auto* row = new QHBoxLayout;
        row->setSpacing(gap);
        _product->setFixedWidth(210);
        _qty->setFixedWidth(80);
        _price->setFixedWidth(120);
        _tax->setFixedWidth(80);
        _total->setFixedWidth(_totalWidth);
        _totalCaption->hide();
        // The boxes stand on one line, whatever the height of the labels above them.
        _total->setMinimumHeight(_qty->frame()->sizeHint().height());
        row->addWidget(_product, 0, Qt::AlignBottom);
        row->addWidget(_description, 1, Qt::AlignBottom);
        row->addWidget(_qty, 0, Qt::AlignBottom);
        row->addWidget(_price, 0, Qt::AlignBottom);
        row->addWidget(_tax, 0, Qt::AlignBottom);
        row->addWidget(_total, 0, Qt::AlignBottom);
        row->addWidget(_remove, 0, Qt::AlignBottom);
        column->addLayout(row);
    } else {
        stack(column, windowWidth);
    }
    if (_account) {
        // On a phone the picker is 80 px narrower than the window but at least 160 px: 360 gives
        // 280, while 200 gives 160.
        _account->setFixedWidth(Breakpoints::isPhone(windowWidth) ? std::max(160, windowWidth - 80) : 520);
        column->addWidget(_account, 0, Qt::AlignLeft);
        column->addWidget(_stockNote);
    }
}

// Below 1200 px: the picker with the remove button, the description, the three
// number fields sharing the width 1 : 2 : 1, then the line total. On a phone the picker
// takes what the button leaves of the line, whatever room the page gives it.
void DocumentLineRow::stack(QVBoxLayout* column, int windowWidth) {
    auto* top = new QHBoxLayout;
    top->setSpacing(gap);
    if (Breakpoints::isPhone(windowWidth)) {
        _product->setMinimumWidth(0);
        _product->setMaximumWidth(QWIDGETSIZE_MAX);
        // A picker keeps to its fitted width unless told it may grow.
        _product->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        top->addWidget(_product, 1);
        top->addWidget(_remove);
    } else {
        _product->setFixedWidth(472);
        top->addWidget(_product);
        top->addWidget(_remove);
        top->addStretch(1);
    }
    column->addLayout(top);
    column->addWidget(_description);
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(gap);
    // Lifts the fixed widths that the wide form sets; without this the stretch factors below could
    // not share out the line.
    for (AppField* field : {_qty, _price, _tax}) {
        field->setMinimumWidth(0);
        field->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    numbers->addWidget(_qty, 1);
    numbers->addWidget(_price, 2);
    numbers->addWidget(_tax, 1);
    column->addLayout(numbers);
    auto* totalRow = new QHBoxLayout;
    // Undoes the fixed width and the minimum height left by the wide form, so that a long problem
    // text can wrap over the free width.
    _total->setMinimumSize(0, 0);
    _total->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    _totalCaption->show();
    totalRow->addWidget(_totalCaption);
    totalRow->addWidget(_total, 1);
    column->addLayout(totalRow);
}
