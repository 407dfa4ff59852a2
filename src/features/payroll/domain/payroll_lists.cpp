/*
 * Gives each payroll list a function that reads it from the local store, and reloads all of them
 * when the data version or the business changes. Plain tables share ordered, while lists that need
 * names, a derived column or a numeric sort have their own function. The functions look up the
 * store at each run, so after a switch of business they ask the context again. They hold a pointer
 * to this object and must not outlive it.
 */
#include "features/payroll/domain/payroll_lists.h"

#include "core/payroll/real_text.h"
#include "core/providers/app_context.h"
#include "core/utils/json_fields.h"

#include <algorithm>

namespace {

// A start that cannot be parsed counts as 0, which places the rate among the first of its kind.
double bandStart(const Row& rate) {
    return real_text::parse(JsonFields::field(rate, "band_from")).value_or(0.0);
}

std::string kindOf(const Row& rate) {
    return JsonFields::textOrEmpty(rate, "kind");
}

} // namespace

// For of_cancelled_run, take a void run created on Monday and its replacement on Wednesday: a
// remittance from Tuesday matches Monday's run and gives 1. With no matching run the comparison
// yields NULL, not 0.
PayrollLists::PayrollLists(AppContext& context)
    : _context(context), _payRuns(ordered("pay_runs", "period_start DESC")), _departments(byName("departments")),
      _earningTypes(byName("earning_types")), _deductionTypes(byName("deduction_types")),
      _leaveTypes(byName("leave_types")), _statutoryRates([this] {
          Rows rates = _context.localStore().list("statutory_rates");
          // Bands are compared as numbers, since as text "1000" would come before "200". Rates
          // with equal keys keep the store's order.
          std::stable_sort(rates.begin(), rates.end(), [](const Row& a, const Row& b) {
              const std::string kindA = kindOf(a), kindB = kindOf(b);
              return kindA != kindB ? kindA < kindB : bandStart(a) < bandStart(b);
          });
          return rates;
      }),
      _leaveRequests([this] {
          return _context.localStore().query(
              "SELECT r.*, e.first_name || ' ' || e.last_name AS employee_name, t.name AS type_name "
              "FROM leave_requests r JOIN employees e ON e.id = r.employee_id "
              "JOIN leave_types t ON t.id = r.leave_type_id "
              "WHERE r.deleted_at IS NULL ORDER BY r.start_date DESC");
      }),
      _timesheets([this] {
          return _context.localStore().query(
              "SELECT t.*, e.first_name || ' ' || e.last_name AS employee_name "
              "FROM timesheets t JOIN employees e ON e.id = t.employee_id "
              "WHERE t.deleted_at IS NULL ORDER BY t.work_date DESC LIMIT 400");
      }),
      _remittances([this] {
          // Runs of one period follow each other (a new one only once the last is void),
          // so a remittance belongs to the last run of its period created before it.
          return _context.localStore().query(
              "SELECT r.*, (SELECT p.status FROM pay_runs p WHERE p.deleted_at IS NULL "
              "AND p.period_start = r.period_start AND p.period_end = r.period_end AND p.created_at <= r.created_at "
              "ORDER BY p.created_at DESC LIMIT 1) = 'void' AS of_cancelled_run "
              "FROM statutory_remittances r WHERE r.deleted_at IS NULL ORDER BY r.period_end DESC, r.rowid");
      }) {
    // _watcher is the connection's context, so both connections end when it is destroyed with this
    // object.
    QObject::connect(&_context.dataVersion(), &DataVersion::changed, &_watcher, [this] { reloadAll(); });
    QObject::connect(&_context, &AppContext::businessChanged, &_watcher, [this] { reloadAll(); });
}

// NOCASE puts "admin" before "Sales"; a plain byte comparison would put capitals first.
ListProvider<Rows>::Load PayrollLists::byName(std::string table) {
    return ordered(std::move(table), "name COLLATE NOCASE");
}

ListProvider<Rows>::Load PayrollLists::ordered(std::string table, std::string order) {
    return [this, table = std::move(table), order = std::move(order)] {
        return _context.localStore().list(table, {.orderBy = order});
    };
}

// Each list has to be named here; one left out would keep showing old rows after a write.
void PayrollLists::reloadAll() {
    _payRuns.reload();
    _departments.reload();
    _earningTypes.reload();
    _deductionTypes.reload();
    _leaveTypes.reload();
    _statutoryRates.reload();
    _leaveRequests.reload();
    _timesheets.reload();
    _remittances.reload();
}
