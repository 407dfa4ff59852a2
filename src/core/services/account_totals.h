#pragma once

#include "core/money/money.h"

#include <optional>
#include <string>

// The debit and credit totals of one account over a period.
struct AccountTotals {
    std::string id;
    std::string code;
    std::string name;
    std::string type;
    std::optional<std::string> subtype;
    Money debit;
    Money credit;

    // The balance on the account's natural side: debit-side for assets and expenses.
    Money natural() const { return type == "asset" || type == "expense" ? debit - credit : credit - debit; }
    bool isIncomeOrExpense() const { return type == "income" || type == "expense"; }
};
