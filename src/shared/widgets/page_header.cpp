#include "shared/widgets/page_header.h"

#include "shared/theme/text_style.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/window_resize_watcher.h"
#include "shared/widgets/wrapping_label.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

PageHeader::PageHeader(const QString& title, const QString& subtitle, QList<QWidget*> actions,
                       QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, bottomSpace);
    _column->setSpacing(12);
    _row = new QHBoxLayout;
    _row->setSpacing(16);
    _column->addLayout(_row);

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(4);
    _title = new ElidedLabel(title, this);
    setTextStyle(_title, TextStyle::headlineMedium);
    titleBlock->addWidget(_title);
    if (!subtitle.isEmpty()) {
        auto* sub = new WrappingLabel(subtitle, this);
        setTextStyle(sub, TextStyle::bodySmall);
        titleBlock->addWidget(sub);
    }
    _row->addLayout(titleBlock, 1);

    if (!actions.isEmpty()) {
        _actions = new QWidget(this);
        auto* flow = new FlowLayout(_actions, 8, 8);
        for (QWidget* action : actions)
            flow->addWidget(action);
    }
    adaptToWindow();
    new WindowResizeWatcher(this, [this] { adaptToWindow(); });
}

// As high as its lines at the width it has: a box layout caps a header that does not
// grow at its hint, so the hint is what takes in the subtitle's wrapped lines.
QSize PageHeader::sizeHint() const {
    return heightAtWidth(QWidget::sizeHint());
}

// A subtitle wrapped for the narrowest width would otherwise hold its lines' height open.
QSize PageHeader::minimumSizeHint() const {
    return heightAtWidth(QWidget::minimumSizeHint());
}

QSize PageHeader::heightAtWidth(QSize size) const {
    if (width() > 0 && hasHeightForWidth())
        size.setHeight(heightForWidth(width()));
    return size;
}

void PageHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->oldSize().width() != event->size().width())
        updateGeometry();
}

void PageHeader::adaptToWindow() {
    const bool phone = Breakpoints::isPhone(this);
    if (_phone == phone)
        return;
    _phone = phone;
    setTextStyle(_title, phone ? TextStyle::headlineSmall : TextStyle::headlineMedium);
    if (!_actions)
        return;
    _row->removeWidget(_actions);
    _column->removeWidget(_actions);
    if (phone)
        _column->addWidget(_actions);
    else
        _row->addWidget(_actions, 0, Qt::AlignTop);
}
