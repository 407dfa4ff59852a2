#pragma once

#include "app/shell/side_menu.h"
#include "routing/route.h"
#include "shared/widgets/toast.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class AppContext;
class QHBoxLayout;
class QVBoxLayout;
class SidebarCollapsed;
class StagedRestoreBanner;

// The frame around every page of the open books: the side menu (or, on a phone, an
// application bar with a drawer), the test-company banner, the banner of a staged
// restore and the page itself. It
// keeps no state of its own and redraws its menu whenever what it shows changes.
class AppShell : public QWidget, public ShellFrame {
    Q_OBJECT
public:
    using Navigate = std::function<void(const QString&)>;
    enum class Form { phone, tablet, desktop };

    AppShell(AppContext& context, SidebarCollapsed& sidebar, Navigate go, QWidget* parent = nullptr);

    static Form formFor(int width);

    void setPage(QWidget* page, const RouteLocation& location) override;
    QWidget* page() const { return _page; }
    Form form() const { return _form; }
    SideMenu* menu() const { return _menu; }
    SideMenu* drawer() const { return _drawerMenu; }
    QWidget* appBar() const { return _appBar; }
    bool showsTestBanner() const;
    StagedRestoreBanner* stagedRestoreBanner() const { return _staged; }
    // The notice of records replaced by newer versions from another device, while it shows.
    Toast* replacedNotice() const { return _replacedNotice ? _replacedNotice->findChild<Toast*>() : nullptr; }

    void openDrawer();
    void closeDrawer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void rebuildMenu();
    void rebuildAppBar();
    void showSyncState();
    void placeBanner();
    void showReplaced(const std::vector<std::string>& labels);
    int pageMargin() const;
    QString menuLocation() const;

    AppContext& _context;
    SidebarCollapsed& _sidebar;
    Navigate _go;
    Form _form = Form::desktop;
    QString _path = "/";
    QHBoxLayout* _row;
    QVBoxLayout* _content;
    QVBoxLayout* _pageHolder;
    QPointer<SideMenu> _menu;
    QPointer<QWidget> _appBar;
    QPointer<QWidget> _banner;
    QPointer<QWidget> _replacedNotice;
    StagedRestoreBanner* _staged;
    QPointer<QWidget> _drawer;
    QPointer<SideMenu> _drawerMenu;
    QPointer<QWidget> _page;
};
