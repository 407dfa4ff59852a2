/*
 * Ties the TextStyle values to the textStyle rules of the application style sheet; the names
 * returned here must match the sheet's selectors letter for letter.
 */
#include "shared/theme/text_style.h"

#include <QLabel>
#include <QStyle>

namespace {

const char* styleName(TextStyle style) {
    switch (style) {
    case TextStyle::headlineMedium:
        return "headlineMedium";
    case TextStyle::headlineSmall:
        return "headlineSmall";
    case TextStyle::titleLarge:
        return "titleLarge";
    case TextStyle::titleMedium:
        return "titleMedium";
    case TextStyle::bodyMedium:
        return "bodyMedium";
    case TextStyle::bodySmall:
        return "bodySmall";
    case TextStyle::label:
        return "label";
    }
    return "bodyMedium";
}

} // namespace

void setTextStyle(QLabel* label, TextStyle style) {
    label->setProperty("textStyle", styleName(style));
    // A label that is already polished keeps its old look until the sheet's rules are matched
    // again.
    label->style()->unpolish(label);
    label->style()->polish(label);
}

QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // A new label is polished later, with the property already in place.
    label->setProperty("textStyle", styleName(style));
    return label;
}
