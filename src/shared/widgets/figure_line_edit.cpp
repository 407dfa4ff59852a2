/*
 * Raises a line edit's minimum width to what its text needs, measured in the current font, and has
 * layouts ask again after each change.
 */
#include "shared/widgets/figure_line_edit.h"

#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

// What a line edit keeps clear at each side of its text, inside its text area.
constexpr int textSideMargin = 2;

} // namespace

FigureLineEdit::FigureLineEdit(QWidget* parent) : QLineEdit(parent) {
    // Layouts keep the hints they were given; without this call a longer figure would stay in the
    // old width.
    connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
}

QSize FigureLineEdit::minimumSizeHint() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect textArea = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // The box's width less its text area is what the style's frame takes: a 100-pixel box with a
    // 92-pixel area and no text margins adds 8 + 4 = 12.
    const int around = width() - textArea.width() + margins.left() + margins.right() + 2 * textSideMargin;
    const int figure = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    QSize hint = QLineEdit::minimumSizeHint();
    hint.setWidth(std::max(hint.width(), figure + around));
    return hint;
}
