/*
 * Keeps at most one placeholder and one content widget in a column without margins and switches
 * which of them shows. Both the placeholder and the content calls drop the old placeholder first,
 * so bars and banners never pile up.
 */
#include "shared/widgets/async_slot.h"

#include "shared/widgets/async_state.h"

#include <QVBoxLayout>

namespace {

void discard(QWidget* widget) {
    widget->hide();
    // Deletion waits for the event loop, so hiding first keeps the old widget from showing beside
    // the new one.
    widget->deleteLater();
}

} // namespace

AsyncSlot::AsyncSlot(QWidget* parent) : QWidget(parent), _layout(new QVBoxLayout(this)) {
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
}

void AsyncSlot::showLoading() { showPlaceholder(loadingIndicator()); }

void AsyncSlot::showError(const QString& errorText) { showPlaceholder(errorStateBanner(errorText)); }

void AsyncSlot::showContent(QWidget* content) {
    dropPlaceholder();
    if (content != _content) {
        if (_content)
            discard(_content);
        _content = content;
        _layout->addWidget(content);
    }
    _content->show();
}

void AsyncSlot::showPlaceholder(QWidget* placeholder) {
    dropPlaceholder();
    if (_content)
        _content->hide();
    _placeholder = placeholder;
    _layout->addWidget(placeholder);
}

void AsyncSlot::dropPlaceholder() {
    if (_placeholder)
        discard(_placeholder);
    _placeholder = nullptr;
}
