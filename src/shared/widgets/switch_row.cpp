/*
 * Builds a row of texts and a switch, and passes the switch's changes to a callback.
 */
#include "shared/widgets/switch_row.h"

#include "shared/theme/text_style.h"
#include "shared/widgets/toggle_switch.h"
#include "shared/widgets/wrapping_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SwitchRow::SwitchRow(const QString& label, bool on, std::function<void(bool)> onChanged, const QString& subtitle,
                     QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(styledLabel(label, TextStyle::bodyMedium));
    if (!subtitle.isEmpty()) {
        // A line of help, which wraps in a narrow dialog.
        auto* help = new WrappingLabel(subtitle);
        setTextStyle(help, TextStyle::bodySmall);
        texts->addWidget(help);
    }
    // The texts take the spare width, which pushes the switch to the end of the row.
    layout->addLayout(texts, 1);
    _toggle = new ToggleSwitch;
    // Set before the signal is connected, so the starting state is not reported as a change.
    _toggle->setChecked(on);
    // The visible label is a separate widget, so the switch needs the name itself for screen
    // readers.
    _toggle->setAccessibleName(label);
    // toggled fires on any change of state, so setChecked called through toggle() also reaches the
    // callback. `onChanged` must hold a callable, since calling an empty std::function throws.
    connect(_toggle, &QAbstractButton::toggled, this, [onChanged = std::move(onChanged)](bool checked) {
        onChanged(checked);
    });
    layout->addWidget(_toggle, 0, Qt::AlignVCenter);
}
