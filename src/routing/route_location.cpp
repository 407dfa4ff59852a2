/*
 * Splits a location into path and query at the first question mark and joins them again.
 */
#include "routing/route_location.h"

#include <QUrlQuery>

RouteLocation RouteLocation::parse(const QString& text) {
    const qsizetype mark = text.indexOf('?');
    RouteLocation location{mark < 0 ? text : text.left(mark), mark < 0 ? QString() : text.mid(mark + 1)};
    // An empty path, as in "?tab=a", becomes "/", so a parsed location has a path.
    if (location.path.isEmpty())
        location.path = "/";
    return location;
}

QString RouteLocation::text() const { return query.isEmpty() ? path : path + "?" + query; }

std::optional<QString> RouteLocation::queryValue(const QString& name) const {
    const QUrlQuery items(query);
    if (!items.hasQueryItem(name))
        return std::nullopt;
    return items.queryItemValue(name, QUrl::FullyDecoded);
}
