/*
 * Compares the CSV text from toCsv byte for byte, covering quoting, separators and line ends, and
 * then one whole report against a golden file.
 */
#include "core/export/to_csv.h"

#include "support/golden.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The UTF-8 byte order mark is expected once, at the very start, even when there are no rows.
const std::string bom = "\xEF\xBB\xBF";

TEST(ToCsvTest, QuotesOnlyCellsWithACommaAQuoteOrALineFeed) {
    // A quote is doubled and its cell wrapped in quotes, so a lone quote becomes four. A carriage
    // return by itself does not cause quoting.
    const std::pair<std::string, std::string> cells[] = {
        {"plain", "plain"},
        {"a, b", "\"a, b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"carriage\rreturn", "carriage\rreturn"},
        {"", ""},
        {" padded ", " padded "},
        {"Caf\u00e9 \u20ac5", "Caf\u00e9 \u20ac5"},
    };
    for (const auto& [cell, written] : cells)
        EXPECT_EQ(toCsv({{cell}}), bom + written + "\r\n") << cell;
}

TEST(ToCsvTest, JoinsCellsWithCommasAndEndsEveryRowWithCrLf) {
    // No rows and a single row without cells give the same output: the mark and one line end.
    const std::pair<Rows, std::string> cases[] = {
        {{}, bom + "\r\n"},
        {{{}}, bom + "\r\n"},
        {{{"a", "b"}, {"c"}}, bom + "a,b\r\nc\r\n"},
        {{{"", "", ""}, {"x", ""}}, bom + ",,\r\nx,\r\n"},
    };
    for (const auto& [rows, csv] : cases)
        EXPECT_EQ(toCsv(rows), csv);
}

TEST(ToCsvTest, ReportExportMatchesItsGoldenFile) {
    const Rows rows{
        {"Customer", "Not yet due", "1-30 days", "Total"},
        {"Acme, Ltd", "1,250.00", "", "1,250.00"},
        {"The \"Corner\" Caf\u00e9", "", "80.50", "80.50"},
        {"Total", "1,250.00", "80.50", "1,330.50"},
    };
    expectGolden(toCsv(rows), "export/aging.csv");
}

} // namespace
