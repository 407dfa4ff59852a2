/*
 * Creates encrypted backups and stages restores, with one card for each. A press goes to backup()
 * or restore(), which check the input and pass the real work, saveBackup() or stageRestore(), as
 * an action to run(). That method owns the busy state and the failure text, while the action sets
 * the success text; redraw() then carries these members over to the widgets. Most work waits on
 * dialogs or files, during which the screen may be destroyed, so each coroutine keeps a guarded
 * pointer and checks it before touching members again.
 */
#include "features/backup/presentation/backup_restore_screen.h"

#include "app/desktop_window.h"
#include "core/crypto/backup_exception.h"
#include "core/crypto/backup_service.h"
#include "core/export/file_dialogs.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/utils/clock.h"
#include "features/backup/domain/backup_file_name.h"
#include "features/backup/domain/restore_text.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/async_state.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/bare_box.h"
#include "shared/widgets/confirm_dialog.h"
#include "core/session/plain_failure.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/icon_badge.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/pair_row.h"
#include "shared/widgets/scrolling_page.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace {

constexpr int cardMaxWidth = 820;
constexpr int pickedWidth = 380;
// Written without the dot, as both file dialogs are given it.
constexpr const char* extension = "fhbackup";

AppField* passwordField(const QString& label) {
    auto* field = appField(label, {.icon = "key"});
    field->lineEdit()->setEchoMode(QLineEdit::Password);
    field->lineEdit()->setStyleSheet("lineedit-password-character: 8226;");
    return field;
}

// The white icon suits the filled look set here; a caller that changes the look afterwards passes
// its own icon colour.
QPushButton* button(const QString& iconName, const QString& text, const QColor& iconColour = Qt::white) {
    auto* result = new QPushButton(text);
    result->setProperty("kind", "filled");
    result->setIcon(icon(iconName, iconColour, 18));
    return result;
}

// The card of one task: a badge beside the heading, then the card's content.
AppCard* taskCard(const QString& iconName, const QColor& colour, const QString& heading, QWidget* content) {
    auto* body = new QWidget;
    QVBoxLayout* column = bareColumn(body, 14);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new IconBadge(iconName, colour, 40));
    top->addWidget(styledLabel(heading, TextStyle::titleMedium), 1);
    column->addLayout(top);
    column->addWidget(content);
    auto* card = new AppCard(body, 20);
    card->setMaximumWidth(cardMaxWidth);
    return card;
}

// The column of a card's controls, under the line that says what the card does.
QVBoxLayout* explainedColumn(QWidget* content, const QString& explanation) {
    QVBoxLayout* column = bareColumn(content, 14);
    auto* text = styledLabel(explanation, TextStyle::bodyMedium);
    text->setWordWrap(true);
    column->addWidget(text);
    return column;
}

} // namespace

BackupRestoreScreen::BackupRestoreScreen(ScreenContext& screens, QWidget* parent)
    : QWidget(parent), _screens(screens) {
    QVBoxLayout* column = scrollingColumn(this, 16);
    column->addWidget(new PageHeader("Backup & restore",
                                     "Keep an encrypted copy of your books somewhere safe, such as a USB drive."));
    _errorBanner = new ErrorBanner({});
    _errorBanner->setMaximumWidth(cardMaxWidth);
    _successBanner = new InfoBanner({}, AppColors::green, "check_circle");
    _successBanner->setMaximumWidth(cardMaxWidth);
    _progress = loadingIndicator();
    _progress->setMaximumWidth(cardMaxWidth);
    column->addWidget(_errorBanner);
    column->addWidget(_successBanner);
    column->addWidget(_progress);
    column->addWidget(backupCard());
    const std::optional<AppSession>& session = _screens.app.session().value();
    // The mode is read once, while the page is built, and having no session counts as not offline.
    // The restore controls exist just in the offline case.
    column->addWidget(restoreCard(session && session->mode == StorageMode::offline));
    column->addStretch(1);
    // Hides the empty banners and the progress bar and sets the buttons, so the page starts from
    // the same rules as after each action.
    redraw();
}

QWidget* BackupRestoreScreen::backupCard() {
    auto* content = new QWidget;
    QVBoxLayout* column =
        explainedColumn(content, "Your backup is locked with AES-256 encryption using a password you choose.");
    _backupPassword = passwordField("Backup password");
    _repeatPassword = passwordField("Repeat password");
    column->addLayout(pairRow(_backupPassword, _repeatPassword));
    _backupButton = button("save", "Create encrypted backup");
    connect(_backupButton, &QPushButton::clicked, this, [this] { backup(); });
    column->addWidget(_backupButton, 0, Qt::AlignLeft);
    return taskCard("backup", AppColors::indigo, "Create a backup", content);
}

QWidget* BackupRestoreScreen::restoreCard(bool offline) {
    // One of the two becomes the card's content: the controls for an offline business, or a banner
    // that explains why there are none.
    QWidget* content = offline ? restoreControls() : nullptr;
    if (!offline)
        content = _onlineBanner = new InfoBanner(
            "Restoring is only available in \"This computer only\" mode. Online businesses are restored from the "
            "cloud by signing in.",
            AppColors::sky, "info");
    return taskCard("restore", AppColors::amber, "Restore from a backup", content);
}

QWidget* BackupRestoreScreen::restoreControls() {
    auto* content = new QWidget;
    QVBoxLayout* column =
        explainedColumn(content, "Choose a .fhbackup file and enter the password it was created with.");

    auto* pick = new QHBoxLayout;
    pick->setSpacing(12);
    _chooseButton = new QPushButton("Choose backup file");
    _chooseButton->setProperty("kind", "outlined");
    _chooseButton->setIcon(icon("folder_open", AppColors::indigo, 18));
    connect(_chooseButton, &QPushButton::clicked, this, [this] { pickRestore(); });
    // Cutting a long path in the middle keeps its beginning and the file name at its end readable.
    _pickedLabel = new ElidedLabel({}, nullptr, Qt::ElideMiddle);
    setTextStyle(_pickedLabel, TextStyle::bodySmall);
    _pickedLabel->setMaximumWidth(pickedWidth);
    pick->addWidget(_chooseButton);
    pick->addWidget(_pickedLabel);
    pick->addStretch(1);
    column->addLayout(pick);

    _restorePassword = passwordField("Backup password");
    _restorePassword->setMaximumWidth(cardMaxWidth / 2);
    column->addWidget(_restorePassword);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    _restoreButton = button("restore", "Restore");
    // The amber is limited to the enabled state, so a disabled button keeps the look of the
    // general style.
    _restoreButton->setStyleSheet("QPushButton:enabled { background: " + AppColors::amber.name() + "; }");
    connect(_restoreButton, &QPushButton::clicked, this, [this] { restore(); });
    _closeButton = button("power_settings_new", "Close Quillmere now", AppColors::indigo);
    // Replaces the "filled" kind that button() has set, which is why the icon was asked for in
    // indigo and not in white.
    _closeButton->setProperty("kind", "outlined");
    connect(_closeButton, &QPushButton::clicked, this, [] { quitApp(); });
    actions->addWidget(_restoreButton);
    actions->addWidget(_closeButton);
    actions->addStretch(1);
    column->addLayout(actions);
    return content;
}

// Brings the widgets in line with the members. Code that changes the error, success, busy or
// picked state calls this afterwards, or leaves it to run(), which does so at its end.
void BackupRestoreScreen::redraw() {
    _errorBanner->setText(_error.value_or(QString()));
    _errorBanner->setVisible(_error.has_value());
    _successBanner->setText(_success.value_or(QString()));
    _successBanner->setVisible(_success.has_value());
    _progress->setVisible(_busy);
    _backupButton->setEnabled(!_busy);
    // For an online business the restore controls were not built, so the rest of the method has
    // nothing to set.
    if (!_restoreButton)
        return;
    _chooseButton->setEnabled(!_busy);
    const QString picked = _picked ? QString::fromStdString(*_picked) : QString("No file chosen");
    _pickedLabel->setFullText(picked);
    // Restoring needs a chosen file as well as an idle screen; an empty password does not disable
    // the button.
    _restoreButton->setEnabled(!_busy && _picked.has_value());
    _closeButton->setVisible(_restartOffered);
}

// Wraps one action with the busy state, its messages and the focus. The action is taken by value,
// so the closure and what it captured stay alive in this coroutine until the action's task has
// ended.
QCoro::Task<> BackupRestoreScreen::run(std::function<QCoro::Task<>()> action) {
    QPointer<BackupRestoreScreen> self(this);
    // The pressed button is disabled while it works; the focus waits in its card rather
    // than moving on to the next field, and goes back to the button after.
    const QPointer<QWidget> pressed = QApplication::focusWidget();
    // The focus is moved before redraw() disables the button, and just when it lies inside this
    // screen; a focus elsewhere is left alone.
    if (pressed && isAncestorOf(pressed))
        pressed->parentWidget()->setFocus();
    _busy = true;
    // The outcome of the previous action goes before the new one starts, so an old success cannot
    // stand beside a new failure.
    _error.reset();
    _success.reset();
    redraw();
    std::optional<QString> failure;
    try {
        co_await action();
    } catch (const BackupException& error) {
        // The text of a backup failure is shown as it is, without the prefix that unexpected
        // failures get below.
        failure = QString::fromStdString(error.what());
    } catch (...) {
        // A failure of the drive or a file is told in plain words; anything else as it came.
        const std::exception_ptr error = std::current_exception();
        failure = PlainFailure::of(error) ? errorText(error) : "Something went wrong: " + errorText(error);
    }
    if (!self)
        co_return;
    // An action that ends without a failure may have set the success text itself, or nothing at
    // all when the user cancelled the dialog.
    if (failure)
        _error = failure;
    _busy = false;
    redraw();
    // The focus returns after redraw(), since a button that is still disabled could not take it.
    if (pressed && pressed->isEnabled())
        pressed->setFocus();
}

QCoro::Task<> BackupRestoreScreen::backup() {
    const std::optional<AppSession>& session = _screens.app.session().value();
    // Without an open session and its profile there is neither a name nor a database to back up,
    // so the press has no effect.
    if (_busy || !session || !session->profile)
        co_return;
    // The repeat is compared before run() is involved, so this branch sets the message and redraws
    // by itself.
    if (_backupPassword->text() != _repeatPassword->text()) {
        _error = "The two passwords do not match.";
        redraw();
        co_return;
    }
    std::string password = _backupPassword->text().toStdString();
    // The closure is mutable so that the password can be moved out of it, which makes the action
    // good for a single call.
    std::function<QCoro::Task<>()> action = [this, password = std::move(password)]() mutable {
        return saveBackup(std::move(password));
    };
    auto running = run(std::move(action));
    co_await std::move(running);
}

// The business is held for the whole backup, so a switch meanwhile cannot pull its
// database away; the record goes into that same business.
QCoro::Task<> BackupRestoreScreen::saveBackup(std::string password) {
    QPointer<BackupRestoreScreen> self(this);
    AppContext& app = _screens.app;
    // A copy, because the session's value can change while the dialog is open. The profile below
    // refers into this copy and stays valid with it.
    const AppSession session = *app.session().value();
    const BusinessProfile& profile = *session.profile;
    const std::shared_ptr<OpenBusiness> business = app.openBusiness();
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::milliseconds>(_screens.clock.now().time_since_epoch()).count();
    // The clock's time is turned into local time, so the suggested name shows the hour the user
    // sees.
    const QString suggested =
        backupFileName(QString::fromStdString(profile.name), QDateTime::fromMSecsSinceEpoch(sinceEpoch).toLocalTime());
    FileDialogs& dialogs = _screens.dialogs;

    Secret secret(std::move(password));
    // Done before the dialog opens, so an exception about the password reaches run() before the
    // user is asked for a file.
    BackupService::checkPassword(secret);
    std::string title = "Save encrypted backup";
    auto asking = dialogs.saveFileName(std::move(title), suggested.toStdString(), extension);
    const std::optional<std::string> chosen = co_await std::move(asking);
    // A cancelled dialog ends the action quietly: no message appears and the typed passwords stay.
    if (!chosen)
        co_return;
    const std::string path = *chosen;
    // The backup streams straight into the chosen file, so it is made once the file is known.
    BackupService service(business->database(), app.dataFolder(), _screens.clock);
    auto making = service.createBackup(profile.id, profile.name, profile.logoPath, std::move(secret), path);
    co_await std::move(making);
    // Written after the backup has succeeded and before the check of the screen, so leaving the
    // page meanwhile does not lose the record.
    business->store().logAudit("backup", "database", std::nullopt, std::nullopt, session.userId);
    if (!self)
        co_return;
    app.afterWrite();
    // Cleared on success alone; after a failure the passwords remain for another try.
    _backupPassword->setText({});
    _repeatPassword->setText({});
    _success = "Backup saved (" + QString::fromStdString(path) +
               "). Keep the password safe: without it the backup cannot be opened.";
}

// Runs outside run(), so choosing a file neither shows progress nor clears the messages of an
// earlier action.
QCoro::Task<> BackupRestoreScreen::pickRestore() {
    if (_busy)
        co_return;
    QPointer<BackupRestoreScreen> self(this);
    FileDialogs& dialogs = _screens.dialogs;
    std::vector<std::string> chosen;
    std::string title;
    std::vector<std::string> extensions{extension};
    try {
        chosen = co_await dialogs.openFileNames(std::move(title), std::move(extensions));
    } catch (...) {
        // A dialog that failed leaves the earlier choice, as a cancelled one does.
        co_return;
    }
    // An empty list is a cancelled dialog and keeps the earlier choice.
    if (!self || chosen.empty())
        co_return;
    // The dialog can return several names; the first one counts.
    _picked = chosen.front();
    redraw();
}

QCoro::Task<> BackupRestoreScreen::restore() {
    if (_busy || !_picked)
        co_return;
    QPointer<BackupRestoreScreen> self(this);
    // The question comes before the busy state, so answering no leaves the page exactly as it was.
    auto asking = confirmDialog(
        this, "Restore",
        "Restoring replaces everything in the CURRENT business on this computer with the contents of the backup. "
        "Your other businesses are not touched. A safety copy of your current data is kept automatically. "
        "Quillmere must be restarted to finish.",
        "Replace all current data?");
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    // Path and password are read after the answer and copied into the action, so later edits of
    // the fields do not reach it.
    std::string path = *_picked;
    std::string password = _restorePassword->text().toStdString();
    std::function<QCoro::Task<>()> action = [this, path = std::move(path), password = std::move(password)]() mutable {
        return stageRestore(std::move(path), std::move(password));
    };
    auto running = run(std::move(action));
    co_await std::move(running);
}

// Prepares the restore for the next start; the success text therefore asks for a restart. The file
// name of the active business is copied before the wait, so the backup is staged for the business
// that was open then.
QCoro::Task<> BackupRestoreScreen::stageRestore(std::string path, std::string password) {
    QPointer<BackupRestoreScreen> self(this);
    AppContext& app = _screens.app;
    const std::string file = app.registry().state().active().file();
    BackupService service(app.database(), app.dataFolder(), _screens.clock);
    Secret secret(std::move(password));
    auto staging = service.stageRestore(std::move(path), std::move(secret), file);
    const BackupManifest manifest = co_await std::move(staging);
    if (!self)
        co_return;
    _restorePassword->setText({});
    // Makes the close button appear with the redraw() at the end of run(). Nothing here resets it,
    // so a later failed attempt leaves the button in place.
    _restartOffered = true;
    // Name and time come from the backup's own manifest, which lets the user see whose books were
    // picked, even if the file was renamed.
    _success = "Backup of \"" + QString::fromStdString(manifest.businessName) + "\" (" +
               backupTime(manifest.createdAt) + ") is ready. Close and reopen Quillmere to finish restoring.";
}
