/*
 * Runs the engine for the open business and turns the outcome into a status and signals. A new
 * session starts a new generation and timer; a run sends the profile, awaits the engine, then
 * publishes fresh counts. The engine's finish callback refreshes counts and screens separately, so
 * runs started elsewhere are covered too.
 */
#include "core/sync/sync_controller.h"

#include "core/network/api_exception.h"
#include "core/providers/app_context.h"
#include "core/services/business_repository.h"
#include "core/session/session_controller.h"
#include "core/sync/rejected_records.h"
#include "core/sync/replaced_records.h"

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
    // A run still waiting from the previous session sees the changed number and drops its outcome
    // instead of writing it into the new status.
    ++_generation;
    _timer.stop();
    setStatus(SyncStatus());
    _toldReplaced.clear();
    // The callback holds a guarded pointer because the engine may call it after this controller is
    // gone.
    _context.syncEngine().setOnFinished([self = QPointer<SyncController>(this)](const SyncResult& result) {
        if (self)
            self->afterRun(result);
    });
    if (!canSync())
        return;
    _timer.start(_context.options().syncPeriod);
    // The first run starts from the event loop, after build() has returned. If build() is called
    // twice before that, only the later call's generation still matches, so only one of them
    // starts a run.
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
    // The syncing flag is set below before the first await, so a timer tick or request during a
    // run ends here.
    if (!canSync() || _status.syncing)
        co_return;
    const QPointer<SyncController> self(this);
    const int generation = _generation;
    // Saved before the status clears it, to be put back if the engine turns out to be busy.
    const auto errorBefore = _status.error;
    // Fetched before the first await, so the engine used afterwards belongs to the business this
    // run started with.
    const auto business = _context.openBusiness();
    setStatus(_status.copyWith({.syncing = true, .clearError = true}));
    SyncResult result;
    try {
        co_await pushProfile();
        result = co_await business->engine().sync();
    } catch (const std::exception& error) {
        // Kept as a result rather than thrown on, so the code below still resets the syncing flag.
        result.error = error.what();
    }
    // The pointer is tested first, as reading the generation of a destroyed controller would be
    // invalid.
    if (!self || generation != _generation)
        co_return;
    SyncStatusChanges counts;
    try {
        counts = recount();
    } catch (const std::exception& error) {
        // An error from the run itself takes precedence; a failed count is reported only when the
        // run had none.
        result.error = result.error.value_or(error.what());
    }
    counts.syncing = false;
    SyncStatus next = _status.copyWith(counts);
    // Compares the text, so the constant must match the engine's wording exactly.
    if (result.error == alreadyRunning) {
        // Another run holds the engine: this request is dropped, not failed.
        next.error = errorBefore;
    } else {
        next.error = result.error;
        if (!result.error)
            next.lastSyncedAt = IsoTime::localNow();
    }
    setStatus(next);
    tellReplaced();
}

void SyncController::afterRun(const SyncResult& result) {
    if (result.pushed + result.pulled + result.conflicts + result.rejected == 0)
        return;
    try {
        setStatus(_status.copyWith(recount()));
    } catch (const std::exception&) {
        // The count stays as it was; the next run or write counts again.
    }
    // As after a write here: what is on screen reloads.
    _context.dataVersion().bump();
}

QCoro::Task<> SyncController::refreshPending() {
    setStatus(_status.copyWith(recount()));
    co_return;
}

SyncStatusChanges SyncController::recount() const {
    LocalStore& store = _context.localStore();
    return {.pending = store.pendingCount(), .rejected = RejectedRecords::count(store)};
}

void SyncController::tellReplaced() {
    try {
        const std::vector<std::string> labels = ReplacedRecords::noted(_context.localStore());
        if (labels.empty() || labels == _toldReplaced)
            return;
        // Remembered before the signal, so a listener that calls replacedSeen() at once does not
        // have its reset overwritten.
        _toldReplaced = labels;
        emit recordsReplaced(labels);
    } catch (const std::exception&) {
        // Left noted; the next run tells them.
    }
}

void SyncController::replacedSeen(const std::vector<std::string>& labels) {
    ReplacedRecords::forget(_context.localStore(), labels);
    // Without this reset, a record replaced again after the notice was closed could give the same
    // list as last time and go untold.
    _toldReplaced.clear();
    // Any replaced since the notice was shown are told now.
    tellReplaced();
}
