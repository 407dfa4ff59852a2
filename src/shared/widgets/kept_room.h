#pragma once

class QWidget;

// Shows or hides a message among a dialog's fields. Once it has shown, its room stays
// while it is hidden, so what lies below it (the dialog's buttons) never moves under the
// pointer as the message comes and goes.
void showKeepingRoom(QWidget* message, bool shown);
