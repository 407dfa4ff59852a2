/*
 * Extends the badge card with a spinner at the end of its row and an optional tap action. Whether
 * there is an action is settled at construction, while the busy state can change at any time.
 */
#include "features/businesses/presentation/action_card.h"

#include "shared/widgets/spinner.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>

namespace {

constexpr qreal disabledOpacity = 0.55;

} // namespace

ActionCard::ActionCard(const QString& iconName, QColor colour, const QString& title, const QString& description,
                       std::function<void()> action, bool wide, QWidget* parent)
    : BadgeCard(iconName, colour, title, TextStyle::titleMedium, description, 44, parent),
      _spinner(new Spinner(22, colour)), _hasAction(static_cast<bool>(action)), _wide(wide) {
    setMaximumWidth(wide ? wideWidth : width);
    if (auto* row = qobject_cast<QBoxLayout*>(child()->layout()))
        row->addWidget(_spinner, 0, Qt::AlignVCenter);
    _spinner->hide();
    if (_hasAction) {
        setTapAction(std::move(action));
        return;
    }
    auto* dimmed = new QGraphicsOpacityEffect(this);
    dimmed->setOpacity(disabledOpacity);
    setGraphicsEffect(dimmed);
}

QSize ActionCard::sizeHint() const {
    const QSize hint = BadgeCard::sizeHint();
    return _wide ? hint : QSize(width, hint.height());
}

void ActionCard::setBusy(bool busy) { _spinner->setVisible(busy); }

// Asks for the spinner's own hidden flag, since isVisible would also be false while the card or
// its window is not shown.
bool ActionCard::isBusy() const { return !_spinner->isHidden(); }
