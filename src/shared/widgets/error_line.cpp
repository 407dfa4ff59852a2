#include "shared/widgets/error_line.h"

ErrorLine::ErrorLine(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // The theme's error text gives the red; the weight is this line's own.
    setProperty("fieldError", true);
    QFont semiBold = font();
    semiBold.setWeight(QFont::DemiBold);
    setFont(semiBold);
}
