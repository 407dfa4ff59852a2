#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

#include <optional>

// The payroll screens' buttons in the kit's kinds, with an icon and, for filled ones,
// an optional colour of their own.
namespace payroll_buttons {

QPushButton* filled(const QString& text, const QString& iconName, std::optional<QColor> colour = std::nullopt);
QPushButton* outlined(const QString& text, const QString& iconName);
// A text button; red when `colour` says so.
QPushButton* text(const QString& text, const QString& iconName = {}, std::optional<QColor> colour = std::nullopt);
QPushButton* iconOnly(const QString& iconName, const QString& tooltip, int size = 20);

} // namespace payroll_buttons
