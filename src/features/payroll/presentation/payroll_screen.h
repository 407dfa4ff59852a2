#pragma once

#include "core/database/row.h"
#include "features/payroll/domain/payroll_lists.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class SectionTabs;
struct ScreenContext;

// The payroll page: its header, the section tabs and the selected section (pay runs,
// employees, leave, timesheets, PAYE and ENPF payments, set-up and rates).
class PayrollScreen : public QWidget {
    Q_OBJECT
public:
    explicit PayrollScreen(ScreenContext& screens, QWidget* parent = nullptr);

    QString section() const { return _section; }
    void selectSection(const QString& id);
    SectionTabs* tabs() const { return _tabs; }
    QWidget* content() const { return _content; }
    PayrollLists& lists() { return _lists; }

    // "New pay run": the dialog, then the new run's page.
    QCoro::Task<> newRun();
    QCoro::Task<> openEmployee(std::optional<Row> existing);

private:
    QWidget* buildHeader();
    QWidget* buildSection();

    ScreenContext& _screens;
    PayrollLists _lists;
    QString _section = "runs";
    QVBoxLayout* _column;
    QWidget* _header = nullptr;
    SectionTabs* _tabs;
    QWidget* _content = nullptr;
};
