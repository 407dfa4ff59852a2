#pragma once

#include "core/database/row.h"
#include "shared/widgets/app_dialog.h"

#include <QCoroTask>

class QPushButton;
struct ScreenContext;

// One journal entry with its lines. A posted manual, expense or income entry can be
// reversed here; entries made elsewhere are undone where they were made.
class JournalDetailDialog : public AppDialog {
    Q_OBJECT
public:
    // `lines` are the entry's live lines with their account's code and name.
    JournalDetailDialog(QWidget* context, ScreenContext& screens, Row entry, Rows lines);

    // None when the entry cannot be reversed here.
    QPushButton* reverseButton() const { return _reverse; }

private:
    QWidget* buildBody(const Rows& lines);
    QCoro::Task<> reverse();

    ScreenContext& _screens;
    QPointer<QWidget> _context;
    Row _entry;
    QPushButton* _reverse = nullptr;
};

// Loads the entry's lines and shows its detail; completes when the detail has closed.
QCoro::Task<> showJournalDetail(QWidget* context, ScreenContext& screens, Row entry);
