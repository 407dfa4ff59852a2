/*
 * Builds small layout pieces from plain widgets. Each function returns a new row or column without
 * a parent, which the caller has to place; the widgets put into it become its children through the
 * layout.
 */
#include "features/payroll/presentation/form_parts.h"

#include "core/providers/app_context.h"
#include "features/business_settings/presentation/toggle_switch.h"
#include "shared/theme/text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace form_parts {

QWidget* sideBySide(const QList<QWidget*>& widgets) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // Equal stretch shares the width, and top alignment keeps a field in place when its neighbour
    // is taller.
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 1, Qt::AlignTop);
    return row;
}

QWidget* column(const QList<QWidget*>& widgets, int spacing) {
    auto* result = new QWidget;
    auto* layout = new QVBoxLayout(result);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return result;
}

AppFieldOptions moneyOptions(AppContext& app, QString text) {
    // The blank is part of the prefix, so a symbol "$" shows as "$ " before the amount.
    return {.text = std::move(text),
            .formatters = moneyFormatters(),
            .keyboard = Keyboard::decimal,
            .prefix = QString::fromStdString(app.currencyFormat().currency().symbol()) + " "};
}

QWidget* switchRow(const QString& label, bool on, std::function<void(bool)> onChanged, const QString& subtitle,
                   QAbstractButton** made) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(styledLabel(label, TextStyle::bodyMedium));
    if (!subtitle.isEmpty())
        texts->addWidget(styledLabel(subtitle, TextStyle::bodySmall));
    layout->addLayout(texts, 1);
    auto* toggle = new ToggleSwitch;
    toggle->setCheckable(true);
    // Set before the signal is connected, so the starting state does not call onChanged.
    toggle->setChecked(on);
    toggle->setAccessibleName(label);
    // With the row as context, the connection ends when the row is destroyed.
    QObject::connect(toggle, &QAbstractButton::toggled, row, [onChanged = std::move(onChanged)](bool checked) {
        onChanged(checked);
    });
    layout->addWidget(toggle, 0, Qt::AlignVCenter);
    // Optional way for the caller to reach the switch; the row still owns it.
    if (made)
        *made = toggle;
    return row;
}

} // namespace form_parts
