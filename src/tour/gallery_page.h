#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;
class QGridLayout;

// A page of the gallery: a title and sections of examples on the theme's background.
class GalleryPage : public QWidget {
public:
    explicit GalleryPage(const QString& title, const QString& subtitle);

    // A titled card holding the given widget.
    void addSection(const QString& title, QWidget* content, int row, int column, int columnSpan = 1);

private:
    QGridLayout* _grid;
};

QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 12);
QWidget* column(std::initializer_list<QWidget*> widgets, int spacing = 12);
