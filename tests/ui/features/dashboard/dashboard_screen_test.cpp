/*
 * Opens the dashboard page over businesses of different kinds and checks its greeting, banners,
 * figure cards, shortcuts and layout. A test prepares the business, and the clock where the hour
 * matters, before the page is built; open() then waits for the figures and lets the layout settle.
 * The helpers labels(), banners() and statValue() read the widgets back, and the expected counts
 * come from the same local store the page uses. The last test also plays the server and holds back
 * its answers, so that the figures before and after a sync can be told apart.
 */
#include "features/dashboard/presentation/dashboard_screen.h"

#include "core/database/local_store.h"
#include "features/dashboard/domain/greeting.h"
#include "features/dashboard/presentation/badge_card.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/page_header.h"
#include "support/screen_fixture.h"
#include "ui/tour/text_fit.h"

#include <QDateTime>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>

namespace {

// One row of the greeting table; an absent name and an empty one both give a greeting without a
// name.
struct GreetingCase {
    int hour;
    std::optional<std::string> name;
    const char* expected;
};

// The hours sit on both sides of each change: 11 is still morning and 12 afternoon, 16 still
// afternoon and 17 evening. A full name is cut at its first space, so "Sipho Mamba Dlamini" is
// greeted as Sipho.
TEST(Greeting, FollowsTheHourAndTheFirstWordOfTheName) {
    const GreetingCase cases[] = {
        {11, std::nullopt, "Good morning"},
        {0, "Thandi", "Good morning, Thandi"},
        {12, "Sipho Mamba Dlamini", "Good afternoon, Sipho"},
        {16, "", "Good afternoon"},
        {17, "Ann", "Good evening, Ann"},
        {23, std::nullopt, "Good evening"},
    };
    for (const GreetingCase& c : cases)
        EXPECT_EQ(greeting(c.hour, c.name), c.expected) << c.hour;
}

class DashboardScreenTest : public ScreenFixture {
protected:
    // Builds the moment in the machine's own time zone before turning it into milliseconds since
    // the epoch, so the page sees the wanted hour wherever the test runs. The tests call it before
    // open(), as the greeting depends on the clock.
    void atLocalTime(QTime time) {
        const QDateTime local(QDate(2026, 12, 16), time);
        clock.set(ManualClock::TimePoint(std::chrono::milliseconds(local.toMSecsSinceEpoch())));
    }

    DashboardScreen* open() {
        auto* screen = show(new DashboardScreen(screens()));
        waitUntil([&] { return !screen->stats().isLoading(); });
        settle();
        return screen;
    }

    // isVisibleTo(root) leaves out labels that are hidden themselves or sit in a hidden parent
    // below root, so the texts are those a user would find on the page.
    static QStringList labels(QWidget* root) {
        QStringList texts;
        for (auto* label : root->findChildren<QLabel*>())
            if (label->isVisibleTo(root))
                texts.append(label->text());
        return texts;
    }

    // Unlike labels(), this takes hidden banners too, so an empty result means that none was made
    // at all.
    static QStringList banners(QWidget* root) {
        QStringList texts;
        for (auto* banner : root->findChildren<Banner*>())
            texts.append(banner->text());
        return texts;
    }

    // The value shown on the stat card with the given label, if there is one.
    static std::optional<QLabel*> statValue(DashboardScreen* screen, const QString& label) {
        // The search stays inside figures(), because the shortcuts are BadgeCards as well. On a
        // stat card the name is the bottom label and the value the top one; a shortcut has its
        // text on top. Callers that dereference the result at once rely on the card being there.
        for (auto* card : screen->figures()->findChildren<BadgeCard*>())
            if (card->bottomLabel()->text() == label)
                return card->topLabel();
        return std::nullopt;
    }
};

TEST_F(DashboardScreenTest, TestCompanyShowsItsNameTaxFiguresAndCurrency) {
    AppContext& ctx = openTestCompany();
    // The last minute of the morning, one minute before the greeting changes.
    atLocalTime(QTime(11, 59));
    DashboardScreen* screen = open();

    EXPECT_EQ(screen->header()->titleLabel()->text(), "Good morning");
    const QStringList texts = labels(screen);
    EXPECT_TRUE(texts.contains("Jacaranda Hardware (TEST)  -  SZL"));
    EXPECT_TRUE(banners(screen).contains("VAT is switched on at 15% for your sales."));
    EXPECT_TRUE(texts.contains("Example: E 1,250.50"));

    LocalStore& store = ctx.localStore();
    // Counts the rows that are not soft-deleted, the same rule the cards must follow. The table
    // name is joined into the text because SQL parameters can stand for values but not for table
    // names.
    const auto live = [&](const char* table) {
        return QString::number(store.query(std::string("SELECT COUNT(*) AS c FROM ") + table +
                                           " WHERE deleted_at IS NULL")[0]["c"].get<int>());
    };
    EXPECT_EQ((*statValue(screen, "Accounts"))->text(), live("accounts"));
    EXPECT_EQ((*statValue(screen, "Contacts"))->text(), live("contacts"));
    EXPECT_EQ((*statValue(screen, "Employees"))->text(), live("employees"));
    EXPECT_EQ((*statValue(screen, "Books balance"))->text(), "Yes");
    // Kept on this computer: never the waiting card, though every row is still pending.
    EXPECT_GT(store.pendingCount(), 0);
    EXPECT_FALSE(statValue(screen, "Waiting to sync"));
}

TEST_F(DashboardScreenTest, DeletedRowsAreNotCountedAndUnbalancedBooksSayCheck) {
    AppContext& ctx = openEmptyBusiness();
    LocalStore& store = ctx.localStore();
    // One of two contacts is soft-deleted: its row stays in the table, so a plain count would show
    // 2 instead of 1.
    const std::string contact = store.save("contacts", {{"type", "customer"}, {"name", "Gone"}})["id"];
    store.save("contacts", {{"type", "customer"}, {"name", "Kept"}});
    store.softDelete("contacts", contact);
    const Rows accounts = store.query("SELECT id FROM accounts WHERE deleted_at IS NULL LIMIT 1");
    const Row entry = store.save("journal_entries", {{"entry_number", "JE-X"}, {"entry_date", "2026-12-01"}});
    // A debit of 10.00 with no credit line against it, written straight to the store, puts the
    // books out by 10.00.
    store.save("journal_lines", {{"entry_id", entry["id"]}, {"account_id", accounts[0]["id"]}, {"debit", "10.00"}},
               {.audit = false});

    DashboardScreen* screen = open();
    EXPECT_EQ((*statValue(screen, "Contacts"))->text(), "1");
    QLabel* balance = *statValue(screen, "Books balance");
    EXPECT_EQ(balance->text(), "Check!");
    // The warning is red as well as worded, and the colour is set through the label's style sheet.
    EXPECT_TRUE(balance->styleSheet().contains("#ef4444"));
}

TEST_F(DashboardScreenTest, BusinessWithoutProfileShowsOnlyGreetingFiguresAndShortcuts) {
    start({entry("a")}, "a");
    awaitTask(session().chooseMode(StorageMode::offline));
    // Exactly 17:00, the first minute that counts as evening.
    atLocalTime(QTime(17, 0));
    DashboardScreen* screen = open();

    EXPECT_EQ(screen->header()->titleLabel()->text(), "Good evening");
    EXPECT_TRUE(banners(screen).isEmpty());
    const QStringList texts = labels(screen);
    EXPECT_FALSE(texts.contains("Currency format"));
    EXPECT_TRUE(texts.contains("What would you like to do?"));
    // One label means that the header holds nothing but its title: without a profile there is no
    // business name or currency for a second line.
    EXPECT_EQ(labels(screen->header()).size(), 1);
}

TEST_F(DashboardScreenTest, MissingTinIsPointedOutAndShortcutsNavigate) {
    openEmptyBusiness();
    DashboardScreen* screen = open();
    EXPECT_TRUE(banners(screen).contains(
        "Add your TIN in Business settings so it prints on invoices and ERS filings."));

    // A shortcut's text is its top label. If no card matched, nothing would be clicked and the
    // comparison of visited routes below would fail.
    for (auto* card : screen->findChildren<BadgeCard*>())
        if (card->topLabel()->text() == "Back up my data")
            click(card);
    // The fixture records the route asked for instead of opening that page, so the whole list can
    // be compared: one click, one route.
    EXPECT_EQ(seams.visited, QStringList{"/settings/backup"});
}

// On a phone the cards span the column, which narrows when the page's scroll bar
// appears; the page sits inside margins as in the application's window.
TEST_F(DashboardScreenTest, PhoneCardsSpanTheColumnBesideTheScrollBar) {
    openTestCompany();
    // The screen sits in a plain window with margins of 14 on each side, which leaves it 390 - 28
    // = 362 pixels. Shown on its own it would get the full width and the test would miss errors
    // that come from the narrower column.
    auto* window = new QWidget;
    auto* margins = new QVBoxLayout(window);
    margins->setContentsMargins(14, 0, 14, 0);
    auto* screen = new DashboardScreen(screens());
    margins->addWidget(screen);
    show(window, {390, 844});
    waitUntil([&] { return !screen->stats().isLoading(); });
    settle();

    auto* scroll = screen->findChild<QScrollArea*>();
    const QList<BadgeCard*> cards = screen->findChildren<BadgeCard*>();
    ASSERT_EQ(cards.size(), 10);
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
    // The viewport's width leaves out the scroll bar, so this is the room the cards really have.
    const int visible = scroll->viewport()->width();
    for (BadgeCard* card : cards) {
        // Maps the card's right edge into the viewport. A smaller number would mean a gap beside
        // the scroll bar, a larger one a card running underneath it.
        EXPECT_EQ(card->mapTo(scroll->viewport(), QPoint(card->width(), 0)).x(), visible)
            << card->topLabel()->text().toStdString();
        // A card whose text wraps in the narrow column needs more height; less than
        // heightForWidth() would cut the text off.
        EXPECT_GE(card->height(), card->heightForWidth(card->width()));
    }

    // Tall enough for everything: the scroll bar goes and the cards widen with the column.
    window->resize(390, 4000);
    settle();
    ASSERT_FALSE(scroll->verticalScrollBar()->isVisible());
    // The viewport is asked again because it grew when the scroll bar went; the value in visible
    // is still the narrower one.
    for (BadgeCard* card : cards)
        EXPECT_EQ(card->width(), scroll->viewport()->width()) << card->topLabel()->text().toStdString();
}

// A name changed while the page is open fills the header again: every line of it in view.
TEST_F(DashboardScreenTest, ALongBusinessNameGivenWhileThePageIsOpenShowsWhole) {
    openTestCompany();
    auto* screen = show(new DashboardScreen(screens()), {1100, 700});
    waitUntil([&] { return !screen->stats().isLoading(); });
    settle();

    // Works on a copy, so the name is the one thing that differs from the profile in use.
    // Dereferencing is possible because the test company has a profile.
    BusinessProfile profile = *session().value()->profile;
    profile.name = "Jacaranda Hardware, Timber and Building Supplies of Manzini, Mbabane and "
                   "Nhlangano (Proprietary) Limited, trading as Jacaranda Timber Merchants of the Lowveld";
    EXPECT_TRUE(awaitTask(session().updateBusiness(profile, std::nullopt)));
    settle();

    const QString subtitle = QString::fromStdString(profile.name) + "  -  SZL";
    EXPECT_TRUE(labels(screen->header()).contains(subtitle));
    // Collects the texts that are cut off, so a failure prints which ones they are.
    const QStringList cut = textsThatDoNotFit(screen);
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
}

TEST_F(DashboardScreenTest, OnlineBusinessShowsHowManyRowsWaitForTheServer) {
    start({entry("a", "Shop", "online", "s-1")}, "a");
    awaitTask(session().chooseMode(StorageMode::online));
    context->localStore().save("contacts", {{"type", "customer"}, {"name", "Waiting"}});
    // Read from the store instead of assumed to be 1, so the test does not depend on what else is
    // pending.
    const std::int64_t pending = context->localStore().pendingCount();

    DashboardScreen* screen = open();
    const std::optional<QLabel*> waiting = statValue(screen, "Waiting to sync");
    // Ends the test here if the card is missing, since an empty optional must not be dereferenced
    // below.
    ASSERT_TRUE(waiting);
    EXPECT_EQ((*waiting)->text(), QString::number(pending));
}

TEST_F(DashboardScreenTest, FiguresFollowWhatASyncBringsWhileThePageIsOpen) {
    // The server holds both requests until the page shows its first figures.
    std::atomic<bool> released = false;
    // Looks at the flag every 5 ms and gives up after 1,000 rounds, about five seconds, so a test
    // that fails before releasing it does not block the server for good. The flag is atomic
    // because it can be read on another thread than the one that sets it.
    const auto hold = [&released] {
        for (int i = 0; i < 1000 && !released; ++i)
            QThread::msleep(5);
    };
    // Accepts each pushed row and sends it back as created, which is what takes the waiting
    // contact off the pending count.
    server.on("POST", "/sync/push", [hold](const TestRequest& request) {
        hold();
        Json results = Json::array();
        const Json pushed = request.json();
        for (const auto& change : pushed["changes"])
            results.push_back({{"table", change["table"]},
                               {"id", change["row"]["id"]},
                               {"status", "created"},
                               {"row", change["row"]}});
        return TestResponse::json({{"data", {{"results", results}}}});
    });
    // Sends two accounts in a single batch; has_more is false, so the client has no reason to ask
    // for another.
    server.on("GET", "/sync/pull", [hold](const TestRequest&) {
        hold();
        Json changes = Json::array();
        for (const std::string code : {"1000", "2000"})
            changes.push_back({{"table", "accounts"},
                               {"row",
                                {{"id", "acc-" + code},
                                 {"code", code},
                                 {"name", "Account " + code},
                                 {"type", "asset"},
                                 {"version", 1},
                                 {"created_at", "2026-12-16T09:00:00.000000Z"},
                                 {"updated_at", "2026-12-16T09:00:00.000000Z"}}}});
        return TestResponse::json({{"data", {{"changes", changes}, {"next_seq", 2}, {"has_more", false}}}});
    });
    // The handlers are in place, and below the waiting contact and the tokens are saved, before
    // online mode is chosen, so that the first sync finds all of them.
    start({entry("a", "Shop", "online", "s-1")}, "a");
    context->localStore().save("contacts", {{"type", "customer"}, {"name", "Waiting"}});
    context->tokenStore().save("access", "refresh");
    awaitTask(session().chooseMode(StorageMode::online));

    DashboardScreen* screen = open();
    // Gives an empty text when the card is absent, so it can be called again and again while the
    // page rebuilds its cards. It also keeps a missing card apart from one that shows "0".
    const auto shown = [&](const QString& label) {
        const auto value = statValue(screen, label);
        return value ? (*value)->text() : QString();
    };
    // The business starts without accounts, and the server's two are still held back, so these are
    // figures from before the sync.
    EXPECT_EQ(shown("Accounts"), "0");
    EXPECT_EQ(shown("Waiting to sync"), "1");

    released = true;
    EXPECT_TRUE(waitUntil([&] { return shown("Accounts") == "2"; }));
    // Read without another wait: once the accounts are in view, the pushed contact must already be
    // off the count. The card itself stays and shows "0", where a business kept on this computer
    // has no such card.
    EXPECT_EQ(shown("Waiting to sync"), "0");

}

} // namespace
