/*
 * Keeps the labels of replaced records as one list in the store, under a single key shared by
 * reading, noting and forgetting.
 */
#include "core/sync/replaced_records.h"

#include "core/sync/meta_list.h"

#include <algorithm>

namespace {

constexpr const char* key = "replaced_records";

} // namespace

std::vector<std::string> ReplacedRecords::noted(LocalStore& store) {
    return MetaList::read(store, key);
}

void ReplacedRecords::note(LocalStore& store, const std::string& label) {
    // Replaced again before the user saw it: one mention says it.
    MetaList::addOnce(store, key, label);
}

void ReplacedRecords::forget(LocalStore& store, const std::vector<std::string>& seen) {
    // Starts from the stored list as it is now, so labels noted after the notice was shown
    // survive.
    std::vector<std::string> labels = noted(store);
    for (const auto& label : seen)
        if (const auto found = std::find(labels.begin(), labels.end(), label); found != labels.end())
            labels.erase(found);
    MetaList::write(store, key, labels);
}
