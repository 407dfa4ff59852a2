#include "shared/widgets/app_dropdown.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/field_frame.h"
#include "shared/widgets/picker_keys.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

AppDropdown::AppDropdown(const QString& label, const QStringList& items, int selected,
                         std::function<void(int)> onChanged, bool enabled, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QVBoxLayout* layout = labelledColumn(this, label);
    _combo = new QComboBox;
    _combo->setProperty("bare", true);
    _combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _combo->addItems(items);
    _combo->setCurrentIndex(selected);
    _combo->installEventFilter(this);
    connect(_combo, &QComboBox::activated, this, [onChanged = std::move(onChanged)](int index) {
        if (index >= 0)
            onChanged(index);
    });
    auto* frame = new FieldFrame(_combo, this);
    auto* arrow = new QLabel;
    arrow->setPixmap(Icons::pixmap("expand_more", AppColors::slate, 20));
    arrow->setFixedSize(20, 20);
    arrow->installEventFilter(this);
    _arrow = arrow;
    frame->setTrailing(arrow);
    frame->setEnabled(enabled);
    layout->addWidget(frame);
}

QString AppDropdown::selectedText() const { return _combo->currentText(); }

bool AppDropdown::eventFilter(QObject* watched, QEvent* event) {
    // The combo box draws no arrow of its own in the theme; the one beside it opens the list.
    if (watched == _arrow && event->type() == QEvent::MouseButtonPress && _combo->isEnabled()) {
        _combo->showPopup();
        return true;
    }
    // Down opens the list as in the search pickers, instead of stepping the choice unseen.
    if (watched == _combo && event->type() == QEvent::KeyPress && opensPicker(static_cast<QKeyEvent*>(event))) {
        _combo->showPopup();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
