#pragma once

#include "features/reports/domain/report_data.h"

#include <QCoroTask>
#include <QWidget>

#include <vector>

class QBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class ReportTableModel;
struct ScreenContext;

// One report on screen: its title and subtitle with the export buttons, the note, and
// the table in a card. A report of four columns or more keeps a minimum width and
// scrolls sideways when the space is narrower.
class ReportView : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;

    ReportView(ScreenContext& screens, ReportData data, QWidget* parent = nullptr);

    const ReportData& report() const;
    // The width each column needs to show its heading and figures whole.
    std::vector<int> minimumColumnWidths() const;

    QTableView* table() const { return _table; }
    QPushButton* csvButton() const { return _csv; }
    QPushButton* pdfButton() const { return _pdf; }
    // None when the report has rows to show.
    QLabel* emptyText() const { return _empty; }

    QCoro::Task<> saveCsv();
    QCoro::Task<> savePdf();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* titleBar();
    QTableView* buildTable();
    void fitColumns();
    void placeButtons();

    ScreenContext& _screens;
    ReportTableModel* _model;
    QBoxLayout* _titleBar = nullptr;
    QPushButton* _csv = nullptr;
    QPushButton* _pdf = nullptr;
    QLabel* _empty = nullptr;
    QTableView* _table;
};
