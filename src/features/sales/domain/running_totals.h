#pragma once

#include "core/services/document_input.h"
#include "features/sales/domain/editor_line.h"

#include <vector>

// The figures the editor shows while the user types. A tax that does not read as a
// number yet, or a line too large to work out, counts as nothing until it does.
class RunningTotals {
public:
    static Money lineTotal(const EditorLine& line);
    static DocTotals of(const std::vector<EditorLine>& lines);

private:
    static DocLineInput readable(const EditorLine& line);
};
