#pragma once

#include "core/money/qty.h"
#include "core/database/row.h"
#include "core/utils/currency_format.h"

#include <QString>

#include <map>
#include <optional>
#include <string>

// What every line row of one editor offers and applies, read once when the editor loads.
struct LineChoices {
    std::string type;
    Rows items;
    std::map<std::string, Qty> onHand;
    // Active expense accounts in code order, offered on bill lines.
    Rows expenseAccounts;
    QString taxLabel = "Tax";
    // The business's tax rate while it charges tax; none when tax is off.
    std::optional<QString> taxRate;
    CurrencyFormat currency;

    QString defaultTax() const { return taxRate.value_or("0"); }
};
