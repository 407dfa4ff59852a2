#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

// Asks a yes-or-no question over the window of `context`. Arguments in this order:
// context, label of the confirming button, message, title, danger (the confirming
// button in red). Completes with true only when the confirming button was used;
// "Cancel", Escape or closing the dialog give false. A danger dialog asks about what
// cannot be undone: it opens with the focus on "Cancel", so Return does not confirm.
QCoro::Task<bool> confirmDialog(QWidget* context, QString confirmLabel, QString message, QString title,
                                bool danger = false);
