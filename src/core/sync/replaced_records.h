#pragma once

#include <string>
#include <vector>

class LocalStore;

// The records whose change made here gave way to a newer version from another device,
// named for the user. Kept in the business's settings from the sync that replaced them
// until the user has been told, so each is told once, whichever run replaced it.
class ReplacedRecords {
public:
    static void note(LocalStore& store, const std::string& label);
    // The records noted since the last call; forgets them.
    static std::vector<std::string> take(LocalStore& store);
};
