/*
 * Joins a tax switch to a pair of fields that show and hide with it. The constructor builds the
 * switch row and then the fields, sets both to the starting state and links them. The switch is
 * the single record of whether tax is on: the getters and the rate's validator read the widgets
 * directly, so there is no second copy to keep in step.
 */
#include "features/business_settings/presentation/tax_box.h"

#include "core/utils/validators.h"
#include "shared/widgets/toggle_switch.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/bare_box.h"
#include "shared/widgets/pair_row.h"
#include "shared/widgets/wrapping_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

TaxBox::TaxBox(bool enabled, const QString& label, const QString& rate, Form* form, QWidget* parent)
    : QFrame(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(14);
    // The switch row is built first, as the code below and the rate's validator rely on _switch.
    layout->addWidget(buildSwitchRow());
    layout->addWidget(buildFields(label, rate, form));
    _switch->setChecked(enabled);
    // Set by hand because the link to the switch is made only on the next line, and a switch that
    // starts off would emit no toggled signal anyway.
    _fields->setVisible(enabled);
    connect(_switch, &ToggleSwitch::toggled, _fields, &QWidget::setVisible);
}

QWidget* TaxBox::buildSwitchRow() {
    auto* row = new QWidget;
    QHBoxLayout* layout = bareRow(row, 12);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* title = new WrappingLabel("My business charges tax on sales");
    setTextStyle(title, TextStyle::titleMedium);
    text->addWidget(title);
    auto* line = styledLabel("Turn on if you are registered to charge VAT/sales tax.", TextStyle::bodySmall);
    line->setWordWrap(true);
    text->addWidget(line);
    layout->addLayout(text, 1);
    _switch = new ToggleSwitch;
    _switch->setAccessibleName("My business charges tax on sales");
    layout->addWidget(_switch, 0, Qt::AlignVCenter);
    return row;
}

QWidget* TaxBox::buildFields(const QString& label, const QString& rate, Form* form) {
    _fields = new QWidget;
    // Unlike the rate, the name is given neither a validator nor the form.
    _label = appField("Tax name", {.text = label, .hint = "VAT"});
    // A hidden rate is kept as it is, so it is checked only while the switch is on.
    auto check = validatorOf(Validators::percent);
    _rate =
        appField("Tax rate (%)", {.text = rate,
                                  .formatters = allowOnly("0123456789."),
                                  .keyboard = Keyboard::decimal,
                                  .suffix = "%",
                                  .validator = [this, check](const QString& text) -> std::optional<QString> {
                                      return taxEnabled() ? check(text) : std::nullopt;
                                  },
                                  .form = form});
    pairRow(_label, _rate, _fields);
    return _fields;
}

bool TaxBox::taxEnabled() const {
    return _switch->isChecked();
}

QString TaxBox::taxLabel() const {
    return _label->text();
}

// Returns the text as typed, also while the field is hidden, so turning tax off does not lose the
// rate.
QString TaxBox::taxRate() const {
    return _rate->text();
}

void TaxBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::withOpacity(AppColors::indigo, 0.15), 1));
    painter.setBrush(AppColors::indigoTint);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
