#pragma once

#include <QColor>
#include <QString>

#include <vector>

// One entry of the side menu.
struct NavItem {
    QString label;
    QString icon;
    QColor colour;
    QString route;
};

class NavItems {
public:
    static constexpr int mainCount = 8;

    // The eight main entries, then the four settings entries.
    static const std::vector<NavItem>& all();
    // The dashboard only at "/" itself; another entry at its route or below it.
    static bool isSelected(const QString& route, const QString& location);
};
