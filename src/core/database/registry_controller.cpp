/*
 * Changes the list of businesses by building a whole new RegistryState and passing it to setState,
 * the one place that stores, announces and saves it. Removing a business also deletes its files
 * from the data folder, in a coroutine that takes the entry out of the registry first and waits
 * before each deletion attempt. Cancelling a new business joins the two steps: it switches to
 * another one, then removes the one it left.
 */
#include "core/database/registry_controller.h"

#include "core/database/business_registry.h"
#include "core/database/local_store.h"
#include "core/platform/app_files.h"
#include "core/utils/timed_wait.h"

#include <algorithm>
#include <chrono>

namespace {

// The delay comes before each attempt, the first included, so a file that stays locked is given up
// after five waits of 400 ms, 2 seconds in all.
constexpr int deleteAttempts = 5;
constexpr std::chrono::milliseconds deleteRetryDelay{400};

} // namespace

RegistryController::RegistryController(RegistryState initial, QObject* parent)
    : QObject(parent), _state(std::move(initial)) {}

void RegistryController::setState(RegistryState state) {
    _state = std::move(state);
    emit changed();
    // Listeners have run by now, so what they read from state() may not be on disk yet.
    if (_state.persistent())
        BusinessRegistry(_state.directory()).save(_state);
}

void RegistryController::update(const std::string& id, const Change& change) {
    const auto old = _state.byId(id);
    if (!old)
        return;
    const BusinessEntry updated = change(*old);
    // Compared by content, so an edit that puts back the same values emits nothing and writes no
    // file.
    if (updated.toJson() == old->toJson())
        return;
    std::vector<BusinessEntry> entries;
    for (const auto& entry : _state.entries())
        entries.push_back(entry.id() == id ? updated : entry);
    setState(_state.copyWith({.entries = std::move(entries)}));
}

void RegistryController::updateActive(const Change& change) {
    update(_state.activeId(), change);
}

BusinessEntry RegistryController::draft(StorageMode mode, bool isTest,
                                        std::optional<std::string> name) const {
    return BusinessEntry::blank(newBusinessId())
        .copyWith({.name = std::move(name), .mode = mode.name(), .isTest = isTest});
}

void RegistryController::add(const BusinessEntry& entry, bool activate) {
    std::vector<BusinessEntry> entries = _state.entries();
    entries.push_back(entry);
    setState(_state.copyWith(
        {.entries = std::move(entries), .activeId = activate ? entry.id() : _state.activeId()}));
}

void RegistryController::switchTo(const std::string& id) {
    if (id == _state.activeId() || !_state.byId(id))
        return;
    const LocalDateTime now = IsoTime::localNow();
    std::vector<BusinessEntry> entries;
    for (const auto& entry : _state.entries())
        entries.push_back(entry.id() == id ? entry.copyWith({.lastUsed = now}) : entry);
    setState(_state.copyWith({.entries = std::move(entries), .activeId = id}));
}

QCoro::Task<> RegistryController::remove(std::string id) {
    const auto removed = _state.byId(id);
    // Asks active() rather than activeId(): when the active id matches no entry, the first one
    // counts as open and has to be kept too.
    if (!removed || id == _state.active().id() || _state.entries().size() < 2)
        co_return;
    std::vector<BusinessEntry> entries;
    for (const auto& entry : _state.entries()) {
        if (entry.id() != id)
            entries.push_back(entry);
    }
    // The registry is saved before a file goes. If the save throws, the books are still there, and
    // a stop midway leaves stray files rather than an entry without books.
    setState(_state.copyWith({.entries = std::move(entries)}));
    if (_state.persistent())
        co_await deleteFiles(_state.directory(), *removed);
}

QCoro::Task<> RegistryController::cancelNewBusiness() {
    const BusinessEntry abandoned = _state.active();
    std::vector<BusinessEntry> candidates;
    for (const auto& entry : _state.entries()) {
        if (entry.id() != abandoned.id())
            candidates.push_back(entry);
    }
    if (candidates.empty())
        co_return;
    // Stands in for a missing last use, so such entries sort behind those with a later date; the
    // stable sort keeps equal ones in registry order.
    const LocalDateTime never{std::chrono::local_days{std::chrono::year{1970} / 1 / 1}};
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const BusinessEntry& a, const BusinessEntry& b) {
                         return a.lastUsed().value_or(never) > b.lastUsed().value_or(never);
                     });
    // A named business used on 1 May wins over an unnamed one used on 3 May; with none named, the
    // most recent is taken.
    const auto named = std::find_if(candidates.begin(), candidates.end(),
                                    [](const BusinessEntry& entry) { return entry.name().has_value(); });
    // Has to come before remove, which refuses the open business.
    switchTo(named != candidates.end() ? named->id() : candidates.front().id());
    co_await remove(abandoned.id());
}

std::string RegistryController::newBusinessId() {
    std::string id = LocalStore::newId();
    // RegistryRecovery matches only letters and digits as an id in a file name, so hyphens go:
    // "3f2a9c1e-7b4d-4e11" becomes "3f2a9c1e7b4d".
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    return id.substr(0, 12);
}

// Runs on after the controller may be gone, so it keeps its own copies of what it needs.
// A run that ends during a wait still makes its attempts then.
QCoro::Task<> RegistryController::deleteFiles(std::string directory, BusinessEntry entry) {
    const std::string& file = entry.file();
    const std::string names[] = {
        file, file + "-wal", file + "-shm", file + "-journal", file + ".restore", entry.tokens()};
    for (int attempt = 0; attempt < deleteAttempts; ++attempt) {
        co_await TimedWait(deleteRetryDelay);
        bool failed = false;
        for (const auto& name : names) {
            const std::string path = AppFiles::join(directory, name);
            try {
                if (AppFiles::exists(path))
                    AppFiles::remove(path);
            } catch (const std::exception&) {
                // One locked file does not stop the others; the next attempt skips what is already
                // gone.
                failed = true;
            }
        }
        if (!failed)
            co_return;
    }
}
