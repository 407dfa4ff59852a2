/*
 * Explains why the active business's books did not open and offers the ways on: try again, open
 * another business, restore a backup or close. The constructor turns the error into text and
 * chooses the buttons from the registry's state. A staged restore shapes the page: it brings up
 * the banner and the close button, and makes retry() ask before it goes ahead. restore() can bring
 * about that same state while the page is up.
 */
#include "routing/unopened_books.h"

#include "app/desktop_window.h"
#include "core/database/safety_copy.h"
#include "core/database/staged_restore.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/session/unopened_reason.h"
#include "features/backup/domain/restore_text.h"
#include "features/backup/presentation/restore_dialog.h"
#include "features/business_switcher/domain/switcher_text.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/bare_box.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/toast_area.h"
#include "shared/widgets/wrapping_label.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* wrapped(const QString& text, TextStyle style) {
    auto* label = new WrappingLabel(text);
    setTextStyle(label, style);
    return label;
}

QString headingFor(const BusinessEntry& entry) {
    return "The books of \"" + SwitcherText::name(entry) + "\" could not be opened.";
}

// An empty line means there is no copy, and the constructor then hides the label.
QString safetyCopyLine(const std::optional<std::string>& name) {
    if (!name)
        return {};
    return "The books as they were before the last restore are kept in the data folder as \"" +
           withPathBreaks(QString::fromStdString(*name)) + "\".";
}

} // namespace

UnopenedBooks::UnopenedBooks(ScreenContext& screens, const std::exception_ptr& error, QWidget* parent)
    : QWidget(parent), _screens(screens) {
    AppContext& app = screens.app;
    // A copy of the entry, so the texts and buttons built here describe one business.
    const BusinessEntry entry = app.registry().state().active();
    const UnopenedReason why = UnopenedReason::of(error);
    QVBoxLayout* column = bareColumn(this, 12);
    _heading = wrapped(headingFor(entry), TextStyle::titleMedium);
    _reason = wrapped(QString::fromStdString(why.plain), TextStyle::bodyMedium);
    _details = wrapped(why.details.empty() ? QString() : "Details: " + QString::fromStdString(why.details),
                       TextStyle::bodySmall);
    // details() tests this hidden state, so callers get an empty text when there are none.
    _details->setVisible(!why.details.empty());
    _safetyCopy = wrapped(safetyCopyLine(SafetyCopy::newest(app.dataFolder(), entry.file())), TextStyle::bodySmall);
    _safetyCopy->setVisible(!_safetyCopy->text().isEmpty());
    _staged = new InfoBanner({}, AppColors::green, "check_circle");
    const std::optional<StagedRestore> staged = StagedRestore::of(app.registry().state(), entry);
    if (staged)
        _staged->setText(stagedRestoreText(SwitcherText::name(entry), staged->stagedAt));
    column->addWidget(_heading);
    column->addWidget(_reason);
    column->addWidget(_details);
    column->addWidget(_safetyCopy);
    column->addWidget(_staged);
    _staged->setVisible(staged.has_value());

    // One way on per line: the card is narrow and every button must show whole.
    auto* actions = new QWidget;
    QVBoxLayout* flow = bareColumn(actions, 12);
    flow->setAlignment(Qt::AlignLeft);
    _retry = actionButton("Try again", "refresh");
    connect(_retry, &QPushButton::clicked, this, [this] { retry(); });
    flow->addWidget(_retry);
    if (QPushButton* other = otherBusinesses())
        flow->addWidget(other);
    // An online business gets no restore button, so `_restore` is set here just for the others.
    if (!entry.isOnline()) {
        _restore = actionButton("Restore a backup", "restore", "outlined");
        connect(_restore, &QPushButton::clicked, this, [this] { restore(); });
        flow->addWidget(_restore);
    }
    _close = actionButton("Close Quillmere now", "power_settings_new", "outlined");
    connect(_close, &QPushButton::clicked, this, [] { quitApp(); });
    flow->addWidget(_close);
    // The button is built in either case, because restore() reveals it once a backup has been
    // staged.
    _close->setVisible(staged.has_value());
    column->addWidget(actions);
}

QString UnopenedBooks::heading() const {
    return _heading->text();
}

QString UnopenedBooks::reason() const {
    return _reason->text();
}

QString UnopenedBooks::details() const {
    return _details->isHidden() ? QString() : _details->text();
}

QString UnopenedBooks::safetyCopy() const {
    // The label can hold zero-width spaces, which let a long file name wrap; they are taken out so
    // that callers get the plain name.
    return _safetyCopy->isHidden() ? QString() : _safetyCopy->text().remove(QChar(0x200B));
}

// The other businesses of this computer, each opened from a menu under one button.
QPushButton* UnopenedBooks::otherBusinesses() {
    const RegistryState& registry = _screens.app.registry().state();
    auto* menu = new QMenu(this);
    for (const BusinessEntry& entry : registry.entries()) {
        // The active business is the one that failed to open, and "Try again" covers it.
        if (entry.id() == registry.active().id())
            continue;
        QAction* action = menu->addAction(asWritten(SwitcherText::name(entry)));
        // The id is copied into the handler, since the loop is long over when the menu is used.
        connect(action, &QAction::triggered, this,
                [&session = _screens.app.session(), id = entry.id()] { session.switchTo(id); });
    }
    if (menu->isEmpty()) {
        // With a single registered business the menu stays empty; null tells the constructor to
        // leave the button out.
        delete menu;
        return nullptr;
    }
    _other = actionButton("Open another business", "swap_horiz", "outlined");
    _other->setMenu(menu);
    return _other;
}

// Books opened now would be replaced at the next start, with the work done meanwhile:
// a restore that waits for them is kept only by closing, or withdrawn to open them.
QCoro::Task<> UnopenedBooks::retry() {
    QPointer<UnopenedBooks> self(this);
    AppContext& app = _screens.app;
    // Copied, not referenced: the registry may change while the dialog is open, and the withdrawal
    // must concern the business the user was asked about.
    const RegistryState registry = app.registry().state();
    const BusinessEntry entry = registry.active();
    if (StagedRestore::of(registry, entry)) {
        auto asking = confirmDialog(this, "Open and withdraw",
                                    "A backup is staged to replace these books the next time Quillmere starts. "
                                    "Opening them now withdraws it. To keep it, close Quillmere instead.",
                                    "Withdraw the staged restore?", true);
        const bool open = co_await std::move(asking);
        // The page can be deleted during the dialog, for example when a session change makes
        // SplashScreen::follow() replace it.
        if (!self || !open)
            co_return;
        try {
            StagedRestore::withdraw(registry, entry);
        } catch (...) {
            toast(this, cleanError(std::current_exception()), true);
            // If the withdrawal fails the books stay closed, because opening them would leave the
            // restore waiting to overwrite new work.
            co_return;
        }
    }
    // Reached without a question when nothing is staged. When the session then reports a change,
    // SplashScreen drops this page and puts up a new one if there is still an error.
    app.session().build();
}

QCoro::Task<> UnopenedBooks::restore() {
    QPointer<UnopenedBooks> self(this);
    // None means nothing was staged, so the page stays as it was; otherwise the value is the text
    // for the banner.
    const std::optional<QString> staged = co_await showRestoreDialog(this, _screens);
    if (!self || !staged)
        co_return;
    _staged->setText(*staged);
    _staged->show();
    // The staged backup takes effect at the next start, so closing becomes the step on offer and
    // gets the focus.
    _close->show();
    _close->setFocus();
}
