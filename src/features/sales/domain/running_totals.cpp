/*
 * Works out line and document totals from half-typed lines without letting an error reach the
 * screen. Both public methods first pass each line through readable(), which swaps what can't be
 * worked out for zero.
 */
#include "features/sales/domain/running_totals.h"

#include "core/services/document_service.h"

#include <stdexcept>

DocLineInput RunningTotals::readable(const EditorLine& line) {
    // The tax is mended before the total is tried, so that an unreadable tax costs the line only
    // its tax and not its whole amount.
    DocLineInput input = line.toInput();
    try {
        (void)input.tax();
    } catch (const std::exception&) {
        input.taxRate = "0";
    }
    try {
        (void)input.total();
    } catch (const std::exception&) {
        input.quantity = Qty::zero();
    }
    return input;
}

Money RunningTotals::lineTotal(const EditorLine& line) {
    return readable(line).total();
}

DocTotals RunningTotals::of(const std::vector<EditorLine>& lines) {
    std::vector<DocLineInput> inputs;
    inputs.reserve(lines.size());
    for (const EditorLine& line : lines)
        inputs.push_back(readable(line));
    try {
        // Lines that can each be worked out may still fail when summed; the editor then shows
        // default totals.
        return DocumentService::compute(inputs);
    } catch (const std::exception&) {
        return {};
    }
}
