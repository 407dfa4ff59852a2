#pragma once

#include "core/database/local_store.h"
#include "core/network/api_client.h"
#include "core/sync/document_conflicts.h"
#include "core/sync/push_batches.h"
#include "core/sync/sync_result.h"

#include <QCoroTask>

#include <cstdint>
#include <functional>

// Replicates the synced tables of one business database with the API server: pushes
// every pending row, applies the server's verdict on each, then pulls the server's
// changes since the last sequence number seen. Keeps no state between runs beyond
// the rows and its settings ("server_seq", "last_sync_at", the records replaced and the
// documents whose lines are still coming).
class SyncEngine {
public:
    SyncEngine(LocalStore& store, ApiClient& api) : _store(store), _api(api) {}
    SyncEngine(const SyncEngine&) = delete;
    SyncEngine& operator=(const SyncEngine&) = delete;

    // One run at a time: a call during a run is refused at once with "Sync already
    // running". Every failure ends up in the result's error.
    QCoro::Task<SyncResult> sync();
    bool running() const { return _running; }
    // Told at the end of every run, whoever started it, of what the run did.
    void setOnFinished(std::function<void(const SyncResult&)> onFinished) { _onFinished = std::move(onFinished); }

private:
    QCoro::Task<void> push(SyncResult& result);
    QCoro::Task<void> pushPending(SyncResult& result, DocumentConflicts& documents);
    // Each gives what it adds to the run's counts, once its transaction has committed.
    SyncResult ack(const PushBatches::Batch& batch, const ApiClient::Json& results, DocumentConflicts& documents);
    void ackOne(const PushBatches::Change& change, const ApiClient::Json& verdict, SyncResult& counts,
                DocumentConflicts& documents);
    void takeVersion(const std::string& table, const std::string& id, const ApiClient::Json& serverRow);
    QCoro::Task<void> pull(SyncResult& result);
    int applyPage(const ApiClient::Json& changes);
    std::int64_t serverSeq();

    LocalStore& _store;
    ApiClient& _api;
    bool _running = false;
    std::function<void(const SyncResult&)> _onFinished;
};
