/*
 * Holds the fixed table of account kinds and answers questions about a kind by its stored key. The
 * labels double as the source of some headings, so their wording matters beyond display.
 */
#include "features/accounting/domain/account_kinds.h"

const std::vector<AccountKinds::Kind>& AccountKinds::all() {
    static const std::vector<Kind> kinds = {
        {"asset", "Asset (what you own)"},       {"liability", "Liability (what you owe)"},
        {"equity", "Equity (owner's stake)"},    {"income", "Income (money earned)"},
        {"expense", "Expense (money spent)"},
    };
    return kinds;
}

QString AccountKinds::label(const std::string& key) {
    for (const Kind& kind : all())
        if (kind.key == key)
            return kind.label;
    // A key outside the table is shown as it stands.
    return QString::fromStdString(key);
}

QString AccountKinds::heading(const std::string& key) {
    if (key == "asset")
        return "ASSETS";
    if (key == "liability")
        return "LIABILITIES";
    const QString label = AccountKinds::label(key);
    // "Equity (owner's stake)" is cut at the blank before the bracket and gives "EQUITY". A label
    // without a bracket is kept whole, since left() with -1 returns everything.
    return label.left(label.indexOf(" (")).toUpper();
}

std::vector<AccountKinds::Handling> AccountKinds::handlingChoices(const std::string& key) {
    std::vector<Handling> choices = {{"Nothing special", std::nullopt}};
    if (key == "asset") {
        choices.emplace_back("Cash on hand", "cash");
        choices.emplace_back("Bank account", "bank");
    } else if (key == "expense") {
        choices.emplace_back("Cost of sales", "cogs");
    }
    return choices;
}

bool AccountKinds::debitNatured(const std::string& key) { return key == "asset" || key == "expense"; }
