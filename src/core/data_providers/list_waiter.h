#pragma once

#include <QObject>

// Tells an awaiting coroutine that a list provider has answered.
class ListWaiter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void answered();
};
