#pragma once

#include "shared/widgets/toggle_switch.h"

#include <QString>
#include <QWidget>

#include <functional>

// A row with a label (and an optional line under it) and an on/off switch at its end.
class SwitchRow : public QWidget {
    Q_OBJECT
public:
    SwitchRow(const QString& label, bool on, std::function<void(bool)> onChanged, const QString& subtitle = {},
              QWidget* parent = nullptr);

    ToggleSwitch* toggle() const { return _toggle; }

private:
    ToggleSwitch* _toggle;
};
