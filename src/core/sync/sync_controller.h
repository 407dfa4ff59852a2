#pragma once

#include "core/sync/sync_result.h"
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
    // The user has closed the notice that named these replaced records.
    void replacedSeen(const std::vector<std::string>& labels);

signals:
    void statusChanged();
    // Records whose change made here gave way to a newer version from another device, all
    // that the user has not yet seen: once when the list grows, and again for a new session.
    void recordsReplaced(const std::vector<std::string>& labels);

private:
    bool canSync() const;
    // After any run of the engine, this controller's or another's (a server-side posting's,
    // one a session change left behind): rows that moved reload the screens.
    void afterRun(const SyncResult& result);
    // The waiting and the refused rows, counted afresh.
    SyncStatusChanges recount() const;
    // Tells of the records that newer versions from other devices replaced, when the
    // list differs from the one last told.
    void tellReplaced();
    void setStatus(SyncStatus status);
    QCoro::Task<> pushProfile();

    AppContext& _context;
    SyncStatus _status;
    QTimer _timer;
    int _generation = 0;
    std::vector<std::string> _toldReplaced;
};
