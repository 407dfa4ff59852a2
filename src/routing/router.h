#pragma once

#include "routing/route.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QStackedWidget;

// Drives the window's stack of pages from the route table: every navigation first
// asks the redirect rule, then shows the page of the first matching route, inside the
// shell for shell routes. The shell stays while its pages change. A new page opens with
// the focus in its first field; a page kept for a new match keeps the focus as it is.
class Router : public QObject {
    Q_OBJECT
public:
    using Redirect = std::function<std::optional<QString>(const QString& path)>;
    // Builds the shell around the pages of the shell routes; the widget is a ShellFrame.
    using BuildShell = std::function<QWidget*()>;

    Router(QStackedWidget& stack, std::vector<Route> routes, Redirect redirect, BuildShell shell,
           QObject* parent = nullptr);

    // Replaces the current location.
    void go(const QString& location);
    // Runs the redirect again for the location on screen.
    void refresh();

    const RouteLocation& location() const { return _location; }
    QWidget* page() const { return _page; }
    QWidget* shell() const { return _shell; }

signals:
    void locationChanged(const QString& location);

private:
    RouteLocation redirected(RouteLocation location) const;
    QWidget* pageFor(const Route& route, const RouteMatch& match);
    void show(QWidget* page, bool inShell);
    void dropShell();

    QStackedWidget& _stack;
    std::vector<Route> _routes;
    Redirect _redirect;
    BuildShell _buildShell;
    RouteLocation _location;
    QPointer<QWidget> _page;
    QString _pageKey;
    QPointer<QWidget> _shell;
};
