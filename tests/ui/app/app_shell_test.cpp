/*
 * Runs the real shell widgets in a window against an application context and a test server, and
 * checks what the user sees at phone, tablet and desktop widths. A test first starts the context
 * with its businesses, then has the fixture build a shell of a chosen width, acts through clicks
 * or keys, and lets the events settle before it reads the widgets. Navigation ends in a list of
 * recorded paths instead of a router. Tests of sync first script the server's answers or leave it
 * without them, and two tests at SyncBadgeTest use the indicators alone, with no context behind
 * them.
 */
#include "app/shell/app_shell.h"
#include "app/shell/nav_tile.h"
#include "app/shell/rejected_records_dialog.h"
#include "app/shell/side_menu.h"
#include "app/shell/staged_restore_banner.h"
#include "app/shell/sync_badge.h"
#include "app/shell/test_banner.h"
#include "core/database/db_location.h"
#include "core/database/staged_restore.h"
#include "core/platform/app_files.h"
#include "core/sync/replaced_records.h"
#include "features/backup/domain/restore_text.h"
#include "core/ui_prefs/sidebar_collapsed.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/toast_area.h"
#include "features/business_switcher/presentation/business_switcher.h"
#include "shared/menu_place.h"
#include "shared/widgets/elided_label.h"
#include "support/app_context_fixture.h"
#include "shared/widgets/keyboard_conventions.h"
#include "support/keyboard.h"
#include "support/sync_verdicts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Holds one shell at a time over the context of AppContextFixture. A test calls start() before
// shell(), because the shell is built on that context.
class AppShellTest : public AppContextFixture {
protected:
    // Builds a shown shell 800 high, with a sales document as its page. A second call in the same
    // test destroys the earlier shell, so references and widget pointers taken from it must not be
    // used afterwards.
    AppShell& shell(int width) {
        sidebar = std::make_unique<SidebarCollapsed>(folder());
        // The callback only records the path. The page therefore stays as it is after a menu
        // click, and a test that needs another page calls setPage itself.
        frame = std::make_unique<AppShell>(*context, *sidebar, [this](const QString& path) { visited << path; });
        frame->resize(width, 800);
        frame->setPage(new QLabel("page"), RouteLocation::parse("/sales/doc/1"));
        frame->show();
        settle();
        return *frame;
    }

    // Finds a button by its exact tooltip, since the folded menu's buttons are told apart that
    // way. Null means there is none, and tests use that result to prove that a button is absent.
    static QPushButton* button(QWidget* in, const QString& tip) {
        for (auto* b : in->findChildren<QPushButton*>()) {
            if (b->toolTip() == tip)
                return b;
        }
        return nullptr;
    }

    // Gathers the labels of all lit entries instead of stopping at the first, so a comparison with
    // a list of one also fails when a second entry is lit by mistake.
    static QStringList selectedEntries(const AppShell& shell) {
        QStringList selected;
        for (auto* tile : shell.menu()->findChildren<NavTile*>()) {
            if (tile->isSelected())
                selected << tile->item().label;
        }
        return selected;
    }

    // Declared before the frame that is built on it: members are destroyed in reverse order, so at
    // the end of a test the frame goes first.
    std::unique_ptr<SidebarCollapsed> sidebar;
    std::unique_ptr<AppShell> frame;
    // Paths the shell asked to open, in the order it asked. Comparing the whole list also catches
    // a path that was asked for twice.
    QStringList visited;
};

TEST_F(AppShellTest, TabletMenuIsFoldedWithTheDrawerButtonAndDesktopCanFold) {
    start({entry("a", "Shop")}, "a");
    // 899 and 900 are the two sides of the border: one pixel less than 900 is still the tablet
    // form, and the resize below crosses it on the same shell.
    AppShell& tablet = shell(899);
    ASSERT_NE(tablet.menu(), nullptr);
    EXPECT_EQ(tablet.menu()->width(), SideMenu::collapsedWidth);
    EXPECT_NE(button(tablet.menu(), "Open menu"), nullptr);
    EXPECT_EQ(button(tablet.menu(), "Fold menu"), nullptr);
    EXPECT_EQ(button(tablet.menu(), "Expand menu"), nullptr);

    tablet.resize(900, 800);
    settle();
    EXPECT_EQ(tablet.form(), AppShell::Form::desktop);
    EXPECT_EQ(tablet.menu()->width(), SideMenu::expandedWidth);
    EXPECT_EQ(button(tablet.menu(), "Open menu"), nullptr);
    QPushButton* fold = button(tablet.menu(), "Fold menu");
    ASSERT_NE(fold, nullptr);
    fold->click();
    settle();
    // The click must reach the stored preference as well as the width, because the preference is
    // what the shell is built with.
    EXPECT_TRUE(sidebar->value());
    EXPECT_EQ(tablet.menu()->width(), SideMenu::collapsedWidth);
    EXPECT_NE(button(tablet.menu(), "Expand menu"), nullptr);
}

// Every entry of the menu stands in view, or its list shows its scroll bar.
void expectEveryEntryReachable(const SideMenu& menu) {
    // Needs a menu that has a scroll area. The ASSERT leaves only this helper when there is none;
    // the calling test runs on.
    auto* scroll = menu.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    if (scroll->verticalScrollBar()->isVisible())
        return;
    for (const NavTile* tile : menu.findChildren<NavTile*>()) {
        // The tile's rectangle is moved into the viewport's coordinates, so a partly cut entry
        // fails too: in a viewport 500 high, a tile 40 high at y 480 ends at 520 and is not
        // contained.
        const QRect seen(tile->mapTo(scroll->viewport(), QPoint()), tile->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(seen)) << tile->item().label.toStdString();
    }
}

TEST_F(AppShellTest, AShortTabletMenuShowsThatItScrolls) {
    start({entry("a", "Shop")}, "a");
    AppShell& tablet = shell(800);
    tablet.resize(800, 360);
    settle();
    auto* scroll = tablet.menu()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Guards the test itself: if the list fitted into the lowered window, a visible scroll bar
    // would prove nothing about short menus.
    ASSERT_LT(scroll->viewport()->height(), scroll->widget()->sizeHint().height()); // it does scroll
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
}

TEST_F(AppShellTest, AtTheSmallestDesktopWindowEveryEntryOfTheMenuIsInView) {
    start({entry("a", "Shop")}, "a");
    AppShell& desktop = shell(1100);
    for (const bool folded : {false, true}) {
        SCOPED_TRACE(folded);
        // Toggles only when the state differs, so each pass runs in the state it is traced under,
        // whatever the preference was before.
        if (sidebar->value() != folded)
            sidebar->toggle();
        // The shell comes up 800 high, so the height under test is set here, and again in each
        // pass.
        desktop.resize(1100, 700);
        settle();
        ASSERT_NE(desktop.menu(), nullptr);
        const auto* scroll = desktop.menu()->findChild<QScrollArea*>();
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << scroll->verticalScrollBar()->maximum();
        // With the scroll bar hidden, the helper does not return early and goes on to measure each
        // entry.
        expectEveryEntryReachable(*desktop.menu());
    }
}

// The list of entries is no Tab stop of its own, and an entry that Tab or Shift+Tab
// reaches stands in view, even in a menu too short for its list.
TEST_F(AppShellTest, TabWalksTheMenuEntryByEntryAndShowsEachOne) {
    start({entry("a", "Shop")}, "a");
    // The first size gives the list plenty of room, the second is a tablet window too low for it,
    // where focus has to scroll an entry into view.
    for (const QSize size : {QSize(1200, 800), QSize(800, 360)}) {
        SCOPED_TRACE(size.height());
        AppShell& frame = shell(size.width());
        frame.resize(size);
        // Keyboard focus belongs to the active window, so the shell is activated before the first
        // key is sent.
        keyboard::activate(&frame);
        settle();
        SideMenu* menu = frame.menu();
        const auto* scroll = menu->findChild<QScrollArea*>();
        const int entries = static_cast<int>(menu->findChildren<NavTile*>().size());
        // Starts from a known control of the menu. The Shift+Tab pass is not reset: it sets out
        // from wherever the Tab pass ended.
        menu->findChild<BusinessSwitcher*>()->setFocus(Qt::TabFocusReason);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            // A set, because the walk may come round to the same entry again. Its size then counts
            // different entries and can be compared with the number of tiles.
            QSet<QWidget*> reached;
            // Twice as many presses as entries leaves room for the other controls on the way. With
            // 10 entries, 20 presses may include up to 10 stops that are not entries.
            for (int presses = 0; presses < 2 * entries; ++presses) {
                keyboard::press(key);
                QWidget* focused = keyboard::focused();
                ASSERT_EQ(qobject_cast<QAbstractScrollArea*>(focused), nullptr) << presses;
                if (auto* tile = qobject_cast<NavTile*>(focused)) {
                    reached.insert(tile);
                    const QRect seen(tile->mapTo(scroll->viewport(), QPoint()), tile->size());
                    EXPECT_TRUE(scroll->viewport()->rect().contains(seen)) << tile->item().label.toStdString();
                }
            }
            EXPECT_EQ(reached.size(), entries);
        }
    }
}

TEST_F(AppShellTest, PhoneHasAnAppBarAndTheDrawerHoldsTheFullMenu) {
    start({entry("a", "Shop")}, "a");
    AppShell& phone = shell(599);
    // In the phone form there is no standing menu at all, so menu() is null and the entries are
    // looked up in the drawer instead.
    EXPECT_EQ(phone.menu(), nullptr);
    ASSERT_NE(phone.appBar(), nullptr);
    phone.openDrawer();
    ASSERT_NE(phone.drawer(), nullptr);
    EXPECT_EQ(button(phone.drawer(), "Fold menu"), nullptr);
    EXPECT_EQ(button(phone.drawer(), "Open menu"), nullptr);

    // A menu entry closes the drawer and goes to its page.
    for (auto* tile : phone.drawer()->findChildren<NavTile*>()) {
        if (tile->item().label == "Reports")
            tile->click();
    }
    settle();
    EXPECT_EQ(visited, QStringList{"/reports"});
    EXPECT_EQ(phone.drawer(), nullptr);
}

// Opened from the keyboard, the drawer takes the keyboard as a dialog does: Tab goes round
// its own controls, never to the page it covers, and Escape dismisses it (not going back
// on the page below) and hands the focus back to the button that opened it.
TEST_F(AppShellTest, TheDrawerKeepsTheKeyboardUntilEscapeDismissesIt) {
    start({entry("a", "Shop")}, "a");
    AppShell& phone = shell(390);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* back = new QPushButton("Back");
    // Marks the button as the page's back arrow, so that an Escape which got past the drawer would
    // show up in the counter.
    KeyboardConventions::markAsBackArrow(back);
    int wentBack = 0;
    QObject::connect(back, &QPushButton::clicked, [&wentBack] { ++wentBack; });
    column->addWidget(back);
    column->addWidget(new QLineEdit);
    phone.setPage(page, RouteLocation::parse("/sales/doc/1"));
    keyboard::activate(&phone);
    settle();
    QPushButton* opener = button(phone.appBar(), "Open menu");
    ASSERT_NE(opener, nullptr);
    // Focus is put on the opener first, both so that Space presses it and so that there is a place
    // for the focus to return to.
    opener->setFocus(Qt::TabFocusReason);

    keyboard::press(Qt::Key_Space);
    settle();
    ASSERT_NE(phone.drawer(), nullptr);
    QWidget* drawer = phone.drawer();
    ASSERT_TRUE(drawer->isAncestorOf(keyboard::focused()));
    // Counts all widgets inside the drawer, not only those that take focus. That is an upper bound
    // for its Tab stops, so this many presses go round at least once in each direction.
    const int stops = static_cast<int>(drawer->findChildren<QWidget*>().size());
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab})
        for (int presses = 0; presses < stops; ++presses) {
            keyboard::press(key);
            // Checked after every press, since a focus that slips to the page and comes back would
            // be missed by a check at the end.
            ASSERT_TRUE(drawer->isAncestorOf(keyboard::focused())) << presses;
        }

    keyboard::press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(phone.drawer(), nullptr);
    EXPECT_EQ(wentBack, 0);
    // Compares the very widget, so focus on some other button of the bar is not enough.
    EXPECT_EQ(keyboard::focused(), opener);
}

// A sync changes the indicators in place: the menu entry the keyboard is at keeps the
// focus, and the phone's bar shows the new state too.
TEST_F(AppShellTest, ASyncShowsItsStateWithoutTakingTheFocusFromTheMenu) {
    AppContext& ctx = start({entry("a", "Shop", "online")}, "a");
    ctx.tokenStore().save("access", "refresh");
    awaitTask(session().chooseMode(StorageMode::online));
    // No sync answers have been set up yet, so the first run ends in an error. Waiting for it
    // keeps that run from overlapping with the one started below.
    ASSERT_TRUE(waitUntil([&] { return ctx.syncController().status().error.has_value(); }));
    const QString offline = "Offline - changes saved locally";

    AppShell& desktop = shell(1200);
    keyboard::activate(&desktop);
    NavTile* reports = nullptr;
    for (auto* tile : desktop.menu()->findChildren<NavTile*>())
        if (tile->item().label == "Reports")
            reports = tile;
    ASSERT_NE(reports, nullptr);
    reports->setFocus(Qt::TabFocusReason);
    // Gives the badge a waiting change to count, so the run has a new state to show and not merely
    // the old one again.
    ctx.localStore().save("contacts", {{"name", "Waiting"}});
    awaitTask(ctx.syncController().syncNow());
    settle();
    // The pointer was taken before the run. Equality shows that the same tile still has the focus;
    // a menu built anew with a similar tile focused would fail.
    EXPECT_EQ(keyboard::focused(), reports);
    auto* badge = desktop.menu()->findChild<SyncBadge*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->state().text, offline);
    EXPECT_EQ(badge->state().count, ctx.localStore().pendingCount());

    AppShell& phone = shell(390);
    // The dot is fetched while the state is still offline and read after the next run, which shows
    // that this same widget was updated.
    auto* dot = phone.appBar()->findChild<SyncDot*>();
    ASSERT_NE(dot, nullptr);
    serveEmptySync();
    awaitTask(ctx.syncController().syncNow());
    settle();
    EXPECT_NE(dot->state().text, offline);
    // The expected text comes from the controller's status through SyncState::of, so the test
    // follows the wording. The check before it makes sure that the text has really changed.
    EXPECT_EQ(dot->state().text, SyncState::of(StorageMode::online, ctx.syncController().status()).text);
}

// Folding the menu from the keyboard builds it again: the focus goes on to the button at
// the same place, so Space folds and unfolds it in turn.
TEST_F(AppShellTest, FoldingTheMenuFromTheKeyboardKeepsTheFocusOnItsButton) {
    start({entry("a", "Shop")}, "a");
    AppShell& desktop = shell(1200);
    keyboard::activate(&desktop);
    QPushButton* fold = button(desktop.menu(), "Fold menu");
    ASSERT_NE(fold, nullptr);
    fold->setFocus(Qt::TabFocusReason);
    // Each pass names the button expected after the press: Space on "Fold menu" leads to "Expand
    // menu", and the next Space leads back. Focus is not set again in between, so the second pass
    // works only if the first kept it.
    for (const char* next : {"Expand menu", "Fold menu"}) {
        keyboard::press(Qt::Key_Space);
        settle();
        QWidget* focused = keyboard::focused();
        ASSERT_NE(focused, nullptr) << next;
        EXPECT_TRUE(desktop.menu()->isAncestorOf(focused)) << next;
        // The button is looked up afresh, because folding builds the menu again and the pointer
        // from before is no longer the one on screen.
        EXPECT_EQ(focused, button(desktop.menu(), next));
    }
}

TEST_F(AppShellTest, MenuSelectsTheEntryOfTheLocation) {
    start({entry("a", "Shop")}, "a");
    AppShell& desktop = shell(1200);
    QStringList selected;
    for (auto* tile : desktop.menu()->findChildren<NavTile*>()) {
        if (tile->isSelected())
            selected << tile->item().label;
    }
    // The location is the sales document that shell() sets, so an entry must also light for paths
    // below its own.
    EXPECT_EQ(selected, QStringList{"Sales"});
}

TEST_F(AppShellTest, APageThatBelongsElsewhereLightsItsOwnEntryEvenWhenItSaysSoLate) {
    start({entry("a", "Shop")}, "a");
    AppShell& desktop = shell(1200);
    auto* bill = new QLabel("bill");
    desktop.setPage(bill, RouteLocation::parse("/sales/doc/2"));
    settle();
    EXPECT_EQ(selectedEntries(desktop), QStringList{"Sales"});
    // The location stays a sales path throughout. Only the place set on the page widget changes,
    // and it has to win over the path without another setPage.
    setMenuPlace(bill, "/purchases"); // once its document has been read
    settle();
    EXPECT_EQ(selectedEntries(desktop), QStringList{"Purchases"});
}

TEST_F(AppShellTest, BusinessOnThisComputerShowsNoSignOutAndAnUntappableIndicator) {
    start({entry("a", "Shop", "offline")}, "a");
    AppShell& desktop = shell(1200);
    auto* badge = desktop.menu()->findChild<SyncBadge*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->state().text, "Saved on this computer");
    // The indicator still shows its text but is disabled, as books kept on this computer have
    // nothing to sync with.
    EXPECT_FALSE(badge->isEnabled());
    EXPECT_EQ(button(desktop.menu(), "Sign out"), nullptr);
    EXPECT_FALSE(desktop.showsTestBanner());
}

TEST_F(AppShellTest, TestCompanyShowsTheBannerAndTestInTheSwitcher) {
    start({entry("a", "Shop").copyWith({.isTest = true})}, "a");
    AppShell& desktop = shell(1200);
    EXPECT_TRUE(desktop.showsTestBanner());
    auto* banner = desktop.findChild<TestBanner*>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->text(), "TEST COMPANY  -  practice data only. Nothing in here is real.");
    auto* switcher = desktop.menu()->findChild<BusinessSwitcher*>();
    ASSERT_NE(switcher, nullptr);
    EXPECT_EQ(switcher->subtitle(), "Test");
}

TEST_F(AppShellTest, SwitcherMenuListsEveryBusinessAndTheWayToManageThem) {
    // The second business is given no name, which is why the list below shows it as "New
    // business".
    start({entry("a", "Shop"), entry("b")}, "a");
    AppShell& desktop = shell(1200);
    auto* switcher = desktop.menu()->findChild<BusinessSwitcher*>();
    QMenu* menu = switcher->buildMenu();
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    EXPECT_EQ(texts, (QStringList{"Shop", "New business", "Manage businesses..."}));
    // Relies on the management entry being the last action; the comparison of the texts has just
    // confirmed that order.
    menu->actions().last()->trigger();
    EXPECT_EQ(visited, QStringList{"/settings/businesses"});
    // The menu was built directly and not popped up, so the test disposes of it itself.
    delete menu;
}

// The businesses are rows of their own drawing: the one the arrows are on is shaded.
TEST_F(AppShellTest, TheSwitcherMenuShadesTheRowTheArrowsAreOn) {
    start({entry("a", "Shop"), entry("b", "Beta")}, "a");
    AppShell& desktop = shell(1200);
    QApplication::setActiveWindow(&desktop);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&desktop));
    auto* switcher = desktop.menu()->findChild<BusinessSwitcher*>();
    switcher->setFocus(Qt::TabFocusReason);
    QTest::keyClick(switcher, Qt::Key_Space);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // Reads one pixel near the left edge at half height and compares it with the tint. The cast
    // holds only for the business rows, here index 0 for Shop and 1 for Beta, so other indexes
    // must not be passed.
    auto shaded = [&](int index) {
        QWidget* row = static_cast<QWidgetAction*>(menu->actions()[index])->defaultWidget();
        return row->grab().toImage().pixelColor(4, row->height() / 2) == AppColors::indigoTint;
    };
    // Opening the menu shades nothing yet; the first Down goes to the first row and does not skip
    // to the second.
    EXPECT_FALSE(shaded(0));
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_TRUE(shaded(0));
    EXPECT_FALSE(shaded(1));
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_FALSE(shaded(0));
    EXPECT_TRUE(shaded(1));
    menu->close();
}

TEST_F(AppShellTest, TheSwitcherMenuOfThePhoneDrawerOpensInsideTheWindowAndCutsLongNamesWithAnEllipsis) {
    const std::string longName = "Jacaranda Hardware and Building Supplies of Manzini (Pty) Ltd";
    start({entry("a", longName), entry("b", "Beta")}, "a");
    AppShell& phone = shell(390);
    phone.resize(390, 844);
    phone.openDrawer();
    settle();
    phone.drawer()->findChild<BusinessSwitcher*>()->click();
    settle();
    QMenu* menu = nullptr;
    // click() hands back no menu, so the open one is searched for among the application's
    // top-level windows.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QMenu*>(window); shown && shown->isVisible())
            menu = shown;
    ASSERT_NE(menu, nullptr);
    // A popup's geometry is in screen coordinates, so the window's own rectangle is mapped to the
    // screen before the two are compared.
    EXPECT_TRUE(QRect(phone.mapToGlobal(QPoint()), phone.size()).contains(menu->geometry()));
    bool cut = false;
    for (const ElidedLabel* name : menu->findChildren<ElidedLabel*>()) {
        // Takes the label's right edge in the menu's coordinates: a label 300 wide at x 20 ends at
        // 320, which the menu's width must cover.
        EXPECT_LE(name->mapTo(menu, QPoint(name->width(), 0)).x(), menu->width());
        // fullText() keeps the whole name while text() is the shortened one. One label that meets
        // both conditions is enough, as other names may fit uncut.
        cut = cut || (name->fullText() == QString::fromStdString(longName) && name->text().endsWith(QChar(0x2026)));
    }
    EXPECT_TRUE(cut);
    menu->close();
}

TEST_F(AppShellTest, ChoosingAnotherBusinessOpensItAndGoesToTheDashboard) {
    start({entry("a", "Shop", "offline"), entry("b", "Beta", "offline")}, "a");
    AppShell& desktop = shell(1200);
    QMenu* menu = desktop.menu()->findChild<BusinessSwitcher*>()->buildMenu();
    for (QAction* action : menu->actions()) {
        if (action->text() == "Beta")
            action->trigger();
    }
    // The switch finishes later than the click, so the test waits for the dashboard path before it
    // asks which business is active.
    ASSERT_TRUE(waitUntil([&] { return visited.contains("/"); }));
    EXPECT_EQ(registry->state().active().id(), "b");
    delete menu;
}

TEST_F(AppShellTest, RefusedAndReplacedRecordsAreShownNotHidden) {
    serveEmptySync();
    AppContext& ctx = start({entry("a", "Shop", "online")}, "a");
    // Both records are saved before the server is scripted, because its answers have to name their
    // ids.
    const std::string refused = ctx.localStore().save("contacts", {{"name", "Bo"}})["id"];
    const std::string overtaken = ctx.localStore().save("contacts", {{"name", "Cy"}})["id"];
    refuseAndOvertake(server, refused, overtaken);
    AppShell& desktop = shell(1200);
    ctx.tokenStore().save("access", "refresh");
    awaitTask(session().chooseMode(StorageMode::online));
    // A first completed sync is the sign that the refusal and the replacement have both been
    // received.
    ASSERT_TRUE(waitUntil([&] { return ctx.syncController().status().lastSyncedAt.has_value(); }));
    settle();

    const QString replaced = "Contact Cy Dlamini was replaced by a newer version from another device.";
    ASSERT_NE(desktop.replacedNotice(), nullptr);
    EXPECT_EQ(desktop.replacedNotice()->text(), replaced);
    // Neither a passing message nor the next run takes it away unread.
    ToastArea::of(&desktop).showText("Invoice finalised.");
    awaitTask(ctx.syncController().syncNow());
    settle();
    ASSERT_NE(desktop.replacedNotice(), nullptr);
    EXPECT_TRUE(desktop.replacedNotice()->isVisibleTo(&desktop));
    EXPECT_EQ(desktop.replacedNotice()->text(), replaced);
    // The passing message is still current next to the notice, so neither of them pushes the other
    // out.
    EXPECT_EQ(ToastArea::of(&desktop).current()->text(), "Invoice finalised.");
    auto* badge = desktop.menu()->findChild<SyncBadge*>();
    ASSERT_NE(badge, nullptr);
    // Only the refused record is counted. The replaced one has its own notice and does not make
    // this two.
    EXPECT_EQ(badge->state().text, "1 change not accepted");
    EXPECT_EQ(badge->state().colour, AppColors::red);

    // The badge shows the refused record with the server's reason before it syncs again.
    const auto pullsBefore = server.count("GET", "/sync/pull");
    badge->click();
    settle();
    auto* dialog = desktop.findChild<RejectedRecordsDialog*>();
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (auto* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Contact Bo"));
    EXPECT_TRUE(texts.contains("Name taken"));
    // Opening the dialog must not sync by itself. The count was taken before the click, so any
    // pull made on opening would show here.
    EXPECT_EQ(server.count("GET", "/sync/pull"), pullsBefore);
    dialog->confirmButton()->click();
    EXPECT_TRUE(waitUntil([&] { return server.count("GET", "/sync/pull") > pullsBefore; }));

    // Closed, it is gone for good.
    desktop.replacedNotice()->closeButton()->click();
    settle();
    EXPECT_EQ(desktop.replacedNotice(), nullptr);
    // Closing also empties the list noted in the store, so nothing is left from which a later run
    // could bring the notice back.
    EXPECT_TRUE(ReplacedRecords::noted(ctx.localStore()).empty());
    awaitTask(ctx.syncController().syncNow());
    settle();
    EXPECT_EQ(desktop.replacedNotice(), nullptr);
}

} // namespace

namespace {

// A business kept on this PC cannot be synced, yet its state can still be read.
TEST(SyncBadgeTest, ABadgeThatCannotSyncStillShowsItsStateAsATooltipAndIgnoresClicks) {
    const SyncState local{AppColors::teal, "computer", "Saved on this computer", 0};
    SyncBadge folded(local, false, true);
    SyncDot dot(local, false);
    for (QAbstractButton* indicator : std::initializer_list<QAbstractButton*>{&folded, &dot}) {
        indicator->resize(indicator->sizeHint());
        indicator->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(indicator));
        int clicks = 0;
        QObject::connect(indicator, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        QTest::mouseClick(indicator, Qt::LeftButton, {}, indicator->rect().center());
        EXPECT_EQ(clicks, 0);
        // Moves one pixel away from the click, so that a real move arrives and starts the
        // tooltip's delay, which the wait then allows for.
        QTest::mouseMove(indicator, indicator->rect().center() + QPoint(1, 1));
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
        EXPECT_EQ(QToolTip::text(), "Saved on this computer");
        // The tooltip is shared by the whole application. Left open, it would let the next
        // indicator pass with this one's text.
        QToolTip::hideText();
        indicator->hide();
    }
}

TEST(SyncBadgeTest, ALongStateWrapsOntoASecondLineInsteadOfBeingCut) {
    const SyncState offline{AppColors::amber, "cloud_off", "Offline - changes saved locally", 3};
    QWidget menu;
    auto* column = new QVBoxLayout(&menu);
    auto* badge = new SyncBadge(offline, true, false);
    column->addWidget(badge);
    // The stretch takes the spare height of the 400, so the badge gets the height it asks for and
    // is not pulled taller.
    column->addStretch(1);
    menu.resize(SideMenu::expandedWidth, 400);
    menu.show();
    QCoreApplication::processEvents();
    EXPECT_GT(badge->height(), 44); // two lines
    EXPECT_EQ(badge->height(), badge->heightForWidth(badge->width()));
    // Shows where 44 comes from: it is the height with a text short enough for one line, so
    // anything above it means the text has wrapped.
    EXPECT_EQ(SyncBadge(SyncState{AppColors::amber, "cloud_off", "Offline", 3}, true, false).heightForWidth(226), 44);
}

// Staged anywhere, for any business of the registry, it shows above every page.
TEST_F(AppShellTest, AStagedRestoreShowsAboveThePageUntilItIsWithdrawn) {
    start({entry("a", "Shop"), entry("b", "Bay Traders")}, "a");
    AppShell& desktop = shell(1200);
    StagedRestoreBanner* banner = desktop.stagedRestoreBanner();
    EXPECT_FALSE(banner->isVisible());

    // The second business is not the open one, which shows that the banner looks beyond the books
    // in use.
    const BusinessEntry other = registry->state().entries()[1];
    const std::string staged = DbLocation::pendingRestoreFile(folder(), other.file());
    // The file is written without telling the shell, hence the wait. Three bytes do, since the
    // banner goes by the file being there and not by a readable backup.
    AppFiles::writeBytes(staged, {1, 2, 3});
    ASSERT_TRUE(waitUntil([&] { return banner->isVisible(); }));
    const std::optional<StagedRestore> waiting = StagedRestore::of(registry->state(), other);
    ASSERT_TRUE(waiting);
    // The expected time is read from the staged restore itself, so the comparison does not depend
    // on when the test runs.
    EXPECT_EQ(banner->texts(), QStringList({stagedRestoreText("Bay Traders", waiting->stagedAt)}));
    EXPECT_TRUE(banner->texts().front().startsWith("A backup staged on ")) << banner->texts().front().toStdString();

    ASSERT_EQ(banner->withdrawButtons().size(), 1);
    banner->withdrawButtons().front()->click();
    settle();
    // Withdrawing must delete the staged file, not just hide the banner; a file left there would
    // still be waiting to be applied.
    EXPECT_FALSE(AppFiles::exists(staged));
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(banner->texts().isEmpty());
}

} // namespace
