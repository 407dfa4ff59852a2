/*
 * Reads and rewrites the whole list on each change, holding no copy between calls.
 */
#include "core/sync/meta_list.h"

#include "core/database/local_store.h"

#include <algorithm>
#include <optional>

std::vector<std::string> MetaList::read(LocalStore& store, const char* key) {
    const auto text = store.getMeta(key);
    // With exceptions turned off, text that is not JSON parses to a discarded value, which is no
    // array and so gives an empty list.
    const Row list = text ? Row::parse(*text, nullptr, false) : Row::array();
    std::vector<std::string> texts;
    // Items that are not texts are skipped: ["a",1] reads as "a" alone, and the next write drops
    // the 1.
    if (list.is_array())
        for (const auto& item : list)
            if (item.is_string())
                texts.push_back(item.get<std::string>());
    return texts;
}

void MetaList::write(LocalStore& store, const char* key, const std::vector<std::string>& texts) {
    store.setMeta(key, texts.empty() ? std::nullopt : std::optional(Row(texts).dump()));
}

void MetaList::addOnce(LocalStore& store, const char* key, const std::string& text) {
    std::vector<std::string> texts = read(store, key);
    // Already listed, so nothing is written.
    if (std::find(texts.begin(), texts.end(), text) != texts.end())
        return;
    texts.push_back(text);
    write(store, key, texts);
}

bool MetaList::contains(LocalStore& store, const char* key, const std::string& text) {
    const std::vector<std::string> texts = read(store, key);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
