/*
 * Joins a text box to a drop-down list of labels: _labels holds them all, _filtered lets through
 * those that match the typed text, and the popup shows _filtered. _selectedIndex counts in
 * _labels, not in the filtered list, and changes only in reset and choose. Typed text is just a
 * filter, so it gives way to the chosen label when the focus moves elsewhere. While the list is
 * open, the popup forwards typing to the box, and the box hands list keys to the popup.
 */
#include "shared/widgets/search_picker_base.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/eliding_line_edit.h"
#include "shared/widgets/field_frame.h"
#include "shared/widgets/picker_keys.h"
#include "shared/widgets/picker_popup.h"
#include "shared/widgets/window_resize_watcher.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// A label longer than the field shows its start, where the name is, cut with "…" at its
// end while the user is not at the box.
void showChosen(QLineEdit* line, const QString& label) {
    line->setText(label);
    line->setCursorPosition(0);
}

} // namespace

SearchPickerBase::SearchPickerBase(const QString& label, int preferredWidth, QWidget* parent)
    : QWidget(parent), _preferredWidth(preferredWidth) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    QVBoxLayout* layout = labelledColumn(this, label);
    _line = new ElidingLineEdit;
    _frame = new FieldFrame(_line, this);
    auto* arrow = new QPushButton(_frame);
    arrow->setProperty("kind", "icon");
    arrow->setIcon(icon("arrow_drop_down", AppColors::slate, 20));
    arrow->setIconSize(QSize(20, 20));
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setCursor(Qt::PointingHandCursor);
    _frame->setTrailing(arrow);
    layout->addWidget(_frame);

    _labels = new QStringListModel(this);
    _filtered = new QSortFilterProxyModel(this);
    _filtered->setSourceModel(_labels);
    _filtered->setFilterCaseSensitivity(Qt::CaseInsensitive);
    _popup = new PickerPopup(_line, this);
    _popup->setModel(_filtered);

    connect(arrow, &QPushButton::clicked, this, &SearchPickerBase::openList);
    // textEdited comes only from the user's edits, not from setText, so showing a chosen label
    // neither filters nor opens the list.
    connect(_line, &QLineEdit::textEdited, this, [this](const QString& text) {
        filterTo(text);
        showList();
    });
    connect(_popup, &PickerPopup::chosen, this, &SearchPickerBase::choose);
    _line->installEventFilter(this);
    new WindowResizeWatcher(this, [this] { updateGeometry(); });
}

// Takes a new set of labels without emitting chosen. The labels and the index must both be in
// place before chosenLabel looks the text up.
void SearchPickerBase::reset(const QStringList& labels, int selectedIndex) {
    _popup->hide();
    _labels->setStringList(labels);
    _selectedIndex = selectedIndex;
    showChosen(_line, chosenLabel());
}

QString SearchPickerBase::chosenLabel() const {
    return _selectedIndex >= 0 ? _labels->index(_selectedIndex).data().toString() : QString();
}

// With nothing chosen the label is empty, so an empty box counts as showing the choice.
bool SearchPickerBase::showsChosen() const { return _line->text() == chosenLabel(); }

void SearchPickerBase::showChosenAgain() {
    _popup->hide();
    if (!showsChosen())
        showChosen(_line, chosenLabel());
}

void SearchPickerBase::openList() {
    // The box usually still holds the chosen label, which as a filter would hide the other
    // options, so opening starts from the full list.
    filterTo(QString());
    // Must follow the clearing of the filter: a row that is filtered out maps to an invalid index.
    if (_selectedIndex >= 0)
        _popup->setCurrentIndex(_filtered->mapFromSource(_labels->index(_selectedIndex)));
    showList();
}

void SearchPickerBase::filterTo(const QString& text) {
    // A fixed string is matched literally, so characters such as "(" or "." have no special
    // meaning, and an empty one matches every label.
    _filtered->setFilterFixedString(text);
}

// Something is always highlighted, so Return has an option to choose.
void SearchPickerBase::showList() {
    if (!isEnabled())
        return;
    // When no label matches, this index is invalid too, and showUnder closes the list because the
    // model has no rows.
    if (!_popup->currentIndex().isValid())
        _popup->setCurrentIndex(_filtered->index(0, 0));
    _popup->showUnder(_frame, _frame->width());
}

void SearchPickerBase::choose(const QModelIndex& index) {
    // The index belongs to the filtered list. If the filter leaves options 3 and 7, its row 1 is
    // option 7.
    const int option = _filtered->mapToSource(index).row();
    _popup->hide();
    _selectedIndex = option;
    showChosen(_line, chosenLabel());
    // Emitted last, when the box and the index already agree, because a receiver may rebuild the
    // screen that holds this picker.
    emit chosen(option);
}

// The fitted width is asked for, not fixed, so the picker never holds the window open.
QSize SearchPickerBase::sizeHint() const {
    return {Breakpoints::fit(this, _preferredWidth, windowMargin), QWidget::sizeHint().height()};
}

QSize SearchPickerBase::minimumSizeHint() const {
    return {Breakpoints::minimumFit, QWidget::minimumSizeHint().height()};
}

bool SearchPickerBase::eventFilter(QObject* watched, QEvent* event) {
    // Skipped while the list is open, since openList would clear the filter the user has typed.
    // The event still goes on to the text box.
    if (watched == _line && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !_popup->isVisible())
        openList();
    if (watched == _line && event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent*>(event));
    // The box loses the focus to its own list while that is open, and to other windows.
    if (watched == _line && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // showChosenAgain hides the popup, so without the first exception opening the list could
        // close it at once. The second keeps half-typed text while the user is in another window.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            showChosenAgain();
    }
    return QWidget::eventFilter(watched, event);
}

// Keys can reach the text box while its list is open (before the list has taken the
// keyboard): they act on the list, so Return chooses and never reaches the dialog.
bool SearchPickerBase::handleKey(QKeyEvent* event) {
    if (_popup->isVisible()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (_popup->currentIndex().isValid())
                choose(_popup->currentIndex());
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Escape:
            // The popup handles these keys itself. Any other key sent to it would come straight
            // back here, because it forwards those to the text box.
            QApplication::sendEvent(_popup, event);
            return true;
        default:
            // Left to the text box, so typing goes on narrowing the open list.
            return false;
        }
    }
    if (opensPicker(event)) {
        openList();
        return true;
    }
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Return on text that is not the chosen label only puts that label back and is used up.
    // Pressed again, it finds the label in place and passes on.
    if (isReturn && !showsChosen()) {
        showChosenAgain();
        return true;
    }
    return false;
}
