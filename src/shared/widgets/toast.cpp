/*
 * Builds the box of one floating message and paints its rounded background. The constructor splits
 * the text into a main part and details, stacks them as wrapping labels and sets the optional
 * buttons to their right. A press only leaves as a signal: the box neither hides nor deletes
 * itself, so its owner has to connect to both signals and take it away.
 */
#include "shared/widgets/toast.h"

#include "shared/theme/icons.h"
#include "shared/widgets/display_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Indigo light enough to read on the dark box.
const QColor actionColour{0xA5, 0xB4, 0xFC};

} // namespace

Toast::Toast(const QString& text, QColor background, const QString& actionLabel, bool closable, QWidget* parent)
    : QFrame(parent), _background(background), _message(text) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 8, 12);
    layout->setSpacing(8);
    const MessageParts parts = messageParts(text);
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    _text = new QLabel(withPathBreaks(parts.plain), this);
    _text->setWordWrap(true);
    _text->setStyleSheet("color: white; font-size: 14px;");
    lines->addWidget(_text);
    if (!parts.details.isEmpty()) {
        auto* details = new QLabel(withPathBreaks(parts.details), this);
        details->setWordWrap(true);
        details->setStyleSheet("color: white; font-size: 12px;");
        lines->addWidget(details);
    }
    // The stretch gives the lines all the spare width, which keeps the buttons at the right edge.
    layout->addLayout(lines, 1);
    if (!actionLabel.isEmpty()) {
        _action = new QPushButton(actionLabel, this);
        _action->setProperty("kind", "text");
        _action->setStyleSheet(QString("QPushButton { color: %1; }"
                                       "QPushButton:hover { background: rgba(255, 255, 255, 20); }")
                                   .arg(actionColour.name()));
        connect(_action, &QPushButton::clicked, this, &Toast::actionTriggered);
        layout->addWidget(_action, 0, Qt::AlignVCenter);
    }
    if (closable) {
        _close = new QPushButton(this);
        _close->setProperty("kind", "icon");
        _close->setIcon(icon("close", Qt::white, 18));
        _close->setToolTip("Close");
        connect(_close, &QPushButton::clicked, this, &Toast::closeRequested);
        layout->addWidget(_close, 0, Qt::AlignVCenter);
    }
    // Decided last, once it is known which buttons were made: with none, the right margin grows
    // from 8 to match the left 16, and the box gains 2 pixels above and below.
    if (!_action && !_close)
        layout->setContentsMargins(16, 14, 16, 14);
}

// The message as it was passed in, before the split into parts and the path breaks.
QString Toast::text() const { return _message; }

void Toast::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_background);
    painter.drawRoundedRect(rect(), 10, 10);
}
