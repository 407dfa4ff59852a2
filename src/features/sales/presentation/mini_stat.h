#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

// A summary tile: the label in small type above the value in large type in its colour.
class MiniStat : public QFrame {
    Q_OBJECT
public:
    static constexpr int width = 230;

    MiniStat(const QString& label, const QString& value, QColor colour, QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    QColor colour() const { return _colour; }

private:
    QLabel* _label;
    QLabel* _value;
    QColor _colour;
};
