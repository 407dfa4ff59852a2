#pragma once

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The five kinds of account in chart order, with their labels, and the subtypes
// each kind may carry.
class AccountKinds {
public:
    struct Kind {
        std::string key;
        QString label;
    };
    // A stored `subtype` (none for an ordinary account) and its label.
    using Handling = std::pair<QString, std::optional<std::string>>;

    static const std::vector<Kind>& all();
    static QString label(const std::string& key);
    // The chart's group heading: ASSETS, LIABILITIES, EQUITY, INCOME, EXPENSE.
    static QString heading(const std::string& key);
    static std::vector<Handling> handlingChoices(const std::string& key);
    // Assets and expenses, whose balance is debit minus credit.
    static bool debitNatured(const std::string& key);
};
