/*
 * Tests a key press against the opening keys, with the keypad flag masked out so number-pad arrows
 * count too.
 */
#include "shared/widgets/picker_keys.h"

#include <QKeyEvent>

bool opensPicker(const QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // F4 counts only on its own: Alt+F4 gives false.
    if (event->key() == Qt::Key_F4)
        return modifiers == Qt::NoModifier;
    return event->key() == Qt::Key_Down && (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier);
}
