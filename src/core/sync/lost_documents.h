#pragma once

#include <string>

class LocalStore;

// The documents whose header here gave way to another device's version and whose lines
// have not yet come down in step with it. Kept in the business's settings, which are
// never synced, from the acknowledgement that replaced the header until a run has both
// sent the lines put back and pulled the server's, whatever runs fail in between.
class LostDocuments {
public:
    static void note(LocalStore& store, const std::string& documentId);
    static bool contains(LocalStore& store, const std::string& documentId);
    // After a run that pushed and pulled in full: forgets the documents none of whose
    // lines is still waiting to go out.
    static void forgetSettled(LocalStore& store);
};
