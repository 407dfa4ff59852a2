/*
 * Shows one stored document and carries out the actions pressed on its page. reload reads the
 * document from the local store and builds a new page, whose buttons lead through act to perform,
 * which checks the action again and picks its handler. Writes go through run, which calls the
 * service and reports the result, and the change signals of the app bring the flow back to reload.
 * The busy flag spans all of this, so a page built in the middle of an action starts with its
 * actions switched off. Handlers are coroutines, so after a wait the screen, its page or its
 * loaded document may be gone or replaced.
 */
#include "features/sales/presentation/document_view_screen.h"

#include "core/export/file_export.h"
#include "core/export/pdf_service.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/utils/json_fields.h"
#include "features/contacts/domain/doc_type_label.h"
#include "core/export/pdf_business_of.h"
#include "features/sales/domain/document_rules.h"
#include "features/sales/presentation/document_page.h"
#include "features/sales/presentation/payment_dialog.h"
#include "shared/menu_place.h"
#include "shared/screen_context.h"
#include "shared/widgets/async_state.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/press_hold.h"
#include "shared/widgets/toast_area.h"
#include "shared/widgets/window_resize_watcher.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString textOf(const Row& row, const char* key) {
    return QString::fromStdString(JsonFields::textOrEmpty(row, key));
}

QDate toQDate(const Date& date) {
    return QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}

// Lets a service call that returns a row fit the Call type, which returns nothing. A failure
// inside the task still reaches whoever awaits this one.
QCoro::Task<void> ignoringResult(QCoro::Task<Row> task) {
    co_await std::move(task);
}

// Notes the id of the row the task gives.
QCoro::Task<void> keepingId(QCoro::Task<Row> task, std::shared_ptr<std::string> into) {
    // The id is written only once the task has succeeded, so after a failure the string stays
    // empty. The shared pointer keeps it alive for both the caller and this coroutine.
    const Row row = co_await std::move(task);
    *into = JsonFields::textOrEmpty(row, "id");
}

// Wraps a plain call as a task so that run can treat it like the asynchronous ones. An exception
// from the call is kept in the task and thrown again where it is awaited, inside run's try block.
QCoro::Task<void> atOnce(std::function<void()> call) {
    call();
    co_return;
}

} // namespace

DocumentViewScreen::DocumentViewScreen(ScreenContext& screens, QString id, QWidget* parent)
    : QWidget(parent), _screens(screens), _id(id.toStdString()) {
    // The layout must exist before the first reload at the end of the constructor, which adds the
    // body to it.
    _root = new QVBoxLayout(this);
    _root->setContentsMargins(0, 0, 0, 0);
    connect(&_screens.app.dataVersion(), &DataVersion::changed, this, &DocumentViewScreen::reload);
    connect(&_screens.app, &AppContext::businessChanged, this, &DocumentViewScreen::reload);
    new WindowResizeWatcher(this, [this] {
        if (layoutClass() != _layoutWidth)
            reload();
    });
    reload();
}

// The page is laid out anew only when the window crosses the phone or the two-column width.
int DocumentViewScreen::layoutClass() const {
    const int width = Breakpoints::windowWidth(this);
    // The result is 0 for a phone, 1 below 900 and 2 from 900 up. Going from 1000 to 950 stays in
    // class 2 and rebuilds nothing, while going from 950 to 880 leaves it and reloads.
    return Breakpoints::isPhone(width) ? 0 : width < 900 ? 1 : 2;
}

void DocumentViewScreen::showBody(QWidget* body) {
    if (_body) {
        // The old body may hold the button whose click led here.
        _body->hide();
        // Deletion waits for the event loop, and being hidden keeps the old body from taking room
        // beside the new one until then.
        _body->deleteLater();
    }
    _body = body;
    _root->addWidget(body);
}

// The page is built anew when the books change; an action that had the focus keeps it.
void DocumentViewScreen::reload() {
    // Read before the page pointer is cleared, because focusedAction looks the button up on the
    // old page.
    const std::optional<DocumentAction> focused = focusedAction();
    // Cleared first so that the failure and missing paths below leave no pointer to a page that is
    // about to be deleted.
    _page = nullptr;
    try {
        _detail = DocDetail::load(_screens.app.localStore(), _screens.app.documentService(), _id);
    } catch (const std::exception& error) {
        // A load that throws leaves the earlier document in place, so it is dropped here. Without
        // one, perform refuses every action.
        _detail.reset();
        showBody(errorStateBanner(std::current_exception()));
        return;
    }
    if (!_detail) {
        showBody(missing());
        return;
    }
    setMenuPlace(this, DocumentRules::listPath(textOf(_detail->doc, "doc_type")));
    // Remembers the width class this page was built for, which the resize watcher compares
    // against.
    _layoutWidth = layoutClass();
    DocumentPage::Setting setting{_screens.app.currencyFormat(), toQDate(_screens.clock.today()), {}, false,
                                  Breakpoints::windowWidth(this)};
    // Without a session or profile the tax label stays unset and tax stays off, as the setting was
    // initialised.
    const std::optional<AppSession>& session = _screens.app.session().value();
    if (session && session->profile) {
        setting.taxLabel = QString::fromStdString(session->profile->taxLabel);
        setting.taxEnabled = session->profile->taxEnabled;
    }
    _page = new DocumentPage(
        *_detail, std::move(setting), [this](DocumentAction action) { act(action); },
        [this](const QString& path) { _screens.go(path); });
    // A write can trigger this reload before run has finished, so the new page takes over the
    // current busy state instead of starting with live buttons.
    _page->setActionsEnabled(!_busy);
    // The flag is read and cleared in one step, so only the first page built after the action
    // holds presses.
    if (std::exchange(_holdPresses, false))
        holdPresses(_page);
    showBody(_page);
    // Focus is set only after the page has been put into the layout, when it belongs to the
    // window.
    if (focused)
        focusAction(*focused);
}

QWidget* DocumentViewScreen::missing() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(new ErrorBanner("This document no longer exists."));
    auto* back = new QPushButton("Back to sales");
    back->setProperty("kind", "text");
    connect(back, &QPushButton::clicked, this, [this] { _screens.go("/sales"); });
    column->addWidget(back, 0, Qt::AlignLeft);
    column->addStretch(1);
    return panel;
}

// Keeps the flag and the current page in step. The page may be missing, and a page built later
// picks the flag up in reload.
void DocumentViewScreen::setBusy(bool busy) {
    _busy = busy;
    if (_page)
        _page->setActionsEnabled(!busy);
}

// The focus goes back to the button that was pressed, on the page as it now stands (a
// dialog's save reloads it), or to the page's first action when that one is gone.
QCoro::Task<void> DocumentViewScreen::act(DocumentAction action) {
    // The pointer turns null if the screen is deleted while the coroutine is suspended. Members
    // may be touched after a wait only once it has been checked, and the other coroutines here
    // follow the same rule.
    QPointer<DocumentViewScreen> self(this);
    const QPushButton* pressed = _page ? _page->actionButton(action) : nullptr;
    // Noted before the action starts, because a reload may delete the button. The pressed pointer
    // must not be used after the wait.
    const bool hadFocus = pressed && pressed->hasFocus();
    co_await perform(action);
    // A screen that is no longer visible must not pull the focus away from the one now shown.
    if (self && hadFocus && isVisible())
        focusAction(action);
}

std::optional<DocumentAction> DocumentViewScreen::focusedAction() const {
    // The window remembers its focus widget even while another window, such as a dialog, is
    // active, so a reload behind a dialog still finds the button.
    const QWidget* focused = window()->focusWidget();
    if (!_page || !focused)
        return std::nullopt;
    for (const DocumentAction action : _page->actions())
        if (_page->actionButton(action) == focused)
            return action;
    return std::nullopt;
}

void DocumentViewScreen::focusAction(DocumentAction action) {
    if (!_page)
        return;
    QPushButton* button = _page->actionButton(action);
    // A button that is still there but disabled is treated like a missing one, and the first
    // offered action is tried instead.
    if (!button || !button->isEnabled()) {
        const std::vector<DocumentAction> offered = _page->actions();
        button = offered.empty() ? nullptr : _page->actionButton(offered.front());
    }
    if (button)
        button->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> DocumentViewScreen::perform(DocumentAction action) {
    // This is the gate against a second action: while one runs or a dialog is open, another press
    // ends here.
    if (_busy || !_detail)
        co_return;
    // A press that reaches a page already left behind (the document has moved on since)
    // does nothing, so a second "Finalise" posts nothing and shows no error.
    const std::vector<DocumentAction> allowed =
        DocumentActions::allowed(JsonFields::textOrEmpty(_detail->doc, "doc_type"),
                                 JsonFields::textOrEmpty(_detail->doc, "status"), _detail->receiptPayment.has_value());
    if (std::find(allowed.begin(), allowed.end(), action) == allowed.end())
        co_return;
    // Copies are taken because a reload during a later wait can replace or clear the loaded
    // document.
    const std::string id = _id;
    const QString type = textOf(_detail->doc, "doc_type");
    const QString number = textOf(_detail->doc, "number");
    switch (action) {
    case DocumentAction::edit:
        _screens.go("/sales/edit/" + QString::fromStdString(id));
        break;
    case DocumentAction::issueCreditNote:
        _screens.go("/sales/new/credit_note?from=" + QString::fromStdString(id));
        break;
    case DocumentAction::finalise: {
        // The id is captured by value, since the call runs from inside run's coroutine and must
        // not depend on locals here.
        Call post = [id](ServiceSet& s) { return ignoringResult(s.documents.post(id)); };
        std::optional<QString> done = docTypeLabel(type) + " finalised.";
        // Set before run, because the reload that uses it can happen while run is still waiting.
        // run clears it afterwards in case no page was built.
        _holdPresses = true;
        co_await run(std::move(post), std::move(done));
        break;
    }
    case DocumentAction::markSent:
    case DocumentAction::accept:
    case DocumentAction::decline: {
        // Only these three actions reach this case, so the last branch stands for decline.
        const std::string status = action == DocumentAction::markSent ? "sent"
                                   : action == DocumentAction::accept ? "accepted"
                                                                      : "declined";
        Call mark = [id, status](ServiceSet& s) {
            // The reference to the documents service stays valid because run holds the whole
            // service set until the call has ended.
            return atOnce([&documents = s.documents, id, status] { documents.setQuoteStatus(id, status); });
        };
        // With no finishing text, success shows no toast and the changed page speaks for itself.
        std::optional<QString> done;
        _holdPresses = true;
        co_await run(std::move(mark), std::move(done));
        break;
    }
    case DocumentAction::turnIntoInvoice:
        co_await turnIntoInvoice();
        break;
    case DocumentAction::receivePayment:
    case DocumentAction::payBill:
        // Both actions share one dialog; true means money received and false means a bill being
        // paid.
        co_await pay(action == DocumentAction::receivePayment);
        break;
    case DocumentAction::pdf:
        co_await pdf();
        break;
    case DocumentAction::voidDocument: {
        Call voiding = [id](ServiceSet& s) { return s.documents.voidDocument(id); };
        QString message = DocumentRules::voidMessage(type);
        QString title = DocumentRules::voidTitle(type, number);
        std::optional<QString> done = QString("Voided.");
        co_await confirmAndRun("Void it", std::move(message), std::move(title), std::move(voiding), std::move(done));
        break;
    }
    case DocumentAction::cancelReceipt: {
        // The payment is optional in the loaded document, so it is checked before its id is read.
        if (!_detail->receiptPayment)
            co_return;
        // Cancelling works on the payment behind the receipt, so its id is sent and not the
        // document's.
        const std::string paymentId = JsonFields::textOrEmpty(*_detail->receiptPayment, "id");
        Call cancelling = [paymentId](ServiceSet& s) { return s.documents.voidPayment(paymentId); };
        QString message = "The payment is reversed and the invoices it paid become unpaid again.";
        QString title = "Cancel receipt " + number + "?";
        std::optional<QString> done = QString("Receipt cancelled.");
        co_await confirmAndRun("Cancel receipt", std::move(message), std::move(title), std::move(cancelling),
                               std::move(done));
        break;
    }
    case DocumentAction::deleteDraft:
        co_await deleteDraft();
        break;
    }
}

// Awaits the call, runs the after-write step and shows the finishing text; a failure
// is a red toast and no after-write step. The page reloads through the data version.
QCoro::Task<bool> DocumentViewScreen::run(Call call, std::optional<QString> done) {
    QPointer<DocumentViewScreen> self(this);
    // Taken before the wait so that the after-write step can run even if the screen has been
    // deleted by then.
    AppContext& app = _screens.app;
    // Holding a share of the services keeps them alive for the whole call, even if the app
    // replaces its own set meanwhile.
    const std::shared_ptr<ServiceSet> services = app.services();
    setBusy(true);
    std::optional<QString> failure;
    try {
        // The task is created inside the try block too, so a call that throws before returning a
        // task is also reported as a failure.
        QCoro::Task<void> running = call(*services);
        co_await std::move(running);
    } catch (const std::exception& error) {
        // The failure is kept as text and shown later, so that success and failure share one path
        // that ends the busy state.
        failure = cleanError(error);
    }
    // This comes before the check on the screen: the write has happened, and the rest of the app
    // must learn of it even if this page is gone.
    if (!failure)
        app.afterWrite();
    if (!self)
        co_return !failure;
    _holdPresses = false; // a failed call left the page as it was
    setBusy(false);
    if (failure)
        toast(this, *failure, true);
    else if (done)
        toast(this, *done);
    co_return !failure;
}

QCoro::Task<void> DocumentViewScreen::confirmAndRun(QString confirm, QString message, QString title, Call call,
                                                    std::optional<QString> done) {
    QPointer<DocumentViewScreen> self(this);
    // Busy covers the time the dialog is open. It is released before run, which sets it again for
    // the write, so declining leaves the page usable.
    setBusy(true);
    QCoro::Task<bool> asking = confirmDialog(this, confirm, message, title, true);
    const bool confirmed = co_await std::move(asking);
    if (!self)
        co_return;
    setBusy(false);
    if (confirmed)
        co_await run(std::move(call), std::move(done));
}

QCoro::Task<void> DocumentViewScreen::turnIntoInvoice() {
    QPointer<DocumentViewScreen> self(this);
    const std::string id = _id;
    // Shared between this coroutine and the call, which fills it in when the conversion succeeds.
    auto invoiceId = std::make_shared<std::string>();
    Call convert = [id, invoiceId](ServiceSet& s) { return keepingId(s.documents.convertQuoteToInvoice(id), invoiceId); };
    std::optional<QString> done;
    const bool converted = co_await run(std::move(convert), std::move(done));
    // The id is read only when run reported success, since otherwise it was never filled in.
    if (self && converted)
        _screens.go("/sales/doc/" + QString::fromStdString(*invoiceId));
}

QCoro::Task<void> DocumentViewScreen::deleteDraft() {
    QPointer<DocumentViewScreen> self(this);
    const std::string id = _id;
    // Worked out before the deletion, because the reload that follows may find no document left to
    // read the type from.
    const QString listPath = DocumentRules::listPath(textOf(_detail->doc, "doc_type"));
    setBusy(true);
    QCoro::Task<bool> asking =
        confirmDialog(this, "Delete", "It has not been posted, so nothing else changes.", "Delete this draft?", true);
    const bool confirmed = co_await std::move(asking);
    if (!self)
        co_return;
    setBusy(false);
    if (!confirmed)
        co_return;
    Call deleting = [id](ServiceSet& s) {
        return atOnce([&documents = s.documents, id] { documents.deleteDraft(id); });
    };
    std::optional<QString> done;
    co_await run(std::move(deleting), std::move(done));
    if (self)
        _screens.go(listPath);
}

QCoro::Task<void> DocumentViewScreen::pay(bool receive) {
    QPointer<DocumentViewScreen> self(this);
    const std::optional<std::string> contactId = JsonFields::text(_detail->doc, "contact_id");
    setBusy(true);
    // The dialog does its own saving, so this bypasses run. Its result is not needed, and the busy
    // state ends the same way whether a payment was made or not.
    QCoro::Task<bool> paying = showPaymentDialog(this, _screens, receive, contactId, _id);
    co_await std::move(paying);
    if (self)
        setBusy(false);
}

QCoro::Task<void> DocumentViewScreen::pdf() {
    const std::optional<AppSession>& session = _screens.app.session().value();
    if (!session || !session->profile || !_detail)
        co_return;
    QPointer<DocumentViewScreen> self(this);
    // The document is copied because printing waits, and a reload meanwhile may replace or clear
    // the loaded one. The business details and currency are copies for the same reason.
    const DocDetail detail = *_detail;
    const QString type = textOf(detail.doc, "doc_type");
    const CurrencyFormat currency = _screens.app.currencyFormat();
    const PdfBusiness business = pdfBusinessOf(*session->profile);
    const PdfService::FormatMoney format = [currency](Money amount) { return currency.format(amount); };
    setBusy(true);
    try {
        QCoro::Task<std::vector<unsigned char>> printing = PdfService::document(
            business, detail.contact, detail.doc, format, detail.lines, detail.payments, _screens.clock);
        std::vector<unsigned char> bytes = co_await std::move(printing);
        if (!self)
            co_return;
        const std::string name = DocumentRules::pdfFileName(type, textOf(detail.doc, "number")).toStdString();
        const std::string title = "Save " + docTypeLabel(type).toLower().toStdString() + " as PDF";
        QCoro::Task<std::optional<std::string>> saving =
            _screens.files.save(self.data(), std::move(bytes), "pdf", name, title);
        // The chosen path is not used, so closing the save dialog without a choice ends quietly.
        // Nothing in the books changes, so there is no after-write step either.
        co_await std::move(saving);
    } catch (const std::exception& error) {
        if (self)
            toast(this, cleanError(error), true);
    }
    // Reached after both success and a caught failure, so an error does not leave the actions
    // switched off.
    if (self)
        setBusy(false);
}
