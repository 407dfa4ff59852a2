#pragma once

#include <string>

class SqliteConnection;

// What each payment left unallocated, in hundredths, for the payments that left anything,
// kept by triggers on the payments and their allocations so that the money contacts have
// on account is read without going through every payment of the books.
class PaymentsOnAccount {
public:
    static constexpr const char* table = "payments_on_account";

    // Builds the rows from the payments when the file lacks them; see DerivedTable.
    static void ensure(SqliteConnection& connection);

    // In hundredths, `amount` of the row `alias` (a payment, or a credit note, which
    // applies itself as an allocation) less what its allocations took: the live ones, or
    // all it had once `withdrawn` holds, as its allocations go only with it.
    static std::string unallocatedSql(const std::string& alias, const std::string& amount,
                                      const std::string& withdrawn);
};
