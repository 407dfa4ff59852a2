/*
 * Stores a page's menu route as a dynamic property of the widget, so that a plain QWidget can
 * carry one.
 */
#include "shared/menu_place.h"

#include <QVariant>
#include <QWidget>

void setMenuPlace(QWidget* page, const QString& route) {
    if (page->property(menuPlaceProperty).toString() != route)
        page->setProperty(menuPlaceProperty, route);
}

QString menuPlace(const QWidget* page, const QString& path) {
    const QString named = page ? page->property(menuPlaceProperty).toString() : QString();
    return named.isEmpty() ? path : named;
}
