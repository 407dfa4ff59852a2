#include "shared/widgets/field_frame.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/wrapping_label.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

FieldFrame::FieldFrame(QWidget* editor, QWidget* parent, bool dense) : QFrame(parent), _editor(editor) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _row = new QHBoxLayout(this);
    const int vertical = dense ? 9 : 13;
    _row->setContentsMargins(14, vertical, 14, vertical);
    _row->setSpacing(8);
    // As high as the icons a box may hold at its ends, so boxes with and without one line up.
    _row->addStrut(20);
    editor->setParent(this);
    _row->addWidget(editor, 1);
    editor->installEventFilter(this);
    // No focus proxy: a frame left behind in the focus chain when its form is rebuilt
    // would take Tab to its editor out of turn. A press on the frame focuses the editor.
}

QLabel* FieldFrame::affix(const QString& text, int index) {
    auto* label = new QLabel(text, this);
    label->setProperty("affix", true);
    _row->insertWidget(index, label);
    return label;
}

void FieldFrame::setLeadingIcon(const QString& iconName) {
    if (!_leading) {
        _leading = new QLabel(this);
        _leading->setFixedSize(20, 20);
        _row->insertWidget(0, _leading);
    }
    _leading->setPixmap(Icons::pixmap(iconName, AppColors::slate, 20));
}

void FieldFrame::setPrefix(const QString& text) {
    if (_prefix)
        _prefix->setText(text);
    else
        _prefix = affix(text, _row->indexOf(_editor));
}

void FieldFrame::setSuffix(const QString& text) {
    if (_suffix)
        _suffix->setText(text);
    else
        _suffix = affix(text, _row->indexOf(_editor) + 1);
}

void FieldFrame::setTrailing(QWidget* widget) {
    delete _trailing;
    _trailing = widget;
    if (widget)
        _row->addWidget(widget);
}

void FieldFrame::setError(bool error) {
    _error = error;
    update();
}

void FieldFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor outline = AppColors::border;
    qreal width = 1.0;
    if (_error) {
        outline = AppColors::red;
        width = _focused ? 1.6 : 1.0;
    } else if (_focused) {
        outline = AppColors::indigo;
        width = 1.6;
    }
    painter.setPen(QPen(outline, width));
    painter.setBrush(isEnabled() ? AppColors::surface : AppColors::band);
    const qreal inset = width / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 10, 10);
}

bool FieldFrame::eventFilter(QObject* watched, QEvent* event) {
    // A list or calendar the field opens takes the keys but leaves the focus with the field.
    if (watched == _editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
        _focused = event->type() == QEvent::FocusIn || reason == Qt::PopupFocusReason;
        update();
        // A field left for another one reads from the start of its text again; one whose
        // window only loses the focus keeps the caret where the user left it.
        if (auto* line = qobject_cast<QLineEdit*>(_editor);
            line && !_focused && reason != Qt::ActiveWindowFocusReason)
            line->setCursorPosition(0);
    }
    return QFrame::eventFilter(watched, event);
}

void FieldFrame::mousePressEvent(QMouseEvent* event) {
    _editor->setFocus(Qt::MouseFocusReason);
    QFrame::mousePressEvent(event);
}

void FieldFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    QFrame::changeEvent(event);
}

QVBoxLayout* labelledColumn(QWidget* field, const QString& label) {
    auto* layout = new QVBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!label.isEmpty()) {
        auto* caption = new WrappingLabel(label, field);
        caption->setProperty("fieldLabel", true);
        layout->addWidget(caption);
    }
    return layout;
}

QPushButton* fieldIconButton() {
    auto* button = new QPushButton;
    button->setProperty("kind", "fieldIcon");
    button->setFixedSize(20, 20);
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
