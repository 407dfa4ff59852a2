#include "shared/widgets/busy_button.h"

#include "shared/theme/icons.h"
#include "shared/widgets/spinner.h"

#include <QPixmap>

namespace {

constexpr int iconSide = 18;
// The gap the style leaves between a button's icon and its text.
constexpr int iconGap = 4;

} // namespace

BusyButton::BusyButton(const QString& iconName, const QString& text, QWidget* parent)
    : QPushButton(text, parent), _icon(::icon(iconName, Qt::white, iconSide)),
      _spinner(new Spinner(iconSide, Qt::white, this)) {
    setProperty("kind", "filled");
    setIconSize({iconSide, iconSide});
    setIcon(_icon);
    _spinner->hide();
}

void BusyButton::setBusy(bool busy) {
    _busy = busy;
    setEnabled(!busy);
    if (busy) {
        // An empty icon of the same size keeps the text where it was.
        QPixmap blank(iconSide, iconSide);
        blank.fill(Qt::transparent);
        setIcon(QIcon(blank));
        placeSpinner();
    } else {
        setIcon(_icon);
    }
    _spinner->setVisible(busy);
}

void BusyButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    placeSpinner();
}

// Icon and text stand centred together, so the icon's place follows from their width.
void BusyButton::placeSpinner() {
    const int labelWidth = iconSide + iconGap + fontMetrics().horizontalAdvance(text());
    _spinner->move((width() - labelWidth) / 2, (height() - iconSide) / 2);
}
