/*
 * Builds documents and table reports through PdfService and checks the finished files by reading
 * back their text, word positions, fonts, images and document information. Small builders supply
 * one invoice with its contact, two lines and one payment, and the tests overlay just the fields
 * they are about. The fixture waits for the coroutine that yields the bytes, wraps them in a
 * PdfFile under a name in the test output folder and checks that file before handing it back. Its
 * clock is set to a fixed instant, so the creation date can be compared exactly.
 */
#include "core/export/pdf_service.h"

#include "support/golden.h"
#include "support/manual_clock.h"
#include "support/pdf_file.h"

#include <QBuffer>
#include <QCoroTask>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono;
using Texts = std::vector<std::string>;

// The sign goes in front of the currency mark, not between mark and digits: -0.50 becomes "-E
// 0.50", which the overpaid invoice case expects.
std::string money(Money amount) {
    return std::string(amount.isNegative() ? "-" : "") + "E " + amount.abs().toDecimalString();
}

PdfBusiness business() {
    return PdfBusiness{.name = "Fernhollow Traders",
                       .tin = "100-234/56",
                       .address = "Plot 12, Mbabane",
                       .phone = "+268 2404 0000",
                       .email = "accounts@fernhollow.example",
                       .taxEnabled = true,
                       .taxLabel = "VAT"};
}

Row contact() {
    return Row{{"name", "Acme Caf\u00e9 \u2013 Mbabane"},
               {"address", "1 Main Road, \u03a9 Block"},
               {"phone", "7600 0000"},
               {"tin", "T-0099"}};
}

// The amounts agree with lines() and payments(): 100.00 + 30.00 = 130.00, 15 % of that is 19.50,
// together 149.50, and 50.00 is paid. Nothing here recomputes them, so a case that changes one
// amount must also change the others that depend on it.
Row invoice() {
    return Row{{"doc_type", "invoice"},
               {"number", "INV-0042"},
               {"issue_date", "2025-03-05"},
               {"due_date", "2025-04-04"},
               {"status", "partial"},
               {"subtotal", "130.00"},
               {"tax_total", "19.50"},
               {"total", "149.50"},
               {"amount_paid", "50.00"},
               {"notes", "Thank you for your business."},
               {"terms", "Payment within 30 days."}};
}

Rows lines() {
    return Rows{
        Row{{"description", "Consulting"},
            {"quantity", "2.5000"},
            {"unit_price", "40.00"},
            {"tax_rate", "15"},
            {"line_total", "100.00"}},
        Row{{"description", "Delivery to site"},
            {"quantity", "1"},
            {"unit_price", "30.00"},
            {"tax_rate", "15"},
            {"line_total", "30.00"}},
    };
}

Rows payments() {
    return Rows{Row{{"payment_date", "2025-03-10"}, {"amount", "50.00"}, {"method", "cash"}}};
}

// The row is taken by value, so the caller's row stays as it was. A key in changes overwrites or
// adds; a nullptr there stores a null under the key and does not remove it.
Row merged(Row row, const Row& changes) {
    for (const auto& [key, value] : changes.items())
        row[key] = value;
    return row;
}

std::vector<unsigned char> pngBytes(bool transparent) {
    // Format_RGB32 has no alpha channel, while Format_ARGB32 with an alpha of 100 out of 255 gives
    // a partly see-through picture. That difference is what makes the logo test count one image or
    // two.
    QImage image(80, 40, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(transparent ? QColor(0, 128, 0, 100) : QColor(Qt::darkBlue));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {data.begin(), data.end()};
}

// Each text found after the end of the one before it.
void expectInOrder(const std::string& text, const Texts& parts) {
    std::size_t from = 0;
    for (const std::string& part : parts) {
        const auto at = text.find(part, from);
        // A failed ASSERT leaves only this helper, at the first missing part; the calling test
        // runs on with its remaining checks.
        ASSERT_NE(at, std::string::npos) << "'" << part << "' missing after offset " << from << " in:\n"
                                         << text;
        // Moving past the match means that a part listed twice must occur twice, and that one
        // occurrence cannot serve two parts.
        from = at + part.size();
    }
}

// nth counts from zero and goes down only on a matching word, because the text is compared first:
// nth = 1 skips one match and returns the second. Null means there were too few matches. The
// pointer refers into the caller's vector, so the vector has to be kept in a variable for as long
// as the word is used.
const PdfFile::Word* findWord(const std::vector<PdfFile::Word>& words, const std::string& text, int nth = 0) {
    for (const auto& word : words)
        if (word.text == text && nth-- == 0)
            return &word;
    return nullptr;
}

class PdfServiceTest : public ::testing::Test {
protected:
    // Runs the task to its end before returning, then checks the file, so every PDF a test saves
    // through here is also checked for being well formed.
    PdfFile save(QCoro::Task<std::vector<unsigned char>> task, const std::string& name) {
        const auto bytes = QCoro::waitFor(std::move(task));
        PdfFile file(bytes, QString(QUILLMERE_TEST_OUTPUT "/pdf/") + QString::fromStdString(name) + ".pdf");
        const auto check = file.check();
        // EXPECT is needed here, since an ASSERT cannot be used in a function that returns a
        // value. The file is returned even when the check fails.
        EXPECT_EQ(check.exitCode, 0) << name << ":\n" << check.text;
        return file;
    }

    PdfFile document(const std::string& name, const PdfBusiness& profile, const std::optional<Row>& who,
                     const Row& doc, const Rows& docLines = lines(), const Rows& paid = payments()) {
        // The task is created and waited for within one full expression, so temporaries such as
        // the default lines() and payments() live until the PDF is done.
        return save(PdfService::document(profile, who, doc, money, docLines, paid, clock), name);
    }

    PdfFile report(const std::string& name, const Texts& headers, const std::vector<int>& flex,
                   const std::vector<Texts>& rows, const std::vector<int>& bold = {},
                   const std::set<int>& right = {}) {
        // PdfService::table wants the bold rows before the weights and the right-aligned columns
        // before the rows, unlike this helper. Bold rows and weights are both lists of int, so
        // swapping them would still compile.
        return save(PdfService::table(business(), bold, flex, headers, right, rows, "As at 5 Mar 2025",
                                      "Trial balance", clock),
                    name);
    }

    // This instant, 10:15 UTC, is the creation date that the tax invoice test reads back from the
    // document information.
    ManualClock clock{ManualClock::utc(2025y / March / 5, hours(10) + minutes(15))};
};

TEST_F(PdfServiceTest, TaxInvoicePrintsLetterheadPartiesLinesTotalsPaymentsNotesAndTerms) {
    const PdfFile file = document("tax_invoice", business(), contact(), invoice());
    expectGolden(file.text(), "export/tax_invoice.txt");

    const std::string info = file.info();
    expectInOrder(info, {"Title:           invoice INV-0042\n", "Author:          Fernhollow Traders\n",
                         "Producer:        Haru Free PDF Library", "CreationDate:    2025-03-05T10:15:00Z\n",
                         "Pages:           1\n", "Page size:       595.28 x 841.89 pts (A4)"});
    const std::string fonts = file.fonts();
    // Each font is searched from the start of the listing, so the order of the two does not
    // matter. The spaces after the plain Helvetica keep it from matching the bold face.
    expectInOrder(fonts, {"Helvetica-Bold                       Type 1            WinAnsi          no "});
    expectInOrder(fonts, {"Helvetica                            Type 1            WinAnsi          no "});
    // The listing has two heading lines, so two more lines mean exactly two fonts.
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 4) << fonts; // two fonts, none embedded
}

// One row of the table below: changes is laid over invoice(), present must be found one part after
// the other, and absent is looked for in the whole text.
struct DocumentCase {
    const char* name;
    bool taxEnabled;
    Row changes;
    bool withContact;
    Texts present; // in this order
    Texts absent;
};

TEST_F(PdfServiceTest, EachKindOfDocumentPrintsItsOwnHeadingLabelsAndTotals) {
    // Balances are the total less the amount paid: 130.00 - 50.00 = 80.00, 149.50 - 149.50 = 0.00,
    // which is still printed, and 149.50 - 150.00 = -0.50. A receipt prints neither a paid nor a
    // balance line, and a quotation prints Paid only once something was paid. With tax off a
    // stored tax of 19.50 still gets its total line. An unreadable date is printed as it stands,
    // an unreadable or null amount as 0.00, and a null number leaves its line out.
    const DocumentCase cases[] = {
        {"tax_off_invoice",
         false,
         {{"tax_total", "0.00"}, {"total", "130.00"}},
         true,
         {"INVOICE\nINV-0042", "BILL TO", "DESCRIPTION QTY PRICE AMOUNT\n",
          "Consulting 2.5 E 40.00 E 100.00\n",
          "Subtotal E 130.00\nTOTAL E 130.00\nPaid E 50.00\nBalance due E 80.00"},
         {"TAX INVOICE", "VAT", " 15 "}},
        {"tax_off_with_tax", false, {}, true, {"Subtotal E 130.00\nVAT E 19.50\nTOTAL E 149.50"}, {"VAT %"}},
        {"receipt",
         true,
         {{"doc_type", "receipt"}, {"status", "paid"}, {"amount_paid", "149.50"}},
         true,
         {"RECEIPT\nINV-0042", "RECEIVED FROM", "TOTAL E 149.50\nPayments", "Terms\nPayment within 30 days."},
         {"Paid", "Balance due", "Notes", "Thank you"}},
        {"quotation",
         true,
         {{"doc_type", "quotation"}, {"status", "sent"}, {"amount_paid", "0.00"}},
         true,
         {"QUOTATION", "BILL TO", "TOTAL E 149.50\n"},
         {"Paid", "Balance due"}},
        {"paid_quotation",
         true,
         {{"doc_type", "quotation"}, {"amount_paid", "10.00"}},
         true,
         {"TOTAL E 149.50\nPaid E 10.00\n"},
         {"Balance due"}},
        {"paid_invoice", true, {{"amount_paid", "149.50"}}, true, {"Paid E 149.50\nBalance due E 0.00"}, {}},
        {"overpaid_invoice", true, {{"amount_paid", "150.00"}}, true, {"Balance due -E 0.50"}, {}},
        {"void_bill",
         true,
         {{"doc_type", "bill"}, {"status", "void"}},
         true,
         {"SUPPLIER BILL", "SUPPLIER\n", "Date: 5 Mar 2025\nDue: 4 Apr 2025\nVOID\n"},
         {"BILL TO"}},
        {"no_contact_no_due_date",
         true,
         {{"due_date", nullptr}, {"issue_date", "2025-03-05T23:30:00+05:00"}},
         false,
         {"BILL TO\n-\nDate: 5 Mar 2025\nDESCRIPTION"},
         {"Due:", "Tel: 7600"}},
        {"unreadable_values",
         true,
         {{"issue_date", "2025-03-05 soon"},
          {"subtotal", "n/a"},
          {"tax_total", nullptr},
          {"number", nullptr}},
         true,
         {"TAX INVOICE\nBILL TO", "Date: 2025-03-05 soon\n", "Subtotal E 0.00\nVAT E 0.00\n"},
         {"INV-0042"}},
    };
    for (const auto& c : cases) {
        // The checks fail inside shared helpers, so the trace is what tells which case was
        // running.
        SCOPED_TRACE(c.name);
        PdfBusiness profile = business();
        profile.taxEnabled = c.taxEnabled;
        const std::string text =
            document(c.name, profile, c.withContact ? std::optional(contact()) : std::nullopt,
                     merged(invoice(), c.changes))
                .text();
        expectInOrder(text, c.present);
        // The search is case-sensitive and matches inside longer text. "INVOICE" would also be
        // found in "TAX INVOICE", so the case with tax off has to list the longer heading here.
        for (const std::string& absent : c.absent)
            EXPECT_EQ(text.find(absent), std::string::npos) << "'" << absent << "' in:\n" << text;
    }
}

// The unreadable line total prints as 0.00 and is not worked out again from quantity and price.
// The line without a description starts with its quantity, and the unreadable payment date is
// printed unchanged.
TEST_F(PdfServiceTest, LineAndPaymentAmountsThatAreNoAmountsPrintAsZero) {
    Rows odd = lines();
    odd[0]["unit_price"] = "abc";
    odd[0]["line_total"] = nullptr;
    odd[1]["description"] = nullptr;
    const Rows paid{Row{{"payment_date", "later"}, {"amount", "n/a"}, {"method", "eft"}}};
    const std::string text = document("unreadable_lines", business(), contact(), invoice(), odd, paid).text();
    expectInOrder(text, {"Consulting 2.5 E 0.00 15 E 0.00\n1 E 30.00 15 E 30.00\n", "later - E 0.00 (eft)"});
}

TEST_F(PdfServiceTest, LongDocumentFlowsOntoASecondPageNumberedOneAndTwoOfTwo) {
    Rows many;
    Texts descriptions;
    for (int i = 1; i <= 40; ++i) {
        // The trailing space keeps "Item 1 " from matching the start of "Item 10".
        descriptions.push_back("Item " + std::to_string(i) + " ");
        many.push_back(merged(lines()[0], Row{{"description", descriptions.back() + "service"}}));
    }
    const PdfFile file = document("two_pages", business(), contact(), invoice(), many);
    expectInOrder(file.info(), {"Pages:           2\n"});
    const std::string text = file.text();
    // Every item must appear once the headings have, and the totals and terms only after the last
    // item, so nothing is lost or reordered at the page break.
    Texts order{"Fernhollow Traders", "DESCRIPTION"};
    order.insert(order.end(), descriptions.begin(), descriptions.end());
    order.insert(order.end(), {"Balance due", "Terms"});
    expectInOrder(text, order);
    const auto words = file.words();
    const auto* first = findWord(words, "Page", 0);
    const auto* second = findWord(words, "Page", 1);
    // Both pointers are dereferenced next, so a missing footer has to end the test here.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->page, 1);
    EXPECT_EQ(second->page, 2);
    expectInOrder(text, {"Page 1 of 2", "Page 2 of 2"});
    // The letterhead and the heading row are printed once, on the first page.
    EXPECT_EQ(findWord(words, "Fernhollow", 1), nullptr);
    EXPECT_EQ(findWord(words, "DESCRIPTION", 1), nullptr);
}

TEST_F(PdfServiceTest, LogoIsEmbeddedWhenItIsAPictureAndLeftOutOtherwise) {
    struct LogoCase {
        const char* name;
        std::vector<unsigned char> logo;
        int images; // rows of `pdfimages -list`, the opacity mask counting as one
        double nameLeft;
    };
    // With a usable logo the business name starts at 36 + 56 + 14 = 106 points, otherwise at the
    // left margin of 36. Bytes that are no picture must give the same layout as no logo at all,
    // not a failure.
    const LogoCase cases[] = {
        {"opaque_logo", pngBytes(false), 1, 36 + 56 + 14},
        {"transparent_logo", pngBytes(true), 2, 36 + 56 + 14},
        {"broken_logo", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, 0, 36},
        {"no_logo", {}, 0, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBusiness profile = business();
        profile.logo = c.logo;
        const PdfFile file = document(c.name, profile, contact(), invoice());
        const std::string images = file.images();
        // The image listing has two heading lines: no logo gives 2 lines, the opaque one 3 and the
        // transparent one 4.
        EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2 + c.images) << images;
        const auto words = file.words();
        const auto* name = findWord(words, "Fernhollow");
        ASSERT_TRUE(name);
        EXPECT_NEAR(name->left, c.nameLeft, 0.01);
    }
}

// Only the invoice is tried with both tax settings. A type without a heading of its own is put in
// capitals with its underscore kept, as sales_order shows, whereas credit_note gets a space.
TEST(PdfServiceTitleTest, HeadingOfEveryDocumentType) {
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"invoice", true, "TAX INVOICE"},     {"invoice", false, "INVOICE"},
        {"quotation", true, "QUOTATION"},     {"receipt", true, "RECEIPT"},
        {"credit_note", true, "CREDIT NOTE"}, {"debit_note", false, "DEBIT NOTE"},
        {"bill", true, "SUPPLIER BILL"},      {"sales_order", true, "SALES_ORDER"},
    };
    for (const auto& [type, tax, title] : cases)
        EXPECT_EQ(PdfService::titleFor(type, tax), title) << type;
}

TEST_F(PdfServiceTest, TableReportPrintsTitleSubtitleRowsAndFooter) {
    // Rows need not match the three headers: "Assets" fills one cell, and the fourth cell of the
    // Sales row lies past the last column and must not appear.
    const std::vector<Texts> rows{
        {"1010  Bank", "1,500.00", ""},
        {"Assets"},
        {"4000  Sales", "", "1,500.00", "not printed"},
        {"Total", "1,500.00", "1,500.00"},
    };
    // Row and column numbers count from zero and leave out the headings: 3 is the Total row, and 1
    // and 2 are Debit and Credit.
    const PdfFile file =
        report("trial_balance", {"Account", "Debit", "Credit"}, {6, 2, 2}, rows, {3}, {1, 2});
    expectGolden(file.text(), "export/trial_balance.txt");
    expectInOrder(file.info(), {"Title:           Trial balance\n", "Author:          Fernhollow Traders\n",
                                "Page size:       595.28 x 841.89 pts (A4)"});
}

TEST_F(PdfServiceTest, TableReportTurnsLandscapeFromSixColumns) {
    // Five and six columns lie on either side of the switch, so a shift of the limit by one fails
    // one of them.
    for (int columns : {5, 6}) {
        const Texts headers(columns, "Col");
        const PdfFile file = report("columns_" + std::to_string(columns), headers, {}, {Texts(columns, "x")});
        expectInOrder(file.info(), {columns > 5 ? "Page size:       841.89 x 595.28 pts"
                                                : "Page size:       595.28 x 841.89 pts"});
    }
}

TEST_F(PdfServiceTest, TableColumnsShareTheWidthByWeightWithDefaultsForMissingWeights) {
    // The usable width is the A4 width less a margin of 36 on both sides: 595.28 - 72 = 523.28
    // points.
    const double width = 595.28 - 72;
    struct FlexCase {
        std::vector<int> flex;
        double second;
        double third;
    };
    // second and third are the shares of the width to the left of those columns. For 6, 2, 2 they
    // are 6/10 and 8/10; for 1, 1, 2 they are 1/4 and 2/4.
    const FlexCase cases[] = {
        {{6, 2, 2}, 0.6, 0.8},
        {{6}, 0.6, 0.8}, // missing weights after the first are 2
        {{}, 0.5, 0.75}, // 4, 2, 2
        {{1, 1, 2}, 0.25, 0.5},
    };
    for (const auto& c : cases) {
        const auto words = report("flex", {"A", "B", "C"}, c.flex, {{"a", "b", "c"}}).words();
        // Matching is case-sensitive, so this finds the heading "B" and not the cell "b".
        const auto* b = findWord(words, "B");
        const auto* cc = findWord(words, "C");
        ASSERT_TRUE(b && cc);
        // Text sits 6 points inside its column. With a share of 0.6 the heading starts at 36 +
        // 313.968 + 6 = 355.968.
        EXPECT_NEAR(b->left, 36 + width * c.second + 6, 0.01);
        EXPECT_NEAR(cc->left, 36 + width * c.third + 6, 0.01);
    }
}

TEST_F(PdfServiceTest, TableBoldRowsAndRightAlignedColumns) {
    // Both rows hold the same text and only the second is bold, so a difference in width can come
    // only from the typeface.
    const auto words =
        report("bold_rows", {"Account", "Amount"}, {1, 1}, {{"Total", "5.00"}, {"Total", "5.00"}}, {1}, {1})
            .words();
    const auto* plain = findWord(words, "Total", 0);
    const auto* bold = findWord(words, "Total", 1);
    ASSERT_TRUE(plain && bold);
    EXPECT_GT(bold->width, plain->width * 1.05); // Helvetica-Bold is the wider face
    const auto* amount = findWord(words, "5.00");
    // The heading is passed in as "Amount" but printed in capitals, so that is the form to look
    // for.
    const auto* heading = findWord(words, "AMOUNT");
    ASSERT_TRUE(amount && heading);
    // Right-aligned text ends 6 points inside the right margin, at 595.28 - 36 - 6 = 553.28, and
    // the heading must line up with its amounts.
    EXPECT_NEAR(amount->left + amount->width, 595.28 - 36 - 6, 0.05);
    EXPECT_NEAR(heading->left + heading->width, 595.28 - 36 - 6, 0.05);
}

TEST_F(PdfServiceTest, SampleInvoiceAndReportRenderToPictures) {
    Rows many;
    for (int i = 1; i <= 30; ++i)
        many.push_back(
            merged(lines()[i % 2], Row{{"description", "Line " + std::to_string(i) + " of the sample"}}));
    PdfBusiness profile = business();
    profile.logo = pngBytes(true);
    const PdfFile invoiceFile = document("sample_invoice", profile, contact(), invoice(), many);
    std::vector<Texts> rows;
    // Twelve customers with 10.00, 5.00 and 15.00 add up to the 120.00, 60.00 and 180.00 of the
    // Total row, whose index is 12 because rows count from zero.
    for (int i = 1; i <= 12; ++i)
        rows.push_back({"Customer " + std::to_string(i), "10.00", "", "5.00", "", "", "15.00"});
    rows.push_back({"Total", "120.00", "", "60.00", "", "", "180.00"});
    // Calls the service directly because report() fixes the business, title and subtitle, and this
    // sample needs its own, including the logo.
    const PdfFile reportFile =
        save(PdfService::table(profile, {12}, {4, 2, 2, 2, 2, 2, 2},
                               {"Customer", "Not yet due", "1-30 days", "31-60 days", "61-90 days",
                                "Over 90 days", "Total"},
                               {1, 2, 3, 4, 5, 6}, rows, "As at 5 Mar 2025", "Customers who owe you", clock),
             "sample_report");
    for (const PdfFile* file : {&invoiceFile, &reportFile}) {
        EXPECT_EQ(file->renderPng(72).exitCode, 0);
        // The picture of the first page is expected beside the PDF, with ".pdf" replaced by
        // "-1.png". Only its existence and size are checked, not its pixels.
        EXPECT_GT(QFileInfo(file->path().chopped(4) + "-1.png").size(), 0) << file->path().toStdString();
    }
}

} // namespace
