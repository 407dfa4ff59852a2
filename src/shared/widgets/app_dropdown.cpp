#include "shared/widgets/app_dropdown.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/field_frame.h"
#include "shared/widgets/picker_keys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

AppDropdown::AppDropdown(const QString& label, const QStringList& items, int selected,
                         std::function<void(int)> onChanged, bool enabled, QWidget* parent)
    : QWidget(parent), _onChanged(std::move(onChanged)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QVBoxLayout* layout = labelledColumn(this, label);
    _combo = new QComboBox;
    _combo->setProperty("bare", true);
    _combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _combo->addItems(items);
    _combo->setCurrentIndex(selected);
    _list = _combo->view();
    _combo->installEventFilter(this);
    _list->installEventFilter(this);
    connect(_combo, &QComboBox::activated, this, [this](int index) { choose(index); });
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

void AppDropdown::choose(int index) {
    if (index >= 0)
        _onChanged(index);
}

// Tab in the open list chooses the item it is on and goes on to the next control, as
// it would from the closed box, so what is typed next reaches that control.
void AppDropdown::chooseAndMoveOn(const QKeyEvent* key) {
    const int index = _list->currentIndex().row();
    _combo->hidePopup();
    if (index >= 0 && index != _combo->currentIndex()) {
        _combo->setCurrentIndex(index);
        choose(index);
    }
    QKeyEvent tab(QEvent::KeyPress, key->key(), key->modifiers());
    QCoreApplication::sendEvent(_combo, &tab);
}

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
    if (watched == _list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            chooseAndMoveOn(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
