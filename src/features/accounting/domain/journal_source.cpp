/*
 * Turns the stored source type of a journal entry into a label and decides from its status and
 * source whether the journal may reverse it.
 */
#include "features/accounting/domain/journal_source.h"

#include <map>

QString JournalSource::label(const std::string& sourceType) {
    static const std::map<std::string, QString> labels = {
        {"manual", "Manual entry"},  {"document", "Invoice / bill"}, {"payment", "Payment"},
        {"payroll", "Payroll"},      {"opening", "Opening balance"}, {"closing", "Year-end closing"},
        {"reversal", "Reversal"},    {"stock", "Stock"},             {"expense", "Expense"},
        {"income", "Other income"},
    };
    const auto found = labels.find(sourceType);
    return found != labels.end() ? found->second : QString::fromStdString(sourceType);
}

// A row without a status or source type reads as empty text and so is not reversible.
bool JournalSource::reversible(const Row& entry) {
    const std::string source = entry.value("source_type", "");
    return entry.value("status", "") == "posted" &&
           (source == "manual" || source == "expense" || source == "income");
}
