#include "tour/gallery_page.h"

#include "shared/theme/text_style.h"
#include "shared/widgets/app_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

GalleryPage::GalleryPage(const QString& title, const QString& subtitle) {
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(4);
    layout->addWidget(styledLabel(title, TextStyle::headlineMedium));
    layout->addWidget(styledLabel(subtitle, TextStyle::bodySmall));
    layout->addSpacing(20);
    _grid = new QGridLayout;
    _grid->setSpacing(16);
    layout->addLayout(_grid);
    layout->addStretch(1);
}

void GalleryPage::addSection(const QString& title, QWidget* content, int row, int column, int columnSpan) {
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(styledLabel(title, TextStyle::titleMedium));
    layout->addWidget(content);
    layout->addStretch(1);
    _grid->addWidget(new AppCard(inner, 20), row, column, 1, columnSpan);
}

namespace {

QWidget* box(QBoxLayout* layout, std::initializer_list<QWidget*> widgets, int spacing) {
    auto* holder = new QWidget;
    holder->setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

} // namespace

QWidget* row(std::initializer_list<QWidget*> widgets, int spacing) {
    auto* layout = new QHBoxLayout;
    QWidget* holder = box(layout, widgets, spacing);
    layout->addStretch(1);
    return holder;
}

QWidget* column(std::initializer_list<QWidget*> widgets, int spacing) {
    return box(new QVBoxLayout, widgets, spacing);
}
