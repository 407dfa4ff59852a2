#include "features/payroll/presentation/rate_form.h"

#include "features/payroll/domain/rate_kinds.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/side_by_side.h"

#include <QTimer>
#include <QVBoxLayout>

RateForm::RateForm(const Clock& clock, RateInput input, bool newRate, QWidget* parent)
    : QWidget(parent), _clock(clock), _input(std::move(input)), _newRate(newRate),
      _layout(new QVBoxLayout(this)) {
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(14);
    rebuild();
}

void RateForm::setKind(const QString& kind) {
    _input.kind = kind;
    // The drop-down that asked is among the widgets replaced.
    QTimer::singleShot(0, this, [this] { rebuild(); });
}

void RateForm::rebuild() {
    while (QLayoutItem* item = _layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    std::vector<std::pair<QString, QString>> kinds;
    for (const RateKind& kind : rateKindLabels)
        kinds.emplace_back(kind.label, kind.key);
    _layout->addWidget(appDropdown<QString>("Kind of rate", _input.kind, std::move(kinds),
                                            [this](const QString& kind) { setKind(kind); }, _newRate));
    auto text = [this](const QString& label, QString RateInput::*member, QString suffix = {}) {
        AppFieldOptions options{.text = _input.*member, .formatters = moneyFormatters(), .keyboard = Keyboard::decimal};
        options.suffix = std::move(suffix);
        options.onChanged = [this, member](const QString& typed) { _input.*member = typed; };
        return appField(label, options);
    };
    const QString& kind = _input.kind;
    if (kind == "paye_bracket")
        _layout->addWidget(sideBySide({text("Yearly income from", &RateInput::bandFrom),
                                                   text("Up to (blank = no limit)", &RateInput::bandTo)}));
    if (isPercentKind(kind))
        _layout->addWidget(text("Percentage", &RateInput::rate, "%"));
    else
        _layout->addWidget(
            text(kind == "paye_rebate" ? "Rebate per year" : "Monthly pay ceiling", &RateInput::fixedAmount));
    _layout->addWidget(new DateField("Applies from", _input.effectiveFrom, [this](std::optional<QDate> date) {
        if (date)
            _input.effectiveFrom = *date;
    }, false, _clock));
}
