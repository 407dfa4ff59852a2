#include "core/sync/sync_engine.h"

#include "core/database/sync_tables.h"
#include "core/network/api_exception.h"
#include "core/sync/lost_documents.h"
#include "core/sync/record_label.h"
#include "core/sync/replaced_records.h"
#include "core/utils/app_exception.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace {

using Json = ApiClient::Json;
using Change = PushBatches::Change;
using Batch = PushBatches::Batch;

constexpr int pullLimit = 300;
// A server that keeps saying "more" while it sends nothing new stops a run after this
// many such pages in a row, and any run stops after the larger bound (1.5 million
// changes), so that no server can hold the engine; the next run goes on from where
// this one stopped. Books of any real size still come down in one run.
constexpr int emptyPagesPerRun = 100;
constexpr int pagesPerRun = 5000;

void addCounts(SyncResult& run, const SyncResult& part) {
    run.pushed += part.pushed;
    run.pulled += part.pulled;
    run.rejected += part.rejected;
    run.conflicts += part.conflicts;
}

// Clears the flag however the run ends.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : _flag(flag) { _flag = true; }
    ~RunningFlag() { _flag = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& _flag;
};

std::string idOf(const Row& row) {
    if (!row.contains("id") || !row["id"].is_string())
        throw TypeError("A row id must be text.");
    return row["id"].get<std::string>();
}

std::optional<std::string> textMember(const Json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_string())
        return std::nullopt;
    return object[key].get<std::string>();
}

// The server's copy of the row in a verdict, when it sent one.
const Json* serverRowOf(const Json& verdict) {
    if (!verdict.contains("row") || !verdict["row"].is_object())
        return nullptr;
    return &verdict["row"];
}

Json pushBody(const Batch& batch, const LocalStore& store) {
    Json changes = Json::array();
    for (const auto& change : batch)
        changes.push_back(
            {{"table", change.table}, {"op", "upsert"}, {"row", store.toWire(change.table, change.row)}});
    return {{"changes", std::move(changes)}};
}

Json resultsOf(const Json& reply) {
    if (!reply.is_object())
        throw TypeError("The server's push reply is not an object.");
    if (!reply.contains("results") || reply["results"].is_null())
        return Json::array();
    if (!reply["results"].is_array())
        throw TypeError("The server's push results are not a list.");
    return reply["results"];
}

// Verdicts by "table|id"; a later verdict on the same row replaces an earlier one.
std::map<std::string, Json> verdictsByRow(const Json& results) {
    std::map<std::string, Json> verdicts;
    for (const auto& verdict : results) {
        if (!verdict.is_object())
            continue;
        const auto table = textMember(verdict, "table");
        const auto id = textMember(verdict, "id");
        if (table && id)
            verdicts.insert_or_assign(*table + "|" + *id, verdict);
    }
    return verdicts;
}

void checkPage(const Json& page) {
    if (!page.is_object())
        throw TypeError("The server's pull reply is not an object.");
    if (!page.contains("changes") || !page["changes"].is_array())
        throw TypeError("The server's pulled changes are not a list.");
    for (const auto& change : page["changes"])
        if (!change.is_object() || !textMember(change, "table") || !change.contains("row") ||
            !change["row"].is_object())
            throw TypeError("A pulled change has no table or row.");
}

// "next_seq" as an integer, a fraction cut off.
std::int64_t nextSeqOf(const Json& page) {
    if (!page.contains("next_seq") || !page["next_seq"].is_number())
        throw TypeError("The server's next sequence number is not a number.");
    const Json& next = page["next_seq"];
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    if (next.is_number_unsigned() && next.get<std::uint64_t>() <= static_cast<std::uint64_t>(largest))
        return next.get<std::int64_t>();
    if (next.is_number_integer() && !next.is_number_unsigned())
        return next.get<std::int64_t>();
    const double value = std::trunc(next.get<double>());
    // Beyond these the conversion is undefined.
    if (!(value > -9.2e18 && value < 9.2e18))
        throw TypeError("The server's next sequence number is out of range.");
    return static_cast<std::int64_t>(value);
}

bool hasMore(const Json& page) {
    return page.contains("has_more") && page["has_more"].is_boolean() && page["has_more"].get<bool>();
}

} // namespace

QCoro::Task<SyncResult> SyncEngine::sync() {
    SyncResult result;
    if (_running) {
        result.error = "Sync already running";
        co_return result;
    }
    const RunningFlag running(_running);
    try {
        co_await push(result);
        co_await pull(result);
        _store.setMeta("last_sync_at", LocalStore::nowIso());
        // Their lines went out and the winners' came down.
        LostDocuments::forgetSettled(_store);
    } catch (const ApiException& e) {
        result.error = e.message();
    } catch (const std::exception& e) {
        result.error = std::string("Sync failed: ") + e.what();
    }
    if (const auto onFinished = _onFinished)
        onFinished(result);
    co_return result;
}

QCoro::Task<void> SyncEngine::push(SyncResult& result) {
    DocumentConflicts documents;
    co_await pushPending(result, documents);
    // A lost document's lines were put back in step with the winner: that goes out now.
    if (documents.putLinesBack())
        co_await pushPending(result, documents);
}

QCoro::Task<void> SyncEngine::pushPending(SyncResult& result, DocumentConflicts& documents) {
    std::vector<Batch> batches = PushBatches::of(_store);
    for (Batch& batch : batches) {
        std::erase_if(batch, [&](const Change& change) { return documents.outdated(change.table, change.row); });
        if (batch.empty())
            continue;
        const std::string path = "/sync/push";
        Json body = pushBody(batch, _store);
        ApiClient::Fields headers{{"X-Idempotency-Key", "push-" + LocalStore::newId()}};
        const Json reply = co_await _api.post(path, std::move(body), true, std::move(headers));
        const Json results = resultsOf(reply);
        addCounts(result, ack(batch, results, documents));
    }
}

SyncResult SyncEngine::ack(const Batch& batch, const Json& results, DocumentConflicts& documents) {
    const auto verdicts = verdictsByRow(results);
    return _store.db().transaction([&] {
        SyncResult counts;
        for (const Change& change : batch) {
            const auto verdict = verdicts.find(change.table + "|" + idOf(change.row));
            if (verdict != verdicts.end())
                ackOne(change, verdict->second, counts, documents);
        }
        return counts;
    });
}

void SyncEngine::ackOne(const Change& change, const Json& verdict, SyncResult& counts,
                        DocumentConflicts& documents) {
    const std::string& table = change.table;
    const std::string id = idOf(change.row);
    const std::string status = textMember(verdict, "status").value_or("");
    const Json* serverRow = serverRowOf(verdict);
    documents.note(_store, table, change.row, status, serverRow);

    if (status == "created" || status == "updated" || status == "unchanged" || status == "deleted") {
        ++counts.pushed;
        const auto local = _store.find(table, id, true);
        if (!serverRow || !local)
            return;
        // The texts carry microseconds, so any save since the push read shows as a difference.
        if ((*local)["updated_at"] == change.row["updated_at"])
            _store.applyServerRow(table, *serverRow);
        else
            takeVersion(table, id, *serverRow);
    } else if (status == "conflict") {
        ++counts.conflicts;
        // The server holds the very line change being withdrawn: the line keeps its
        // put-back state for the next push.
        if (serverRow && documents.outdated(table, change.row) &&
            DocumentConflicts::isPushedItself(*serverRow, change.row)) {
            takeVersion(table, id, *serverRow);
        } else if (serverRow) {
            _store.applyServerRow(table, *serverRow);
            // Inside the acknowledgement's transaction: noted exactly when the row was replaced.
            // A line of a document that lost is told with its document.
            if (!DocumentConflicts::ofLostDocument(_store, change.row))
                ReplacedRecords::note(_store, RecordLabel::of(table, *serverRow));
        }
    } else if (status == "rejected") {
        ++counts.rejected;
        const std::string message = textMember(verdict, "message").value_or("Rejected by server");
        _store.execute("UPDATE " + table + " SET sync_state = 'rejected', sync_error = ? WHERE id = ?",
                       {message, id});
    }
}

// The row keeps its content, newer than the server's, and stays waiting to go out.
void SyncEngine::takeVersion(const std::string& table, const std::string& id, const Json& serverRow) {
    if (serverRow.contains("version") && !serverRow["version"].is_null())
        _store.execute("UPDATE " + table + " SET version = ? WHERE id = ?", {serverRow["version"], id});
}

QCoro::Task<void> SyncEngine::pull(SyncResult& result) {
    std::int64_t since = serverSeq();
    int emptyPages = 0;
    for (int pages = 1;; ++pages) {
        const std::string path = "/sync/pull";
        std::optional<ApiClient::Fields> query =
            ApiClient::Fields{{"since", std::to_string(since)}, {"limit", std::to_string(pullLimit)}};
        const Json page = co_await _api.get(path, std::move(query));
        checkPage(page);
        const std::int64_t next = nextSeqOf(page);
        result.pulled += _store.db().transaction([&] { return applyPage(page["changes"]); });
        const bool more = hasMore(page);
        // A page that brings nothing and asks for more proves nothing of where the server
        // is: a run stopped by such pages must not skip what the server still holds.
        if (!page["changes"].empty() || !more)
            _store.setMeta("server_seq", std::to_string(next));
        if (!more)
            co_return;
        // Asking again from the same place would bring the same page for ever.
        if (next <= since)
            throw ApiException("The server sent no new changes; try again later.");
        emptyPages = page["changes"].empty() ? emptyPages + 1 : 0;
        if (emptyPages == emptyPagesPerRun || pages == pagesPerRun)
            throw ApiException(SyncResult::pullStopped);
        since = next;
    }
}

int SyncEngine::applyPage(const Json& changes) {
    int pulled = 0;
    for (const auto& change : changes) {
        const std::string table = change["table"].get<std::string>();
        if (!SyncTables::isSynced(table))
            continue;
        const Json& row = change["row"];
        const auto local = _store.find(table, idOf(row), true);
        // A change made here wins; it goes out with a later push.
        if (local && (*local)["sync_state"] == "pending")
            continue;
        _store.applyServerRow(table, row);
        // The change the server refused gives way: the user is told, as after a lost conflict.
        if (local && (*local)["sync_state"] == "rejected")
            ReplacedRecords::note(_store, RecordLabel::of(table, *local));
        ++pulled;
    }
    return pulled;
}

std::int64_t SyncEngine::serverSeq() {
    const auto stored = _store.getMeta("server_seq");
    if (!stored)
        return 0;
    std::int64_t seq = 0;
    const char* end = stored->data() + stored->size();
    const auto [stop, error] = std::from_chars(stored->data(), end, seq);
    return error == std::errc() && stop == end ? seq : 0;
}
