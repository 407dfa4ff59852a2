#pragma once

#include "shared/widgets/app_field.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class AppContext;
class QAbstractButton;

// Pieces the payroll dialogs are laid out from.
namespace form_parts {

// The widgets side by side, sharing the width equally, 14 pixels apart.
QWidget* sideBySide(const QList<QWidget*>& widgets);
// A column of the widgets, `spacing` apart.
QWidget* column(const QList<QWidget*>& widgets, int spacing = 14);
// An amount field: the business currency's symbol and a blank in front, the amount filter.
AppFieldOptions moneyOptions(AppContext& app, QString text = {});
// A row with a label (and an optional line under it) and an on/off switch at its end.
QWidget* switchRow(const QString& label, bool on, std::function<void(bool)> onChanged,
                   const QString& subtitle = {}, QAbstractButton** made = nullptr);

} // namespace form_parts
