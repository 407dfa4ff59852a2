/*
 * Checks that a row's label is the kind its table stands for, followed by the best name or number
 * the row itself offers.
 */
#include "core/sync/record_label.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordLabelTest, NamesTheKindAndTheRowsOwnNameOrNumber) {
    // With a null reference, or no naming field at all, the kind stands alone with no trailing
    // space. An empty name counts as missing, so the item falls through to its description, and an
    // employee's two names are joined.
    const struct {
        const char* table;
        Row row;
        const char* label;
    } cases[] = {
        {"contacts", {{"name", "Bo Dlamini"}, {"email", "bo@example.com"}}, "Contact Bo Dlamini"},
        {"employees", {{"employee_no", "E1"}, {"first_name", "Thandi"}, {"last_name", "Mamba"}},
         "Employee Thandi Mamba"},
        {"documents", {{"doc_type", "invoice"}, {"number", "INV-0007"}}, "Document INV-0007"},
        {"journal_entries", {{"entry_number", "JE-12"}, {"description", "Rent"}}, "Journal entry JE-12"},
        {"payments", {{"reference", nullptr}, {"amount", "10.00"}}, "Payment"},
        {"payment_allocations", {{"amount", "10.00"}}, "Payment allocation"},
        {"items", {{"name", ""}, {"description", "Red widget"}}, "Product or service Red widget"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordLabel::of(c.table, c.row), c.label) << c.table;
}

} // namespace
