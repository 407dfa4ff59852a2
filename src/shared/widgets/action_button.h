#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A button of the theme: `kind` is "filled", "outlined" or "text"; the icon, when named,
// is painted in the colour that the kind's text has.
QPushButton* actionButton(const QString& text, const QString& iconName = {}, const char* kind = "filled",
                          QWidget* parent = nullptr);
