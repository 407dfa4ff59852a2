/*
 * Collects one stock count and keeps a banner in step with the number being typed. Each edit runs
 * showDifference, which subtracts the books' figure from the typed one and swaps the banner, so
 * the field's text is the one source for both the banner and the count handed out. The accessors
 * replace missing input with plain values instead of reporting it, so the form has to be validated
 * before they are read.
 */
#include "features/products/presentation/count_form.h"

#include "core/utils/clock.h"
#include "core/utils/validators.h"
#include "features/payroll/domain/qt_dates.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/form.h"
#include "shared/widgets/side_by_side.h"

#include <QDate>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Empty text is no quantity at all, not a count of zero.
std::optional<Qty> qtyOf(const QString& text) {
    // Grouping commas go first, so "1,250" is parsed as 1250.
    const QString digits = QString(text).remove(',').trimmed();
    return digits.isEmpty() ? std::nullopt : Qty::tryParse(digits.toStdString());
}

QString unitOf(const StockLevel& level) {
    // The unit can be missing or null, and reading a null as a string would throw, so both cases
    // give empty text.
    const auto found = level.item.find("unit");
    return found != level.item.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                           : QString();
}

} // namespace

CountForm::CountForm(StockLevel level, CurrencyFormat format, const Clock& clock, QWidget* parent)
    : QWidget(parent), _level(std::move(level)), _format(format), _form(new Form(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    const QString onHand = QString::fromStdString(_level.onHand.toString());
    // Without a unit the joined text is "12 ", and trimming keeps a gap from appearing before the
    // full stop.
    column->addWidget(styledLabel("The books say you have " + (onHand + " " + unitOf(_level)).trimmed() + ".",
                                  TextStyle::bodySmall));

    _counted = appField("How many did you count?",
                        {.text = onHand,
                         .autofocus = true,
                         .formatters = quantityFormatters(),
                         .keyboard = Keyboard::decimal,
                         .onChanged = [this](const QString&) { showDifference(); },
                         .validator = validatorOf([](const Validators::Text& value) {
                             return Validators::quantity(value, true);
                         }),
                         .form = _form});
    _date = new DateField("Date", qt_dates::toQDate(clock.today()), {}, false, clock);
    column->addWidget(sideBySide({_counted, _date}));
    _reason = appField("Reason (optional)", {.hint = "Damaged, stolen, miscounted..."});
    column->addWidget(_reason);
    // The dialog takes its height when it opens, so the banner's place is kept from the start.
    auto* slot = new QWidget;
    slot->setMinimumHeight(InfoBanner("Adds 0 to stock.", AppColors::green, "trending_up").sizeHint().height());
    _bannerSlot = new QVBoxLayout(slot);
    _bannerSlot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(slot);
    showDifference();
}

void CountForm::showDifference() {
    // Deletion waits for the event loop, so the old banner is hidden first or it would show next
    // to its successor. Clearing the pointer here also makes banner() answer none when the count
    // agrees.
    if (_banner) {
        _banner->hide();
        _banner->deleteLater();
        _banner = nullptr;
    }
    // Blank or unreadable text stands in for the books' figure, so a half-typed field shows no
    // banner instead of a total loss. With 10 on the books, 7 gives -3 and 12 gives 2.
    const Qty difference = qtyOf(_counted->text()).value_or(_level.onHand) - _level.onHand;
    if (difference == Qty())
        return;
    if (difference < Qty()) {
        // The sign is turned for the wording: a difference of -3 at a cost of 200 reads as
        // removing 3, a loss of 600.
        const Qty removed = -difference;
        const QString loss = QString::fromStdString(_format.format(_level.costPrice.timesQty(removed)));
        _banner = new InfoBanner("Removes " + QString::fromStdString(removed.toString()) +
                                     " from stock, a loss of " + loss + ".",
                                 AppColors::amber, "trending_down");
    } else {
        const QString worth = QString::fromStdString(_format.format(_level.costPrice.timesQty(difference)));
        _banner = new InfoBanner("Adds " + QString::fromStdString(difference.toString()) + " to stock, worth " +
                                     worth + ".",
                                 AppColors::green, "trending_up");
    }
    _bannerSlot->addWidget(_banner);
}

Qty CountForm::counted() const {
    // Here blank text becomes zero, unlike in the banner, so an unvalidated blank field would look
    // like a count of nothing.
    return qtyOf(_counted->text()).value_or(Qty());
}

QDate CountForm::date() const {
    // A cleared date comes back as a null QDate, which callers can test with isValid().
    return _date->value().value_or(QDate());
}

std::optional<std::string> CountForm::reason() const {
    // A reason of spaces alone counts as none given.
    const QString trimmed = _reason->text().trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<std::string>(trimmed.toStdString());
}
