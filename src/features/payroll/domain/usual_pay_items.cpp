/*
 * Fills three type tables with starter rows through the store's ordinary save, with the audit
 * option switched off for each row.
 */
#include "features/payroll/domain/usual_pay_items.h"

#include "core/database/local_store.h"

// Existing names are not looked up and no ids are given, so a second call would save the same
// names again.
void addUsualPayItems(LocalStore& store) {
    const SaveOptions unaudited{.audit = false};
    store.db().transaction([&] {
        for (const char* name : {"Overtime", "Transport allowance", "Bonus", "Commission"})
            store.save("earning_types",
                       {{"name", name}, {"is_taxable", 1}, {"is_pensionable", 0}, {"calc_type", "fixed"},
                        {"default_amount", "0"}},
                       unaudited);
        for (const char* name : {"Staff loan repayment", "Salary advance", "Union fees"})
            store.save("deduction_types",
                       {{"name", name}, {"is_pre_tax", 0}, {"calc_type", "fixed"}, {"default_amount", "0"}},
                       unaudited);
        // Days are passed as text, like the default amounts above, while the flags are integers.
        for (const auto& [name, days] : {std::pair{"Annual leave", "12"}, std::pair{"Sick leave", "14"},
                                         std::pair{"Maternity leave", "60"}, std::pair{"Family responsibility", "5"}})
            store.save("leave_types", {{"name", name}, {"days_per_year", days}, {"is_paid", 1}}, unaudited);
    });
}
