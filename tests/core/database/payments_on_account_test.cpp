/*
 * Checks that the stored table of what each payment has left unallocated agrees with a calculation
 * made afresh from the payments and allocations. One test sends 300 random writes through a
 * LocalStore and compares the two after each step. The other drops the table from a closed file
 * and expects opening the file to fill it again.
 */
#include "core/database/payments_on_account.h"

#include "core/database/sqlite_connection.h"

#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// What each payment left, worked out over every payment and allocation as they stand.
std::map<std::string, std::int64_t> workedOut(LocalStore& store) {
    std::map<std::string, std::int64_t> left;
    for (const Row& row : store.query("SELECT id, u FROM (SELECT p.id, " +
                                      PaymentsOnAccount::unallocatedSql("p", "p.amount", "p.deleted_at IS NOT NULL") +
                                      " AS u FROM payments p) WHERE u > 0"))
        left[row["id"].get<std::string>()] = row["u"].get<std::int64_t>();
    return left;
}

// Takes every row without a filter, while workedOut keeps amounts above zero, so a kept row left
// behind at zero fails the comparison.
std::map<std::string, std::int64_t> kept(LocalStore& store) {
    std::map<std::string, std::int64_t> left;
    for (const Row& row : store.query(std::string("SELECT payment_id, unallocated FROM ") + PaymentsOnAccount::table))
        left[row["payment_id"].get<std::string>()] = row["unallocated"].get<std::int64_t>();
    return left;
}

// Payments, allocations (and a credit note's, which names no payment) written, changed
// by the server, cancelled, brought back and deleted in a random order.
TEST(PaymentsOnAccountTest, KeptRowsFollowEveryChangeOfThePaymentsAndTheirAllocations) {
    TempDatabase temp;
    LocalStore& store = temp.store();
    std::mt19937 random(7);
    const auto pick = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    const char* amounts[] = {"100.00", "40.00", "60.00", "0.01", "250.50"};
    for (int step = 0; step < 300; ++step) {
        // There is no filter on deleted_at, so cancelled rows are drawn as well and case 4 can
        // bring them back. The whole row is read because cases 2 and 4 send it back with one field
        // changed.
        const Rows payments = store.query("SELECT * FROM payments ORDER BY random() LIMIT 1");
        const Rows allocations = store.query("SELECT * FROM payment_allocations ORDER BY random() LIMIT 1");
        // The condition groups as (pick(2) || allocations.empty()), so allocations are chosen only
        // when one exists. With no payments the switch is forced to case 0, so front() below is
        // never called on an empty result.
        const std::string table = pick(2) || allocations.empty() ? "payments" : "payment_allocations";
        const Rows& some = table == "payments" ? payments : allocations;
        switch (payments.empty() ? 0 : pick(6)) {
        case 0:
            store.save("payments", {{"direction", pick(2) ? "in" : "out"},
                                    {"contact_id", "c1"},
                                    {"payment_date", "2026-12-01"},
                                    {"deposit_account_id", "bank"},
                                    {"amount", amounts[pick(5)]}});
            break;
        case 1:
            // Three in four name an existing payment. Amounts are drawn separately, so an
            // allocation may exceed its payment, such as 100.00 against 40.00.
            store.save("payment_allocations",
                       {{"payment_id", pick(4) ? payments.front()["id"].get<std::string>() : "a-credit-note"},
                        {"document_id", "d1"},
                        {"amount", amounts[pick(5)]}});
            break;
        case 2: {
            // A pulled change of the amount, or of the payment an allocation belongs to.
            Row row = some.front();
            // Moving an allocation can change two payments at once, the one it leaves and the one
            // it joins.
            if (table == "payment_allocations" && pick(2))
                row["payment_id"] = payments.front()["id"];
            else
                row["amount"] = amounts[pick(5)];
            store.applyServerRow(table, row);
            break;
        }
        case 3:
            store.softDelete(table, some.front()["id"]);
            break;
        case 4: {
            Row row = some.front();
            row["deleted_at"] = nullptr;
            store.applyServerRow(table, row);
            break;
        }
        default:
            store.execute("DELETE FROM " + table + " WHERE id = ?", {some.front()["id"]});
        }
        ASSERT_EQ(kept(store), workedOut(store)) << "step " << step;
    }
}

TEST(PaymentsOnAccountTest, AFileWithoutTheRowsGetsThemAtOpen) {
    TempDatabase temp;
    temp.store().save("payments",
                      {{"direction", "in"},
                       {"contact_id", "c1"},
                       {"payment_date", "2026-12-01"},
                       {"deposit_account_id", "bank"},
                       {"amount", "75.00"}});
    temp.db().close();
    // The unnamed connection ends with this statement, before the file is opened again.
    SqliteConnection(temp.path()).exec(std::string("DROP TABLE ") + PaymentsOnAccount::table);
    auto reopened = AppDatabase::file(temp.path());
    LocalStore store(*reopened);
    EXPECT_EQ(kept(store), workedOut(store));
    // Two empty maps would also be equal, so the size shows that the payment's row is really
    // there.
    EXPECT_EQ(kept(store).size(), 1u);
}

} // namespace
