/*
 * Holds a payment while it is entered and spreads its amount over the contact's open documents.
 * load() comes first and fills the contacts, the accounts and the open list. A new contact or
 * amount then runs autoAllocate(), which overwrites the allocation texts, while
 * setAllocationText() changes one of them alone. The totals are worked out from those texts at
 * each call, and save() builds the recorded payment from the same texts.
 */
#include "features/sales/presentation/payment_controller.h"

#include "core/providers/app_context.h"
#include "core/services/account_items.h"
#include "core/utils/app_exception.h"
#include "features/payroll/domain/qt_dates.h"

#include <algorithm>

namespace {

std::string textOf(const Row& row, const char* key) {
    const auto value = row.find(key);
    return value != row.end() && value->is_string() ? value->get<std::string>() : std::string();
}

// Text that does not read as an amount counts as zero, so the totals still work while a field is
// half typed.
Money moneyOf(const QString& text) { return Money::tryParse(text.toStdString()).value_or(Money()); }

QString moneyText(Money amount) { return QString::fromStdString(amount.toDecimalString()); }

} // namespace

// The payment's id is made once here, so a save tried again from the same dialog carries the same
// id.
PaymentController::PaymentController(bool receive, std::optional<std::string> contactId,
                                     std::optional<std::string> documentId, QDate date, QObject* parent)
    : QObject(parent), _receive(receive), _paymentId(LocalStore::newId()), _contactId(std::move(contactId)),
      _documentId(std::move(documentId)), _date(date) {}

void PaymentController::load(AppContext& app) {
    // A contact of type "both" is offered in both directions.
    const std::string excluded = _receive ? "supplier" : "customer";
    _contacts.clear();
    for (const Row& contact : app.localStore().list("contacts", {.orderBy = "name COLLATE NOCASE"}))
        if (contact.value("is_active", 0) == 1 && textOf(contact, "type") != excluded)
            _contacts.push_back(contact);

    _accounts = app.accountService().ofSubtypes({"cash", "bank"});
    // The first bank account is the default, then the first account of either kind. With neither,
    // the choice stays empty and save() refuses.
    const auto bank = std::find_if(_accounts.begin(), _accounts.end(),
                                   [](const Row& account) { return textOf(account, "subtype") == "bank"; });
    if (bank != _accounts.end())
        _accountId = textOf(*bank, "id");
    else if (!_accounts.empty())
        _accountId = textOf(_accounts.front(), "id");

    if (_contactId)
        loadOpen(app, false);
    if (!_documentId)
        return;
    // The texts are set directly, since setAmountText() would spread the sum from the top of the
    // list and could pay another document first. If the given document is not among the open ones,
    // the amount stays blank.
    for (OpenAllocation& open : _open) {
        if (textOf(open.document, "id") != *_documentId)
            continue;
        open.text = moneyText(DocumentService::outstanding(open.document));
        _amountText = open.text;
    }
    emit changed();
}

void PaymentController::loadOpen(AppContext& app, bool keepAmount) {
    _open.clear();
    _openingToSettle = Money();
    if (_contactId) {
        for (Row& document : app.documentService().openDocuments(*_contactId, _receive))
            _open.push_back({std::move(document), {}});
        _openingToSettle = AccountItems(app.localStore()).openingToSettle(*_contactId, _receive);
    }
    // This goes out before changed(): the form answers changed() by reading open() at the index of
    // each field it holds, so its fields must first be rebuilt to match the new list.
    emit openReplaced();
    if (keepAmount)
        autoAllocate();
    emit changed();
}

void PaymentController::autoAllocate() {
    Money left = amountValue();
    for (OpenAllocation& open : _open) {
        const Money owed = DocumentService::outstanding(open.document);
        // With 100 to spread over documents owing 60, 70 and 20, the shares are 60, 40 and 0, and
        // the last field is left blank.
        const Money share = std::min(left, owed);
        open.text = share >= Money(1) ? moneyText(share) : QString();
        left -= share;
    }
    emit changed();
}

QCoro::Task<void> PaymentController::save(AppContext& app) {
    // An exception thrown in a coroutine is kept in its task, so these messages reach the caller
    // when it awaits the save.
    if (!_contactId)
        throw AppException(_receive ? "Choose a customer." : "Choose a supplier.");
    if (!_accountId)
        throw AppException(std::string("Choose where the money ") + (_receive ? "went" : "came from") + ".");
    const QString reference = _reference.trimmed();
    PaymentInput input{.accountId = *_accountId,
                       .allocations = allocations(),
                       .amount = amountValue(),
                       .contactId = *_contactId,
                       .incoming = _receive,
                       .paymentDate = qt_dates::toDate(_date),
                       .method = _method.toStdString(),
                       .reference = reference.isEmpty() ? std::nullopt
                                                        : std::optional<std::string>(reference.toStdString()),
                       .id = _paymentId};
    // The services are held across the wait; this controller is not touched after it.
    const auto services = app.services();
    auto recording = services->documents.recordPayment(std::move(input));
    co_await std::move(recording);
}

Money PaymentController::amountValue() const { return moneyOf(_amountText); }

Money PaymentController::allocated() const {
    Money total;
    for (const OpenAllocation& open : _open)
        total += moneyOf(open.text);
    return total;
}

// The books count money that no document takes against the opening balance first.
Money PaymentController::settlesOpening() const {
    // With an amount of 100, 70 allocated and 20 of opening balance, 20 settles the opening and
    // leftAsCredit() gives the other 10. When more is allocated than paid the difference is
    // negative, and both come out as zero.
    return std::clamp(amountValue() - allocated(), Money(), _openingToSettle);
}

Money PaymentController::leftAsCredit() const {
    return std::max(Money(), amountValue() - allocated() - settlesOpening());
}

void PaymentController::chooseContact(AppContext& app, const std::string& contactId) {
    _contactId = contactId;
    loadOpen(app, true);
}

void PaymentController::setAmountText(const QString& text) {
    _amountText = text;
    autoAllocate();
}

void PaymentController::setAllocationText(std::size_t index, const QString& text) {
    // The other shares stay as they are, so the sum may pass the amount. An index outside the list
    // throws.
    _open.at(index).text = text;
    emit changed();
}

PaymentAllocations PaymentController::allocations() const {
    PaymentAllocations result;
    for (const OpenAllocation& open : _open) {
        const Money amount = moneyOf(open.text);
        // Blank, unreadable and zero shares are left out of the payment.
        if (amount >= Money(1))
            result.emplace_back(textOf(open.document, "id"), amount);
    }
    return result;
}
