/*
 * Resolves a requested location through the redirects, finds the first matching route and puts its
 * page on the stack, directly or inside the shell. go() settles the location first, pageFor()
 * picks the kept page or a new one, and show() swaps it in and disposes of the old one.
 */
#include "routing/router.h"

#include "shared/widgets/first_field_focus.h"

#include <QLabel>
#include <QStackedWidget>

namespace {

// Redirects that keep sending the user on are cut short; the rules never need more.
constexpr int maxRedirects = 8;

QWidget* notFoundPage(const RouteLocation& location) {
    auto* label = new QLabel("No page at " + location.path);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

Router::Router(QStackedWidget& stack, std::vector<Route> routes, Redirect redirect, BuildShell shell, QObject* parent)
    : QObject(parent), _stack(stack), _routes(std::move(routes)), _redirect(std::move(redirect)),
      _buildShell(std::move(shell)) {}

// A redirect replaces the whole location, query included: "/sales?tab=a" sent to "/login" arrives
// without its tab.
RouteLocation Router::redirected(RouteLocation location) const {
    for (int hop = 0; hop < maxRedirects; ++hop) {
        const auto target = _redirect(location.path);
        if (!target)
            break;
        location = RouteLocation::parse(*target);
    }
    return location;
}

void Router::go(const QString& text) {
    _location = redirected(RouteLocation::parse(text));
    const auto route = std::find_if(_routes.begin(), _routes.end(),
                                    [&](const Route& candidate) { return candidate.match(_location.path).has_value(); });
    if (route == _routes.end()) {
        // Otherwise going back to the previous route would find its old key and reuse the
        // not-found label as its page.
        _pageKey.clear();
        show(notFoundPage(_location), false);
    } else {
        const RouteMatch match{route->pattern, _location, *route->match(_location.path)};
        show(pageFor(*route, match), route->inShell);
    }
    emit locationChanged(_location.text());
}

void Router::refresh() { go(_location.text()); }

QWidget* Router::pageFor(const Route& route, const RouteMatch& match) {
    const QString key = route.pageKey(match);
    if (_page && key == _pageKey) {
        if (auto* routed = dynamic_cast<RoutedPage*>(_page.data()))
            routed->routeChanged(match);
        return _page;
    }
    _pageKey = key;
    return route.build(match);
}

void Router::show(QWidget* page, bool inShell) {
    QWidget* old = _page;
    _page = page;
    if (inShell) {
        if (!_shell) {
            _shell = _buildShell();
            _stack.addWidget(_shell);
        }
        dynamic_cast<ShellFrame&>(*_shell).setPage(page, _location);
        _stack.setCurrentWidget(_shell);
    } else {
        // A kept page is already on the stack and is not added twice.
        if (_stack.indexOf(page) < 0)
            _stack.addWidget(page);
        _stack.setCurrentWidget(page);
        dropShell();
    }
    // A kept page must not reach the deletion below.
    if (page == old)
        return;
    new FirstFieldFocus(page);
    // The old page may be the one whose button asked for this navigation.
    if (old)
        old->deleteLater();
}

void Router::dropShell() {
    if (!_shell)
        return;
    // removeWidget() only takes the shell off the stack, so it has to be deleted as well;
    // deleteLater() leaves an old page inside it valid until show() has finished.
    _stack.removeWidget(_shell);
    _shell->deleteLater();
    _shell = nullptr;
}
