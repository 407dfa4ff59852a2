/*
 * Frames a sign-in style page: a brand row above a white card, centred in a scroll area over a
 * painted gradient. The constructor keeps the two layouts, the column and the viewport, and the
 * event filter adjusts them on each resize of the viewport. The gradient is drawn by the outer
 * widget and shows through because the scroll area and its page are transparent.
 */
#include "features/auth/presentation/auth_scaffold.h"

#include "shared/theme/app_logo.h"
#include "shared/widgets/breakpoints.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int pageMargin = 28;
constexpr int cardMargin = 30;
constexpr int phonePageMargin = 12;
constexpr int phoneCardMargin = 18;

// Wraps the content in a rounded white card. The style is tied to the object name, so it doesn't
// spread to the widgets inside, and the card owns both its layout and the shadow.
QWidget* raisedCard(QWidget* content) {
    auto* card = new QFrame;
    card->setObjectName("authCard");
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet("#authCard { background: white; border-radius: 16px; }");
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(cardMargin, cardMargin, cardMargin, cardMargin);
    layout->addWidget(content);
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(15, 23, 42, 70));
    card->setGraphicsEffect(shadow);
    return card;
}

} // namespace

QWidget* brandRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* logo = new QLabel;
    logo->setPixmap(appLogo(52, 12));
    logo->setFixedSize(52, 52);
    layout->addWidget(logo);
    auto* name = new QLabel("Quillmere");
    name->setStyleSheet("color: white; font-size: 30px; font-weight: 800; background: transparent;");
    layout->addWidget(name);
    layout->addStretch(1);
    return row;
}

AuthScaffold::AuthScaffold(QWidget* content, int maxWidth, QWidget* parent)
    : QWidget(parent), _content(content), _maxWidth(maxWidth) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page itself is no Tab stop; Tab still scrolls to the control it reaches.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
    outer->addWidget(scroll);

    auto* page = new QWidget;
    auto* centred = new QVBoxLayout(page);
    centred->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    _page = centred;
    auto* column = new QWidget;
    _column = column;
    column->setFixedWidth(maxWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(22);
    stack->addWidget(brandRow());
    QWidget* card = raisedCard(content);
    // The card's layout is kept, not the card, because the inner margins are what changes between
    // phone and wider windows.
    _card = card->layout();
    stack->addWidget(card);
    // Equal stretches above and below centre the column while there is spare height; on a short
    // window they shrink to nothing and the page scrolls.
    centred->addStretch(1);
    centred->addWidget(column, 0, Qt::AlignHCenter);
    centred->addStretch(1);
    scroll->setWidget(page);
    _viewport = scroll->viewport();
    // The filter goes on the viewport because a scroll bar coming or going changes its width while
    // this widget keeps its own size.
    _viewport->installEventFilter(this);
}

// The column takes its full width whenever the room beside the scroll bar leaves it, and
// never more, so the page never scrolls sideways.
bool AuthScaffold::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _viewport && event->type() == QEvent::Resize) {
        // Judged by the whole widget's width, so a scroll bar appearing can't flip the margins
        // between the two layouts.
        const bool phone = Breakpoints::isPhone(width());
        const int page = phone ? phonePageMargin : pageMargin;
        const int card = phone ? phoneCardMargin : cardMargin;
        _page->setContentsMargins(page, page, page, page);
        _card->setContentsMargins(card, card, card, card);
        // With a maximum of 440, a viewport of 1000 and margins of 28, the room is 944 and the
        // column gets 440. On a phone with a viewport of 360 and margins of 12 it gets 336. The
        // width stops shrinking at 160.
        _column->setFixedWidth(std::max(160, std::min(_maxWidth, _viewport->width() - 2 * page)));
    }
    // The event is passed on, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// The gradient runs from corner to corner of the current rectangle, so it stretches with the
// window and doesn't move when the page scrolls.
void AuthScaffold::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0.0, QColor(0x4F, 0x46, 0xE5));
    gradient.setColorAt(0.5, QColor(0x0E, 0xA5, 0xE9));
    gradient.setColorAt(1.0, QColor(0x14, 0xB8, 0xA6));
    painter.fillRect(rect(), gradient);
}
