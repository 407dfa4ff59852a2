#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"

#include <QObject>

#include <string>

class AppContext;

// The payroll page's own lists, each loaded while a tab shows it and again after every
// write (the data version) or when another business is opened.
class PayrollLists {
public:
    explicit PayrollLists(AppContext& context);

    // Every status, newest period first.
    ListProvider<Rows>& payRuns() { return _payRuns; }
    ListProvider<Rows>& departments() { return _departments; }
    ListProvider<Rows>& earningTypes() { return _earningTypes; }
    ListProvider<Rows>& deductionTypes() { return _deductionTypes; }
    ListProvider<Rows>& leaveTypes() { return _leaveTypes; }
    // By kind, then by where a band starts.
    ListProvider<Rows>& statutoryRates() { return _statutoryRates; }
    // With employee_name and type_name, latest start first.
    ListProvider<Rows>& leaveRequests() { return _leaveRequests; }
    // With employee_name, the 400 latest work dates.
    ListProvider<Rows>& timesheets() { return _timesheets; }
    // With of_cancelled_run (1 when its pay run was cancelled), latest period first.
    ListProvider<Rows>& remittances() { return _remittances; }

private:
    ListProvider<Rows>::Load byName(std::string table);
    ListProvider<Rows>::Load ordered(std::string table, std::string order);
    void reloadAll();

    AppContext& _context;
    QObject _watcher;
    ListProvider<Rows> _payRuns;
    ListProvider<Rows> _departments;
    ListProvider<Rows> _earningTypes;
    ListProvider<Rows> _deductionTypes;
    ListProvider<Rows> _leaveTypes;
    ListProvider<Rows> _statutoryRates;
    ListProvider<Rows> _leaveRequests;
    ListProvider<Rows> _timesheets;
    ListProvider<Rows> _remittances;
};
