#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// An icon on a tinted square: the colour at 14 % fills a square with corner radius a
// third of its size, and the icon stands in it in the full colour at 52 % of the size.
class IconBadge : public QWidget {
    Q_OBJECT
public:
    IconBadge(QString iconName, QColor colour, int size, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {_size, _size}; }
    QString iconName() const { return _icon; }
    QColor colour() const { return _colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _icon;
    QColor _colour;
    int _size;
};
