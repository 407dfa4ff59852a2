/*
 * Defers the signal with a zero timer, so open() returns before listeners run.
 */
#include "ui/support/test_gate.h"

#include <QTimer>

// With the gate as context, destroying it first drops the pending signal.
void TestGate::open() {
    QTimer::singleShot(0, this, [this] { emit opened(); });
}
