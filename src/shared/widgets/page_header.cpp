/*
 * Lays a page's heading out as a column that holds one row, and moves the actions between the two
 * as the window changes size. The constructor creates the actions widget without putting it in a
 * layout. That is left to adaptToWindow, which runs once at the end of construction and again
 * whenever the resize watcher calls it.
 */
#include "shared/widgets/page_header.h"

#include "shared/theme/text_style.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/window_resize_watcher.h"
#include "shared/widgets/wrapping_label.h"

#include <QLabel>
#include <QVBoxLayout>

PageHeader::PageHeader(const QString& title, const QString& subtitle, QList<QWidget*> actions,
                       QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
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

void PageHeader::adaptToWindow() {
    const bool phone = Breakpoints::isPhone(this);
    // An empty optional equals neither true nor false, so the first call always goes on and places
    // the actions. Later calls go on only when the answer flips.
    if (_phone == phone)
        return;
    _phone = phone;
    setTextStyle(_title, phone ? TextStyle::headlineSmall : TextStyle::headlineMedium);
    if (!_actions)
        return;
    // The actions may sit in the row, in the column or, on the first call, in neither. Removing a
    // widget that a layout does not hold does nothing, so both can be asked.
    _row->removeWidget(_actions);
    _column->removeWidget(_actions);
    if (phone)
        _column->addWidget(_actions);
    else
        _row->addWidget(_actions, 0, Qt::AlignTop);
}
