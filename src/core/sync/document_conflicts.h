#pragma once

#include "core/database/row.h"

#include <map>
#include <string>

class LocalStore;

// A document is one record to the user: when its header gives way to another device's
// version, the line changes of the losing edit give way too, so the document never ends
// as one device's header over a mix of both devices' lines. They are put back in the
// same transaction that replaces the header: lines the edit added are withdrawn, lines
// it removed come back. Put back, they wait for the server like any change made here,
// and so survive a push that fails or a run that ends; what the push had read of them
// before is never sent.
class DocumentConflicts {
public:
    // What the server did with one pushed row; `serverRow` is the copy it sent back, if any.
    void note(LocalStore& store, const std::string& table, const Row& pushed, const std::string& status,
              const Row* serverRow);
    // True when the server's copy is the pushed change itself: an earlier push of it went
    // through unanswered. Every save here stamps the row anew, to the microsecond.
    static bool isPushedItself(const Row& serverRow, const Row& pushed);
    // True when the line belongs to a document whose header lost, in this run or in one
    // whose lines have not come down since.
    static bool ofLostDocument(LocalStore& store, const Row& line);
    // True when the change is a line put back after the push read it.
    bool outdated(const std::string& table, const Row& pushed) const;
    // Whether lines were put back in this run; they go out with a later push.
    bool putLinesBack() const { return !_putBack.empty(); }

private:
    void putBack(LocalStore& store, const std::string& documentId);

    // The lines put back, by id, with the time stamp they were given.
    std::map<std::string, Row> _putBack;
};
