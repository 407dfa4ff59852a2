#pragma once

#include <QString>

class QAbstractButton;

// Qt reads a lone "&" in the text of a button, tab, chip or menu entry as the mark of
// a shortcut letter and hides it. Every such text of the program goes through here, so
// that "Save & finalise" reads as written.
QString asWritten(const QString& text);
void setButtonText(QAbstractButton* button, const QString& text);

// What the button shows: its text with the doubled marks read back as one "&".
QString shownText(const QAbstractButton* button);
