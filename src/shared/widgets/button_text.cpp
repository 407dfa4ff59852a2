/*
 * Doubles each "&" on the way in and halves it on reading: "A & B" is stored as "A && B".
 */
#include "shared/widgets/button_text.h"

#include <QAbstractButton>

QString asWritten(const QString& text) {
    return QString(text).replace('&', "&&");
}

void setButtonText(QAbstractButton* button, const QString& text) {
    button->setText(asWritten(text));
}

QString shownText(const QAbstractButton* button) {
    return button->text().replace("&&", "&");
}
