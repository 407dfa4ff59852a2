#pragma once

#include <QObject>

// Holds a coroutine until the test opens it, on the next turn of the event loop.
// Awaited through an ordinary signal: QTimer::timeout carries a private-signal argument
// that the coroutine awaiter binds to null, which the sanitizers report.
class TestGate : public QObject {
    Q_OBJECT

public:
    void open();

signals:
    void opened();
};
