#pragma once

#include <string>
#include <vector>

class LocalStore;

// A list of texts kept as JSON under one key of the business's settings, which are
// never synced. A damaged value reads as an empty list.
class MetaList {
public:
    static std::vector<std::string> read(LocalStore& store, const char* key);
    // An empty list clears the key.
    static void write(LocalStore& store, const char* key, const std::vector<std::string>& texts);
    // Adds the text unless the list holds it already.
    static void addOnce(LocalStore& store, const char* key, const std::string& text);
    static bool contains(LocalStore& store, const char* key, const std::string& text);
};
