#include "core/sync/replaced_records.h"

#include "core/database/local_store.h"

namespace {

constexpr const char* key = "replaced_records";

std::vector<std::string> noted(LocalStore& store) {
    const auto text = store.getMeta(key);
    const Row list = text ? Row::parse(*text, nullptr, false) : Row::array();
    std::vector<std::string> labels;
    if (list.is_array())
        for (const auto& label : list)
            if (label.is_string())
                labels.push_back(label.get<std::string>());
    return labels;
}

} // namespace

void ReplacedRecords::note(LocalStore& store, const std::string& label) {
    std::vector<std::string> labels = noted(store);
    labels.push_back(label);
    store.setMeta(key, Row(labels).dump());
}

std::vector<std::string> ReplacedRecords::take(LocalStore& store) {
    std::vector<std::string> labels = noted(store);
    if (!labels.empty())
        store.setMeta(key, std::nullopt);
    return labels;
}
