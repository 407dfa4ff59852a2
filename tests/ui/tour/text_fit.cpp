#include "ui/tour/text_fit.h"

#include "shared/widgets/app_table_model.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/cell_delegate.h"
#include "shared/widgets/cell_label.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/eliding_line_edit.h"
#include "shared/widgets/picker_popup.h"
#include "shared/widgets/search_picker_base.h"
#include "shared/widgets/status_chip.h"
#include "shared/widgets/table_heading.h"
#include "shared/widgets/table_rows_view.h"
#include "shared/widgets/whole_cell.h"
#include "shared/widgets/wide_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>
#include <QAbstractItemDelegate>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

int advance(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

QString finding(const QString& kind, const QString& text, int needs, int has) {
    return QString("%1 \"%2\" needs %3 px, has %4").arg(kind, text.left(60)).arg(needs).arg(has);
}

// A view whose content scrolls along `axis` (sideways on purpose for a wide grid, down
// for a long page): what lies beyond its edge is reached by scrolling, not cut.
bool scrollsAlong(const QWidget* viewport, Qt::Orientation axis) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget());
    if (!area || area->viewport() != viewport)
        return false;
    const Qt::ScrollBarPolicy policy =
        axis == Qt::Horizontal ? area->horizontalScrollBarPolicy() : area->verticalScrollBarPolicy();
    return policy != Qt::ScrollBarAlwaysOff;
}

// The width or height of the widget that its ancestors leave in view, up to its window.
int lengthInView(const QWidget* widget, Qt::Orientation axis) {
    QRect seen = widget->rect();
    const QWidget* child = widget;
    for (const QWidget* parent = widget->parentWidget(); parent && !child->isWindow() && !scrollsAlong(parent, axis);
         child = parent, parent = parent->parentWidget()) {
        seen.translate(child->pos());
        seen = axis == Qt::Horizontal ? seen.intersected(QRect(0, seen.top(), parent->width(), seen.height()))
                                      : seen.intersected(QRect(seen.left(), 0, seen.width(), parent->height()));
    }
    return std::max(axis == Qt::Horizontal ? seen.width() : seen.height(), 0);
}

int widthInView(const QWidget* widget) { return lengthInView(widget, Qt::Horizontal); }

// An amount with grouping or decimals ("12,345,678.90", "9900000.00") or a date ("18 Dec 2026",
// its blanks perhaps kept from breaking).
const QRegularExpression& figurePattern() {
    static const QRegularExpression pattern(
        R"(\b(\d{1,3}(,\d{3})+(\.\d+)?|\d+\.\d+|\d{1,2}[ \x{00A0}][A-Z][a-z]{2}[ \x{00A0}]\d{4})\b)");
    return pattern;
}

bool holdsFigure(const QString& text) {
    return text.contains(figurePattern());
}

// A date, or a word with a digit in it (an amount, a quantity, a code, a stored date).
const QRegularExpression& numberPattern() {
    static const QRegularExpression pattern(R"(\d{1,2}[ \x{00A0}][A-Z][a-z]{2}[ \x{00A0}]\d{4}|\S*\d\S*)");
    return pattern;
}

// Whether the ellipsis of `shown`, a cut form of `full`, stands inside one of its numbers
// or dates: those are shown whole or not at all.
bool cutsFigure(const QString& full, const QString& shown) {
    const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
    if (shown == full || ellipsis < 0)
        return false;
    const qsizetype resumes = full.size() - (shown.size() - ellipsis - 1);
    for (auto figures = numberPattern().globalMatch(full); figures.hasNext();) {
        const QRegularExpressionMatch figure = figures.next();
        const auto inside = [&](qsizetype at) { return figure.capturedStart() < at && at < figure.capturedEnd(); };
        if (inside(ellipsis) || inside(resumes))
            return true;
    }
    return false;
}

void checkElided(QStringList& cut, const QString& kind, const QString& full, const QString& shown) {
    if (cutsFigure(full, shown))
        cut << QString("%1 \"%2\" shows a figure cut: \"%3\"").arg(kind, full.left(60), shown);
}

// A figure in wrapped text is no wider than its label.
void checkWrappedFigures(QStringList& cut, const QLabel* label) {
    const int has = std::min(label->contentsRect().width(), widthInView(label));
    for (auto figures = figurePattern().globalMatch(label->text()); figures.hasNext();) {
        const QString figure = figures.next().captured();
        if (advance(label->font(), figure) > has)
            cut << finding("figure in wrapped label", figure, advance(label->font(), figure), has);
    }
}

void check(QStringList& cut, const QString& kind, const QString& text, int needs, const QWidget* widget) {
    const int has = std::min(widget->width(), widthInView(widget));
    if (!text.isEmpty() && needs > has)
        cut << finding(kind, text, needs, has);
}

// Every line a label shows, wrapped or not, with its descenders, within the height it
// has and its ancestors leave in view.
void checkLabelHeight(QStringList& cut, const QLabel* label, const QString& text) {
    if (text.isEmpty() || !label->pixmap().isNull())
        return;
    const int needs = label->wordWrap() ? label->heightForWidth(label->width()) : label->QLabel::sizeHint().height();
    const int has = std::min(label->height(), lengthInView(label, Qt::Vertical));
    if (needs > has)
        cut << QString("lines of \"%1\" need %2 px high, have %3").arg(text.left(60)).arg(needs).arg(has);
}

void checkLabel(QStringList& cut, const QLabel* label) {
    if (const auto* elided = qobject_cast<const ElidedLabel*>(label)) {
        const QMargins margins = label->contentsMargins();
        if (!label->property("freeText").toBool())
            check(cut, "heading", elided->fullText(),
                  advance(label->font(), elided->fullText()) + margins.left() + margins.right(), label);
        checkLabelHeight(cut, label, elided->fullText());
        checkElided(cut, "heading", elided->fullText(), label->text());
        return;
    }
    checkLabelHeight(cut, label, label->text());
    if (label->textFormat() == Qt::RichText || !label->pixmap().isNull())
        return;
    if (label->wordWrap()) {
        checkWrappedFigures(cut, label);
        return;
    }
    check(cut, "label", label->text(), label->sizeHint().width(), label);
}

void checkCell(QStringList& cut, const QString& column, const Cell& cell, int room, const QFont& font) {
    if (cell.chip) {
        const int needs = StatusChip::chipSize(*cell.chip).width();
        if (needs > room)
            cut << finding("chip in " + column, cell.chip->label, needs, room);
    } else if (!cell.widget) {
        const QFont textFont = CellLabel::textFont(font, cell.bold);
        const int needs = advance(textFont, cell.text);
        if (needs > room && isWholeCell(cell))
            cut << finding("figure in " + column, cell.text, needs, room);
        else if (needs > room)
            checkElided(cut, "cell in " + column, cell.text, CellLabel::shownText(cell, font, room));
    }
}

// The first and the last row a table shows.
std::pair<int, int> rowsInView(const QTableView* view) {
    const int lastInView = view->rowAt(view->viewport()->height() - 1);
    return {std::max(view->rowAt(0), 0), lastInView < 0 ? view->model()->rowCount() - 1 : lastInView};
}

void checkTable(QStringList& cut, const TableRowsView* rows) {
    const auto* model = static_cast<const AppTableModel*>(rows->model());
    const QFont headingFont = TableHeading::labelFont(rows->font());
    const auto [first, last] = rowsInView(rows);
    for (int column = 0; column < model->columnCount(); ++column) {
        const int room = rows->columnWidth(column) - 2 * CellDelegate::sidePadding;
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        if (advance(headingFont, heading) > room)
            cut << finding("table heading", heading, advance(headingFont, heading), room);
        for (int row = first; row <= last; ++row)
            checkCell(cut, heading, model->cell(row, column), room, rows->font());
    }
}

// The figures of a table of another kind (a report) within their cells, as wide as their
// delegate asks for them.
void checkItemView(QStringList& cut, const QTableView* view) {
    const QAbstractItemModel* model = view->model();
    const auto [first, last] = rowsInView(view);
    QStyleOptionViewItem option;
    option.initFrom(view);
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            if (!holdsFigure(text))
                continue;
            const int needs = view->itemDelegateForIndex(index)->sizeHint(option, index).width();
            const int has = view->visualRect(index).width();
            if (needs > has)
                cut << finding("figure in table", text, needs, has);
        }
}

// A cell of a card: a figure whole within what its card leaves in view, other text cut
// (if need be) between its figures.
void checkCellLabel(QStringList& cut, const CellLabel* label) {
    if (isFigureText(label->text()))
        check(cut, "figure", label->text(), label->sizeHint().width(), label);
    else
        checkElided(cut, "card text", label->text(), label->shownText());
}

// The chosen text of a drop-down, within the box its style leaves beside the arrow.
void checkDropdown(QStringList& cut, const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QString text = combo->currentText();
    const int needs = advance(combo->font(), text) + 2;
    if (!text.isEmpty() && needs > std::min(room.width(), widthInView(combo)))
        cut << finding("drop-down choice", text, needs, room.width());
}

// A text a line edit shows, within its text area.
void checkLineText(QStringList& cut, const QString& kind, const QLineEdit* edit, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins margins = edit->textMargins();
    const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() -
                     margins.left() - margins.right();
    // A line edit keeps 2 px clear at each side of its text.
    const int needs = advance(edit->font(), text) + 4;
    if (!text.isEmpty() && needs > std::min(room, widthInView(edit)))
        cut << finding(kind, text, needs, room);
}

// The chosen label a picker shows while the user is not at it: cut with "…" if need be,
// never clipped. What is being typed may run past the box.
void checkPicker(QStringList& cut, const SearchPickerBase* picker) {
    const QLineEdit* edit = picker->lineEdit();
    if (edit->hasFocus() || picker->popup()->isVisible())
        return;
    const auto* eliding = qobject_cast<const ElidingLineEdit*>(edit);
    checkLineText(cut, "picker choice", edit, eliding ? eliding->shownText() : edit->text());
    if (eliding)
        checkElided(cut, "picker choice", edit->text(), eliding->shownText());
}

// A page or list that scrolls sideways is wider than its window (unless it is a grid
// that does so on purpose); one whose content runs past its end with no scroll bar hides
// that content.
void checkScrolling(QStringList& cut, const QAbstractScrollArea* area) {
    const QString name = area->metaObject()->className();
    const QScrollBar* sideways = area->horizontalScrollBar();
    if (sideways->isVisibleTo(area->window()) && sideways->maximum() > 0 && !scrollsSidewaysOnPurpose(area))
        cut << QString("%1 scrolls sideways by %2 px").arg(name).arg(sideways->maximum());
    const QScrollBar* down = area->verticalScrollBar();
    if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && down->maximum() > 0)
        cut << QString("%1 hides %2 px below its end with no scroll bar").arg(name).arg(down->maximum());
}

void checkWidget(QStringList& cut, QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        check(cut, "button", shownText(button), button->sizeHint().width(), button);
    else if (auto* chip = qobject_cast<StatusChip*>(widget))
        check(cut, "chip", chip->look().label, StatusChip::chipSize(chip->look()).width(), chip);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        checkLabel(cut, label);
    else if (auto* cellLabel = qobject_cast<CellLabel*>(widget))
        checkCellLabel(cut, cellLabel);
    else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable())
        checkDropdown(cut, combo);
    else if (auto* picker = qobject_cast<SearchPickerBase*>(widget))
        checkPicker(cut, picker);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget);
             edit && !qobject_cast<ElidingLineEdit*>(edit) && holdsFigure(edit->text()))
        checkLineText(cut, "figure in box", edit, edit->text());
    else if (auto* rows = qobject_cast<TableRowsView*>(widget); rows && rows->isVisibleTo(rows->window()))
        checkTable(cut, rows);
    else if (auto* view = qobject_cast<QTableView*>(widget); view && view->isVisibleTo(view->window()))
        checkItemView(cut, view);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        checkScrolling(cut, area);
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

namespace {

double luminance(QColor colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(QColor one, QColor other) {
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

// The colour most of the area is painted in.
QRgb commonest(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    return std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
}

// The ink of a text: the pixel of the area that stands out most from its background.
double inkContrast(const QImage& image, const QRect& area, QColor background) {
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrast(QColor(image.pixel(x, y)), background));
    return best;
}

// The boxes of a menu that hold text: its plain entries and the labels of its own rows.
QList<QPair<QString, QRect>> textBoxes(QMenu* menu) {
    QList<QPair<QString, QRect>> boxes;
    for (QAction* action : menu->actions()) {
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        if (!widgetAction && !action->isSeparator())
            boxes.append({action->text(), menu->actionGeometry(action)});
    }
    for (QLabel* label : menu->findChildren<QLabel*>())
        if (label->isVisibleTo(menu) && !label->text().isEmpty())
            boxes.append({label->text(), QRect(label->mapTo(menu, QPoint()), label->size())});
    return boxes;
}

// Whether the widget lies in a view that scrolls, where it may be out of sight on purpose.
bool inScrollingView(const QWidget* widget, const QWidget* window) {
    for (const QWidget* parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(parent))
            return true;
    return false;
}

// The buttons of a dialog, outside its scrolling body, that are not whole inside the
// window it opened over.
QStringList buttonsOutside(const QWidget* dialog, const QRect& frame) {
    QStringList faults;
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        const QRect box(button->mapToGlobal(QPoint()), button->size());
        if (button->isVisibleTo(dialog) && !inScrollingView(button, dialog) && !frame.contains(box))
            faults << QString("button \"%1\" of %2 at %3,%4 %5 x %6, outside its window %7 x %8")
                          .arg(shownText(button), dialog->windowTitle())
                          .arg(box.x() - frame.x())
                          .arg(box.y() - frame.y())
                          .arg(box.width())
                          .arg(box.height())
                          .arg(frame.width())
                          .arg(frame.height());
    }
    return faults;
}

// A dialog whose body scrolls while the window leaves it room to grow hides part of a
// form that would fit.
QStringList scrollsWithRoomToGrow(const QWidget* dialog) {
    QStringList faults;
    for (const QAbstractScrollArea* area : dialog->findChildren<QAbstractScrollArea*>()) {
        const int hidden = area->verticalScrollBar()->maximum();
        if (area->isVisibleTo(dialog) && hidden > 0 && dialog->height() + hidden <= dialog->maximumHeight() &&
            area->window() == dialog && !qobject_cast<const TableRowsView*>(area))
            faults << QString("%1 scrolls by %2 px with room to grow").arg(dialog->windowTitle()).arg(hidden);
    }
    return faults;
}

} // namespace

QStringList menusHardToRead() {
    QStringList faults;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(window);
        if (!menu || !menu->isVisible())
            continue;
        const QImage shot = menu->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRgb background = commonest(shot, shot.rect().adjusted(2, 2, -2, -2));
        if (qAlpha(background) < 255)
            faults << QString("menu is see-through (alpha %1)").arg(qAlpha(background));
        // What lies behind a see-through menu is at worst as dark as the menu of the shell.
        QImage seen(shot.size(), QImage::Format_RGB32);
        seen.fill(Qt::black);
        QPainter(&seen).drawImage(0, 0, shot);
        const QColor ground(commonest(seen, seen.rect().adjusted(2, 2, -2, -2)));
        for (const auto& [text, box] : textBoxes(menu)) {
            const double ratio = inkContrast(seen, box.intersected(seen.rect()), ground);
            if (ratio < 4.5)
                faults << QString("menu text \"%1\" has contrast %2:1").arg(text).arg(ratio, 0, 'f', 1);
        }
    }
    return faults;
}

QStringList windowsThatDoNotFit(QWidget* page, QSize size) {
    QStringList faults;
    if (page->width() > size.width() || page->height() > size.height())
        faults << QString("window needs %1 x %2, has %3 x %4")
                      .arg(page->width())
                      .arg(page->height())
                      .arg(size.width())
                      .arg(size.height());
    const QRect frame(page->mapToGlobal(QPoint()), size);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == page || !window->isVisible() || window->windowType() == Qt::Desktop ||
            window->windowType() == Qt::ToolTip)
            continue;
        const QString name = window->metaObject()->className();
        if (window->width() > size.width() || window->height() > size.height())
            faults << QString("%1 is %2 x %3 in a window of %4 x %5")
                          .arg(name)
                          .arg(window->width())
                          .arg(window->height())
                          .arg(size.width())
                          .arg(size.height());
        else if (window->windowType() == Qt::Popup && !frame.contains(window->geometry()))
            faults << QString("%1 opens at %2,%3 %4 x %5, outside its window at %6,%7")
                          .arg(name)
                          .arg(window->x())
                          .arg(window->y())
                          .arg(window->width())
                          .arg(window->height())
                          .arg(frame.x())
                          .arg(frame.y());
        if (qobject_cast<QDialog*>(window))
            faults += buttonsOutside(window, frame) + scrollsWithRoomToGrow(window);
    }
    return faults;
}
