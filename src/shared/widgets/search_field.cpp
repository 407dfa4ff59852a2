#include "shared/widgets/search_field.h"

#include "shared/widgets/breakpoints.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/window_resize_watcher.h"

#include <QLineEdit>
#include <QScrollArea>

SearchField::SearchField(std::function<void(const QString&)> onChanged, const QString& hint, QWidget* parent)
    : FieldFrame(new QLineEdit, parent, true), _line(static_cast<QLineEdit*>(editor())) {
    setLeadingIcon("search");
    _line->setPlaceholderText(hint);
    connect(_line, &QLineEdit::textEdited, this, [this, onChanged = std::move(onChanged)](const QString& text) {
        if (onChanged)
            onChanged(text);
        showInPage();
    });
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    new WindowResizeWatcher(this, [this] { updateGeometry(); });
}

// The box keeps the focus while the page scrolls away under the wheel; what it finds is
// listed below it, so a new search shows the box and the list from its first row.
void SearchField::showInPage() {
    if (auto* page = qobject_cast<QScrollArea*>(pageAround(this)))
        page->ensureWidgetVisible(this, 0, 0);
}

QSize SearchField::sizeHint() const {
    return {Breakpoints::fit(this, preferredWidth, windowMargin), FieldFrame::sizeHint().height()};
}

QSize SearchField::minimumSizeHint() const {
    return {Breakpoints::minimumFit, FieldFrame::minimumSizeHint().height()};
}
