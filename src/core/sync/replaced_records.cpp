#include "core/sync/replaced_records.h"

#include "core/database/local_store.h"

#include <algorithm>

namespace {

constexpr const char* key = "replaced_records";

} // namespace

std::vector<std::string> ReplacedRecords::noted(LocalStore& store) {
    const auto text = store.getMeta(key);
    const Row list = text ? Row::parse(*text, nullptr, false) : Row::array();
    std::vector<std::string> labels;
    if (list.is_array())
        for (const auto& label : list)
            if (label.is_string())
                labels.push_back(label.get<std::string>());
    return labels;
}

void ReplacedRecords::note(LocalStore& store, const std::string& label) {
    std::vector<std::string> labels = noted(store);
    // Replaced again before the user saw it: one mention says it.
    if (std::find(labels.begin(), labels.end(), label) != labels.end())
        return;
    labels.push_back(label);
    store.setMeta(key, Row(labels).dump());
}

void ReplacedRecords::forget(LocalStore& store, const std::vector<std::string>& seen) {
    std::vector<std::string> labels = noted(store);
    for (const auto& label : seen)
        if (const auto found = std::find(labels.begin(), labels.end(), label); found != labels.end())
            labels.erase(found);
    store.setMeta(key, labels.empty() ? std::nullopt : std::optional(Row(labels).dump()));
}
