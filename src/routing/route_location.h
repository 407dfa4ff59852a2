#pragma once

#include <QString>

#include <optional>

// A location of the application: a path and its raw query text ("tab=bill").
struct RouteLocation {
    QString path = "/";
    QString query;

    static RouteLocation parse(const QString& text);
    // "/sales?tab=bill", or the path alone when there is no query.
    QString text() const;
    // The decoded value of a query member; none when it is absent.
    std::optional<QString> queryValue(const QString& name) const;

    bool operator==(const RouteLocation&) const = default;
};
