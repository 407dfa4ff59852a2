/*
 * Bundles the given text with the settings shared by amount fields; a symbol "€" becomes the
 * prefix "€ ".
 */
#include "shared/widgets/money_field_options.h"

#include "core/utils/currency_format.h"

AppFieldOptions moneyFieldOptions(const CurrencyFormat& format, QString text) {
    return {.text = std::move(text),
            .formatters = moneyFormatters(),
            .keyboard = Keyboard::decimal,
            .prefix = QString::fromStdString(format.currency().symbol()) + " "};
}
