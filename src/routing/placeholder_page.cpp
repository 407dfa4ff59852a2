/*
 * Lays out a page header above a stretch, which keeps the title at the top edge.
 */
#include "routing/placeholder_page.h"

#include "shared/widgets/page_header.h"

#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageHeader(title));
    layout->addStretch(1);
}
