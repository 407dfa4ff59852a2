/*
 * Keeps a table of the payments that still have money not allocated, with the amount left in
 * hundredths. The triggers do not add or subtract: they delete the row of the payment concerned
 * and compute it anew from the payment and its allocations, with the query that also fills the
 * table. Refreshing the same payment twice therefore gives the same row.
 */
#include "core/database/payments_on_account.h"

#include "core/accounting/sql_amount.h"
#include "core/database/derived_table.h"

namespace {

// A cancelled payment counts all it had.
std::string unallocatedOfPayment() {
    return PaymentsOnAccount::unallocatedSql("p", "p.amount", "p.deleted_at IS NOT NULL");
}

// The rows of the payments that `where` picks ("" for all) that still hold money.
std::string rowsOf(const std::string& where) {
    // The inner select names the result `u` so the outer one can filter on it. A payment with
    // nothing left, or a NULL result, gets no row.
    return std::string("INSERT INTO ") + PaymentsOnAccount::table +
           " (payment_id, unallocated) SELECT id, u FROM (SELECT p.id, " + unallocatedOfPayment() +
           " AS u FROM payments p" + where + ") WHERE u > 0";
}

// Puts the row of the payment with the id `paymentId` (an expression of the trigger) as it
// now stands; an id that names no payment (a credit note's) leaves no row.
std::string refresh(const std::string& paymentId) {
    // The delete must come first: payment_id is the primary key, and a payment that is now used up
    // has to lose its row.
    return std::string("DELETE FROM ") + PaymentsOnAccount::table + " WHERE payment_id = " + paymentId + "; " +
           rowsOf(" WHERE p.id = " + paymentId) + ";";
}

DerivedTable declare() {
    DerivedTable onAccount{.name = PaymentsOnAccount::table,
                           .createStatement = std::string("CREATE TABLE ") + PaymentsOnAccount::table +
                                              " (payment_id TEXT NOT NULL PRIMARY KEY, "
                                              "unallocated INTEGER NOT NULL) WITHOUT ROWID",
                           .fillStatement = rowsOf("")};
    onAccount.addTrigger("payments_on_account_paid", "AFTER INSERT ON payments", refresh("NEW.id"));
    onAccount.addTrigger("payments_on_account_payment_changed",
                         "AFTER UPDATE ON payments WHEN OLD.id IS NOT NEW.id OR OLD.amount IS NOT NEW.amount "
                         "OR OLD.deleted_at IS NOT NEW.deleted_at",
                         refresh("OLD.id") + " " + refresh("NEW.id"));
    onAccount.addTrigger("payments_on_account_payment_gone", "AFTER DELETE ON payments", refresh("OLD.id"));
    onAccount.addTrigger("payments_on_account_allocated", "AFTER INSERT ON payment_allocations",
                         refresh("NEW.payment_id"));
    // An allocation moved to another payment changes what both have left, so both are refreshed.
    onAccount.addTrigger("payments_on_account_allocation_changed",
                         "AFTER UPDATE ON payment_allocations WHEN OLD.payment_id IS NOT NEW.payment_id "
                         "OR OLD.amount IS NOT NEW.amount OR OLD.deleted_at IS NOT NEW.deleted_at",
                         refresh("OLD.payment_id") + " " + refresh("NEW.payment_id"));
    onAccount.addTrigger("payments_on_account_allocation_gone", "AFTER DELETE ON payment_allocations",
                         refresh("OLD.payment_id"));
    return onAccount;
}

} // namespace

void PaymentsOnAccount::ensure(SqliteConnection& connection) {
    static const DerivedTable onAccount = declare();
    onAccount.ensure(connection);
}

// `withdrawn` is an SQL condition under which deleted allocations count too. For 100.00 with a
// live allocation of 30.00 and a deleted one of 20.00, the result is 7000, or 5000 when it holds.
// Without allocations the SUM is NULL, and COALESCE leaves the whole amount.
std::string PaymentsOnAccount::unallocatedSql(const std::string& alias, const std::string& amount,
                                              const std::string& withdrawn) {
    return sql_amount::hundredths(amount) + " - COALESCE((SELECT SUM(" + sql_amount::hundredths("a.amount") +
           ") FROM payment_allocations a WHERE a.payment_id = " + alias + ".id AND (a.deleted_at IS NULL OR " +
           withdrawn + ")), 0)";
}
