/*
 * Runs docTypeLabel over a table of keys: six document types get a readable name, while
 * payment_out and the empty key must come back unchanged.
 */
#include "features/contacts/domain/doc_type_label.h"

#include <gtest/gtest.h>

TEST(DocTypeLabel, NamesEachTypeAndLeavesOtherKeysAsTheyStand) {
    const std::pair<QString, QString> cases[] = {
        {"invoice", "Invoice"},         {"quotation", "Quotation"},   {"receipt", "Receipt"},
        {"credit_note", "Credit note"}, {"debit_note", "Debit note"}, {"bill", "Supplier bill"},
        {"payment_out", "payment_out"}, {"", ""},
    };
    for (const auto& [key, label] : cases)
        EXPECT_EQ(docTypeLabel(key), label) << key.toStdString();
}
