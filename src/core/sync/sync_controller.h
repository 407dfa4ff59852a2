#pragma once

#include "core/sync/sync_status.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <string>
#include <vector>

class AppContext;

// Decides when the sync engine runs for the open business: for an online, signed-in
// session at once, every period, after writes and on request, one run at a time, with
// a changed business profile sent first. Keeps the status the sync indicator shows, and
// after a run that changed rows bumps the data version so the screens show them.
class SyncController : public QObject {
    Q_OBJECT
public:
    explicit SyncController(AppContext& context, QObject* parent = nullptr);

    const SyncStatus& status() const { return _status; }

    // Starts over for a new session value: default status and, online and signed in,
    // a fresh timer and one run right away.
    void build();
    QCoro::Task<> syncNow();
    QCoro::Task<> refreshPending();

signals:
    void statusChanged();
    // Once per run: records whose change made here gave way to a newer version from
    // another device.
    void recordsReplaced(const std::vector<std::string>& labels);

private:
    bool canSync() const;
    // The waiting and the refused rows, counted afresh.
    SyncStatusChanges recount() const;
    // Tells, once, of the records that newer versions from other devices replaced.
    void tellReplaced();
    void setStatus(SyncStatus status);
    QCoro::Task<> pushProfile();

    AppContext& _context;
    SyncStatus _status;
    QTimer _timer;
    int _generation = 0;
};
