/*
 * Shows the registry's businesses as cards above the cards that add one, and builds the content
 * anew when the registry, the session or the busy state changes. A click starts a coroutine
 * through launch. Refreshing memberships and creating the test company go through run, which
 * clears the banners, marks the page busy and puts a failure in the error banner; opening,
 * starting and removing bypass run, so their failures end in launch's toast. The page may be
 * destroyed while a coroutine waits, so those that touch members after a wait check a QPointer
 * first.
 */
#include "features/businesses/presentation/businesses_screen.h"

#include "core/database/db_location.h"
#include "core/platform/app_files.h"
#include "core/platform/unfinished_files.h"
#include "core/providers/app_context.h"
#include "core/services/test_company.h"
#include "core/utils/clock.h"
#include "core/session/session_controller.h"
#include "features/businesses/data/pending_changes.h"
#include "features/businesses/domain/businesses_text.h"
#include "features/businesses/presentation/action_card.h"
#include "features/businesses/presentation/business_entry_card.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/toast_area.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int columnWidth = 900;
const QString signInFirst = "Open one of your online businesses first.";
const QString testTitle = "Create a test company with sample data";
const QString testReadyTitle = "Test company is ready";

// Fire and forget from a click: a failure the page does not catch ends as a red toast.
void launch(QWidget* page, QCoro::Task<> task) {
    // Page and task are parameters, not captures: parameters live in the coroutine frame, while
    // the closure is a temporary gone at the end of this statement, possibly long before the task
    // finishes.
    [](QPointer<QWidget> page, QCoro::Task<> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            // With the page gone there is nowhere to show the toast, so the failure is dropped.
            if (page)
                toast(page, cleanError(std::current_exception()), true);
        }
    }(page, std::move(task));
}

} // namespace

BusinessesScreen::BusinessesScreen(ScreenContext& screens, Populate populate, QWidget* parent)
    : QWidget(parent), _screens(screens), _populate(std::move(populate)) {
    // The default keeps a reference to the clock of the screens, which must therefore outlive a
    // running populate.
    if (!_populate)
        _populate = [&clock = screens.clock](std::string path) { return TestCompany::populate(std::move(path), clock); };
    QVBoxLayout* column = scrollingColumn(this, 16);
    _spinner = new Spinner(24);
    _spinner->hide();
    column->addWidget(new PageHeader("My businesses",
                                     "One person can run several businesses and hold a different role in each. "
                                     "Switch any time; each business keeps its own books.",
                                     {_spinner}));
    _errorBanner = new ErrorBanner({});
    _infoBanner = new InfoBanner({}, AppColors::sky, "info");
    column->addWidget(_errorBanner);
    column->addWidget(_infoBanner);
    _holder = new QWidget;
    _holder->setMaximumWidth(columnWidth);
    auto* holderLayout = new QVBoxLayout(_holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_holder);
    column->addStretch(1);

    connect(&_screens.app.registry(), &RegistryController::changed, this, &BusinessesScreen::rebuild);
    connect(&_screens.app.session(), &SessionController::changed, this, &BusinessesScreen::rebuild);
    // These two come last because they use the banners, the spinner's page and the holder made
    // above. Later rebuilds replace just the content inside the holder.
    showMessages();
    rebuild();
}

QList<BusinessEntryCard*> BusinessesScreen::entryCards() const {
    // Looks inside the current content alone: content replaced by rebuild stays a child of the
    // holder until the event loop deletes it, and its cards must not be counted again.
    return _content ? _content->findChildren<BusinessEntryCard*>() : QList<BusinessEntryCard*>{};
}

// Compares the whole title, case included. The pointer is good until the next rebuild, which puts
// new cards in place.
ActionCard* BusinessesScreen::actionCard(const QString& title) const {
    if (!_content)
        return nullptr;
    for (auto* card : _content->findChildren<ActionCard*>())
        if (card->topLabel()->text() == title)
            return card;
    return nullptr;
}

// The old content may hold the button whose click is still being handled, so it goes later.
void BusinessesScreen::rebuild() {
    if (_content) {
        _content->hide();
        _content->deleteLater();
    }
    _content = content();
    _holder->layout()->addWidget(_content);
}

QWidget* BusinessesScreen::content() {
    const RegistryState& registry = _screens.app.registry().state();
    const std::optional<AppSession>& session = _screens.app.session().value();
    // A session alone is not enough: it must be online and authenticated, or the two online cards
    // get no action.
    const bool signedInOnline = session && session->isOnline() && session->isAuthenticated;
    bool testPresent = false;

    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const BusinessEntry& entry : registry.entries()) {
        // One test entry anywhere in the registry is enough for testCard to offer no second one.
        testPresent = testPresent || entry.isTest();
        // The click handlers keep their own copies, since entry refers into the registry's state,
        // which may change before the click.
        const std::string id = entry.id();
        column->addWidget(new BusinessEntryCard(
            entry, entry.id() == registry.activeId(), [this, id] { launch(this, open(id)); },
            [this, entry] { launch(this, remove(entry)); }));
    }
    column->addSpacing(12);
    column->addWidget(styledLabel("Add a business", TextStyle::titleMedium));
    auto* actions = new QWidget;
    auto* flow = new FlowLayout(actions, 12, 12);
    for (QWidget* card : actionCards(signedInOnline))
        flow->addWidget(card);
    column->addWidget(actions);
    column->addSpacing(12);
    column->addWidget(styledLabel("Practice", TextStyle::titleMedium));
    column->addWidget(testCard(testPresent));
    return widget;
}

QList<QWidget*> BusinessesScreen::actionCards(bool signedInOnline) {
    // An empty function replaces the action while a run is going; setBusy rebuilds the cards, so
    // the actions come back when the run ends.
    const auto unlessBusy = [this](std::function<void()> action) { return _busy ? nullptr : std::move(action); };
    // The subtitles below test signedInOnline instead, so a busy page does not tell a signed-in
    // user to sign in first.
    const bool online = signedInOnline && !_busy;
    return {
        new ActionCard("storefront", AppColors::teal, "New business on this PC",
                       "Kept only on this computer. Works without internet.",
                       unlessBusy([this] { launch(this, startNew(StorageMode::offline)); })),
        new ActionCard("login", AppColors::indigo, "Sign in to an online account",
                       "Brings in every business you belong to, with your role in each.",
                       unlessBusy([this] { launch(this, startNew(StorageMode::online)); })),
        new ActionCard("add_business", AppColors::violet, "New online business",
                       signedInOnline ? "Another business under your signed-in account. You will be its owner."
                                      : signInFirst,
                       online ? std::function<void()>([this] { _screens.go("/settings/businesses/new-online"); })
                              : nullptr),
        new ActionCard("sync", AppColors::sky, "Refresh from my account",
                       signedInOnline ? "Picks up businesses you were added to and role changes." : signInFirst,
                       online ? std::function<void()>([this] { launch(this, refreshMemberships()); })
                              : nullptr),
    };
}

// With a test company present the card shows the ready text and has no action. Otherwise it
// invites to create one, and during a run, even a membership refresh, it is marked busy and has no
// action.
ActionCard* BusinessesScreen::testCard(bool present) {
    if (present)
        return new ActionCard("science", AppColors::amber, testReadyTitle, BusinessesText::testCompanyReady(),
                              nullptr, true);
    auto* card = new ActionCard("science", AppColors::amber, testTitle, BusinessesText::testCompanyInvitation(),
                                _busy ? nullptr : std::function<void()>([this] { launch(this, createTestCompany()); }),
                                true);
    card->setBusy(_busy);
    return card;
}

void BusinessesScreen::setBusy(bool busy) {
    // The flag must change before the rebuild, because the new cards take their actions from it as
    // they are made.
    _busy = busy;
    _spinner->setVisible(busy);
    rebuild();
}

// An absent message hides its banner. Call this after changing _error or _info, as rebuild leaves
// the banners alone.
void BusinessesScreen::showMessages() {
    _errorBanner->setText(_error.value_or(QString()));
    _errorBanner->setVisible(_error.has_value());
    _infoBanner->setText(_info.value_or(QString()));
    _infoBanner->setVisible(_info.has_value());
}

// The action is held by value in this coroutine's frame, so a lambda coroutine inside it keeps its
// captures while it is awaited. Callers test _busy first, because a second run would clear the
// first one's messages and reset the flag while the first still works.
QCoro::Task<> BusinessesScreen::run(std::function<QCoro::Task<>()> action) {
    QPointer<BusinessesScreen> self(this);
    _error.reset();
    _info.reset();
    showMessages();
    setBusy(true);
    // Kept in a local until the page is known to be alive, because the text made from it goes into
    // a member.
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        _error = errorText(failure);
    // Shows either the failure or whatever _info the action left behind.
    showMessages();
    setBusy(false);
}

// A call during another run returns at once and changes nothing.
QCoro::Task<> BusinessesScreen::refreshMemberships() {
    if (_busy)
        co_return;
    QPointer<BusinessesScreen> self(this);
    auto refresh = [this, self]() -> QCoro::Task<> {
        SessionController& session = _screens.app.session();
        const int added = co_await session.refreshMemberships();
        // A throw from the refresh skips this line, so a failed refresh shows its error without an
        // info message.
        if (self)
            _info = BusinessesText::refreshed(added);
    };
    std::function<QCoro::Task<>()> action = std::move(refresh);
    auto running = run(std::move(action));
    co_await std::move(running);
}

QCoro::Task<> BusinessesScreen::createTestCompany() {
    if (_busy)
        co_return;
    QPointer<BusinessesScreen> self(this);
    std::function<QCoro::Task<>()> action = [this] { return populateTestCompany(); };
    auto running = run(std::move(action));
    co_await std::move(running);
    // run does not pass a failure on, so an empty _error is what tells success here. After a
    // failure the user stays on the page with the banner.
    if (self && !_error)
        _screens.go("/");
}

// The registry learns of the test company only once its database is complete.
QCoro::Task<> BusinessesScreen::populateTestCompany() {
    RegistryController& registry = _screens.app.registry();
    const BusinessEntry entry =
        registry.draft(StorageMode::offline, true, TestCompany::name).copyWith({.role = "Owner"});
    const std::string path = registry.state().pathOf(entry);
    // Until the registry names it, a start after this run was stopped removes the file.
    const UnfinishedFiles unfinished(registry.state().directory(), DbLocation::withSideFiles(path));
    // From here on just locals and the registry are used, so the work can finish or clean up after
    // the page is gone.
    Populate populate = _populate;
    std::exception_ptr failure;
    try {
        co_await populate(path);
    } catch (...) {
        failure = std::current_exception();
    }
    // The half-filled database and its side files go first; then the rethrow carries the failure
    // to run, which shows it.
    if (failure) {
        for (const std::string& file : DbLocation::withSideFiles(path))
            AppFiles::remove(file);
        std::rethrow_exception(failure);
    }
    registry.add(entry, true);
}

// The id is taken by value because a reference parameter could dangle once the coroutine is
// suspended.
QCoro::Task<> BusinessesScreen::open(std::string entryId) {
    QPointer<BusinessesScreen> self(this);
    SessionController& session = _screens.app.session();
    co_await session.switchTo(std::move(entryId));
    if (self)
        _screens.go("/");
}

QCoro::Task<> BusinessesScreen::startNew(StorageMode mode) {
    QPointer<BusinessesScreen> self(this);
    SessionController& session = _screens.app.session();
    // If this throws, the navigation below is skipped and the failure reaches launch.
    co_await session.startNewBusiness(mode);
    if (self)
        _screens.go("/");
}

// Up to two answers are needed before anything is removed: the plain confirmation, then
// confirmUnsent. The page is checked after each, since it can go away while a dialog is open.
QCoro::Task<> BusinessesScreen::remove(BusinessEntry entry) {
    QPointer<BusinessesScreen> self(this);
    auto asking = confirmDialog(this, "Remove", BusinessesText::removeMessage(entry),
                                BusinessesText::removeTitle(entry), true);
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    auto askingAgain = confirmUnsent(entry);
    const bool stillYes = co_await std::move(askingAgain);
    if (!self || !stillYes)
        co_return;
    RegistryController& registry = _screens.app.registry();
    // No rebuild follows, as the page hears of registry changes through the signal connected in
    // the constructor.
    auto removing = registry.remove(entry.id());
    co_await std::move(removing);
}

// An online business's rows that never reached the server exist nowhere else, so
// throwing them away takes a second, explicit answer.
QCoro::Task<bool> BusinessesScreen::confirmUnsent(BusinessEntry entry) {
    // True means "go on", not that a question was asked: an offline business, or an online one
    // with 0 pending rows, passes without a dialog, while 3 pending rows bring up the second
    // question.
    if (!entry.isOnline())
        co_return true;
    const std::int64_t pending = PendingChanges::in(_screens.app.registry().state().pathOf(entry));
    if (pending == 0)
        co_return true;
    auto asking = confirmDialog(this, "Remove anyway", BusinessesText::unsentMessage(pending),
                                BusinessesText::unsentTitle(), true);
    const bool yes = co_await std::move(asking);
    co_return yes;
}
