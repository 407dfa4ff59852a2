#pragma once

#include "support/test_server.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The sync endpoints of an API server that keeps rows for several devices: a pushed row
// whose version is older than the server's copy loses ("conflict", with that copy);
// any other is taken and its version raised. A pull gives each row changed since the
// asked sequence number once, as it now stands.
class SyncServer {
public:
    using Json = nlohmann::ordered_json;

    // How a push request goes wrong: refused before anything is kept, or kept and its
    // answer lost on the way back.
    enum class PushFailure { refused, answerLost };

    explicit SyncServer(TestServer& server) {
        server.on("POST", "/sync/push", [this](const TestRequest& request) { return pushOrFail(request.json()); });
        server.on("GET", "/sync/pull", [this](const TestRequest& request) {
            return pull(std::stoll(request.param("since").value_or("0")),
                        std::stoi(request.param("limit").value_or("300")));
        });
    }

    // The push request after `goodPushes` more that go well fails so; the later ones go well.
    void failPush(int goodPushes, PushFailure failure) {
        std::lock_guard lock(_mutex);
        _goodPushesLeft = goodPushes;
        _failure = failure;
    }

    // From now on every pull page says there is more, and one with nothing to give
    // still moves the sequence on.
    void claimMoreForEver() {
        std::lock_guard lock(_mutex);
        _moreForEver = true;
    }

    // A row the server writes itself, as a posting does.
    void write(const std::string& table, Json row) {
        std::lock_guard lock(_mutex);
        const std::string key = table + "|" + row["id"].get<std::string>();
        _rows[key] = {table, std::move(row), ++_seq};
    }

    // The live rows of a table whose column holds the value.
    std::vector<Json> liveRows(const std::string& table, const std::string& column,
                               const std::string& value) const {
        std::lock_guard lock(_mutex);
        std::vector<Json> rows;
        for (const auto& [key, kept] : _rows)
            if (kept.table == table && kept.row.value(column, Json()) == value &&
                kept.row.value("deleted_at", Json()).is_null())
                rows.push_back(kept.row);
        return rows;
    }

private:
    struct Kept {
        std::string table;
        Json row;
        std::int64_t seq = 0;
    };

    TestResponse pushOrFail(const Json& body) {
        std::unique_lock lock(_mutex);
        const bool fails = _failure && _goodPushesLeft-- == 0;
        const auto failure = _failure;
        if (fails)
            _failure.reset();
        if (fails && *failure == PushFailure::refused)
            return TestResponse::text("", 503);
        lock.unlock();
        TestResponse answer = push(body);
        // The connection drops before the answer.
        return fails ? TestResponse{.status = 0} : answer;
    }

    TestResponse push(const Json& body) {
        std::lock_guard lock(_mutex);
        Json results = Json::array();
        for (const auto& change : body["changes"]) {
            const std::string table = change["table"];
            Json row = change["row"];
            const std::string key = table + "|" + row["id"].get<std::string>();
            const auto found = _rows.find(key);
            std::string status = "created";
            if (found != _rows.end()) {
                if (row.value("version", 0) < found->second.row.value("version", 0)) {
                    results.push_back({{"table", table},
                                       {"id", row["id"]},
                                       {"status", "conflict"},
                                       {"row", found->second.row}});
                    continue;
                }
                status = row.value("deleted_at", Json()).is_null() ? "updated" : "deleted";
            }
            row["version"] = found == _rows.end() ? 1 : found->second.row.value("version", 0) + 1;
            _rows[key] = {table, row, ++_seq};
            results.push_back({{"table", table}, {"id", row["id"]}, {"status", status}, {"row", row}});
        }
        return TestResponse::json({{"data", {{"results", results}}}});
    }

    TestResponse pull(std::int64_t since, int limit) const {
        std::lock_guard lock(_mutex);
        std::map<std::int64_t, const Kept*> bySeq;
        for (const auto& [key, kept] : _rows)
            if (kept.seq > since)
                bySeq[kept.seq] = &kept;
        Json changes = Json::array();
        std::int64_t next = since;
        for (const auto& [seq, kept] : bySeq) {
            if (static_cast<int>(changes.size()) == limit)
                break;
            changes.push_back({{"table", kept->table}, {"row", kept->row}});
            next = seq;
        }
        const bool more = _moreForEver || (!bySeq.empty() && bySeq.rbegin()->first > next);
        if (_moreForEver && changes.empty())
            ++next;
        return TestResponse::json({{"data", {{"changes", changes}, {"next_seq", next}, {"has_more", more}}}});
    }

    mutable std::mutex _mutex;
    std::map<std::string, Kept> _rows;
    std::int64_t _seq = 0;
    std::optional<PushFailure> _failure;
    int _goodPushesLeft = 0;
    bool _moreForEver = false;
};
