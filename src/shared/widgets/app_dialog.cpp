/*
 * Lays out a window-modal dialog as title, body and button row, and keeps it within the window it
 * belongs to. run() drives it: it sizes the dialog, opens it, waits for the outcome without
 * blocking and disposes of it. Showing places the dialog and picks the focus; hiding passes on the
 * spot of the last button click, which the event filter recorded.
 */
#include "shared/widgets/app_dialog.h"

#include "shared/theme/text_style.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/dialog_outcome.h"
#include "shared/widgets/hasty_input_guard.h"
#include "shared/widgets/host_window.h"
#include "shared/widgets/tab_order.h"
#include "shared/widgets/wrapping_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int padding = 24;

QPushButton* button(const QString& text, const char* kind, QWidget* parent) {
    auto* pushButton = new QPushButton(asWritten(text), parent);
    pushButton->setProperty("kind", kind);
    pushButton->setAutoDefault(false);
    return pushButton;
}

} // namespace

// The context must not be null, since its window becomes the parent.
AppDialog::AppDialog(QWidget* context, const QString& title, const QString& confirmLabel)
    : QDialog(context->window()), _host(hostWindow(context)) {
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    _side = Breakpoints::isPhone(_host) ? 12 : 40;
    // For a host of 1000 x 800 that is not a phone this allows 920 x 752. The limit is taken once,
    // at construction.
    setMaximumSize(std::max(0, _host->width() - 2 * _side), std::max(0, _host->height() - 2 * padding));

    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(padding, padding, padding, padding);
    _layout->setSpacing(20);
    _titleRow = new QHBoxLayout;
    // A phone leaves a title little room: it wraps there rather than losing its end.
    _heading = Breakpoints::isPhone(_host) ? static_cast<QLabel*>(new WrappingLabel(title, this))
                                           : new ElidedLabel(title, this);
    setTextStyle(_heading, TextStyle::titleLarge);
    _titleRow->addWidget(_heading);
    _layout->addLayout(_titleRow);

    _cancel = button("Cancel", "text", this);
    _confirm = button(confirmLabel, "filled", this);
    _confirm->setDefault(true);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    _cancel->installEventFilter(this);
    _confirm->installEventFilter(this);
    _buttonRow = new QHBoxLayout;
    _buttonRow->setSpacing(8);
    _buttonRow->addStretch(1);
    _buttonRow->addWidget(_cancel);
    _buttonRow->addWidget(_confirm);
    _layout->addLayout(_buttonRow);
}

void AppDialog::setTitle(const QString& title) {
    setWindowTitle(title);
    if (auto* elided = qobject_cast<ElidedLabel*>(_heading))
        elided->setFullText(title);
    else
        _heading->setText(title);
}

void AppDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred over a dialog it opened from, it may stand partly outside the window.
    keepInWindow();
    // A field that was given the focus before the opening keeps it.
    if (!focusWidget() || !isField(focusWidget()))
        focusFirstField(this);
    HastyInputGuard::guardOpening(this);
}

void AppDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Stays empty when no button was clicked, for instance after closing by keyboard.
    if (_clickedAt)
        HastyInputGuard::guardClosing(this, *_clickedAt);
}

// Where the last click on the dialog's buttons landed: the one that closes it, if any.
bool AppDialog::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the release before the button does, so the spot is stored by the time the
    // click closes the dialog.
    if ((watched == _cancel || watched == _confirm) && event->type() == QEvent::MouseButtonRelease)
        _clickedAt = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    return QDialog::eventFilter(watched, event);
}

// Index 1 lies between the title and the buttons, and the stretch gives the body the spare height.
void AppDialog::setBody(QWidget* body) { _layout->insertWidget(1, body, 1); }

void AppDialog::setScrollBarGutter(int width) {
    // The body reaches into the right margin by the scroll bar's width while the other rows stay
    // put: for a width of 10, 14 + 10 is still 24.
    _layout->setContentsMargins(padding, padding, padding - width, padding);
    _titleRow->setContentsMargins(0, 0, width, 0);
    _buttonRow->setContentsMargins(0, 0, width, 0);
}

// Content that grows after the opening makes the dialog grow downwards from where it was
// centred; kept at its buttons, it grows upwards, so the buttons stay under the pointer.
void AppDialog::fitToContent(Keep keep) {
    // The style sheet's fonts and paddings must count in the size hint, even before the first
    // show.
    ensurePolished();
    const int bottom = frameGeometry().bottom();
    resize(sizeHint().boundedTo(maximumSize()).expandedTo(minimumSizeHint()));
    if (!isVisible())
        return;
    // bottom() is the last row inside the frame, hence the + 1: a frame from 100 to 399 that grows
    // to a height of 360 moves to 40 and still ends at 399.
    if (keep == Keep::buttons)
        move(x(), bottom - frameGeometry().height() + 1);
    keepInWindow();
}

void AppDialog::keepInWindow() {
    const QRect bounds = QRect(_host->mapToGlobal(QPoint()), _host->size()).adjusted(_side, padding, -_side, -padding);
    QRect placed = frameGeometry();
    if (placed.right() > bounds.right())
        placed.moveRight(bounds.right());
    if (placed.bottom() > bounds.bottom())
        placed.moveBottom(bounds.bottom());
    // Left and top are corrected last, so a dialog too large for the bounds keeps its title in
    // view.
    if (placed.left() < bounds.left())
        placed.moveLeft(bounds.left());
    if (placed.top() < bounds.top())
        placed.moveTop(bounds.top());
    if (placed.topLeft() != frameGeometry().topLeft())
        move(placed.topLeft());
}

QCoro::Task<bool> AppDialog::run(QPointer<AppDialog> dialog) {
    dialog->fitToContent();
    dialog->open();
    const std::optional<int> result = co_await DialogOutcome(dialog.data());
    // The dialog may be destroyed during the wait; the QPointer is then null, and that counts as
    // not confirmed.
    if (!dialog)
        co_return false;
    dialog->deleteLater();
    // An outcome without a value compares unequal to Accepted and so gives false.
    co_return result == QDialog::Accepted;
}
