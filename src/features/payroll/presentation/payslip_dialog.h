#pragma once

#include "core/database/row.h"
#include "features/payroll/domain/payslip_rows.h"
#include "shared/widgets/app_dialog.h"

#include <QCoroTask>

#include <optional>
#include <string>
#include <vector>

class PayrollLists;
class QVBoxLayout;
struct ScreenContext;

// One payslip in blocks; while its run is open, adjustments can be added and the added
// ones removed again. "PDF / Print" saves it as a PDF.
class PayslipDialog : public AppDialog {
    Q_OBJECT
public:
    PayslipDialog(QWidget* context, ScreenContext& screens, PayrollLists& lists, std::string runId,
                  std::string payslipId);

    // False once the payslip has gone.
    bool loaded() const { return _payslip.has_value(); }
    bool editable() const;
    std::vector<RRowLite> rows() const;
    const Rows& lines() const { return _lines; }

    QCoro::Task<> add(bool earning);
    QCoro::Task<> remove(std::string label);
    QCoro::Task<> pdf();

private:
    void load();
    void rebuild();
    QWidget* rowWidget(const RRowLite& row);

    ScreenContext& _screens;
    PayrollLists& _lists;
    std::string _runId;
    std::string _payslipId;
    std::optional<Row> _payslip;
    Row _run;
    Row _employee;
    Rows _lines;
    QWidget* _content;
    QVBoxLayout* _contentLayout;
};

// Opens the payslip's dialog and completes when it has closed; a payslip that is gone opens nothing.
QCoro::Task<> showPayslipDialog(QWidget* context, ScreenContext& screens, PayrollLists& lists, std::string runId,
                                std::string payslipId);
