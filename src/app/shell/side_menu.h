#pragma once

#include <QFrame>
#include <QString>

#include <functional>

class AppContext;
class SidebarCollapsed;

// How one side menu is drawn: where the user is and which form of the menu it is.
struct SideMenuOptions {
    QString location;
    bool collapsed = false;
    bool canFold = false;
    // Offers the button that opens the full menu as a drawer.
    bool tablet = false;
    std::function<void()> afterNavigation;
};

// The dark menu of the shell: the business switcher, the main and settings entries,
// the sync indicator, the fold toggle and, online, the sign-out control.
class SideMenu : public QFrame {
    Q_OBJECT
public:
    using Navigate = std::function<void(const QString&)>;

    SideMenu(AppContext& context, SidebarCollapsed& sidebar, Navigate go, QObject* frame, SideMenuOptions options,
             QWidget* parent = nullptr);

    static constexpr int collapsedWidth = 72;
    static constexpr int expandedWidth = 250;

signals:
    void openDrawer();

private:
    void addEntries(class QVBoxLayout* list);
    void addFooter(class QVBoxLayout* column);
    void navigate(const QString& route);

    AppContext& _context;
    SidebarCollapsed& _sidebar;
    Navigate _go;
    SideMenuOptions _options;
};
