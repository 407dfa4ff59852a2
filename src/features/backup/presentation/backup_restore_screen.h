/*
 * Declares a page that pairs its widgets with a small piece of state: a busy flag, an optional
 * error, an optional success text and an optional picked path. The public coroutines are its
 * actions; they return tasks, so a caller can await one and then read the outcome through the
 * getters. The private builders return parts of the page as plain widgets, and run takes an action
 * as a callable that yields a task.
 */
#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class AppField;
class ElidedLabel;
class ErrorBanner;
class InfoBanner;
class QProgressBar;
class QPushButton;
struct ScreenContext;

// The page that saves an encrypted backup of the open business and, for a business
// kept on this computer, stages a restore from one for the next start.
class BackupRestoreScreen : public QWidget {
    Q_OBJECT
public:
    explicit BackupRestoreScreen(ScreenContext& screens, QWidget* parent = nullptr);

    AppField* backupPassword() const { return _backupPassword; }
    AppField* repeatPassword() const { return _repeatPassword; }
    // None for an online business.
    AppField* restorePassword() const { return _restorePassword; }
    QPushButton* backupButton() const { return _backupButton; }
    QPushButton* chooseButton() const { return _chooseButton; }
    QPushButton* restoreButton() const { return _restoreButton; }
    QPushButton* closeButton() const { return _closeButton; }
    ElidedLabel* pickedLabel() const { return _pickedLabel; }
    InfoBanner* onlineBanner() const { return _onlineBanner; }

    bool isBusy() const { return _busy; }
    const std::optional<QString>& error() const { return _error; }
    const std::optional<QString>& success() const { return _success; }
    const std::optional<std::string>& pickedFile() const { return _picked; }

    QCoro::Task<> backup();
    QCoro::Task<> pickRestore();
    QCoro::Task<> restore();

private:
    QWidget* backupCard();
    QWidget* restoreCard(bool offline);
    QWidget* restoreControls();
    void redraw();
    QCoro::Task<> run(std::function<QCoro::Task<>()> action);
    // Takes the password by value: a coroutine moves its parameters into its own frame, so the
    // text stays valid across a suspension, where a reference could dangle.
    QCoro::Task<> saveBackup(std::string password);
    QCoro::Task<> stageRestore(std::string path, std::string password);

    ScreenContext& _screens;
    AppField* _backupPassword;
    AppField* _repeatPassword;
    // Starts as null, like the other members with a nullptr initializer, so its getter can return
    // null and callers have to check.
    AppField* _restorePassword = nullptr;
    QPushButton* _backupButton;
    QPushButton* _chooseButton = nullptr;
    QPushButton* _restoreButton = nullptr;
    QPushButton* _closeButton = nullptr;
    ElidedLabel* _pickedLabel = nullptr;
    InfoBanner* _onlineBanner = nullptr;
    ErrorBanner* _errorBanner;
    InfoBanner* _successBanner;
    QProgressBar* _progress;
    std::optional<std::string> _picked;
    bool _busy = false;
    std::optional<QString> _error;
    std::optional<QString> _success;
    bool _restartOffered = false;
};
