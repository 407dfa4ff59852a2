/*
 * Opens bank accounts in the books and reconciles them with bank statements. Opening one saves its
 * row, ties it to a ledger account and posts the opening balance as a journal entry, so that
 * amount later turns up as an ordinary line to tick. Reconciling goes from listing the uncleared
 * lines, through the difference the ticked ones leave, to storing their ids in a completed
 * reconciliation. Those stored ids decide what counts as cleared the next time.
 */
#include "core/services/bank_service.h"

#include "core/utils/json_fields.h"

#include "core/accounting/sql_amount.h"
#include "core/utils/fernhollow_exception.h"

namespace {} // namespace

Row BankService::addBankAccount(const NewBankAccount& account) {
    // One transaction covers the ledger account, the bank account's row and the opening entry, so
    // a posting that throws leaves no half-opened account behind.
    return _store.db().transaction([&] {
        const Row bankAccount = _store.save("bank_accounts",
                                            {{"account_id", ledgerAccountFor(account.name)},
                                             {"name", account.name},
                                             {"bank_name", JsonFields::orNull(account.bankName)},
                                             {"account_number", JsonFields::orNull(account.accountNumber)},
                                             {"opening_balance", account.openingBalance.toDecimalString()}},
                                            {.userId = _userId});
        // Must follow the save: the entry is posted to the row's account_id and carries the row's
        // id.
        postOpeningBalance(bankAccount, account);
        return bankAccount;
    });
}

std::vector<RecLine> BankService::uncleared(const std::string& bankAccountId, const Date& statementDate) {
    const Row bankAccount = liveBankAccount(bankAccountId);
    const auto cleared = _alreadyCleared(bankAccountId);
    // The statement date itself is included. Entries of the same day are ordered by creation time,
    // then by line number, which keeps the list stable between calls.
    const Rows rows = _store.query(
        "SELECT jl.id AS line_id, je.entry_date, je.entry_number, COALESCE(jl.memo, je.memo, '') AS memo, "
        "jl.debit, jl.credit "
        "FROM journal_lines jl JOIN journal_entries je ON je.id = jl.entry_id "
        "WHERE jl.deleted_at IS NULL AND je.deleted_at IS NULL AND jl.account_id = ? AND je.entry_date <= ? "
        "ORDER BY je.entry_date, je.created_at, jl.line_no",
        {bankAccount["account_id"], JournalService::dateOnly(statementDate)});
    std::vector<RecLine> lines;
    for (const auto& row : rows) {
        const std::string lineId = row["line_id"].get<std::string>();
        if (cleared.contains(lineId))
            continue;
        // Debit less credit, as the bank is an asset: a deposit of 40.00 gives 40.00, a payment of
        // 40.00 gives -40.00.
        lines.push_back({lineId, row["entry_date"].get<std::string>(), row["entry_number"].get<std::string>(),
                         row["memo"].get<std::string>(),
                         Money::parse(row["debit"]) - Money::parse(row["credit"])});
    }
    return lines;
}

Money BankService::difference(const std::string& bankAccountId, Money closingBalance,
                              const std::vector<RecLine>& ticked) {
    const Row bankAccount = liveBankAccount(bankAccountId);
    const auto cleared = _alreadyCleared(bankAccountId);
    Money clearedSum;
    // Without an earlier reconciliation there is nothing to add up, and the sum stays zero.
    if (!cleared.empty()) {
        // The ids travel as one JSON list: their number has no bound.
        const Rows rows = _store.query("SELECT SUM(" + sql_amount::hundredths("debit") + " - " +
                                           sql_amount::hundredths("credit") +
                                           ") AS s FROM journal_lines WHERE account_id = ? "
                                           "AND id IN (SELECT value FROM json_each(?))",
                                       {bankAccount["account_id"], Row(cleared).dump()});
        clearedSum = sql_amount::summed(rows.front()["s"]);
    }
    Money tickedSum;
    for (const auto& line : ticked)
        tickedSum += line.amount;
    // With a closing balance of 500.00, 300.00 cleared before and 150.00 ticked now, 50.00 is left
    // unexplained. A negative result means the lines exceed the statement.
    return closingBalance - (clearedSum + tickedSum);
}

Row BankService::save(const std::string& bankAccountId, Money closingBalance, const Date& statementDate,
                      const std::vector<RecLine>& ticked) {
    // Worked out afresh from the stored lines, so a difference the caller obtained earlier is not
    // relied on.
    const Money unexplained = difference(bankAccountId, closingBalance, ticked);
    if (!unexplained.isZero())
        throw FernhollowException("The statement does not agree yet: " + unexplained.toDecimalString() +
                                  " is unexplained.");
    Row clearedIds = Row::array();
    for (const auto& line : ticked)
        clearedIds.push_back(line.lineId);
    // Once saved as completed, these ids drop out of the uncleared list and count in the cleared
    // sum of the next reconciliation. Only the newly ticked lines are stored, not those cleared
    // before.
    return _store.save("bank_reconciliations",
                       {{"bank_account_id", bankAccountId},
                        {"statement_date", JournalService::dateOnly(statementDate)},
                        {"statement_balance", closingBalance.toDecimalString()},
                        {"reconciled_balance", (closingBalance - unexplained).toDecimalString()},
                        {"status", "completed"},
                        {"cleared_line_ids", clearedIds}},
                       {.userId = _userId});
}

// Throws when the account is not found, so callers can use the row without checking it.
Row BankService::liveBankAccount(const std::string& bankAccountId) {
    auto bankAccount = _store.find("bank_accounts", bankAccountId);
    if (!bankAccount)
        throw FernhollowException("Bank account not found.");
    return std::move(*bankAccount);
}

std::string BankService::ledgerAccountFor(const std::string& name) {
    // Ledger accounts already tied to a bank account; sharing one would mix the lines of two banks
    // in a reconciliation.
    std::set<std::string> used;
    for (const auto& bankAccount : _store.list("bank_accounts"))
        used.insert(bankAccount["account_id"].get<std::string>());
    if (const auto first = _accounts.byCode("1010");
        first && !used.contains((*first)["id"].get<std::string>()))
        return (*first)["id"].get<std::string>();
    // Any existing account takes up its code, whether or not a bank uses it: with 1011 and 1012
    // present, the new account gets 1013.
    int code = 1011;
    while (_accounts.byCode(std::to_string(code)))
        ++code;
    return _accounts.ensure(std::to_string(code), name, "asset", "bank");
}

void BankService::postOpeningBalance(const Row& bankAccount, const NewBankAccount& account) {
    // A zero balance needs no entry, so such an account starts with no journal lines.
    if (account.openingBalance.isZero())
        return;
    // Lines carry positive amounts and the side shows the sign: -250.00 becomes a credit of 250.00
    // to the bank and a debit of 250.00 to account 3000.
    const Money amount = account.openingBalance.abs();
    JournalLineDraft bank{bankAccount["account_id"].get<std::string>(), amount, Money()};
    JournalLineDraft equity{_accounts.idByCode("3000"), Money(), amount};
    // An overdrawn account opens on the credit side of the bank.
    if (account.openingBalance.isNegative()) {
        // Both lines are swapped together, or the entry would no longer balance.
        bank = bank.swapped();
        equity = equity.swapped();
    }
    _journal.post({account.date,
                   {bank, equity},
                   "Opening balance - " + account.name,
                   "opening",
                   bankAccount["id"].get<std::string>(),
                   std::nullopt});
}

// Gathers the ids over all completed reconciliations of the account; the set absorbs an id that
// occurs twice.
std::set<std::string> BankService::_alreadyCleared(const std::string& bankAccountId) {
    std::set<std::string> cleared;
    for (const auto& reconciliation :
         _store.list("bank_reconciliations",
                     {.where = "bank_account_id = ? AND status = 'completed'", .args = {bankAccountId}})) {
        const auto& ids = reconciliation["cleared_line_ids"];
        // The list is read back as JSON text. A null or empty value holds no ids and would fail to
        // parse.
        if (!ids.is_string() || ids.get<std::string>().empty())
            continue;
        for (const auto& id : Row::parse(ids.get<std::string>()))
            cleared.insert(id.get<std::string>());
    }
    return cleared;
}
