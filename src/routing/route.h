#pragma once

#include "routing/route_location.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// A location matched against one route: the route's pattern and its path parameters.
struct RouteMatch {
    QString pattern;
    RouteLocation location;
    QHash<QString, QString> params;

    std::optional<QString> param(const QString& name) const;
    std::optional<QString> query(const QString& name) const { return location.queryValue(name); }
};

// One entry of the route table. A page is kept while its key stays the same (it is
// handed the new match); another key builds it afresh. Without a key of its own a
// route's pattern is its key.
struct Route {
    QString pattern;
    bool inShell = false;
    std::function<QWidget*(const RouteMatch&)> build;
    std::function<QString(const RouteMatch&)> key;

    // The path parameters when `path` fits the pattern (":name" segments match any
    // one non-empty segment).
    std::optional<QHash<QString, QString>> match(const QString& path) const;
    QString pageKey(const RouteMatch& match) const { return key ? key(match) : pattern; }
};

// A page that takes a new match of its route in place (a new query, say).
class RoutedPage {
public:
    virtual ~RoutedPage() = default;
    virtual void routeChanged(const RouteMatch& match) = 0;
};

// The frame around the pages of the shell routes.
class ShellFrame {
public:
    virtual ~ShellFrame() = default;
    virtual void setPage(QWidget* page, const RouteLocation& location) = 0;
};
