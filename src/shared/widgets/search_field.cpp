#include "shared/widgets/search_field.h"

#include "shared/widgets/breakpoints.h"
#include "shared/widgets/window_resize_watcher.h"

#include <QLineEdit>

SearchField::SearchField(std::function<void(const QString&)> onChanged, const QString& hint, QWidget* parent)
    : FieldFrame(new QLineEdit, parent, true), _line(static_cast<QLineEdit*>(editor())) {
    setLeadingIcon("search");
    _line->setPlaceholderText(hint);
    connect(_line, &QLineEdit::textEdited, this, [onChanged = std::move(onChanged)](const QString& text) {
        if (onChanged)
            onChanged(text);
    });
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    new WindowResizeWatcher(this, [this] { updateGeometry(); });
}

QSize SearchField::sizeHint() const {
    return {Breakpoints::fit(this, preferredWidth, windowMargin), FieldFrame::sizeHint().height()};
}

QSize SearchField::minimumSizeHint() const {
    return {Breakpoints::minimumFit, FieldFrame::minimumSizeHint().height()};
}
