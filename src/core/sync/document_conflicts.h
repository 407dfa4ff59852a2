#pragma once

#include "core/database/row.h"

#include <set>
#include <string>
#include <vector>

class LocalStore;

// A document is one record to the user: when its header gives way to another device's
// version, the line changes that travelled with the losing edit give way too, so the
// document never ends as one device's header over a mix of both devices' lines. Lines
// the server took as new are withdrawn, lines it took as removed come back.
class DocumentConflicts {
public:
    // What the server did with one pushed row; `replaced` when its copy came back and now stands here.
    void note(const std::string& table, const Row& pushed, const std::string& status, bool replaced);
    // True when the line belongs to a document whose header lost in this run.
    bool ofLostDocument(const Row& line) const;
    // Makes the lines of every lost document follow the winner, in one transaction;
    // gives the number of lines changed, which are then waiting to be sent.
    int settle(LocalStore& store) const;

private:
    struct TakenLine {
        std::string id;
        std::string documentId;
        bool removed = false;
    };

    std::set<std::string> _lostDocuments;
    std::vector<TakenLine> _takenLines;
};
