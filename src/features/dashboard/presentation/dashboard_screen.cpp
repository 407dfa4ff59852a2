/*
 * Fills three fixed holders, for the greeting, the figures and the currency example, and swaps
 * their contents as the session or the data changes. Session changes go through showSession, which
 * rebuilds two holders and asks for new figures only if the storage mode differs. Figures go from
 * loadStats through a queued read into _stats, and from there to showStats. Cards are registered
 * in _cards with their preferred width, so a resize of the column can fit them again without
 * rebuilding them.
 */
#include "features/dashboard/presentation/dashboard_screen.h"

#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/utils/clock.h"
#include "core/utils/currency_format.h"
#include "features/dashboard/domain/greeting.h"
#include "features/dashboard/presentation/badge_card.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/async_state.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/scrolling_page.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLayoutItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {

constexpr int statWidth = 230;
constexpr int shortcutWidth = 250;

struct Shortcut {
    const char* title;
    const char* subtitle;
    const char* icon;
    QColor colour;
    const char* route;
};

// One card is made per entry, in this order; the route is what a tap passes to ScreenContext::go.
const Shortcut shortcutList[] = {
    {"Create an invoice", "Bill a customer", "receipt_long", AppColors::green, "/sales"},
    {"Add a contact", "Customers & suppliers", "person_add", AppColors::sky, "/contacts"},
    {"Run payroll", "Pay your team, PAYE & ENPF", "payments", AppColors::pink, "/payroll"},
    {"See reports", "Profit, balance sheet & more", "insights", AppColors::orange, "/reports"},
    {"Business settings", "Name, logo, TIN & tax", "storefront", AppColors::teal, "/settings/business"},
    {"Back up my data", "Keep a safe copy", "backup", AppColors::amber, "/settings/backup"},
};

// refill relies on the layout installed here, so a widget passed to it must come with one.
QWidget* holder() {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return widget;
}

// Swaps what the holder shows; the old content goes at once so tests see only the new.
void refill(QWidget* holder, QWidget* content) {
    QLayout* layout = holder->layout();
    // takeAt hands over the layout item but not the widget inside it, so both are deleted. It
    // returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Null content leaves the holder empty, as happens to the currency block when no profile is
    // loaded.
    if (content)
        layout->addWidget(content);
}

QWidget* flowOf(const QList<QWidget*>& widgets) {
    auto* row = new QWidget;
    auto* flow = new FlowLayout(row, 12, 12);
    for (QWidget* widget : widgets)
        flow->addWidget(widget);
    return row;
}

QString count(std::int64_t value) { return QString::number(value); }

} // namespace

DashboardScreen::DashboardScreen(ScreenContext& screens, QWidget* parent) : QWidget(parent), _screens(screens) {
    QVBoxLayout* column = scrollingColumn(this, 16);
    // The column follows the scroll area's viewport, which narrows when the scroll bar
    // appears; phone cards take its width so their right border stays in view.
    _column = column->parentWidget();
    // Must come after _column is set and before any card is made: shortcuts() below already
    // measures cards against _column.
    _column->installEventFilter(this);
    // The holders stay in place for the life of the page; only their contents are replaced, so the
    // blocks keep their order in the column.
    _top = holder();
    _figures = holder();
    _currency = holder();
    column->addWidget(_top);
    column->addWidget(_figures);
    column->addSpacing(8);
    column->addWidget(styledLabel("What would you like to do?", TextStyle::titleLarge));
    column->addWidget(shortcuts());
    column->addSpacing(8);
    column->addWidget(_currency);
    column->addStretch(1);

    connect(&_screens.app.session(), &SessionController::changed, this, &DashboardScreen::showSession);
    connect(&_screens.app, &AppContext::businessChanged, this, &DashboardScreen::loadStats);
    // Nothing is written from this page, so a new data version means a sync brought rows.
    connect(&_screens.app.dataVersion(), &DataVersion::changed, this, &DashboardScreen::loadStats);
    // _stats is still in its initial loading state here, so showSession starts no read of its own
    // and loadStats makes the first one.
    showSession();
    loadStats();
}

void DashboardScreen::showSession() {
    const std::optional<AppSession>& session = _screens.app.session().value();
    const AppSession* current = session ? &*session : nullptr;
    refill(_top, sessionTop(current));
    refill(_currency, currencyExample(current));
    // The waiting-rows card belongs to online businesses only, so its figure follows the mode.
    const std::optional<StorageMode> mode = current ? current->mode : std::nullopt;
    // A pending read needs no restart, because its callback looks up the mode when it runs. If
    // figures read in another mode are already on show, they are read again, which adds or removes
    // the waiting card.
    if (mode != _statsMode && !_stats.isLoading())
        loadStats();
}

// Builds the greeting header and, once a profile is known, the tax and TIN hints under it. _header
// is pointed at the new header each time, since refill deletes the previous one along with the old
// block.
QWidget* DashboardScreen::sessionTop(const AppSession* session) {
    QWidget* top = holder();
    // Two things can be absent: without a session the pointer is null, and a session without a
    // profile holds an empty optional. hasProfile must be true before the double dereference
    // below.
    const std::optional<BusinessProfile>* profile = session ? &session->profile : nullptr;
    const bool hasProfile = profile && profile->has_value();
    const QString subtitle = hasProfile ? QString::fromStdString((*profile)->name + "  -  " +
                                                                 (*profile)->currency.code())
                                        : QString();
    auto* header = new PageHeader(greeting(localHour(), session ? session->userName : std::nullopt), subtitle);
    _header = header;
    top->layout()->addWidget(header);
    if (!hasProfile)
        return top;
    const BusinessProfile& business = **profile;
    if (business.taxEnabled)
        top->layout()->addWidget(new InfoBanner(QString::fromStdString(business.taxLabel + " is switched on at " +
                                                                       business.taxRate + "% for your sales."),
                                                AppColors::green, "check_circle"));
    // A TIN counts as missing both when it is unset and when it is stored as empty text.
    if (!business.tin || business.tin->empty())
        top->layout()->addWidget(
            new InfoBanner("Add your TIN in Business settings so it prints on invoices and ERS filings.",
                           AppColors::amber, "lightbulb"));
    return top;
}

QWidget* DashboardScreen::currencyExample(const AppSession* session) {
    if (!session || !session->profile)
        return nullptr;
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(styledLabel("Currency format", TextStyle::titleMedium));
    // The sample amount is fixed; only the currency comes from the profile, so the line shows how
    // that business's amounts look with two decimals.
    const CurrencyFormat format(session->profile->currency, 2);
    layout->addWidget(
        styledLabel("Example: " + QString::fromStdString(format.formatString("1250.50")), TextStyle::bodyMedium));
    return block;
}

// Drops the old figures at once and queues the new read, so that the loading indicator can appear
// before the store is queried. Several signals in a row, such as a business change followed by a
// data version change, each raise _generation, and only the last queued callback goes on to read.
void DashboardScreen::loadStats() {
    const int generation = ++_generation;
    _stats = {};
    refill(_figures, loadingIndicator());
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != _generation)
            return;
        const std::optional<AppSession>& session = _screens.app.session().value();
        // The mode is recorded at the moment of reading and used both for the query and later by
        // statCards, so the waiting card appears only with figures that were read for it.
        _statsMode = session ? session->mode : std::nullopt;
        AsyncValue<DashboardStats> next;
        try {
            AppContext& app = _screens.app;
            const Date today = _screens.clock.today();
            next.data = DashboardStats::read(app.localStore(), app.ledgerRepository(), today,
                                             _statsMode == StorageMode::online);
        } catch (const std::exception& error) {
            // A failed read is kept as a value and shown as a banner, because an exception must
            // not escape into Qt's event loop.
            next.error = std::current_exception();
            next.errorText = error.what();
        }
        _stats = std::move(next);
        showStats();
    });
}

// Call it only after a read has finished: without an error it dereferences data, which is empty
// while loading.
void DashboardScreen::showStats() {
    if (_stats.error) {
        refill(_figures, errorStateBanner(_stats.error));
        return;
    }
    refill(_figures, statCards(*_stats.data));
}

QWidget* DashboardScreen::statCards(const DashboardStats& stats) {
    QList<QWidget*> cards{
        sized(new BadgeCard("account_tree", AppColors::violet, count(stats.accounts), TextStyle::titleLarge,
                            "Accounts"),
              statWidth),
        sized(new BadgeCard("people", AppColors::sky, count(stats.contacts), TextStyle::titleLarge, "Contacts"),
              statWidth),
        sized(new BadgeCard("badge", AppColors::pink, count(stats.employees), TextStyle::titleLarge, "Employees"),
              statWidth),
    };
    // One colour serves both the badge and the answer text, so a ledger out of balance shows red
    // in both places.
    const QColor balanceColour = stats.balanced ? AppColors::green : AppColors::red;
    auto* balance = new BadgeCard("balance", balanceColour, stats.balanced ? "Yes" : "Check!", TextStyle::titleLarge,
                                  "Books balance");
    balance->topLabel()->setStyleSheet("color: " + balanceColour.name() + ";");
    cards.append(sized(balance, statWidth));
    if (_statsMode == StorageMode::online)
        cards.append(sized(new BadgeCard("cloud_upload", AppColors::orange, count(stats.pending),
                                         TextStyle::titleLarge, "Waiting to sync"),
                           statWidth));
    return flowOf(cards);
}

// Called once, from the constructor, so these cards stay registered in _cards for the life of the
// page, unlike the stat cards, which each load replaces.
QWidget* DashboardScreen::shortcuts() {
    QList<QWidget*> cards;
    for (const Shortcut& shortcut : shortcutList) {
        auto* card = new BadgeCard(shortcut.icon, shortcut.colour, shortcut.title, TextStyle::titleMedium,
                                   shortcut.subtitle);
        const QString route = shortcut.route;
        card->setTapAction([this, route] { _screens.go(route); });
        cards.append(sized(card, shortcutWidth));
    }
    return flowOf(cards);
}

// Stores the preferred width rather than the one applied, so a card stretched on a phone can
// return to, say, 230 when the window widens.
BadgeCard* DashboardScreen::sized(BadgeCard* card, int width) {
    _cards.append({card, width});
    fit(card, width);
    return card;
}

// The wrapping row places cards by their size hints, so a card is given the height its
// wrapped text needs at its width. On a phone a card spans the column.
void DashboardScreen::fit(BadgeCard* card, int width) const {
    // With a column 360 wide, a stat card gets 360 on a phone and 230 otherwise. The lower bound
    // of 1 covers a column that has no width yet.
    const int cardWidth = Breakpoints::isPhone(this) ? std::max(1, _column->width()) : width;
    card->setFixedWidth(cardWidth);
    // The height is asked for at the width just set; a narrower card wraps into more lines and
    // needs more of it.
    card->setMinimumHeight(card->heightForWidth(cardWidth));
}

void DashboardScreen::fitCards() {
    // refill deletes cards without telling this list, but each QPointer turns null when its card
    // goes. Those entries are removed first, because fit dereferences the card, and otherwise each
    // reload would leave more dead entries behind.
    _cards.removeIf([](const auto& entry) { return entry.first.isNull(); });
    for (const auto& [card, width] : _cards)
        fit(card, width);
}

// Refits the cards when the column itself changes size and passes the event on, so the column
// still handles its own resize.
bool DashboardScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _column && event->type() == QEvent::Resize)
        fitCards();
    return QWidget::eventFilter(watched, event);
}

// Reads the hour, 0 to 23, in the computer's time zone. It uses the clock from the screen context,
// so the greeting and the date of the figures follow the same source.
int DashboardScreen::localHour() const {
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(
        _screens.clock.now().time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(sinceEpoch.count()).toLocalTime().time().hour();
}
