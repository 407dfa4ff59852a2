#pragma once

#include <QString>

class QLabel;
class QWidget;

// The theme's type scale; each style is a rule of the application style sheet.
enum class TextStyle { headlineMedium, headlineSmall, titleLarge, titleMedium, bodyMedium, bodySmall, label };

// A label in one of the theme's text styles.
QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent = nullptr);
void setTextStyle(QLabel* label, TextStyle style);
