/*
 * Checks the screen of a single document: which actions it offers, how they are confirmed, what
 * they store and where the focus goes afterwards. A test opens a stored document, presses an
 * action and, where a dialog comes up, answers it before looking at the page and the database.
 * Writes lead to a rebuilt page, so buttons and labels are fetched again through view->page()
 * after a change. Much of the work ends later in the event loop, which is why waitUntil() and
 * settle() stand between a click and its checks.
 */
#include "features/sales/presentation/document_view_screen.h"

#include "features/sales/presentation/document_page.h"
#include "shared/menu_place.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_chip.h"
#include "support/keyboard.h"
#include "ui/features/sales/sales_screen_fixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using A = DocumentAction;

class DocumentViewScreenTest : public SalesScreenFixture {
protected:
    // Works for an id that matches nothing too: the screen is then returned with a null page().
    DocumentViewScreen* open(const std::string& id) {
        auto* view = show(new DocumentViewScreen(screens(), QString::fromStdString(id)));
        settle();
        return view;
    }

    // A null page is recorded as a failure, and null is returned rather than followed. Ask again
    // after a write, since a button belongs to the page it was built on.
    static QPushButton* action(DocumentViewScreen* view, A which) {
        EXPECT_NE(view->page(), nullptr);
        return view->page() ? view->page()->actionButton(which) : nullptr;
    }

    // Presses the action and waits for its confirmation; gives the dialog's title and message.
    std::pair<QString, QString> pressForConfirmation(DocumentViewScreen* view, A which) {
        click(action(view, which));
        waitUntil([] { return openDialog() != nullptr; });
        // The wait can end without a dialog; the empty pair then makes the caller's comparisons
        // fail instead of a null being followed.
        AppDialog* dialog = openDialog();
        if (!dialog)
            return {};
        const QStringList texts = labelTexts(dialog);
        return {dialog->windowTitle(), texts.join("\n")};
    }

    void answer(bool confirm) {
        AppDialog* dialog = openDialog();
        // A fatal check here ends answer() alone and not the test that called it.
        ASSERT_NE(dialog, nullptr);
        click(confirm ? dialog->confirmButton() : dialog->cancelButton());
        waitUntil([] { return openDialog() == nullptr; });
        settle();
    }
};

TEST_F(DocumentViewScreenTest, ADraftInvoiceFinalisesOnceHoweverOftenItIsPressed) {
    const std::string id = JsonFields::textOrEmpty(draft("invoice", "Greenvale Lodge"), "id");
    DocumentViewScreen* view = open(id);
    EXPECT_EQ(view->page()->actions(), (std::vector<A>{A::edit, A::finalise, A::pdf, A::deleteDraft}));
    EXPECT_EQ(view->page()->chip()->look().label, "Draft");
    // Postings are counted in the audit log because the status could not tell one posting from
    // two.
    const int posts = static_cast<int>(store().query("SELECT id FROM audit_logs WHERE event = 'post'").size());

    QPushButton* finalise = action(view, A::finalise);
    EXPECT_EQ(finalise->text(), "Finalise");
    // Both presses reach the button before the page that follows the first replaces it.
    emit finalise->clicked();
    emit finalise->clicked();
    waitUntil([&] { return !view->isBusy(); });
    settle();

    EXPECT_EQ(static_cast<int>(store().query("SELECT id FROM audit_logs WHERE event = 'post'").size()), posts + 1);
    EXPECT_EQ(toastText(view), "Invoice finalised.");
    // Read again after posting, since the title now carries the final number in place of the
    // draft's provisional one.
    const Row posted = stored(id);
    EXPECT_EQ(JsonFields::textOrEmpty(posted, "status"), "sent");
    EXPECT_EQ(view->page()->titleLabel()->fullText().toStdString(), "Invoice " + JsonFields::textOrEmpty(posted, "number"));
    EXPECT_FALSE(view->page()->titleLabel()->fullText().contains("DRAFT-"));
    EXPECT_EQ(view->page()->chip()->look().label, "Unpaid");
    EXPECT_EQ(view->page()->actions(), (std::vector<A>{A::receivePayment, A::issueCreditNote, A::pdf, A::voidDocument}));
}

TEST_F(DocumentViewScreenTest, TheSecondHalfOfADoubleClickOnFinaliseDoesNotReachTheNewActions) {
    const std::string id = JsonFields::textOrEmpty(draft("invoice", "Greenvale Lodge"), "id");
    DocumentViewScreen* view = open(id);
    click(action(view, A::finalise));
    // Waits for the new page as well as for the end of the work, since a draft's page has no
    // receivePayment button.
    waitUntil([&] { return !view->isBusy() && view->page()->actionButton(A::receivePayment); });
    settle();
    QPushButton* receive = action(view, A::receivePayment);
    click(receive); // as soon as the page has changed under the pointer

    // Pending events are run first, so that a dialog on its way would be open by the time of the
    // check.
    settle();
    EXPECT_EQ(openDialog(), nullptr);

    // Nothing has been written since, so the same button is still good; once the interval is over
    // it takes the click and opens the dialog.
    QTest::qWait(QApplication::doubleClickInterval());
    click(receive);
    waitUntil([] { return openDialog() != nullptr; });
    ASSERT_NE(openDialog(), nullptr);
    openDialog()->reject();
    settle();
}

// Two Returns in quick succession on "Receive payment": the first opens the dialog, filled
// in with what is owed; the second lands in it before anyone has looked and saves nothing.
TEST_F(DocumentViewScreenTest, TheSecondOfTwoQuickReturnsRecordsNoPayment) {
    using namespace keyboard;
    // Sixty seconds keeps the second Return inside the double-click interval however slowly the
    // test runs.
    DoubleClickInterval interval(60'000);
    const std::string id = JsonFields::textOrEmpty(documentOf("invoice", "sent"), "id");
    DocumentViewScreen* view = open(id);
    const std::size_t payments = store().list("payments").size();
    // press() names no target widget, so the right window must be active and the button focused
    // beforehand.
    activate(view);
    action(view, A::receivePayment)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    waitUntil([] { return openDialog() != nullptr; });
    AppDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    activate(dialog);
    press(Qt::Key_Return);
    settle();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(store().list("payments").size(), payments);

    interval.set(0); // a Return after a look saves
    press(Qt::Key_Return);
    waitUntil([] { return openDialog() == nullptr; });
    EXPECT_EQ(store().list("payments").size(), payments + 1);
    // The amount was filled in with the whole balance, so one unchanged save takes the invoice to
    // "paid" and not "partial".
    EXPECT_EQ(JsonFields::textOrEmpty(stored(id), "status"), "paid");
}

TEST_F(DocumentViewScreenTest, ABillIsRecordedUnderItsOwnWords) {
    const std::string id = JsonFields::textOrEmpty(draft("bill", "Valley Paints"), "id");
    DocumentViewScreen* view = open(id);
    EXPECT_TRUE(labelTexts(view).contains("SUPPLIER"));
    // The path begins with /sales/doc for a bill as well, so the menu place has to come from the
    // document shown and not from the path alone.
    EXPECT_EQ(menuPlace(view, "/sales/doc/" + QString::fromStdString(id)), "/purchases");
    click(action(view, A::finalise));
    waitUntil([&] { return !view->isBusy(); });
    EXPECT_EQ(toastText(view), "Supplier bill finalised.");
    EXPECT_EQ(view->page()->actions(), (std::vector<A>{A::payBill, A::pdf, A::voidDocument}));
}

TEST_F(DocumentViewScreenTest, AnInvoicePastItsDueDateIsOverdueInRed) {
    // The condition narrows the choice to a sent invoice due before that day. Its stored status
    // stays "sent"; the overdue look comes from the second argument of StatusChip::of().
    const Row late = documentOf("invoice", "sent", "due_date < '2026-12-16'");
    DocumentViewScreen* view = open(JsonFields::textOrEmpty(late, "id"));
    EXPECT_EQ(view->page()->chip()->look(), StatusChip::of("sent", true));
    ASSERT_NE(view->page()->dueLabel(), nullptr);
    EXPECT_TRUE(view->page()->dueLabel()->text().startsWith("Due: "));
    EXPECT_TRUE(view->page()->dueLabel()->styleSheet().contains("#EF4444"));
    // An open balance stands in indigo.
    EXPECT_TRUE(view->page()->balanceLabel()->styleSheet().contains("#4F46E5"));

    const Row paid = documentOf("invoice", "paid");
    DocumentViewScreen* paidView = open(JsonFields::textOrEmpty(paid, "id"));
    EXPECT_EQ(paidView->page()->chip()->look().label, "Paid");
    EXPECT_FALSE(paidView->page()->dueLabel()->styleSheet().contains("#EF4444"));
}

TEST_F(DocumentViewScreenTest, VoidingAsksFirstAndNamesStockForBillsAndInvoices) {
    // A credit note's message leaves stock out, though this one returned cement to stock.
    const Row credit = firstOf("credit_note");
    DocumentViewScreen* view = open(JsonFields::textOrEmpty(credit, "id"));
    const auto [title, message] = pressForConfirmation(view, A::voidDocument);
    EXPECT_EQ(title.toStdString(), "Void credit note " + JsonFields::textOrEmpty(credit, "number") + "?");
    EXPECT_TRUE(message.contains("This reverses its accounting entries. You cannot undo this."));
    answer(false);
    // The credit row was read before the dialog opened, so it holds the status that cancelling
    // must leave as it was.
    EXPECT_EQ(JsonFields::textOrEmpty(stored(JsonFields::textOrEmpty(credit, "id")), "status"),
              JsonFields::textOrEmpty(credit, "status"));

    // An invoice names stock even when it has a service alone.
    const std::string service = JsonFields::textOrEmpty(draft("invoice", "Greenvale Lodge"), "id");
    // Posting goes straight to documents(), so the screen opens on an invoice that already offers
    // voidDocument, which a draft does not.
    awaitTask(documents().post(service));
    DocumentViewScreen* serviceView = open(service);
    const auto [serviceTitle, serviceMessage] = pressForConfirmation(serviceView, A::voidDocument);
    EXPECT_TRUE(serviceMessage.contains("This reverses its accounting entries and stock. You cannot undo this."));
    answer(true);
    waitUntil([&] { return !serviceView->isBusy(); });
    EXPECT_EQ(toastText(serviceView), "Voided.");
    EXPECT_EQ(JsonFields::textOrEmpty(stored(service), "status"), "void");
    EXPECT_EQ(serviceView->page()->actions(), std::vector<A>{A::pdf});
    // A void invoice owes nothing: its balance shows zero in the currency format and drops the
    // indigo of an open one.
    EXPECT_EQ(serviceView->page()->balanceLabel()->text().toStdString(), context->currencyFormat().format(Money::zero()));
    EXPECT_FALSE(serviceView->page()->balanceLabel()->styleSheet().contains("#4F46E5"));
}

TEST_F(DocumentViewScreenTest, DeletingADraftAsksAndReturnsToItsList) {
    const std::string bill = JsonFields::textOrEmpty(draft("bill", "Valley Paints"), "id");
    DocumentViewScreen* view = open(bill);
    const auto [title, message] = pressForConfirmation(view, A::deleteDraft);
    EXPECT_EQ(title, "Delete this draft?");
    EXPECT_TRUE(message.contains("It has not been posted, so nothing else changes."));
    answer(true);
    // Nothing was visited earlier in this test, so the first entry is the move that follows the
    // deletion.
    waitUntil([&] { return !seams.visited.isEmpty(); });
    EXPECT_EQ(lastVisited(), "/purchases");
    EXPECT_FALSE(store().find("documents", bill).has_value());
    // The view is still in place after the move was recorded, so it has to show that its document
    // is gone.
    EXPECT_TRUE(labelTexts(view).contains("This document no longer exists."));
}

TEST_F(DocumentViewScreenTest, CreditsAppliedAreListedWithTheCreditNote) {
    const Row credit = firstOf("credit_note");
    // The link is held by the credit note, in related_document_id. The invoice has no related
    // document of its own and gets the credit as a payments entry, made from the note's number and
    // issue date.
    const std::string invoiceId = JsonFields::textOrEmpty(credit, "related_document_id");
    DocumentViewScreen* view = open(invoiceId);
    ASSERT_TRUE(view->detail().has_value());
    const Rows& applied = view->detail()->payments;
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(JsonFields::textOrEmpty(applied[0], "method"), "credit note " + JsonFields::textOrEmpty(credit, "number"));
    EXPECT_EQ(JsonFields::text(applied[0], "payment_date"), JsonFields::text(credit, "issue_date"));
    EXPECT_TRUE(view->detail()->related == std::nullopt);

    DocumentViewScreen* creditView = open(JsonFields::textOrEmpty(credit, "id"));
    // The note's own page lists nothing as applied, yet still shows its amount_paid as a sum.
    EXPECT_TRUE(labelTexts(creditView).contains("Nothing applied yet."));
    EXPECT_TRUE(labelTexts(creditView).contains(QString::fromStdString(
        context->currencyFormat().formatString(JsonFields::textOrEmpty(credit, "amount_paid")))));
    EXPECT_TRUE(creditView->page()->texts().filter("Against invoice ").size() == 1);
}

TEST_F(DocumentViewScreenTest, AMethodOutsideTheTableShowsItsCode) {
    EXPECT_EQ(DocDetail::methodLabel("eft"), "Bank transfer (EFT)");
    // An unknown code comes back unchanged, so a payment with such a method still shows something.
    EXPECT_EQ(DocDetail::methodLabel("barter"), "barter");
}

TEST_F(DocumentViewScreenTest, AReceiptShowsWhoPaidAndCanBeCancelledWhileItsPaymentStands) {
    const Row receipt = documentOf("receipt", "paid");
    DocumentViewScreen* view = open(JsonFields::textOrEmpty(receipt, "id"));
    EXPECT_TRUE(labelTexts(view).contains("RECEIVED FROM"));
    EXPECT_FALSE(labelTexts(view).contains("Balance"));
    EXPECT_FALSE(labelTexts(view).contains("Paid / credited"));
    EXPECT_EQ(view->page()->actions(), (std::vector<A>{A::pdf, A::cancelReceipt}));
    const auto [title, message] = pressForConfirmation(view, A::cancelReceipt);
    EXPECT_EQ(title.toStdString(), "Cancel receipt " + JsonFields::textOrEmpty(receipt, "number") + "?");
    answer(true);
    waitUntil([&] { return !view->isBusy(); });
    EXPECT_EQ(toastText(view), "Receipt cancelled.");
    // Once cancelled, the receipt no longer offers cancelReceipt, so it cannot be cancelled a
    // second time from this page.
    EXPECT_EQ(view->page()->actions(), std::vector<A>{A::pdf});
}

TEST_F(DocumentViewScreenTest, AMissingDocumentOffersTheWayBack) {
    DocumentViewScreen* view = open("no-such-document");
    // No page is built for an unknown id, so action() cannot be used and the button is found by
    // its text.
    EXPECT_EQ(view->page(), nullptr);
    EXPECT_TRUE(labelTexts(view).contains("This document no longer exists."));
    for (QPushButton* button : view->findChildren<QPushButton*>())
        if (button->text() == "Back to sales")
            click(button);
    EXPECT_EQ(lastVisited(), "/sales");
}

TEST_F(DocumentViewScreenTest, TheContactsNameLeadsToTheContact) {
    const Row invoice = documentOf("invoice", "paid");
    DocumentViewScreen* view = open(JsonFields::textOrEmpty(invoice, "id"));
    // The name is drawn by a label inside the button, so the button is found by its accessible
    // name rather than its text.
    for (QPushButton* button : view->findChildren<QPushButton*>())
        if (button->accessibleName() == "Millbank Hardware")
            click(button);
    EXPECT_EQ(lastVisited(), "/contacts/" + JsonFields::textOrEmpty(invoice, "contact_id"));

    // This write goes straight to the store, so afterWrite() is called to have the page built
    // again. The invoice's contact is now deleted, and a dash stands in place of the name.
    store().softDelete("contacts", JsonFields::textOrEmpty(invoice, "contact_id"));
    context->afterWrite();
    settle();
    EXPECT_TRUE(labelTexts(view).contains("-"));
}

// A name longer than its card is cut at its end, not clipped at both.
TEST_F(DocumentViewScreenTest, ALongContactNameIsCutAtItsEnd) {
    const Row invoice = documentOf("invoice", "paid");
    const QString longName = "Lubombo Regional Development and Construction Trust Fund of the Lowveld";
    Row contact = store().find("contacts", JsonFields::textOrEmpty(invoice, "contact_id")).value();
    contact["name"] = longName.toStdString();
    store().save("contacts", contact);
    // The ellipsis is expected at both widths, so the name must be too long for its card even in
    // the wide window.
    for (const QSize size : {QSize(1100, 700), QSize(390, 844)}) {
        auto* view = show(new DocumentViewScreen(screens(), QString::fromStdString(JsonFields::textOrEmpty(invoice, "id"))),
                          size);
        settle();
        const ElidedLabel* name = nullptr;
        // Searched by fullText(), which keeps the whole name while text() holds the shortened one.
        for (const ElidedLabel* label : view->findChildren<ElidedLabel*>())
            if (label->fullText() == longName)
                name = label;
        ASSERT_NE(name, nullptr) << size.width();
        EXPECT_TRUE(name->text().startsWith("Lubombo Regional")) << name->text().toStdString();
        EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
        const QWidget* button = name->parentWidget();
        // The button's right edge is mapped into the view's coordinates, so a long name that
        // pushed it beyond the window would fail here.
        EXPECT_LE(button->mapTo(view, QPoint(button->width(), 0)).x(), view->width()) << size.width();
    }
}

// A dialog that closes leaves the focus on the button that opened it, on the page as it
// now stands; when the document no longer offers that action, on its first action.
TEST_F(DocumentViewScreenTest, AfterADialogTheFocusIsBackOnTheButtonThatOpenedIt) {
    const std::string id = JsonFields::textOrEmpty(draft("invoice", "Greenvale Lodge"), "id");
    awaitTask(documents().post(id));
    DocumentViewScreen* view = open(id);
    keyboard::activate(view);
    action(view, A::receivePayment)->setFocus(Qt::TabFocusReason);
    keyboard::press(Qt::Key_Return);
    // Asserted, because the next line would call through a null pointer if no dialog had opened.
    ASSERT_TRUE(waitUntil([] { return openDialog() != nullptr; }));
    openDialog()->reject();
    waitUntil([&] { return !view->isBusy(); });
    keyboard::activate(view); // the window the dialog went from is active again
    // action() looks the button up on the present page, so this holds whether or not the page was
    // rebuilt meanwhile.
    EXPECT_EQ(keyboard::focused(), action(view, A::receivePayment));

    action(view, A::voidDocument)->setFocus(Qt::TabFocusReason);
    keyboard::press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return openDialog() != nullptr; }));
    answer(true);
    waitUntil([&] { return !view->isBusy(); });
    keyboard::activate(view);
    // The focus check depends on the voiding having gone through: a void invoice offers the PDF
    // alone, so its first action is A::pdf.
    ASSERT_EQ(view->page()->chip()->look().label, "Void");
    EXPECT_EQ(keyboard::focused(), action(view, view->page()->actions().front()));
}

// The page is built anew whenever the books change (a sync that lands after a save): the
// focus stays on the same action of the new page rather than falling to the side menu.
TEST_F(DocumentViewScreenTest, AReloadKeepsTheFocusOnTheSameAction) {
    const std::string id = JsonFields::textOrEmpty(documentOf("invoice", "sent"), "id");
    DocumentViewScreen* view = open(id);
    keyboard::activate(view);
    action(view, A::receivePayment)->setFocus(Qt::TabFocusReason);
    // Kept for comparison only; the old page may be gone after the reload and must not be read
    // through this pointer.
    const DocumentPage* before = view->page();
    context->afterWrite();
    settle();
    // Without a new page the focus check below would prove nothing, as the focus would simply have
    // stayed put.
    ASSERT_NE(view->page(), before);
    EXPECT_EQ(keyboard::focused(), action(view, A::receivePayment));
}

// Pressed with the mouse and saved, the payment dialog leaves the focus on the page (the
// document's first action once it is paid), so the next Tab goes on from there.
TEST_F(DocumentViewScreenTest, AfterAPaymentIsSavedTheFocusIsOnThePage) {
    using namespace keyboard;
    // With the interval at zero, a press on the freshly opened dialog counts at once and no
    // waiting is needed.
    DoubleClickInterval settled(0);
    const std::string id = JsonFields::textOrEmpty(documentOf("invoice", "sent"), "id");
    DocumentViewScreen* view = open(id);
    activate(view);
    click(action(view, A::receivePayment));
    ASSERT_TRUE(waitUntil([] { return openDialog() != nullptr; }));
    activate(openDialog());
    // The amount is left as the dialog filled it in, which pays the invoice in full;
    // issueCreditNote is then its first action.
    click(openDialog()->confirmButton());
    ASSERT_TRUE(waitUntil([] { return openDialog() == nullptr; }));
    waitUntil([&] { return !view->isBusy(); });
    settle();
    activate(view);
    ASSERT_EQ(JsonFields::textOrEmpty(stored(id), "status"), "paid");
    ASSERT_NE(focused(), nullptr);
    EXPECT_TRUE(view->page()->isAncestorOf(focused())) << focused()->metaObject()->className();
    EXPECT_EQ(focused(), action(view, view->page()->actions().front()));
}

TEST_F(DocumentViewScreenTest, ThePdfIsSavedUnderACleanNameAndIsAValidFile) {
    const std::string id = JsonFields::textOrEmpty(draft("invoice", "Greenvale Lodge"), "id");
    awaitTask(documents().post(id));
    // The id and the number are enough: the row keeps its type, as the dialog title further down
    // still says invoice. The slash and the colon come out as dashes in the suggested name.
    store().save("documents", {{"id", id}, {"number", "INV/2026:1"}});
    // QTemporaryDir deletes its directory when it goes out of scope, so it has to outlive both the
    // saving and the qpdf run.
    QTemporaryDir folder;
    const QString path = folder.filePath("saved.pdf");
    dialogs.saveAnswer = path.toStdString();
    DocumentViewScreen* view = open(id);
    click(action(view, A::pdf));
    waitUntil([&] { return !view->isBusy(); });
    ASSERT_EQ(dialogs.suggestedNames.size(), 1u);
    EXPECT_EQ(dialogs.suggestedNames[0], "Invoice INV-2026-1.pdf");
    EXPECT_EQ(dialogs.saveTitles[0], "Save invoice as PDF");
    ASSERT_TRUE(QFile::exists(path));
    QProcess qpdf;
    qpdf.start("qpdf", {"--check", path});
    // Fails if qpdf cannot be started or takes over twenty seconds. An exit code of 0 then means
    // that the check found neither errors nor warnings.
    ASSERT_TRUE(qpdf.waitForFinished(20000));
    EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardOutput().toStdString();
}

} // namespace
