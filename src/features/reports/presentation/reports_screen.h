#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "features/reports/domain/report_data.h"
#include "features/reports/domain/report_key.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class ReportView;
class SectionTabs;
struct ScreenContext;

// The nine reports, each worked out live from the books: a tab per report, the control
// its kind takes (a period, an as-at date or a budget) and the report itself.
class ReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportsScreen(ScreenContext& screens, QWidget* parent = nullptr);

    // The reports that cover a period rather than stand at a date.
    static bool isPeriod(const QString& kind);

    ReportKey key() const;
    SectionTabs* tabs() const { return _tabs; }
    // The control above the report: a RangeBar, a DateField, a budget picker or a banner.
    QWidget* control() const { return _control; }
    // None while the report is being worked out or when it failed.
    ReportView* view() const { return _view; }
    void setKind(const QString& kind);

private:
    void showControl();
    QWidget* budgetControl();
    void budgetsArrived(const AsyncValue<Rows>& budgets);
    // With the budget report and no budget chosen, the first budget (by name) is taken.
    void chooseFirstBudget();
    void refreshReport();
    void showReport(const AsyncValue<ReportData>& report);
    void replaceReport(QWidget* widget);

    ScreenContext& _screens;
    QString _kind = "pl";
    QDate _from;
    QDate _to;
    std::optional<QString> _budgetId;
    Rows _budgets;

    SectionTabs* _tabs;
    QVBoxLayout* _controlSlot;
    QVBoxLayout* _reportSlot;
    QPointer<QWidget> _control;
    QPointer<QWidget> _shown;
    ReportView* _view = nullptr;

    ListProvider<ReportData> _report;
    ListProvider<ReportData>::Subscription _reportSubscription;
    ListProvider<Rows>::Subscription _budgetsSubscription;
};
