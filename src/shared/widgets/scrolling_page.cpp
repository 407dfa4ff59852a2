#include "shared/widgets/scrolling_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The scrolled content: as wide as the viewport whatever its parts ask for, so what
// spans the column keeps its right edge beside the scroll bar rather than under it.
class ViewportWideColumn : public QWidget {
public:
    QSize minimumSizeHint() const override { return {0, QWidget::minimumSizeHint().height()}; }
};

} // namespace

QVBoxLayout* scrollingColumn(QWidget* page, int spacing) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page itself is no Tab stop; Tab still scrolls to the control it reaches.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);
    auto* content = new ViewportWideColumn;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    scroll->setWidget(content);
    return column;
}

QAbstractScrollArea* pageAround(QWidget* widget) {
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(above); area && area->viewport()->isAncestorOf(widget))
            return area;
    return nullptr;
}
