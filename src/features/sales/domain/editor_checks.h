#pragma once

#include "features/sales/domain/editor_line.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// What the editor checks before it hands a document to the service: the first
// problem found, in the order a user fixes them, or none.
class EditorChecks {
public:
    static std::optional<QString> firstProblem(const std::string& type, const std::optional<std::string>& contactId,
                                               const std::vector<EditorLine>& lines);
    // What keeps a line's total from being worked out (its quantity, its price, or a
    // total beyond what is entered), as the line shows it in place of its total. A tax
    // still being typed is no such problem: it counts as nothing until it reads.
    static std::optional<QString> figureProblem(const EditorLine& line);

private:
    static std::optional<QString> lineProblem(const EditorLine& line, int number);
};
