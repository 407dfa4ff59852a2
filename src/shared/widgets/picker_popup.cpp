/*
 * Shows a picker's options in a popup window that takes the keyboard while the picker's text box
 * goes on receiving what is typed. showUnder sizes and places the list, and may be called again
 * while it is open to refit it to a changed model. A click or Return reports the row through
 * chosen, and hiding the list is then left to the receiver.
 */
#include "shared/widgets/picker_popup.h"

#include "shared/widgets/popup_place.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// As wide as the anchor, or wider for a label that needs it (a product and its stock
// count), but never past the right edge of the anchor's window.
int fittingWidth(const QListView& list, const QWidget* anchor, int width) {
    const int widest = list.sizeHintForColumn(0) + 2 * (list.frameWidth() + PickerPopup::innerPadding) +
                       list.verticalScrollBar()->sizeHint().width();
    const QWidget* window = anchor->window();
    const int room = window->width() - anchor->mapTo(window, QPoint()).x();
    // The given width is a floor that wins over the room. With width 320 and widest 400, a room of
    // 360 gives 360, but a room of 300 still gives 320.
    return std::max(width, std::min(widest, room));
}

} // namespace

PickerPopup::PickerPopup(QWidget* typingTarget, QWidget* parent)
    : QListView(parent), _typingTarget(typingTarget) {
    setWindowFlags(Qt::Popup);
    // A click outside only closes the list; it does not also reach what lies under it.
    setAttribute(Qt::WA_NoMouseReplay);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportMargins(innerPadding, innerPadding, innerPadding, innerPadding);
    setUniformItemSizes(true);
    setMouseTracking(true);
    connect(this, &QListView::clicked, this, &PickerPopup::chosen);
    connect(this, &QListView::entered, this, [this](const QModelIndex& index) { setCurrentIndex(index); });
}

int PickerPopup::fittingHeight() const {
    const int rows = model() ? model()->rowCount() : 0;
    // The row height is taken from the first row, which suits uniform item sizes. With a frame of
    // 1, ten rows of 30 need 300 + 2 * (1 + 4) = 310, while eleven need 340 and are cut to 320 and
    // scroll.
    const int rowsHeight = rows * std::max(sizeHintForRow(0), 1);
    return std::min(maximumListHeight, rowsHeight + 2 * (frameWidth() + innerPadding));
}

void PickerPopup::showUnder(QWidget* anchor, int width) {
    if (!model() || model()->rowCount() == 0) {
        hide();
        return;
    }
    const QSize size(fittingWidth(*this, anchor, width), fittingHeight());
    setGeometry(QRect(popupPlace(anchor, size, 4), size));
    if (!isVisible())
        show();
}

void PickerPopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QListView::keyPressEvent(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return is used up even when no row is current, so it does not reach the text box.
        if (currentIndex().isValid())
            emit chosen(currentIndex());
        return;
    case Qt::Key_Escape:
        hide();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab closes the list and is then sent on like a typed key, so the text box can act on it.
        hide();
        break;
    default:
        break;
    }
    QApplication::sendEvent(_typingTarget, event);
}
