/*
 * Builds the side menu once, in the constructor: the fixed controls at the top, a scrolling list
 * of entries, and a footer. Options and session are read while building and no method here
 * rebuilds the widgets, so a new location, fold state or storage mode shows only in a newly built
 * menu. Clicks on entries go through navigate, which combines the afterNavigation hook with the
 * navigation callback; the footer controls act on the session, the sidebar preference and the sync
 * controller directly.
 */
#include "app/shell/side_menu.h"

#include "app/shell/nav_items.h"
#include "app/shell/nav_tile.h"
#include "app/shell/rejected_records_dialog.h"
#include "app/shell/sync_badge.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/sync/sync_controller.h"
#include "core/ui_prefs/sidebar_collapsed.h"
#include "features/business_switcher/presentation/business_switcher.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/button_text.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const char* menuButtonStyle = "QPushButton { color: rgba(255,255,255,0.75); background: transparent; border: none;"
                              " border-radius: 10px; padding: 0 12px; font-size: 13px; font-weight: 600;"
                              " text-align: left; }"
                              "QPushButton:hover { background: rgba(255,255,255,0.06); color: white; }";

// With an empty text the button shows its icon alone, and the tip still names it as tooltip and
// accessible name. It has no parent until a layout of the menu takes it in.
QPushButton* menuButton(const QString& iconName, const QString& text, const QString& tip, int height) {
    auto* button = new QPushButton(icon(iconName, AppColors::withOpacity(Qt::white, 0.75), 20), asWritten(text));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFixedHeight(height);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(menuButtonStyle);
    return button;
}

// Marks where the settings entries begin: a thin line when folded, the word otherwise.
QWidget* settingsHeading(bool collapsed) {
    if (collapsed) {
        auto* line = new QFrame;
        line->setFixedHeight(1);
        line->setStyleSheet("background: rgba(255,255,255,0.12);");
        return line;
    }
    auto* heading = new QLabel("SETTINGS");
    QFont font = heading->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    heading->setFont(font);
    heading->setStyleSheet("color: rgba(255,255,255,0.38); background: transparent; padding: 10px 14px 4px 14px;");
    return heading;
}

} // namespace

SideMenu::SideMenu(AppContext& context, SidebarCollapsed& sidebar, Navigate go, QObject* frame,
                   SideMenuOptions options, QWidget* parent)
    : QFrame(parent), _context(context), _sidebar(sidebar), _go(std::move(go)), _options(std::move(options)) {
    // The #sideMenu selector below matches this name and keeps the dark background off the child
    // widgets.
    setObjectName("sideMenu");
    setAttribute(Qt::WA_StyledBackground);
    // A list that scrolls shows it with a plain, light handle on the dark menu.
    setStyleSheet("#sideMenu { background: #111827; } QScrollArea, QScrollArea > QWidget > QWidget"
                  " { background: transparent; }"
                  " QScrollBar:vertical { width: 8px; margin: 0; }"
                  " QScrollBar::handle:vertical { background: rgba(255,255,255,0.45); border-radius: 4px; }");
    auto* column = new QVBoxLayout(this);
    // These margins match the size hints of tiles and badge: expanded, 250 - 2 * 12 leaves 226;
    // folded, 72 - 2 * 8 leaves 56.
    const int side = _options.collapsed ? 8 : 12;
    column->setContentsMargins(side, 10, side, 8);
    column->setSpacing(4);

    if (_options.tablet) {
        QPushButton* open = menuButton("menu", QString(), "Open menu", 44);
        connect(open, &QPushButton::clicked, this, &SideMenu::openDrawer);
        column->addWidget(open);
    }
    column->addWidget(new BusinessSwitcher(context, _go, frame, _options.collapsed, _options.afterNavigation));

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is no Tab stop of its own: Tab goes from entry to entry.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* entries = new QWidget;
    auto* list = new QVBoxLayout(entries);
    // The entries paint their own gap above and below.
    list->setContentsMargins(0, 2, 0, 2);
    list->setSpacing(0);
    addEntries(list);
    // Keeps the entries at the top when the view is taller than the list.
    list->addStretch(1);
    // The layout is already in place here, as QScrollArea requires; the scroll area then owns the
    // widget.
    scroll->setWidget(entries);
    // The stretch of 1 gives the list all spare height, so the footer stays at the bottom and a
    // short window makes the list scroll rather than the whole menu.
    column->addWidget(scroll, 1);
    addFooter(column);
}

void SideMenu::addEntries(QVBoxLayout* list) {
    const auto& items = NavItems::all();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Index 8 is the first settings entry, so the heading goes in just before its tile.
        if (i == NavItems::mainCount)
            list->addWidget(settingsHeading(_options.collapsed));
        const NavItem& item = items[i];
        auto* tile = new NavTile(item, NavItems::isSelected(item.route, _options.location), _options.collapsed);
        // The click handler keeps its own copy of the route, as it runs long after this loop.
        const QString route = item.route;
        connect(tile, &NavTile::clicked, this, [this, route] { navigate(route); });
        list->addWidget(tile);
    }
}

void SideMenu::addFooter(QVBoxLayout* column) {
    const auto& session = _context.session().value();
    // Without a session the mode is empty. That compares unequal to online, so the badge is
    // disabled and no sign-out button appears.
    const std::optional<StorageMode> mode = session ? session->mode : std::nullopt;
    const bool online = mode == StorageMode::online;
    auto* badge = new SyncBadge(SyncState::of(mode, _context.syncController().status()), online, _options.collapsed);
    // The task is not awaited: QCoro starts it at once and lets it run on after the handler
    // returns, for as long as a dialog is open.
    connect(badge, &SyncBadge::clicked, this, [this, badge] { tapSyncIndicator(_context, badge); });
    column->addWidget(badge);

    if (_options.canFold) {
        QPushButton* fold = _options.collapsed ? menuButton("keyboard_double_arrow_right", QString(), "Expand menu", 40)
                                               : menuButton("keyboard_double_arrow_left", "Fold menu", "Fold menu", 40);
        // Only the shared preference is toggled; this menu's own collapsed option stays as it was
        // built.
        connect(fold, &QPushButton::clicked, this, [this] { _sidebar.toggle(); });
        column->addWidget(fold);
    }
    if (online) {
        QPushButton* signOut = menuButton("logout", _options.collapsed ? QString() : QString("Sign out"), "Sign out", 40);
        connect(signOut, &QPushButton::clicked, this, [this] {
            // Runs before the logout and only for an expanded menu, whereas navigate calls the
            // hook in both forms.
            if (_options.afterNavigation && !_options.collapsed)
                _options.afterNavigation();
            _context.session().logout();
        });
        column->addWidget(signOut);
    }
}

// The hook runs before the navigation callback, whatever its name suggests. It is optional, and
// calling an empty std::function would throw, hence the check.
void SideMenu::navigate(const QString& route) {
    if (_options.afterNavigation)
        _options.afterNavigation();
    _go(route);
}
