/*
 * Gathers the pending rows of the synced tables and packs them into batches without splitting rows
 * that belong together. Rows outside the journal go first, each on its own, then every pending
 * entry with its lines, and last the lines whose entry is not pending. One batch is filled at a
 * time and moved to the finished list when the next group would overfill it.
 */
#include "core/sync/push_batches.h"

#include "core/database/sync_tables.h"

#include <map>

namespace {

using Change = PushBatches::Change;
using Batch = PushBatches::Batch;

bool isJournal(const std::string& table) {
    return table == "journal_entries" || table == "journal_lines";
}

// A missing, null or non-text value reads as empty, so lines without a usable entry_id all fall
// into one group.
std::string textOf(const Row& row, const char* column) {
    return row.contains(column) && row[column].is_string() ? row[column].get<std::string>() : std::string();
}

// Pending lines by their entry, the groups in the order of each group's first line.
class LineGroups {
public:
    explicit LineGroups(Rows lines) {
        for (auto& line : lines) {
            const std::string entryId = textOf(line, "entry_id");
            // The current group count is offered as the index of a new entry; a known entry keeps
            // its earlier one. Lines of A, B, A give A index 0 with two lines and B index 1 with
            // one.
            const auto [slot, added] = _index.try_emplace(entryId, _groups.size());
            if (added)
                _groups.emplace_back();
            _groups[slot->second].lines.push_back({"journal_lines", std::move(line)});
        }
    }

    // The lines of one entry, no longer counted among the groups left over.
    Batch take(const std::string& entryId) {
        const auto slot = _index.find(entryId);
        if (slot == _index.end())
            return {};
        Group& group = _groups[slot->second];
        // Marked instead of erased, because erasing would shift the positions held in the index.
        group.taken = true;
        return std::move(group.lines);
    }

    // Moves the lines out, so it is called once, after every take().
    std::vector<Batch> leftOver() {
        std::vector<Batch> groups;
        for (auto& group : _groups)
            if (!group.taken)
                groups.push_back(std::move(group.lines));
        return groups;
    }

private:
    struct Group {
        Batch lines;
        bool taken = false;
    };

    std::vector<Group> _groups;
    std::map<std::string, std::size_t> _index;
};

} // namespace

std::vector<Batch> PushBatches::of(LocalStore& store) {
    PushBatches batches;
    for (const auto& table : SyncTables::all()) {
        if (isJournal(table))
            continue;
        for (auto& row : store.pending(table))
            batches.add({{table, std::move(row)}});
    }

    const Rows entries = store.pending("journal_entries");
    LineGroups lines(store.pending("journal_lines"));
    for (const auto& entry : entries) {
        Batch together{{"journal_entries", entry}};
        for (auto& line : lines.take(textOf(entry, "id")))
            together.push_back(std::move(line));
        batches.add(std::move(together));
    }
    for (auto& group : lines.leftOver())
        batches.add(std::move(group));
    return batches.finish();
}

void PushBatches::add(Batch together) {
    // With 398 changes waiting, a group of 2 still fits, while a group of 3 closes the batch and
    // starts the next. The check for an empty batch lets a group above the limit go out alone
    // without an empty batch before it.
    if (!_current.empty() && _current.size() + together.size() > maxChanges)
        close();
    for (auto& change : together)
        _current.push_back(std::move(change));
}

void PushBatches::close() {
    _batches.push_back(std::move(_current));
    // A moved-from vector has no guaranteed content, so it is reset before the next changes are
    // added.
    _current = {};
}

std::vector<Batch> PushBatches::finish() {
    // Without this check, a store with nothing pending would yield one empty batch instead of
    // none.
    if (!_current.empty())
        close();
    return std::move(_batches);
}
