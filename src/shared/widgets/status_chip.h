#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

// What a status chip shows.
struct ChipLook {
    QString label;
    QColor colour;

    bool operator==(const ChipLook&) const = default;
};

// A pill (corner radius 20) filled with the colour at 14 %, holding the label in the
// colour, 12 points, bold.
class StatusChip : public QWidget {
    Q_OBJECT
public:
    StatusChip(QString label, QColor colour, QWidget* parent = nullptr);
    explicit StatusChip(ChipLook look, QWidget* parent = nullptr);

    // The chip of a stored status; `overdue` wins over any status.
    static ChipLook of(const QString& status, bool overdue = false);

    const ChipLook& look() const { return _look; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Paints a chip at the start (or end, when right-aligned) of the given cell rectangle.
    static void paint(QPainter& painter, const QRect& cell, const ChipLook& look, bool right = false);
    static QSize chipSize(const ChipLook& look);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChipLook _look;
};
