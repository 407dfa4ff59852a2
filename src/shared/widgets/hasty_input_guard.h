#pragma once

#include <QPoint>

#include <functional>

class QDialog;
class QEvent;
class QObject;

// A Return or a click that comes within the double-click interval of what a first
// press did (opened a dialog, closed one, rebuilt a page under the pointer) is the
// second half of a double press: it was not meant for what it would land on.
namespace HastyInputGuard {

enum class Verdict { pass, drop, stop };
// Judges one key press or mouse button event by its receiver.
using Rule = std::function<Verdict(QObject* target, QEvent* event)>;

// Applies the rule to the application's key presses and mouse buttons from now until
// the double-click interval has passed or the rule says stop; it goes with `owner`.
void watch(QObject* owner, Rule rule);

// Drops Return in the dialog until the interval has passed or the user types or clicks in it.
void guardOpening(QDialog* dialog);

// Drops clicks within the double-click distance of `clickedAt` (global), where the click
// that closed the dialog landed, on the windows it stood over, until the interval has passed.
void guardClosing(const QDialog* dialog, QPoint clickedAt);

} // namespace HastyInputGuard
