/*
 * Builds the dialog that lists refused records and decides when a tap shows it. The tap handler
 * reads the sync status first, loads the records from the local store only when some are refused,
 * and suspends until the dialog is answered. The dialog itself starts no sync: it only reports its
 * result, and the coroutine acts on it.
 */
#include "app/shell/rejected_records_dialog.h"

#include "core/providers/app_context.h"
#include "core/sync/sync_controller.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/breakpoints.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QWidget* recordRow(const RejectedRecords::Record& record) {
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* label = styledLabel(QString::fromStdString(record.label), TextStyle::titleMedium);
    label->setWordWrap(true);
    column->addWidget(label);
    QLabel* reason = styledLabel(QString::fromStdString(record.reason), TextStyle::bodyMedium);
    reason->setWordWrap(true);
    reason->setStyleSheet("color: " + AppColors::red.name() + ";");
    column->addWidget(reason);
    return row;
}

} // namespace

RejectedRecordsDialog::RejectedRecordsDialog(QWidget* context, const std::vector<RejectedRecords::Record>& records)
    : AppDialog(context, "Not accepted by the server", "Sync now") {
    cancelButton()->setText("Close");
    // Confirming just ends the dialog as accepted; the coroutine that ran it then calls syncNow.
    connect(confirmButton(), &QPushButton::clicked, this, &QDialog::accept);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    QLabel* hint = styledLabel("These changes stay on this computer and are not sent again. Correct a record "
                               "and save it to send it once more.",
                               TextStyle::bodyMedium);
    hint->setWordWrap(true);
    column->addWidget(hint);
    for (const auto& record : records)
        column->addWidget(recordRow(record));
    // Takes up spare height, so that a few rows stay together at the top.
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    scroll->setFixedWidth(Breakpoints::fit(host(), 520, 80));
    // Read after all rows are in the layout. A body that needs 200 pixels gets 200; one that needs
    // 900 gets 360 and scrolls.
    scroll->setFixedHeight(std::min(360, body->sizeHint().height()));
    setBody(scroll);
}

QCoro::Task<> tapSyncIndicator(AppContext& app, QWidget* from) {
    // This reference is used again after the wait, so the controller must outlive the open dialog.
    SyncController& sync = app.syncController();
    if (sync.status().rejected > 0) {
        QPointer<AppDialog> dialog = new RejectedRecordsDialog(from, RejectedRecords::of(app.localStore()));
        if (!co_await AppDialog::run(dialog))
            co_return;
    }
    sync.syncNow();
}
