/*
 * Matches a path against a route pattern segment by segment and collects the named parts.
 */
#include "routing/route.h"

std::optional<QString> RouteMatch::param(const QString& name) const {
    const auto found = params.constFind(name);
    if (found == params.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QHash<QString, QString>> Route::match(const QString& path) const {
    const QStringList wanted = pattern.split('/', Qt::SkipEmptyParts);
    const QStringList given = path.split('/', Qt::SkipEmptyParts);
    // Empty parts are skipped, so "/sales/" splits like "/sales" and has to be refused separately;
    // "/" gives no segments and fits the pattern "/".
    if (wanted.size() != given.size() || (path.endsWith('/') && path != "/"))
        return std::nullopt;
    QHash<QString, QString> params;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (wanted[i].startsWith(':'))
            params.insert(wanted[i].mid(1), given[i]);
        else if (wanted[i] != given[i])
            return std::nullopt;
    }
    return params;
}
