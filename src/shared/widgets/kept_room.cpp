/*
 * Sets the retain flag only on showing, so a message hidden from the start is given no room.
 */
#include "shared/widgets/kept_room.h"

#include <QWidget>

void showKeepingRoom(QWidget* message, bool shown) {
    if (shown) {
        QSizePolicy keepsRoom = message->sizePolicy();
        keepsRoom.setRetainSizeWhenHidden(true);
        message->setSizePolicy(keepsRoom);
    }
    message->setVisible(shown);
}
