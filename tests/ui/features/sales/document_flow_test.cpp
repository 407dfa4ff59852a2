/*
 * Drives one sale from quotation to settled invoice by clicking through the screens, checking the
 * stored documents and the page along the way. The steps build on one another: the id that
 * clickThrough() reads from the next path opens the following screen. The sums meet exactly, as
 * 437.00 paid and 655.50 credited use up the 1092.50 invoiced. The trial balance comes last, so it
 * covers the postings of the whole chain.
 */
#include "core/accounting/ledger_repository.h"
#include "features/sales/presentation/document_editor_screen.h"
#include "features/sales/presentation/document_line_row.h"
#include "features/sales/presentation/document_page.h"
#include "features/sales/presentation/document_view_screen.h"
#include "features/sales/presentation/payment_form.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/search_picker.h"
#include "shared/widgets/status_chip.h"
#include "ui/features/sales/sales_screen_fixture.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using A = DocumentAction;

// A customer's whole road through the document screens, as the user clicks it.
class DocumentFlowTest : public SalesScreenFixture {
protected:
    DocumentEditorScreen* editor(DocumentEditorScreen::Source source) {
        auto* screen = show(new DocumentEditorScreen(screens(), std::move(source)));
        // The pickers and line rows are used right after this returns, so the screen must have
        // finished loading.
        waitUntil([&] { return !screen->isLoading(); });
        settle();
        return screen;
    }

    DocumentViewScreen* view(const std::string& id) {
        auto* screen = show(new DocumentViewScreen(screens(), QString::fromStdString(id)));
        settle();
        return screen;
    }

    // Clicks and waits for the next page the screen goes to; gives the id it names.
    std::string clickThrough(QPushButton* button) {
        // The count is taken before the click because a visit may be recorded while click() is
        // still running.
        const auto before = seams.visited.size();
        click(button);
        waitUntil([&] { return seams.visited.size() > before; });
        settle();
        const QString path = seams.visited.last();
        // Takes the last path segment and then what follows its last equals sign, so
        // "/sales/new/credit_note?from=abc" gives "abc"; a segment without an equals sign comes
        // back whole.
        return path.section('/', -1).section('=', -1).toStdString();
    }

    static void pick(SearchPicker<std::string>* picker, const QString& startsWith) {
        const auto& options = picker->options();
        for (std::size_t i = 0; i < options.size(); ++i)
            if (options[i].first.startsWith(startsWith)) {
                // Emits the picker's signal with the option's index instead of opening its list;
                // the first label with the prefix wins.
                emit picker->chosen(static_cast<int>(i));
                return;
            }
        // This records a failure without stopping the test, so the caller goes on with nothing
        // chosen.
        ADD_FAILURE() << "no option " << startsWith.toStdString();
    }

    std::string status(const std::string& id) { return JsonFields::textOrEmpty(stored(id), "status"); }
};

TEST_F(DocumentFlowTest, QuotationToInvoiceToPaymentPdfAndCreditNote) {
    // A quotation of ten bags of cement, taxed at the business's 15 %.
    DocumentEditorScreen* quote = editor({.type = QString("quotation")});
    pick(quote->contactPicker(), "Eastbrook Builders");
    DocumentLineRow* line = quote->lineRows()[0];
    pick(line->productPicker(), "Cement 50kg");
    type(line->qtyField(), "10");
    const std::string quotationId = clickThrough(quote->saveButton());
    // Ten bags at 95.00 are 950.00, and 15 % tax of 142.50 makes 1092.50.
    EXPECT_EQ(JsonFields::textOrEmpty(stored(quotationId), "total"), "1092.50");

    // Turned into an invoice, which is finalised.
    const std::string invoiceId = clickThrough(view(quotationId)->page()->actionButton(A::turnIntoInvoice));
    ASSERT_NE(invoiceId, quotationId);
    DocumentViewScreen* invoice = view(invoiceId);
    click(invoice->page()->actionButton(A::finalise));
    // Finalising stays on the same screen, so the wait is on isBusy() and not on a new page as in
    // clickThrough().
    waitUntil([&] { return !invoice->isBusy(); });
    EXPECT_EQ(toastText(invoice), "Invoice finalised.");
    EXPECT_EQ(status(invoiceId), "sent");

    // Paid in part through the payment dialog, once the new actions have stood a moment.
    QTest::qWait(QApplication::doubleClickInterval());
    click(invoice->page()->actionButton(A::receivePayment));
    waitUntil([] { return openDialog() != nullptr; });
    auto* dialog = qobject_cast<FormDialog*>(openDialog());
    ASSERT_NE(dialog, nullptr);
    auto* form = dialog->findChild<PaymentForm*>();
    ASSERT_NE(form, nullptr);
    // 437.00 is four bags with tax (380.00 + 57.00), which leaves 655.50 owing and so the status
    // "partial".
    type(form->amountField(), "437.00");
    click(dialog->saveButton());
    waitUntil([] { return openDialog() == nullptr; });
    settle();
    EXPECT_EQ(status(invoiceId), "partial");
    EXPECT_EQ(invoice->detail()->payments.size(), 1u);
    EXPECT_EQ(invoice->page()->chip()->look().label, "Part paid");

    // Printed to a PDF that a PDF checker accepts.
    QTemporaryDir folder;
    dialogs.saveAnswer = folder.filePath("invoice.pdf").toStdString();
    click(invoice->page()->actionButton(A::pdf));
    waitUntil([&] { return !invoice->isBusy(); });
    QProcess qpdf;
    qpdf.start("qpdf", {"--check", QString::fromStdString(*dialogs.saveAnswer)});
    // Also fails when qpdf cannot be started, so the program has to be installed where the test
    // runs.
    ASSERT_TRUE(qpdf.waitForFinished(20000));
    EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardOutput().toStdString();

    // A credit note for the rest: six of the ten bags come back.
    clickThrough(invoice->page()->actionButton(A::issueCreditNote));
    EXPECT_EQ(seams.visited.last().toStdString(), "/sales/new/credit_note?from=" + invoiceId);
    DocumentEditorScreen* credit = editor({.type = QString("credit_note"), .from = QString::fromStdString(invoiceId)});
    EXPECT_EQ(credit->contactPicker()->selected(), contactId("Eastbrook Builders"));
    EXPECT_EQ(credit->relatedPicker()->selected(), invoiceId);
    type(credit->lineRows()[0]->qtyField(), "6");
    const std::string creditId = clickThrough(credit->saveButton());
    // Six bags are 570.00 plus 85.50 tax, exactly the 655.50 that the payment left open.
    EXPECT_EQ(JsonFields::textOrEmpty(stored(creditId), "total"), "655.50");

    DocumentViewScreen* paid = view(invoiceId);
    EXPECT_EQ(status(invoiceId), "paid");
    EXPECT_EQ(paid->page()->chip()->look().label, "Paid");
    // The credit counts as a second entry beside the 437.00 payment.
    EXPECT_EQ(paid->detail()->payments.size(), 2u);
    EXPECT_TRUE(context->ledgerRepository().trialBalance(dates::fromYmd(2100, 1, 1)).balanced());
}

} // namespace
