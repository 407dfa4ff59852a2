#pragma once

#include "core/sync/rejected_records.h"

#include "shared/widgets/app_dialog.h"

#include <QCoroTask>

#include <vector>

class AppContext;

// The records the server refused, each with its reason, and a way to sync again.
class RejectedRecordsDialog : public AppDialog {
    Q_OBJECT
public:
    RejectedRecordsDialog(QWidget* context, const std::vector<RejectedRecords::Record>& records);
};

// What a tap on the sync indicator does: with refused records it shows them first and
// syncs only when asked to; otherwise it syncs at once.
QCoro::Task<> tapSyncIndicator(AppContext& app, QWidget* from);
