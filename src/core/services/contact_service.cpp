/*
 * Stores a contact and, when it is new and its opening balance is not zero, posts the journal
 * entry for that balance in the same transaction. The save comes first because the entry needs the
 * saved id and name. Balances are not kept here; ContactBalances works them out on request.
 */
#include "core/services/contact_service.h"

#include "core/services/contact_balances.h"

Row ContactService::save(const Row& contact, Money openingBalance) {
    return _store.db().transaction([&] {
        const bool created = isNew(contact);
        Row row = contact;
        if (created)
            row["opening_balance"] = openingBalance.toDecimalString();
        const Row saved = _store.save("contacts", row, {.userId = _userId});
        if (created && !openingBalance.isZero())
            postOpeningBalance(saved, openingBalance);
        return saved;
    });
}

// An id that finds no stored contact still counts as new, so a caller may choose the id
// beforehand.
bool ContactService::isNew(const Row& contact) {
    const auto id = contact.find("id");
    return id == contact.end() || !id->is_string() || !_store.find("contacts", id->get<std::string>());
}

void ContactService::postOpeningBalance(const Row& contact, Money openingBalance) {
    const bool supplier = contact["type"] == "supplier";
    const std::string equity = _accounts.idByCode("3000");
    const std::string control = _accounts.idByCode(supplier ? "2000" : "1100");
    const Money amount = openingBalance.abs();
    // A customer who owes us is a debit to receivables; a supplier we owe is a credit to payables.
    const bool debitControl = supplier == openingBalance.isNegative();
    const std::string contactId = contact["id"].get<std::string>();

    // Starts as a credit to the control account; a supplier at -50.00 has it swapped into a debit
    // of 50.00, with equity credited.
    JournalLineDraft controlLine{control, Money(), amount, std::nullopt, contactId};
    if (debitControl)
        controlLine = controlLine.swapped();
    _journal.post({dates::today(),
                   {controlLine, JournalLineDraft{equity, controlLine.credit, controlLine.debit}},
                   "Opening balance - " + contact["name"].get<std::string>(),
                   "opening",
                   contactId});
}

std::map<std::string, Money> ContactService::balances() {
    return ContactBalances(_store).of();
}
