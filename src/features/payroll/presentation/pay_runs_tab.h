#pragma once

#include <QWidget>

class PayrollLists;
class ProvidedTable;
struct ScreenContext;

// Every pay run that is not void, newest period first; a tap opens the run.
class PayRunsTab : public QWidget {
    Q_OBJECT
public:
    PayRunsTab(ScreenContext& screens, PayrollLists& lists, QWidget* parent = nullptr);

    ProvidedTable* table() const { return _table; }

private:
    ProvidedTable* _table;
};
