#include "core/sync/sync_controller.h"

#include "core/network/api_exception.h"
#include "core/providers/app_context.h"
#include "core/services/business_repository.h"
#include "core/session/session_controller.h"

#include <QPointer>

namespace {

// The engine's answer while another run (a server-side posting's) holds it.
const char* const alreadyRunning = "Sync already running";

} // namespace

SyncController::SyncController(AppContext& context, QObject* parent) : QObject(parent), _context(context) {
    connect(&_timer, &QTimer::timeout, this, [this] { syncNow(); });
}

bool SyncController::canSync() const {
    const auto& session = _context.session().value();
    return session && session->isOnline() && session->isAuthenticated;
}

void SyncController::setStatus(SyncStatus status) {
    _status = std::move(status);
    emit statusChanged();
}

void SyncController::build() {
    ++_generation;
    _timer.stop();
    setStatus(SyncStatus());
    if (!canSync())
        return;
    _timer.start(_context.options().syncPeriod);
    QTimer::singleShot(0, this, [this, generation = _generation] {
        if (generation == _generation)
            syncNow();
    });
}

QCoro::Task<> SyncController::pushProfile() {
    const auto business = _context.openBusiness();
    BusinessRepository repo(business->store(), StorageMode::online, &business->api(), _context.dataFolder());
    try {
        co_await repo.pushIfDirty();
    } catch (const ApiException&) {
        // The profile stays marked and is offered again before the next run.
    }
}

QCoro::Task<> SyncController::syncNow() {
    if (!canSync() || _status.syncing)
        co_return;
    const QPointer<SyncController> self(this);
    const int generation = _generation;
    const auto errorBefore = _status.error;
    const auto business = _context.openBusiness();
    setStatus(_status.copyWith({.syncing = true, .clearError = true}));
    SyncResult result;
    try {
        co_await pushProfile();
        result = co_await business->engine().sync();
    } catch (const std::exception& error) {
        result.error = error.what();
    }
    if (!self || generation != _generation)
        co_return;
    std::int64_t pending = _status.pending;
    try {
        pending = _context.localStore().pendingCount();
    } catch (const std::exception& error) {
        result.error = result.error.value_or(error.what());
    }
    SyncStatus next = _status.copyWith({.syncing = false, .pending = pending});
    if (result.error == alreadyRunning) {
        // Another run holds the engine: this request is dropped, not failed.
        next.error = errorBefore;
    } else {
        next.error = result.error;
        if (!result.error)
            next.lastSyncedAt = IsoTime::localNow();
    }
    setStatus(next);
}

QCoro::Task<> SyncController::refreshPending() {
    const std::int64_t pending = _context.localStore().pendingCount();
    setStatus(_status.copyWith({.pending = pending}));
    co_return;
}
