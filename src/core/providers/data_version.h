#pragma once

#include <QObject>

// The data version: a counter whose every change makes the lists on screen load again.
class DataVersion : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int value() const { return _value; }
    void bump();

signals:
    void changed(int value);

private:
    int _value = 0;
};
