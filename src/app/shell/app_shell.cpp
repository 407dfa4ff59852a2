#include "app/shell/app_shell.h"

#include "app/shell/biz_avatar.h"
#include "app/shell/rejected_records_dialog.h"
#include "app/shell/replaced_notice.h"
#include "app/shell/side_menu.h"
#include "app/shell/staged_restore_banner.h"
#include "app/shell/sync_badge.h"
#include "app/shell/test_banner.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/sync/sync_controller.h"
#include "core/ui_prefs/sidebar_collapsed.h"
#include "shared/menu_place.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/keyboard_conventions.h"
#include "shared/widgets/tab_order.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

constexpr int drawerWidth = 290;

// The dimmed cover of the window that holds the drawer. While it shows, the keyboard
// stays in the drawer as in a dialog: Tab goes round its controls, Escape dismisses it.
class Scrim : public QWidget {
public:
    Scrim(QWidget* parent, std::function<void()> dismiss) : QWidget(parent), _dismiss(std::move(dismiss)) {
        setObjectName("scrim");
        setAttribute(Qt::WA_StyledBackground);
        // Only the scrim is dimmed: the drawer's menus and popups keep the theme's surface.
        setStyleSheet("#scrim { background: rgba(15, 23, 42, 0.45); }");
        KeyboardConventions::markAsAnsweringEscape(this);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { _dismiss(); }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            _dismiss();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    bool focusNextPrevChild(bool next) override {
        const std::vector<QWidget*> stops = usableTabStops(this);
        if (stops.empty())
            return true;
        const auto at = std::find(stops.begin(), stops.end(), window()->focusWidget());
        const auto count = static_cast<std::ptrdiff_t>(stops.size());
        const std::ptrdiff_t from = at == stops.end() ? (next ? -1 : count) : at - stops.begin();
        stops[static_cast<std::size_t>((from + (next ? 1 : -1) + count) % count)]->setFocus(
            next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    std::function<void()> _dismiss;
};

// A part of the window that goes (a page, a menu, the drawer) takes the focus it holds
// along, rather than letting it fall to whatever comes next in the window.
void dropFocusWithin(const QWidget* part) {
    if (QWidget* focused = part->window()->focusWidget(); focused && part->isAncestorOf(focused))
        focused->clearFocus();
}

} // namespace

AppShell::AppShell(AppContext& context, SidebarCollapsed& sidebar, Navigate go, QWidget* parent)
    : QWidget(parent), _context(context), _sidebar(sidebar), _go(std::move(go)) {
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    _content = new QVBoxLayout;
    _content->setContentsMargins(0, 0, 0, 0);
    _content->setSpacing(0);
    _pageHolder = new QVBoxLayout;
    _staged = new StagedRestoreBanner(context, this);
    _content->addWidget(_staged);
    _content->addLayout(_pageHolder, 1);
    _row->addLayout(_content, 1);

    connect(&context.session(), &SessionController::changed, this, &AppShell::rebuild);
    connect(&context.registry(), &RegistryController::changed, this, &AppShell::rebuild);
    connect(&context.syncController(), &SyncController::statusChanged, this, &AppShell::showSyncState);
    connect(&context.syncController(), &SyncController::recordsReplaced, this, &AppShell::showReplaced);
    connect(&sidebar, &SidebarCollapsed::changed, this, &AppShell::rebuildMenu);
    _form = formFor(width());
    rebuild();
}

AppShell::Form AppShell::formFor(int width) {
    if (width < 600)
        return Form::phone;
    return width < 900 ? Form::tablet : Form::desktop;
}

void AppShell::setPage(QWidget* page, const RouteLocation& location) {
    _path = location.path;
    if (page != _page) {
        // The router deletes the old page once the current event is done with it.
        if (_page) {
            dropFocusWithin(_page);
            _pageHolder->removeWidget(_page);
            _page->removeEventFilter(this);
            _page->hide();
        }
        _page = page;
        _page->installEventFilter(this);
        KeyboardConventions::markAsTabStart(page);
        _pageHolder->addWidget(page);
    }
    const int margin = pageMargin();
    _pageHolder->setContentsMargins(margin, margin, margin, margin);
    closeDrawer();
    // An entry chosen from the keyboard hands it to the new page: its first field, or
    // the first Tab into it.
    if (_menu)
        dropFocusWithin(_menu);
    rebuildMenu();
}

bool AppShell::showsTestBanner() const { return _banner != nullptr; }

// A page that learns where it belongs once its data is read says so late.
bool AppShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _page && event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == menuPlaceProperty)
        rebuildMenu();
    return QWidget::eventFilter(watched, event);
}

QString AppShell::menuLocation() const {
    return menuPlace(_page, _path);
}

int AppShell::pageMargin() const {
    switch (_form) {
    case Form::phone:
        return 14;
    case Form::tablet:
        return 20;
    case Form::desktop:
        return 28;
    }
    return 28;
}

void AppShell::rebuild() {
    placeBanner();
    rebuildAppBar();
    rebuildMenu();
    const int margin = pageMargin();
    _pageHolder->setContentsMargins(margin, margin, margin, margin);
    _staged->setMargin(margin);
}

void AppShell::placeBanner() {
    const bool test = _context.registry().state().active().isTest();
    if (test && !_banner) {
        _banner = new TestBanner;
        _content->insertWidget(_appBar ? 1 : 0, _banner);
    } else if (!test && _banner) {
        _banner->deleteLater();
        _banner = nullptr;
    }
}

// Above the page, not among the passing messages: it stays until the user closes it,
// so a message that follows cannot take it away unread.
void AppShell::showReplaced(const std::vector<std::string>& labels) {
    if (_replacedNotice)
        _replacedNotice->deleteLater();
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    const int margin = pageMargin();
    row->setContentsMargins(margin, margin, margin, 0);
    auto* notice = new Toast(ReplacedNotice::text(labels), AppColors::ink, QString(), true);
    row->addWidget(notice);
    connect(notice, &Toast::closeRequested, this, [this, holder, labels] {
        holder->hide();
        holder->deleteLater();
        _replacedNotice = nullptr;
        _context.syncController().replacedSeen(labels);
    });
    _content->insertWidget(_content->count() - 1, holder);
    _replacedNotice = holder;
}

void AppShell::rebuildMenu() {
    // The keyboard stays where it was: the control at its place in the new menu takes it.
    std::optional<std::size_t> focusedStop;
    if (_menu) {
        const std::vector<QWidget*> stops = usableTabStops(_menu);
        if (const auto at = std::find(stops.begin(), stops.end(), window()->focusWidget()); at != stops.end())
            focusedStop = static_cast<std::size_t>(at - stops.begin());
    }
    // The old menu may be running the click that led here: it goes once that returns.
    if (_menu) {
        _menu->hide();
        _menu->deleteLater();
        _menu = nullptr;
    }
    if (_form != Form::phone) {
        const bool tablet = _form == Form::tablet;
        SideMenuOptions options{.location = menuLocation(),
                                .collapsed = tablet || _sidebar.value(),
                                .canFold = !tablet,
                                .tablet = tablet};
        _menu = new SideMenu(_context, _sidebar, _go, this, options);
        _menu->setFixedWidth(options.collapsed ? SideMenu::collapsedWidth : SideMenu::expandedWidth);
        connect(_menu, &SideMenu::openDrawer, this, &AppShell::openDrawer);
        _row->insertWidget(0, _menu);
        _menu->show(); // at once, so that it can take the focus
        if (const std::vector<QWidget*> stops = usableTabStops(_menu); focusedStop && *focusedStop < stops.size())
            stops[*focusedStop]->setFocus(Qt::TabFocusReason);
    }
}

// Every indicator shows the new state in place: rebuilding the menu at each sync would
// take the focus, the scroll and an open tooltip away from whoever is at it.
void AppShell::showSyncState() {
    const auto& session = _context.session().value();
    const SyncState state = SyncState::of(session ? session->mode : std::nullopt, _context.syncController().status());
    for (SyncBadge* badge : findChildren<SyncBadge*>())
        badge->setState(state);
    for (SyncDot* dot : findChildren<SyncDot*>())
        dot->setState(state);
}

void AppShell::rebuildAppBar() {
    const bool wanted = _form == Form::phone;
    if (_appBar) {
        _appBar->deleteLater();
        _appBar = nullptr;
    }
    if (!wanted)
        return;
    auto* bar = new QWidget;
    bar->setObjectName("appBar");
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet("#appBar { background: #111827; }");
    bar->setFixedHeight(56);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(10);
    auto* menuButton = new QPushButton(icon("menu", Qt::white, 24), QString());
    menuButton->setProperty("kind", "icon");
    menuButton->setToolTip("Open menu");
    connect(menuButton, &QPushButton::clicked, this, &AppShell::openDrawer);
    layout->addWidget(menuButton);
    const auto& session = _context.session().value();
    const bool hasProfile = session && session->profile;
    layout->addWidget(new BizAvatar(hasProfile ? session->profile->logoPath : std::nullopt, 30));
    auto* name = new ElidedLabel(hasProfile && !session->profile->name.empty()
                                ? QString::fromStdString(session->profile->name)
                                : QString("Quillmere"));
    name->setStyleSheet("color: white; font-size: 16px; font-weight: 700; background: transparent;");
    // The name the user gave may be longer than any bar: it is free text, cut with "…".
    name->setProperty("freeText", true);
    layout->addWidget(name, 1);
    const std::optional<StorageMode> mode = session ? session->mode : std::nullopt;
    auto* dot = new SyncDot(SyncState::of(mode, _context.syncController().status()), mode == StorageMode::online);
    connect(dot, &SyncDot::clicked, this, [this, dot] { tapSyncIndicator(_context, dot); });
    layout->addWidget(dot);
    _appBar = bar;
    _content->insertWidget(0, bar);
}

void AppShell::openDrawer() {
    closeDrawer();
    QWidget* opener = window()->focusWidget();
    auto* drawer = new Scrim(this, [this, opener = QPointer<QWidget>(opener)] {
        closeDrawer();
        // Dismissed, the drawer hands the keyboard back to what opened it.
        if (opener && opener->isVisible())
            opener->setFocus(Qt::PopupFocusReason);
    });
    drawer->setGeometry(rect());
    SideMenuOptions options{.location = menuLocation(), .afterNavigation = [this] { closeDrawer(); }};
    _drawerMenu = new SideMenu(_context, _sidebar, _go, this, options, drawer);
    _drawerMenu->setGeometry(0, 0, drawerWidth, height());
    _drawer = drawer;
    drawer->show();
    drawer->raise();
    focusFirstStop(_drawerMenu);
}

void AppShell::closeDrawer() {
    if (!_drawer)
        return;
    dropFocusWithin(_drawer);
    _drawer->hide();
    _drawer->deleteLater();
    _drawer = nullptr;
    _drawerMenu = nullptr;
}

void AppShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const Form form = formFor(event->size().width());
    if (_drawer) {
        _drawer->setGeometry(rect());
        _drawerMenu->setGeometry(0, 0, drawerWidth, height());
    }
    if (form == _form)
        return;
    _form = form;
    if (_form == Form::desktop)
        closeDrawer();
    rebuild();
}
