/*
 * Tells which cells must not be cut, looking at the cell's own flags first and at the shape of its
 * text last.
 */
#include "shared/widgets/whole_cell.h"

#include <QRegularExpression>

bool isFigureText(const QString& text) {
    static const QRegularExpression digit("\\d");
    static const QRegularExpression word("[A-Za-z]{4,}");
    static const QRegularExpression code("^[A-Z]{2,}(-[A-Z0-9]+)+$");
    // "BILL-00012" holds a four-letter word, so it passes through the code pattern alone.
    return text.contains(digit) && (!text.contains(word) || code.match(text).hasMatch());
}

bool isWholeCell(const Cell& cell) {
    return cell.chip || cell.widget || cell.right || cell.whole || isFigureText(cell.text);
}
