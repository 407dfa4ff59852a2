#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QVBoxLayout;
class QGridLayout;

// A page of the gallery: a title and sections of examples on the theme's background,
// scrolling, its sections in one column on a narrow window.
class GalleryPage : public QWidget {
public:
    static constexpr int narrowWidth = 1200;

    explicit GalleryPage(const QString& title, const QString& subtitle);

    // A titled card holding the given widget.
    void addSection(const QString& title, QWidget* content, int row, int column, int columnSpan = 1);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Section {
        QWidget* card;
        int row;
        int column;
        int span;
    };

    void place(const Section& section);

    QGridLayout* _grid;
    std::vector<Section> _sections;
    bool _oneColumn = false;
};

QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 12);
QWidget* column(std::initializer_list<QWidget*> widgets, int spacing = 12);
