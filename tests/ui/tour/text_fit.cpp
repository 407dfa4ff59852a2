#include "ui/tour/text_fit.h"

#include "shared/widgets/app_table_model.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/cell_delegate.h"
#include "shared/widgets/cell_label.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_chip.h"
#include "shared/widgets/table_heading.h"
#include "shared/widgets/table_rows_view.h"
#include "shared/widgets/whole_cell.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace {

int advance(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

QString finding(const QString& kind, const QString& text, int needs, int has) {
    return QString("%1 \"%2\" needs %3 px, has %4").arg(kind, text.left(60)).arg(needs).arg(has);
}

// A view whose content scrolls sideways on purpose (a wide grid): what lies beyond its
// edge is reached by scrolling, not cut.
bool scrollsSideways(const QWidget* viewport) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget());
    return area && area->viewport() == viewport && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

// The width of the widget that its ancestors leave in view, up to its window.
int widthInView(const QWidget* widget) {
    QRect seen = widget->rect();
    const QWidget* child = widget;
    for (const QWidget* parent = widget->parentWidget(); parent && !child->isWindow() && !scrollsSideways(parent);
         child = parent, parent = parent->parentWidget()) {
        seen.translate(child->pos());
        seen = seen.intersected(QRect(0, seen.top(), parent->width(), seen.height()));
    }
    return std::max(seen.width(), 0);
}

void check(QStringList& cut, const QString& kind, const QString& text, int needs, const QWidget* widget) {
    const int has = std::min(widget->width(), widthInView(widget));
    if (!text.isEmpty() && needs > has)
        cut << finding(kind, text, needs, has);
}

void checkLabel(QStringList& cut, const QLabel* label) {
    if (const auto* elided = qobject_cast<const ElidedLabel*>(label)) {
        const QMargins margins = label->contentsMargins();
        check(cut, "heading", elided->fullText(),
              advance(label->font(), elided->fullText()) + margins.left() + margins.right(), label);
        return;
    }
    if (label->wordWrap() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
        return;
    check(cut, "label", label->text(), label->sizeHint().width(), label);
}

void checkCell(QStringList& cut, const QString& column, const Cell& cell, int room, const QFont& font) {
    if (cell.chip) {
        const int needs = StatusChip::chipSize(*cell.chip).width();
        if (needs > room)
            cut << finding("chip in " + column, cell.chip->label, needs, room);
    } else if (!cell.widget && isWholeCell(cell)) {
        const int needs = advance(CellLabel::textFont(font, cell.bold), cell.text);
        if (needs > room)
            cut << finding("figure in " + column, cell.text, needs, room);
    }
}

void checkTable(QStringList& cut, const TableRowsView* rows) {
    const auto* model = static_cast<const AppTableModel*>(rows->model());
    const QFont headingFont = TableHeading::labelFont(rows->font());
    const int first = std::max(rows->rowAt(0), 0);
    const int lastInView = rows->rowAt(rows->viewport()->height() - 1);
    const int last = lastInView < 0 ? model->rowCount() - 1 : lastInView;
    for (int column = 0; column < model->columnCount(); ++column) {
        const int room = rows->columnWidth(column) - 2 * CellDelegate::sidePadding;
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        if (advance(headingFont, heading) > room)
            cut << finding("table heading", heading, advance(headingFont, heading), room);
        for (int row = first; row <= last; ++row)
            checkCell(cut, heading, model->cell(row, column), room, rows->font());
    }
}

void checkWidget(QStringList& cut, QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        check(cut, "button", shownText(button), button->sizeHint().width(), button);
    else if (auto* chip = qobject_cast<StatusChip*>(widget))
        check(cut, "chip", chip->look().label, StatusChip::chipSize(chip->look()).width(), chip);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        checkLabel(cut, label);
    else if (auto* cellLabel = qobject_cast<CellLabel*>(widget); cellLabel && isFigureText(cellLabel->text()))
        check(cut, "figure", cellLabel->text(), cellLabel->sizeHint().width(), cellLabel);
    else if (auto* rows = qobject_cast<TableRowsView*>(widget); rows && rows->isVisibleTo(rows->window()))
        checkTable(cut, rows);
}

} // namespace

QStringList textsThatDoNotFit(QWidget* window) {
    QStringList cut;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isVisibleTo(window))
            checkWidget(cut, widget);
    }
    cut.removeDuplicates();
    return cut;
}
