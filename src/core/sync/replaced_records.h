#pragma once

#include <string>
#include <vector>

class LocalStore;

// The records whose change made here gave way to a newer version from another device,
// named for the user. Kept in the business's settings from the sync that replaced them
// until the user has closed the notice that names them, whichever run replaced them.
class ReplacedRecords {
public:
    static void note(LocalStore& store, const std::string& label);
    // The records noted and not yet seen by the user.
    static std::vector<std::string> noted(LocalStore& store);
    // Forgets the records the user has seen, keeping any noted since they were shown.
    static void forget(LocalStore& store, const std::vector<std::string>& seen);
};
