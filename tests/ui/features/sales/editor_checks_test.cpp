/*
 * Pins down the wording and precedence of the sales editor's checks, and how typed lines turn into
 * figures. The first tests pass a document type, an optional contact and the typed lines to one
 * function that returns the first problem, or nothing when there is none. The later ones feed the
 * same line type to a lenient conversion and to the running totals, where text that cannot be read
 * counts as zero instead of being reported.
 */
#include "features/sales/domain/editor_checks.h"
#include "features/sales/domain/running_totals.h"

#include <gtest/gtest.h>

namespace {

// The defaults make a line that passes the checks, so a test spells out only what it wants to
// break. The arguments go by position: to set the tax, quantity and price must be given too.
EditorLine described(QString description, QString qty = "1", QString price = "10", QString tax = "0") {
    return {.description = std::move(description), .qty = std::move(qty), .price = std::move(price), .tax = std::move(tax)};
}

const std::optional<std::string> customer = "c-1";

TEST(EditorChecksTest, AContactComesFirstNamedForTheType) {
    EXPECT_EQ(EditorChecks::firstProblem("bill", std::nullopt, {described("")}), "Choose a supplier.");
    // An empty list would by itself give "Add at least one line.", so this also shows that the
    // contact is checked before the lines.
    EXPECT_EQ(EditorChecks::firstProblem("invoice", std::nullopt, {}), "Choose a customer.");
    EXPECT_EQ(EditorChecks::firstProblem("quotation", std::nullopt, {}), "Choose a customer.");
}

TEST(EditorChecksTest, BlankLinesTakeNoPartAndDoNotCount) {
    // A quantity and a tax rate alone leave a line blank; a description or an item makes it count.
    const EditorLine blank{.qty = "7", .tax = "15"};
    EXPECT_EQ(EditorChecks::firstProblem("invoice", customer, {blank, blank}), "Add at least one line.");
    // The described line is the first among those that count.
    EXPECT_EQ(EditorChecks::firstProblem("invoice", customer, {blank, described("Cement", "")}),
              "Line 1: enter a quantity above zero.");
    EXPECT_EQ(EditorChecks::firstProblem("invoice", customer, {blank, described("Cement")}), std::nullopt);
}

TEST(EditorChecksTest, EachLineIsCheckedInOrder) {
    struct Case {
        EditorLine line;
        std::optional<QString> problem;
    };
    // The limits are inclusive: tax of 0 and 100 passes, 100.01 and -1 do not. An empty price or
    // tax is accepted. In the row with 999999999 and 999999999999 each figure is within its own
    // limit and only their product is too large.
    const std::vector<Case> cases = {
        {{.itemId = "i-1", .qty = "1"}, "Line 2 needs a description."},
        {described("Sand", "0"), "Line 2: enter a quantity above zero."},
        {described("Sand", "-1"), "Line 2: enter a quantity above zero."},
        {described("Sand", "two"), "Line 2: enter a quantity above zero."},
        {described("Sand", "1", "ten"), "Line 2: enter a price."},
        {described("Sand", "1", ""), std::nullopt},
        {described("Sand", "1", "10", "100"), std::nullopt},
        {described("Sand", "1", "10", "0"), std::nullopt},
        {described("Sand", "1", "10", ""), std::nullopt},
        {described("Sand", "1", "10", "100.01"), "Line 2: tax must be between 0 and 100."},
        {described("Sand", "1", "10", "-1"), "Line 2: tax must be between 0 and 100."},
        {described("Sand", "1", "10", "VAT"), "Line 2: tax must be between 0 and 100."},
        // Figures written as numbers but beyond what is entered say the limit.
        {described("Sand", "1", "123456789012345678901"), "Line 2: Amounts above 999,999,999,999.99 are not accepted."},
        {described("Sand", "1", "1000000000000"), "Line 2: Amounts above 999,999,999,999.99 are not accepted."},
        {described("Sand", "123456789012345"), "Line 2: Quantities above 999,999,999 are not accepted."},
        {described("Sand", "999999999", "999999999999"), "Line 2: Amounts above 999,999,999,999.99 are not accepted."},
        {described("Sand", "1", "9x0y0.00"), "Line 2: enter a price."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorChecks::firstProblem("invoice", customer, {described("Cement"), c.line}), c.problem)
            << c.line.description.toStdString() << " qty " << c.line.qty.toStdString() << " price "
            << c.line.price.toStdString() << " tax " << c.line.tax.toStdString();
}

TEST(EditorLineTest, ReadsWhatIsTypedLeniently) {
    // Conversion does not stand in for the checks: a quantity that is no number is refused there
    // but becomes zero here.
    const DocLineInput input = EditorLine{.description = "  Cement ", .qty = "x", .price = "", .tax = " "}.toInput();
    EXPECT_EQ(input.description, "Cement");
    EXPECT_EQ(input.quantity, Qty::zero());
    EXPECT_EQ(input.unitPrice, Money::zero());
    EXPECT_EQ(input.taxRate, "0");
    EXPECT_TRUE(EditorLine{.qty = "5"}.isBlank());
    EXPECT_FALSE(EditorLine{.itemId = "i-1"}.isBlank());
}

TEST(RunningTotalsTest, AnUnreadableTaxCountsAsNothingUntilItReads) {
    // 2 × 100.00 is 200.00 and 15% of it 30.00, so this line totals 230.00. The other adds its
    // 50.00 to the subtotal and no tax, giving 250.00 and 30.00.
    const EditorLine taxed = described("Cement", "2", "100.00", "15");
    const EditorLine typing = described("Sand", "1", "50.00", "1x");
    const DocTotals totals = RunningTotals::of({taxed, typing});
    EXPECT_EQ(totals.subtotal, Money::parse("250.00"));
    EXPECT_EQ(totals.taxTotal, Money::parse("30.00"));
    EXPECT_EQ(RunningTotals::lineTotal(typing), Money::parse("50.00"));
    EXPECT_EQ(RunningTotals::lineTotal(taxed), Money::parse("230.00"));
}

TEST(RunningTotalsTest, ALineTooLargeToWorkOutCountsAsNothing) {
    // The product is about 10 to the power of 20. The line is left out of the sum, so only Sand's
    // 1 × 5 remains below.
    const EditorLine huge = described("Gold", "999999999", "99999999999.99");
    EXPECT_NO_THROW(RunningTotals::of({huge, huge}));
    EXPECT_EQ(RunningTotals::of({huge, described("Sand", "1", "5")}).subtotal, Money::parse("5.00"));
}

} // namespace
