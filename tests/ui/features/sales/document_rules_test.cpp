/*
 * Pins down the document rules as tables of inputs and expected results, with no screen or
 * database involved. Type and status decide which actions are offered, and a paid receipt also
 * depends on its payment flag. The other tests cover when a document is overdue, its PDF name, the
 * wording of the void question, its open balance and the list it belongs to. A failing table row
 * prints its inputs and the later rows still run.
 */
#include "features/sales/domain/document_action.h"
#include "features/sales/domain/document_rules.h"

#include <gtest/gtest.h>

namespace {

using A = DocumentAction;

TEST(DocumentActionsTest, EachTypeAndStatusOffersItsActions) {
    struct Case {
        std::string type;
        std::string status;
        bool receiptPayment;
        std::vector<A> actions;
    };
    // An invoice loses edit and deleteDraft once sent and gains payment, credit and voiding; when
    // it is paid only receivePayment goes. A sent quotation can still be edited, and no quotation
    // row offers voidDocument.
    const std::vector<Case> cases = {
        {"quotation", "draft", false,
         {A::edit, A::markSent, A::accept, A::decline, A::turnIntoInvoice, A::pdf, A::deleteDraft}},
        {"quotation", "sent", false, {A::edit, A::accept, A::decline, A::turnIntoInvoice, A::pdf}},
        {"quotation", "accepted", false, {A::decline, A::turnIntoInvoice, A::pdf}},
        {"quotation", "declined", false, {A::pdf}},
        {"quotation", "void", false, {A::pdf}},
        {"invoice", "draft", false, {A::edit, A::finalise, A::pdf, A::deleteDraft}},
        {"invoice", "sent", false, {A::receivePayment, A::issueCreditNote, A::pdf, A::voidDocument}},
        {"invoice", "partial", false, {A::receivePayment, A::issueCreditNote, A::pdf, A::voidDocument}},
        {"invoice", "paid", false, {A::issueCreditNote, A::pdf, A::voidDocument}},
        {"invoice", "void", false, {A::pdf}},
        {"debit_note", "sent", false, {A::receivePayment, A::pdf, A::voidDocument}},
        {"debit_note", "paid", false, {A::pdf, A::voidDocument}},
        {"credit_note", "draft", false, {A::edit, A::finalise, A::pdf, A::deleteDraft}},
        {"credit_note", "paid", false, {A::pdf, A::voidDocument}},
        {"bill", "draft", false, {A::edit, A::finalise, A::pdf, A::deleteDraft}},
        {"bill", "partial", false, {A::payBill, A::pdf, A::voidDocument}},
        {"bill", "paid", false, {A::pdf, A::voidDocument}},
        {"receipt", "paid", true, {A::pdf, A::cancelReceipt}},
        {"receipt", "paid", false, {A::pdf}},
        {"receipt", "void", true, {A::pdf}},
    };
    // Vectors compare element by element, so the order of the actions is checked as well as their
    // presence.
    for (const Case& c : cases)
        EXPECT_EQ(DocumentActions::allowed(c.type, c.status, c.receiptPayment), c.actions) << c.type << " " << c.status;
}

TEST(DocumentRulesTest, OverdueMeansOpenAndDueBeforeToday) {
    const QDate today(2026, 12, 16);
    struct Case {
        std::string status;
        // Row also holds a single value, so a case can give either a date string or null.
        Row due;
        bool overdue;
    };
    // With today at 16 December, a date of the 15th is overdue and the 16th itself is not. Paid,
    // draft and void documents stay out even with a date in November, and a null date is not
    // overdue.
    const std::vector<Case> cases = {
        {"sent", "2026-12-15", true},   {"partial", "2026-12-15", true}, {"sent", "2026-12-16", false},
        {"paid", "2026-11-01", false},  {"draft", "2026-11-01", false},  {"void", "2026-11-01", false},
        {"sent", nullptr, false},
    };
    for (const Case& c : cases) {
        const Row document = {{"status", c.status}, {"due_date", c.due}};
        EXPECT_EQ(DocumentRules::isOverdue(document, today), c.overdue) << c.status << " " << c.due.dump();
    }
    // A sent quotation past its "Valid until" date is overdue too.
    EXPECT_TRUE(DocumentRules::isOverdue({{"doc_type", "quotation"}, {"status", "sent"}, {"due_date", "2026-12-01"}},
                                         today));
}

TEST(DocumentRulesTest, PdfNamesLoseWhatAFileNameCannotHold) {
    EXPECT_EQ(DocumentRules::pdfFileName("invoice", "INV/2026:07"), "Invoice INV-2026-07.pdf");
    // Each forbidden character becomes one dash, so the seven here give seven dashes. The type's
    // prefix is its display name, "Supplier bill", and not the stored code.
    EXPECT_EQ(DocumentRules::pdfFileName("bill", "a\\b*c?d\"e<f>g|h"), "Supplier bill a-b-c-d-e-f-g-h.pdf");
}

TEST(DocumentRulesTest, VoidingNamesTheDocumentAndStockForBillsAndInvoices) {
    EXPECT_EQ(DocumentRules::voidTitle("credit_note", "CN-0001"), "Void credit note CN-0001?");
    const QString withStock = "This reverses its accounting entries and stock. You cannot undo this.";
    const QString withoutStock = "This reverses its accounting entries. You cannot undo this.";
    const std::pair<const char*, QString> cases[] = {
        {"invoice", withStock}, {"bill", withStock}, {"credit_note", withoutStock}, {"debit_note", withoutStock}};
    // The message depends on the type alone: no document or line is passed in, so it cannot tell
    // whether stock really moved.
    for (const auto& [type, message] : cases)
        EXPECT_EQ(DocumentRules::voidMessage(type), message) << type;
}

TEST(DocumentRulesTest, BalanceAndListPath) {
    EXPECT_EQ(DocumentRules::balance({{"total", "100.00"}, {"amount_paid", "30.50"}}), Money::parse("69.50"));
    // A missing amount_paid counts as nothing paid, so the whole total is owed.
    EXPECT_EQ(DocumentRules::balance({{"total", "100.00"}}), Money::parse("100.00"));
    EXPECT_EQ(DocumentRules::listPath("bill"), "/purchases");
    EXPECT_EQ(DocumentRules::listPath("credit_note"), "/sales");
}

} // namespace
