#pragma once

#include "core/data_providers/list_provider.h"
#include "features/payroll/domain/pay_run_detail.h"
#include "features/payroll/domain/payroll_lists.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QVBoxLayout;
struct ScreenContext;

// One pay run and its whole life: working out, approving, paying the salaries, the
// PAYE and ENPF schedules, cancelling, and each payslip.
class PayRunScreen : public QWidget {
    Q_OBJECT
public:
    PayRunScreen(ScreenContext& screens, QString runId, QWidget* parent = nullptr);

    const AsyncValue<PayRunDetail>& detail() const { return _detail.value(); }
    QWidget* body() const { return _body; }

    QCoro::Task<> workOut();
    QCoro::Task<> approve();
    QCoro::Task<> markPaid();
    QCoro::Task<> cancelRun();
    QCoro::Task<> saveSchedule(bool paye);
    QCoro::Task<> openPayslip(std::string payslipId);

private:
    PayRunDetail load();
    void display(const AsyncValue<PayRunDetail>& value);
    QWidget* buildRun(const PayRunDetail& detail);
    QWidget* buildHeader(const Row& run);
    QWidget* buildActions(const PayRunDetail& detail);
    QWidget* buildPayslips(const PayRunDetail& detail);
    // Awaits the action; a failure becomes a red toast, a success the done text.
    // `next` names the button the focus goes to once the run shows the action's result.
    QCoro::Task<> runAction(std::function<void()> action, QString done, QString next = {});
    void focusNextStep();

    ScreenContext& _screens;
    std::string _runId;
    PayrollLists _lists;
    QObject _watcher;
    ListProvider<PayRunDetail> _detail;
    ListProvider<PayRunDetail>::Subscription _subscription;
    QVBoxLayout* _column;
    QWidget* _body = nullptr;
    QWidget* _actions = nullptr;
    QString _nextFocus;
};
