#pragma once

#include <QScrollArea>

// A scroll area that asks for its column's whole height, so a dialog that holds it grows
// with its content until the window caps it, and only then scrolls.
class ColumnScrollArea : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override;
};
